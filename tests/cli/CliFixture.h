#pragma once
// The plotvane command run as a user runs it, with a settings folder and a work folder of its own.

#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace pvtest {

class Cli : public ::testing::Test {
protected:
    RunResult plotvane(std::vector<std::string> args, const std::string& input = {}) {
        args.insert(args.begin(), PLOTVANE_BIN);
        return pvtest::Run(args, input, {{"XDG_CONFIG_HOME", config.path()}});
    }
    TempDir config;
    TempDir work;
};

} // namespace pvtest
