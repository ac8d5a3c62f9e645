/*
 * Runs template text through IniSection and checks the output, the variables left behind, the
 * error boxes and the lines offered to a debugger. Text comes in by SetContents or Read, and
 * variables by Define or SetVariables; processing waits until contents or variables are asked for.
 * A failed run shows one box and gives no output. Several tests let a template increment a
 * variable of its own, so that its value counts the runs.
 */
#include "engine/BuiltinFunctions.h"
#include "engine/IniModule.h"
#include "engine/IniSection.h"
#include "engine/TemplateDebugger.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <regex>

using pv::IniSection;

namespace {

class Section : public ::testing::Test {
protected:
    void SetUp() override { pv::IniModule::SaveSettingValue("Default", "PATH", install.path()); }
    // Puts the file where a lookup by bare name searches first, the DTC folder of the installation
    // set in SetUp.
    void writeTemplate(const std::string& name, const std::string& text) {
        pvtest::WriteFile(install.path() + "/DTC/" + name, text);
    }
    // Returns the live list, so a test can clear it between two runs.
    std::vector<pvtest::ShownBox>& shown() { return boxes.boxes().shown; }

    pvtest::ScopedSettings settings;
    pvtest::TempDir install;
    pvtest::ScopedMessageBoxes boxes;
};

// Answers from a script and records each line it is shown.
class ScriptedDebugger : public pv::TemplateDebugger {
public:
    // Uses up one answer for each line; true asks for stepping to go on. When the answers run out
    // it returns false, so an unexpected question cannot keep the stepping alive.
    bool ShowFor(const pv::DictionaryRef& args, const std::string& line) override {
        lines.push_back(line);
        // Keeps the reference itself, so a test can check that the debugger was given the
        // section's own variables.
        seen = args;
        bool answer = !answers.empty() && answers.front();
        if (!answers.empty()) answers.erase(answers.begin());
        return answer;
    }
    std::vector<bool> answers;
    std::vector<std::string> lines;
    pv::DictionaryRef seen;
};

} // namespace

TEST_F(Section, ErrorShowsTheFailingLineAndTheThreeBefore) {
    IniSection s;
    s.SetContents("one\r\ntwo\r\nthree\r\nfour\r\nfive\r\n#DEFINE BROKEN\r\nnever\r\n");
    // Five good lines come before the failing one, yet none of their text is returned.
    EXPECT_EQ(s.GetContents(), "");
    ASSERT_EQ(shown().size(), 1u);
    EXPECT_EQ(shown()[0].title, "Template Build Internal Error");
    EXPECT_EQ(shown()[0].buttons, pv::MsgButtons::OK);
    EXPECT_EQ(shown()[0].text, "An error occured near \r\nthree\r\nfour\r\nfive\r\n#DEFINE BROKEN\r\n\r\n\r\n"
                               "#DEFINE needs a name and a value separated by a space: \"BROKEN\"");

    // Near the start the context is everything before the position; a continued line counts whole.
    shown().clear();
    // The trailing backslash joins both physical lines into one, so the error context must quote
    // both.
    s.SetContents("#DEFINE A x\\\r\n$(B\r\n");
    s.GetContents();
    ASSERT_EQ(shown().size(), 1u);
    const std::string expected = "An error occured near \r\n#DEFINE A x\\\r\n$(B\r\n\r\n\r\nNo closing";
    // Compares only the beginning, leaving the rest of the message's wording free.
    EXPECT_EQ(shown()[0].text.substr(0, expected.size()), expected);
}

TEST_F(Section, VariablesDefinedAfterReadAreSeenBecauseProcessingIsLazy) {
    writeTemplate("APPLET.DAT", "[S]\r\n$(WIDTH)x$(HEIGHT)\r\n");
    IniSection s;
    // This is the file name a section has before any Read.
    EXPECT_EQ(s.fileName(), "APPLET.DAT");
    s.Read("APPLET.DAT", "S");
    s.Define("WIDTH", "300");
    s.Define("HEIGHT", "200");
    EXPECT_EQ(s.Find("WIDTH"), "300");
    EXPECT_EQ(s.GetContents(), "300x200\r\n");
}

TEST_F(Section, ContentsAreKeptOnlyWhenNotEmpty) {
    IniSection s;
    // Each run adds one to N, so N tells how often the text was processed.
    s.SetContents("#DEFINE N #(%INC $(N))\r\n$(N)\r\n");
    s.Define("N", "0");
    EXPECT_EQ(s.GetContents(), "1\r\n");
    EXPECT_EQ(s.GetContents(), "1\r\n");  // not processed again

    IniSection silent;  // no output: every request processes again
    silent.SetContents("#DEFINE N #(%INC $(N))\r\n");
    silent.Define("N", "0");
    EXPECT_EQ(silent.GetContents(), "");
    EXPECT_EQ(silent.GetContents(), "");
    // Both GetContents calls ran the text, and GetVariables runs it once more before answering,
    // hence 3.
    EXPECT_EQ(silent.GetVariables()->atGet("N"), "3");

    silent.Discard();  // keeps variables and file name
    EXPECT_EQ(silent.Find("N"), "3");
}

