// Runs every case folder under golden/: section [TEST] of input.dat, with the variables of
// "vars" (NAME=VALUE lines, \n and \r escaped), must give exactly "expected". With an "errors"
// file, exactly one template error is reported and its text holds each line of the file.

#include "engine/IniSection.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

namespace fs = std::filesystem;

namespace {

std::string unescape(const std::string& text) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\\' && i + 1 < text.size() && (text[i + 1] == 'n' || text[i + 1] == 'r')) {
            out += text[++i] == 'n' ? '\n' : '\r';
        } else {
            out += text[i];
        }
    }
    return out;
}

std::vector<std::string> readLines(const fs::path& file) {
    std::vector<std::string> lines;
    if (!fs::exists(file)) return lines;
    std::istringstream in(pvtest::ReadFile(file.string()));
    for (std::string line; std::getline(in, line);) lines.push_back(unescape(line));
    return lines;
}

std::vector<std::string> caseNames() {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(fs::path(PV_TEST_DIR) / "engine/golden"))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

class TemplateGolden : public ::testing::TestWithParam<std::string> {};

} // namespace

TEST_P(TemplateGolden, ProducesTheExpectedText) {
    fs::path folder = fs::path(PV_TEST_DIR) / "engine/golden" / GetParam();
    pvtest::ScopedSettings settings;  // no installation folder: files are found in the case folder
    pvtest::ScopedCwd cwd(folder.string());
    pvtest::ScopedMessageBoxes boxes;

    pv::Dictionary variables;
    for (const std::string& line : readLines(folder / "vars")) {
        size_t equals = line.find('=');
        variables.atPut(line.substr(0, equals), line.substr(equals + 1));
    }
    pv::IniSection section;
    section.SetVariables(variables);
    section.Read("input.dat", "TEST");
    EXPECT_EQ(section.GetContents(), pvtest::ReadFile((folder / "expected").string()));

    std::vector<std::string> errors = readLines(folder / "errors");
    if (errors.empty()) {
        EXPECT_TRUE(boxes.boxes().shown.empty()) << boxes.boxes().shown.front().text;
        return;
    }
    ASSERT_EQ(boxes.boxes().shown.size(), 1u);
    const pvtest::ShownBox& box = boxes.boxes().shown.front();
    EXPECT_EQ(box.title, "Template Build Internal Error");
    EXPECT_EQ(box.icon, pv::MsgIcon::Critical);
    for (const std::string& error : errors) EXPECT_NE(box.text.find(error), std::string::npos) << error << "\n" << box.text;
}

INSTANTIATE_TEST_SUITE_P(Cases, TemplateGolden, ::testing::ValuesIn(caseNames()),
                         [](const auto& param) { return param.param; });
