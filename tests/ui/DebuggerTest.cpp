/*
 * Evaluates template text in an IniSection while a DebuggerHook is installed, and plays the user
 * of the modal window that opens at each stop. The evaluation blocks while a window is open, so
 * the timer in Stops works from inside the window's event loop: it notes the line shown and runs
 * the next scripted answer. A test therefore sets up the Fixture and the Stops before it starts a
 * debugged run, and afterwards compares the output text and the noted lines.
 */
#include "engine/IniSection.h"
#include "ui/Debugger.h"
#include "ui/DebuggerHook.h"
#include "ui/UiSupport.h"

#include <QApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

using namespace pv;
using pvtest::Child;

namespace {

using Answer = std::function<void(QWidget*)>;

// Answers each stop of a run in the debugger window in turn, noting the line it showed.
class Stops {
  public:
    explicit Stops(std::vector<Answer> answers) : answers_(std::move(answers)) {
        QObject::connect(&timer_, &QTimer::timeout, [this] { poll(); });
        timer_.start(10);
    }
    // One entry for each stop, added before its answer runs, so the size is the number of stops so
    // far.
    std::vector<std::string> lines;

  private:
    // The mark goes on the window before the answer runs, because an answer may let events through
    // (Grab waits 20 ms, two ticks of this timer) and the same window would then be answered
    // twice.
    void poll() {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal || modal->objectName() != "Debugger" || modal->property("answered").toBool()) return;
        modal->setProperty("answered", true);
        lines.push_back(Child<QLineEdit>(modal, "txtCommand")->text().toStdString());
        // The first stop makes the size 1 and takes answers_[0]; with one answer, a second stop
        // has size 2 and fails below.
        if (lines.size() <= answers_.size()) {
            answers_[lines.size() - 1](modal);
        } else {
            ADD_FAILURE() << "an unexpected stop at " << lines.back();
            // Without this click the window would stay open and the run would hang instead of
            // failing.
            QTest::mouseClick(Child<QPushButton>(modal, "cmdClose"), Qt::LeftButton);
        }
    }

    std::vector<Answer> answers_;
    QTimer timer_;
};

struct Fixture {
    Fixture() : previous(setTemplateDebugger(hook)) {}
    ~Fixture() { setTemplateDebugger(previous); }

    std::string run(const std::string& text) {
        IniSection section;
        section.SetContents(text);
        return section.GetContents();
    }

    pvtest::ScopedMessageBoxes boxes;
    // Must stay declared before previous, whose initializer already installs this hook.
    std::shared_ptr<ui::DebuggerHook> hook = std::make_shared<ui::DebuggerHook>();
    std::shared_ptr<TemplateDebugger> previous;
};

// Child throws when no button has this name, so a wrong name ends the test instead of clicking on
// nothing.
void press(QWidget* window, const char* name) {
    QTest::mouseClick(Child<QPushButton>(window, name), Qt::LeftButton);
}
// Keeps only the pointer, so the name must outlive the answer, as a string literal does.
Answer pressing(const char* name) {
    return [name](QWidget* window) { press(window, name); };
}

void show(QWidget* window, const char* text) {
    auto* command = Child<QLineEdit>(window, "txtCommand");
    // Typed keys would otherwise be added to the text of the line instead of replacing it.
    command->selectAll();
    QTest::keyClicks(command, text);
    press(window, "cmbShow");
}

QString message(QWidget* window) {
    return Child<QPlainTextEdit>(window, "txtMessage")->toPlainText();
}

} // namespace