// Written on, a large output goes to a temporary file as it grows; where none can be made (an
// unusable temporary folder) it stays in memory. Either way the text is the same.
class LargeOutput : public Section, public ::testing::WithParamInterface<const char*> {};

TEST_P(LargeOutput, ComesWholeWrittenOrJoined) {
    pvtest::TempDir temporary;
    // The empty parameter selects a usable temporary folder; the other names a folder that does
    // not exist, which forces the path through memory.
    pvtest::ScopedEnv tmpdir("TMPDIR", std::string(GetParam()).empty() ? temporary.path() : GetParam());
    // Megabytes of output, and one line longer than the first blocks the output grows in.
    std::string source = "#DEFINE N #(%INC $(N))\r\n$(N)\r\n", expected = "1\r\n";
    const std::string padding(40, '.');
    for (int i = 0; i < 50000; ++i) {
        // A row such as "row 12345 x" takes 11 characters plus 40 of padding and CR LF, 53 bytes,
        // so 50,000 rows make about 2.6 MB.
        source += "row " + std::to_string(i) + " $(X)" + padding + "\r\n";
        expected += "row " + std::to_string(i) + " x" + padding + "\r\n";
        if (i == 2000) {
            source += std::string(300000, 'w') + "$(X)\r\n";
            expected += std::string(300000, 'w') + "x\r\n";
        }
    }
    IniSection s;
    s.Define("N", "0");
    s.Define("X", "x");
    s.SetContents(source);
    std::string written;
    s.WriteContents([&](std::string_view piece) { written.append(piece); });
    EXPECT_EQ(written.size(), expected.size());
    // Compared inside EXPECT_TRUE so that a mismatch does not print megabytes of text.
    EXPECT_TRUE(written == expected);
    const std::string& joined = s.GetContents();  // the same run's text, not a second run
    EXPECT_EQ(joined.size(), expected.size());
    EXPECT_TRUE(joined == expected);
    written.clear();
    s.WriteContents([&](std::string_view piece) { written.append(piece); });
    EXPECT_TRUE(written == expected);
    // Still 1 after two writes and one GetContents, which proves that a single run served all
    // three.
    EXPECT_EQ(s.Find("N"), "1");
    EXPECT_TRUE(shown().empty());

    IniSection failing;  // a failed run writes nothing, however far it got
    // The unclosed reference stands at the very end, so the run fails only after megabytes of
    // output have been produced.
    failing.SetContents(source + "$(X\r\n");
    bool wrote = false;
    failing.WriteContents([&](std::string_view) { wrote = true; });
    EXPECT_FALSE(wrote);
    EXPECT_EQ(shown().size(), 1u);
    // Both sections are still alive here, so the temporary file must not depend on their
    // destructors to leave the folder.
    EXPECT_TRUE(std::filesystem::is_empty(temporary.path()));  // no file left behind
}

INSTANTIATE_TEST_SUITE_P(Section, LargeOutput, ::testing::Values("", "/nonexistent/folder"));

TEST_F(Section, SetVariablesAndDefineTreatEmptyValuesAsTheDictionaryDoes) {
    IniSection s;
    s.Define("A", "1");
    s.Define("B", "2");
    pv::Dictionary given;
    given.atPut("A", "", true);
    given.atPut("NEW", "", true);
    given.atPut("C", "3");
    // An empty value overwrites the known "A" but does not create "NEW".
    s.SetVariables(given);
    pv::DictionaryRef vars = s.GetVariables();
    EXPECT_EQ(vars->GetKeys(true), (std::vector<std::string>{"A", "B", "C"}));
    EXPECT_EQ(vars->atGet("A"), "");
    // Define follows the same rule: "B" exists and becomes empty, while "D" is never added.
    s.Define("B", "");
    s.Define("D", "");
    EXPECT_TRUE(vars->includes("B", true));
    EXPECT_FALSE(vars->includes("D", true));
    EXPECT_EQ(s.GetVariables(), vars);  // the section's own object, not a copy
}

TEST_F(Section, AFailedRunKeepsTheVariablesAsTheyStood) {
    IniSection s;
    s.SetContents("#DEFINE BEFORE 1\r\n$(\r\n#DEFINE AFTER 1\r\n");
    // Asking for the variables starts the run, which stops at the unclosed "$(" in the second
    // line.
    pv::DictionaryRef vars = s.GetVariables();
    EXPECT_EQ(vars->atGet("BEFORE"), "1");
    EXPECT_FALSE(vars->includes("AFTER", true));
    EXPECT_EQ(shown().size(), 1u);
    s.GetContents();  // processed and reported again
    EXPECT_EQ(shown().size(), 2u);
}

