/*
 * Covers the INI text functions and the settings store built on them. Lookup and Store work on a
 * string, matching section and key without regard to case, while the store adds the folder, the
 * reading and the replacing of the file. A missing or unusable file reads as no value, but saving
 * over an unusable one throws and leaves it in place. The file tests work in temporary folders,
 * and the folder rules are tested by setting environment variables.
 */
#include "base/DtcError.h"
#include "platform/IniFileSettings.h"
#include "platform/IniText.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <sys/stat.h>

using pvtest::ReadFile;
using pvtest::WriteFile;

// Line ends are mixed on purpose, and several lines are malformed. A line that cannot be read
// costs only its own value; the rest of the text is still searched.
TEST(IniText, ReadsHandWrittenFilesAndIgnoresWhatItCannotRead) {
    const std::string text = "; comment\n"
                             "orphan=before any section\n"
                             "[Default]\r\n"
                             "  PATH = /opt/plotvane  \r\n"
                             "no equals sign here\n"
                             "[Format]\n"
                             "Broken=\"unterminated\n"
                             "Escaped=\"a\\qb\"\n"
                             "Empty=\n"
                             "[unclosed\n"
                             "Lost=1\n"
                             "[format]\n"
                             "Later=2\n";
    using pv::IniText::Lookup;
    EXPECT_EQ(Lookup(text, "default", "path"), "/opt/plotvane");
    EXPECT_EQ(Lookup(text, "Default", "orphan"), std::nullopt);
    EXPECT_EQ(Lookup(text, "Format", "Broken"), std::nullopt);
    EXPECT_EQ(Lookup(text, "Format", "Escaped"), std::nullopt);
    // An empty value is a found value, unlike the nullopt for a key that is missing or unreadable.
    EXPECT_EQ(Lookup(text, "Format", "Empty"), "");
    // The broken header still ends the Format section, otherwise Lost would be found in it.
    EXPECT_EQ(Lookup(text, "Format", "Lost"), std::nullopt);
    EXPECT_EQ(Lookup(text, "FORMAT", "Later"), "2");  // a repeated section still counts
    EXPECT_EQ(Lookup("\xff\xfe\x00garbage", "A", "B"), std::nullopt);
}

TEST(IniText, StoreReplacesInPlaceAndKeepsEveryOtherLine) {
    const std::string text = "; keep me\n[Default]\nPATH=/old\n\n[Format]\nx=1\nnot understood\n";
    using pv::IniText::Store;
    // The key takes the caller's spelling while the section header keeps the one in the file.
    EXPECT_EQ(Store(text, "DEFAULT", "path", "/new"),
              "; keep me\n[Default]\npath=/new\n\n[Format]\nx=1\nnot understood\n");
    // A new key goes after the last entry of its section, ahead of the blank line that separates
    // the next one.
    EXPECT_EQ(Store(text, "Default", "Other", "v"),
              "; keep me\n[Default]\nPATH=/old\nOther=v\n\n[Format]\nx=1\nnot understood\n");
    // The value is quoted because its outer spaces would be trimmed when read back.
    EXPECT_EQ(Store(text, "New", "k", " v "),
              "; keep me\n[Default]\nPATH=/old\n\n[Format]\nx=1\nnot understood\n\n[New]\nk=\" v \"\n");
    EXPECT_EQ(Store("", "S", "K", "V"), "[S]\nK=V\n");
}

TEST(IniText, OddNamesRoundTrip) {
    std::string text;
    const std::pair<std::string, std::string> names[] = {
        {"with]bracket", "k=ey"}, {" spaced ", ";key"}, {"\"q", "[k"}, {"", ""}, {"line\nbreak", "\t"}};
    for (const auto& [section, key] : names) text = pv::IniText::Store(text, section, key, section + key);
    // Lookups start only after every pair is stored in the one text, so a later store that damaged
    // an earlier entry would be noticed.
    for (const auto& [section, key] : names) EXPECT_EQ(pv::IniText::Lookup(text, section, key), section + key);
}

TEST(IniFileSettings, LivesInTheXdgConfigFolder) {
    pvtest::TempDir home;
    pvtest::ScopedEnv xdg("XDG_CONFIG_HOME", std::nullopt);
    pvtest::ScopedEnv homeVar("HOME", home.path());
    EXPECT_EQ(pv::IniFileSettings().settingsFile("PlotvaneDTC"), home.path() + "/.config/PlotvaneDTC/settings.ini");
    // The XDG base directory rules accept absolute paths only, so a relative one counts as unset
    // and the folder under HOME is used.
    pvtest::ScopedEnv relative("XDG_CONFIG_HOME", "relative/ignored");
    EXPECT_EQ(pv::UserConfigFolder(), home.path() + "/.config");
    pvtest::ScopedEnv absolute("XDG_CONFIG_HOME", "/x/y");
    EXPECT_EQ(pv::UserConfigFolder(), "/x/y");
}

