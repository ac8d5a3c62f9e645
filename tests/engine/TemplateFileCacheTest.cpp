/*
 * Checks that a live TemplateFileCache does not hide changes on disk: constructing it makes it the
 * active cache, section reads follow the file when it is rewritten, and destroying it leaves none
 * active.
 */
#include "engine/IniModule.h"
#include "engine/TemplateFileCache.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

using namespace pv;

TEST(TemplateFileCache, SectionsAreReadAgainWhenTheirFileChanges) {
    pvtest::ScopedSettings settings;
    pvtest::TempDir install;
    IniModule::SaveSettingValue("Default", "PATH", install.path());
    const std::string file = install.path() + "/DTC/T.DAT";
    pvtest::WriteFile(file, "[A]\r\none\r\n[B]\r\ntwo\r\n");
    {
        TemplateFileCache cache;
        EXPECT_EQ(TemplateFileCache::active(), &cache);
        EXPECT_EQ(IniModule::ReadSection("t.dat", "A"), "one\r\n");  // found without regard to case, as always
        EXPECT_EQ(IniModule::ReadSection("T.DAT", "B"), "two\r\n");
        EXPECT_EQ(IniModule::ReadSection("T.DAT", "A"), "one\r\n");
        // The new text also drops [B], so a section that was read successfully before must now
        // come back empty.
        pvtest::WriteFile(file, "[A]\r\nthree\r\n");
        EXPECT_EQ(IniModule::ReadSection("T.DAT", "A"), "three\r\n");
        EXPECT_EQ(IniModule::ReadSection("T.DAT", "B"), "");
        EXPECT_EQ(IniModule::ReadSection("NONE.DAT", "A"), IniModule::MissingTemplateComment("NONE.DAT"));
    }
    EXPECT_EQ(TemplateFileCache::active(), nullptr);
    // Reading must work the same with no cache active.
    pvtest::WriteFile(file, "[A]\r\nfour\r\n");
    EXPECT_EQ(IniModule::ReadSection("T.DAT", "A"), "four\r\n");
}