TEST(Debugger, HaltStopsAndSteppingStopsAtTextAndMacroLinesOnly) {
    const std::string section = "#DEFINE zeta 26\r\n#DEFINE Alpha 1\r\n#DEFINE beta 2\r\n"
                                "  #HALT here\r\n#DEFINE C 3\r\n#IFDEF C\r\ntext $(Alpha)\r\n#ENDIF\r\n"
                                "#MACRO ROW <tr>$(_VALUE)</tr>\r\n#ROW x\r\nlast\r\n";
    Fixture f;
    std::string undebugged;
    {
        // The call returns the hook it replaces, so none holds the fixture's hook and passing it
        // back turns debugging on again.
        auto none = setTemplateDebugger(nullptr);
        undebugged = f.run(section);
        setTemplateDebugger(none);
    }
    Stops stops({[](QWidget* window) {
                     EXPECT_EQ(window->windowTitle(), "Debugger");
                     // Alphabetical, whatever the order of definition.
                     auto* list = Child<QListWidget>(window, "lstVars");
                     std::vector<QString> names;
                     for (int i = 0; i < list->count(); ++i)
                         names.push_back(list->item(i)->text());
                     // C is missing because its #DEFINE comes after the #HALT and has not run yet.
                     EXPECT_EQ(names, (std::vector<QString>{"Alpha", "beta", "zeta"}));
                     list->setCurrentRow(2);
                     EXPECT_EQ(Child<QPlainTextEdit>(window, "txtValue")->toPlainText(), "26");
                     press(window, "cmbNext");
                 },
                 pressing("cmbNext"), pressing("cmbNext"), pressing("cmdClose")});
    EXPECT_EQ(f.run(section), undebugged) << "Close runs on to the end";
    ASSERT_EQ(stops.lines.size(), 4u);
    EXPECT_EQ(stops.lines[0], "#HALT here");
    EXPECT_EQ(stops.lines[1], "text $(Alpha)") << "directives do not stop";
    EXPECT_EQ(stops.lines[2], "#ROW x");
    // The 8 skips "text 1\r\n" itself: six characters and the line end.
    EXPECT_EQ(stops.lines[3] + "\r\nlast\r\n", undebugged.substr(undebugged.find("text 1\r\n") + 8))
        << "the macro line's text is the next stop";
    EXPECT_FALSE(f.hook->Step);
}

TEST(Debugger, TheAnswerStaysFromOneStopToTheNextUnlessStepOrCloseIsPressed) {
    Fixture f;
    // The second answer closes the window without pressing a button, so stepping goes on from a to
    // b; Close at b then lets the run go on to the second #HALT.
    Stops stops({pressing("cmbNext"), [](QWidget* window) { window->close(); }, pressing("cmdClose"),
                 pressing("cmdClose")});
    EXPECT_EQ(f.run("#HALT\r\na\r\nb\r\n#HALT again\r\nc\r\n"), "a\r\nb\r\nc\r\n");
    EXPECT_EQ(stops.lines, (std::vector<std::string>{"#HALT", "a", "b", "#HALT again"}))
        << "the close box keeps stepping on; #HALT stops whatever the answer";
}

TEST(Debugger, ShowEvaluatesTextOnACopyOfTheVariables) {
    Fixture f;
    Stops stops({[&](QWidget* window) {
        // Showing the "#HALT" line itself opens no second window.
        press(window, "cmbShow");
        EXPECT_EQ(message(window), "");

        show(window, "value $(X) and $(E)!");
        EXPECT_EQ(message(window), "value 5 and !\n");
        show(window, "#DEFINE Y 1");
        EXPECT_EQ(message(window), "");
        show(window, "#DEFINE X 9");
        EXPECT_TRUE(f.boxes.boxes().shown.empty());

        // Return in the line shows it; the window stays.
        auto* command = Child<QLineEdit>(window, "txtCommand");
        command->selectAll();
        // X is still 5 here, so the result is 6; had the X 9 shown before been kept, it would be
        // 10.
        QTest::keyClicks(command, "= #(%INC $(X))");
        QTest::keyClick(command, Qt::Key_Return);
        EXPECT_TRUE(window->isVisible());
        EXPECT_EQ(message(window), "= 6\n");

        // A template error is reported as the processor reports it, and shows nothing.
        show(window, "#DEFINE X");
        ASSERT_EQ(f.boxes.boxes().shown.size(), 1u);
        EXPECT_EQ(f.boxes.boxes().shown[0].title, "Template Build Internal Error");
        EXPECT_EQ(message(window), "");

        show(window, "$(X) items");
        Child<QListWidget>(window, "lstVars")->setCurrentRow(1);
        pvtest::Grab(window, "Debugger");
        press(window, "cmdClose");
    }});
    // Made here and not through run, because the variables are read after the evaluation.
    IniSection section;
    section.SetContents("#DEFINE X 5\r\n#DEFINE E \"\"\r\n#HALT\r\n$(X)\r\n");
    EXPECT_EQ(section.GetContents(), "5\r\n");
    EXPECT_EQ(stops.lines, std::vector<std::string>{"#HALT"});
    EXPECT_EQ(section.GetVariables()->atGet("X"), "5");
    EXPECT_FALSE(section.GetVariables()->includes("Y", true));
}