TEST_F(Section, LoadSectionVariablesCopiesTheInitialVariablesFirst) {
    // HEIGHT joins BASE, "30", with "0" to give "300", which works only if the initial variables
    // are in place before the section runs.
    writeTemplate("DIAGRAM.DAT", "[PROPERTY]\r\n#DEFINE WIDTH 400\r\n#DEFINE HEIGHT $(BASE)0\r\n#DEFINE EMPTY \"\"\r\n");
    pv::Dictionary initial;
    initial.atPut("BASE", "30");
    initial.atPut("SKIPPED", "", true);
    pv::DictionaryRef vars = pv::IniModule::LoadSectionVariables("diagram.dat", "PROPERTY", &initial);
    // SKIPPED is dropped because it arrives empty, while EMPTY, defined with a quoted empty value,
    // is kept.
    EXPECT_EQ(vars->GetKeys(true), (std::vector<std::string>{"BASE", "WIDTH", "HEIGHT", "EMPTY"}));
    EXPECT_EQ(vars->atGet("HEIGHT"), "300");
    EXPECT_EQ(initial.Count(), 2);  // the caller's dictionary is not changed
    EXPECT_EQ(pv::IniModule::LookupSectionValue("DIAGRAM.DAT", "PROPERTY", "WIDTH"), "400");
    // For a missing file the lookup gives empty text, not the error comment that ReadSection
    // returns.
    EXPECT_EQ(pv::IniModule::LookupSectionValue("NOFILE.DAT", "PROPERTY", "WIDTH"), "");
}

TEST_F(Section, FindAndIsAbsentOfPlainAndBracketReferences) {
    writeTemplate("APPLET.DAT", "[TOTAL]\r\n#DEFINE TOTAL #(%INC $(N))\r\n#DEFINE N changed\r\n");
    IniSection s;
    s.Define("N", "41");
    s.Define("EMPTY", "x");
    // Defined twice on purpose: an empty value is stored only for a name that already exists.
    s.Define("EMPTY", "");
    EXPECT_EQ(s.Find("[TOTAL]"), "42");
    EXPECT_EQ(s.Find("[APPLET.DAT FROM TOTAL]"), "42");
    EXPECT_EQ(s.Find("N"), "41");  // the consulted section ran on a copy
    EXPECT_EQ(s.Find("$(N)"), "");  // Find does not expand
    EXPECT_FALSE(s.isAbsent("[TOTAL]"));
    EXPECT_TRUE(s.isAbsent("[MISSING]"));
    EXPECT_TRUE(s.isAbsent("EMPTY"));
    EXPECT_TRUE(s.isAbsent("UNDEFINED"));
    EXPECT_FALSE(s.isAbsent("N"));
}

TEST_F(Section, HaltAndSteppingAskTheDebuggerBeforeTextAndMacroLines) {
    auto debugger = std::make_shared<ScriptedDebugger>();
    // The fourth answer ends the stepping, so "last" and "not asked" pass without a question.
    debugger->answers = {true, true, true, false};
    auto previous = pv::setTemplateDebugger(debugger);
    IniSection s;
    s.Define("X", "1");
    s.SetContents("  #HALT here\r\n#DEFINE A 1\r\ntext $(X)\r\n#IFDEF A\r\n#MACROLINE\r\n#ENDIF\r\nlast\r\nnot asked\r\n"
                  "#HALT VB\r\nafter\r\n");
    EXPECT_EQ(s.GetContents(), "text 1\r\nMACROLINE\r\nlast\r\nnot asked\r\nafter\r\n");
    // #HALT is shown without its leading blanks. #DEFINE and #IFDEF are not asked about, while the
    // macro line is asked about twice, as written and as the text it becomes. "#HALT VB" adds no
    // question.
    EXPECT_EQ(debugger->lines,
              (std::vector<std::string>{"#HALT here", "text $(X)", "#MACROLINE", "MACROLINE"}));
    EXPECT_EQ(debugger->seen, s.GetVariables());
    // The debugger is shared by the whole process, so the earlier one is put back for later tests.
    pv::setTemplateDebugger(previous);
}

TEST_F(Section, TodayIsTheLocalDateInIsoForm) {
    IniSection s;
    // The function's argument has no effect on the result.
    s.SetContents("= #(%TODAY ignored)\r\n");
    std::string today = s.GetContents();
    EXPECT_TRUE(std::regex_match(today, std::regex("= \\d{4}-\\d{2}-\\d{2}\r\n"))) << today;
    EXPECT_EQ(today, "= " + pv::TodayText() + "\r\n");
}

TEST_F(Section, ARunawayNestedRunIsReportedOnceByTheOutermostRun) {
    // The section refers to itself twice, so unless the first failure ends everything, the number
    // of nested runs would double at each level.
    writeTemplate("APPLET.DAT", "[SELF]\r\n$([SELF])$([SELF])\r\n#DEFINE SELF x\r\n");
    IniSection s;
    s.SetContents("before\r\n$([SELF])\r\n");
    EXPECT_EQ(s.GetContents(), "");
    ASSERT_EQ(shown().size(), 1u);
    EXPECT_NE(shown()[0].text.find("MaxNesting"), std::string::npos);

    // The public lookup is itself the outermost run.
    shown().clear();
    EXPECT_EQ(s.Find("[SELF]"), "");
    EXPECT_EQ(shown().size(), 1u);
}
