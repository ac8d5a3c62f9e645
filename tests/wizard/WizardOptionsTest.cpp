// The wizard's command line: options before the host editor's text, which is joined by spaces.

#include "wizard/WizardOptions.h"

#include <gtest/gtest.h>

using pv::wizard::ParseWizardOptions;

// An option's value may be the next argument or follow "=". The first argument that is no option
// starts the text, and the parts are joined by single spaces: "/tmp/my and site.ini" become one
// quoted path again, quotes included.
TEST(WizardOptions, OptionsComeFirstAndTheRestIsTheCommandLineText) {
    auto options =
        ParseWizardOptions({"--batch", "--web", "/srv/web", "--type", "1", "--base=site", "--file-list",
                            "list.inf", "--install", "/opt/pv", "\"/tmp/my", "site.ini\"", "--type"});
    ASSERT_EQ(options.error, "");
    EXPECT_TRUE(options.batch);
    EXPECT_EQ(options.web.value_or(""), "/srv/web");
    EXPECT_EQ(options.type, 1);
    EXPECT_EQ(options.base, "site");
    EXPECT_EQ(options.fileList.value_or(""), "list.inf");
    EXPECT_EQ(options.install.value_or(""), "/opt/pv");
    // An option after the first other argument is part of the text.
    EXPECT_EQ(options.commandLine, "\"/tmp/my site.ini\" --type");
}

TEST(WizardOptions, DefaultsAndUsageErrors) {
    auto plain = ParseWizardOptions({});
    EXPECT_EQ(plain.error, "");
    EXPECT_EQ(plain.base, "Plotvane3D");
    EXPECT_EQ(plain.type, 0);
    EXPECT_FALSE(plain.web.has_value());
    // A bare "--" ends the options and is dropped, so what follows is text even if it looks like
    // an option.
    EXPECT_EQ(ParseWizardOptions({"--", "--batch"}).commandLine, "--batch");
    // An empty base that is given explicitly is kept and does not fall back to the default.
    EXPECT_EQ(ParseWizardOptions({"--base", ""}).base, "");

    // The rows cover a missing value, type numbers that are not accepted, trailing characters
    // after a number, an unknown option and a value given to a plain switch.
    for (std::vector<std::string> bad : std::vector<std::vector<std::string>>{{"--web"},
                                                                              {"--type", "6"},
                                                                              {"--type", "-1"},
                                                                              {"--type", "1x"},
                                                                              {"--frobnicate"},
                                                                              {"--batch=yes"}})
        EXPECT_NE(ParseWizardOptions(bad).error, "") << bad[0];
}
