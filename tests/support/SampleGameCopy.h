// SPDX-License-Identifier: MIT
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support/TestSupport.h"

namespace tharn::test {

// A test of tharn's commands over a copy of the sample game, which they may
// change: TEMP/game holds the hash file and both archives, and tharn runs in
// TEMP/work.
class SampleGameCopyTest : public testing::Test {
protected:
    SampleGameCopyTest() {
        std::filesystem::create_directory(dir_ / "game");
        std::filesystem::create_directory(dir_ / "work");
        for (const char* name : {"tharn.has", "GLOBAL.HAG", "ROOMS.HAG"})
            std::filesystem::copy_file(std::filesystem::path(THARN_SOURCE_DIR) / "samples" / name, dir_ / "game" / name);
    }
    std::filesystem::path Game() const { return dir_ / "game"; }
    std::filesystem::path Work() const { return dir_ / "work"; }
    std::string Hash() const { return (Game() / "tharn.has").string(); }
    RunResult Tharn(std::vector<std::string> arguments) { return RunProgram("tharn", arguments, Work()); }

    TempDir dir_;
};

}  // namespace tharn::test