TEST(IniFileSettings, SavesThroughATemporaryAndReadsBack) {
    pvtest::TempDir config;
    pv::IniFileSettings store(config.path());
    EXPECT_EQ(store.GetSetting("PlotvaneDTC", "Default", "PATH"), std::nullopt);  // no file yet
    store.SaveSetting("PlotvaneDTC", "Default", "PATH", "/opt/pv");
    store.SaveSetting("PlotvaneDTC", "Format", "Number", "#,##0.00");
    EXPECT_EQ(store.GetSetting("PlotvaneDTC", "default", "Path"), "/opt/pv");
    EXPECT_EQ(ReadFile(config.file("PlotvaneDTC/settings.ini")), "[Default]\nPATH=/opt/pv\n\n[Format]\nNumber=#,##0.00\n");
    // The listing would reveal a temporary file left behind after saving.
    EXPECT_EQ(pvtest::ListFolder(config.file("PlotvaneDTC")), std::vector<std::string>{"settings.ini"});
}

TEST(IniFileSettings, AnUnreadableFileReadsAsAbsentAndIsNotOverwritten) {
    pvtest::TempDir config;
    pv::IniFileSettings store(config.path());
    // Writing a file below settings.ini turns that name into a folder, which cannot be read or
    // replaced as a file whatever rights the user running the test has.
    WriteFile(config.file("PlotvaneDTC/settings.ini/x"), "a folder where the file should be");
    EXPECT_EQ(store.GetSetting("PlotvaneDTC", "Default", "PATH"), std::nullopt);
    EXPECT_THROW(store.SaveSetting("PlotvaneDTC", "Default", "PATH", "/x"), pv::DtcError);
    EXPECT_EQ(ReadFile(config.file("PlotvaneDTC/settings.ini/x")), "a folder where the file should be");
}

// A settings file that is a FIFO or a device, or links to one, reads as absent without waiting
// and is not replaced: saving says what it is.
TEST(IniFileSettings, ASettingsFileThatIsNoRegularFileIsNeitherWaitedOnNorReplaced) {
    pvtest::TempDir config, elsewhere;
    pv::IniFileSettings store(config.path());
    const std::string file = config.file("PlotvaneDTC/settings.ini");
    std::filesystem::create_directories(config.file("PlotvaneDTC"));
    // The target of the symbolic link lives in another folder, so the test can tell afterwards
    // whether saving went through the link.
    ASSERT_EQ(::mkfifo(elsewhere.file("fifo").c_str(), 0644), 0);
    // The makers are functions because all three cases use the same path; each runs in its turn,
    // after the previous entry was removed.
    struct Case {
        std::function<void()> make;
        std::string kind;
    } cases[] = {
        {[&] { ASSERT_EQ(::mkfifo(file.c_str(), 0644), 0); }, "a FIFO (named pipe)"},
        {[&] { std::filesystem::create_symlink(elsewhere.file("fifo"), file); }, "a FIFO (named pipe)"},
        {[&] { std::filesystem::create_symlink("/dev/null", file); }, "a character device"},
    };
    for (const Case& c : cases) {
        c.make();
        // symlink_status does not follow links, so for the linked cases this records the link
        // itself and would notice its replacement by a regular file.
        auto type = std::filesystem::symlink_status(file).type();
        // Opening a FIFO for reading normally waits for a writer, and none exists here, so a plain
        // open would hang the test.
        EXPECT_EQ(store.GetSetting("PlotvaneDTC", "Default", "PATH"), std::nullopt);
        try {
            store.SaveSetting("PlotvaneDTC", "Default", "PATH", "/x");
            // Reached only when saving did not throw.
            ADD_FAILURE() << c.kind;
        } catch (const pv::DtcError& e) {
            EXPECT_NE(e.description().find("\"" + file + "\""), std::string::npos) << e.description();
            EXPECT_NE(e.description().find("it is " + c.kind + ", not a regular file"), std::string::npos)
                << e.description();
        }
        EXPECT_EQ(std::filesystem::symlink_status(file).type(), type);
        // Removing a symbolic link leaves its target alone, which the two checks after the loop
        // rely on.
        std::filesystem::remove(file);
    }
    EXPECT_TRUE(std::filesystem::is_fifo(elsewhere.file("fifo")));
    EXPECT_TRUE(std::filesystem::is_character_file("/dev/null"));
}
