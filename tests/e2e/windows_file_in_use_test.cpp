// SPDX-License-Identifier: MIT
// A file that another program holds open without sharing it: tharn names
// that cause ("in use by another program"), not the user's rights, and
// the file is left as it was.
#include <gtest/gtest.h>

#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#ifdef _WIN32
#include <windows.h>
#endif

#include "e2e/HeldFile.h"
#include "support/TestSupport.h"

namespace tharn {
namespace {

namespace fs = std::filesystem;

#ifdef _WIN32
// Holds a file open as another program would: reading and writing, and
// sharing nothing with anyone else.
class HeldFile {
public:
    explicit HeldFile(const fs::path& path)
        : handle_(::CreateFileW(path.wstring().c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                                FILE_ATTRIBUTE_NORMAL, nullptr)) {}
    ~HeldFile() {
        if (handle_ != INVALID_HANDLE_VALUE) ::CloseHandle(handle_);
    }
    HeldFile(const HeldFile&) = delete;
    HeldFile& operator=(const HeldFile&) = delete;
    bool IsHeld() const { return handle_ != INVALID_HANDLE_VALUE; }

private:
    HANDLE handle_;
};

TEST(FileInUseTest, AnInputHeldByAnotherProgramIsNamedAsInUse) {
    test::TempDir dir;
    fs::copy_file(fs::path(THARN_SOURCE_DIR) / "samples" / "hall.tt", dir / "hall.tt");
    const test::Bytes before = test::ReadFileBytes(dir / "hall.tt");
    {
        HeldFile held(dir / "hall.tt");
        ASSERT_TRUE(held.IsHeld());
        const test::RunResult result = test::RunProgram("tharn", {"export", "hall.tt", "-o", "pngs"}, dir.Path());
        EXPECT_EQ(result.exit_status, 1);
        EXPECT_NE(result.err.find("hall.tt"), std::string::npos) << result.err;
        EXPECT_NE(result.err.find("in use by another program"), std::string::npos) << result.err;
        EXPECT_EQ(result.err.find("ermission denied"), std::string::npos) << result.err;
    }
    EXPECT_EQ(test::ReadFileBytes(dir / "hall.tt"), before);
}

#else
TEST(FileInUseTest, AnInputHeldByAnotherProgramIsNamedAsInUse) { GTEST_SKIP() << "Windows only: sharing modes"; }
#endif

// An output that another program holds open, sharing even its deletion, as
// editors and viewers do: the run either puts the new file in its place or
// fails on it, and the old file is never lost on the way (a file removed
// while held open vanishes once its holder closes it).
struct HeldOutputCase {
    const char* name;
    const char* program;
    std::vector<std::string> arguments;
    const char* held;  // relative to the run's folder, made by a first run
    const char* kept;  // what the run says when it leaves the held file as it was
};

void PrintTo(const HeldOutputCase& run, std::ostream* out) { *out << run.name; }

class HeldOutputTest : public testing::TestWithParam<HeldOutputCase> {};

TEST_P(HeldOutputTest, TheOldFileSurvivesWhateverTheRunDoes) {
    THARN_WINDOWS_ONLY("sharing modes");
    const HeldOutputCase& run = GetParam();
    test::TempDir dir;
    for (const char* sample : {"tharn.has", "GLOBAL.HAG", "ROOMS.HAG", "hall.def", "hall.tt"})
        fs::copy_file(fs::path(THARN_SOURCE_DIR) / "samples" / sample, dir / sample);
    const test::RunResult first = test::RunProgram(run.program, run.arguments, dir.Path());
    ASSERT_EQ(first.exit_status, 0) << first.err;
    const fs::path held_path = dir / run.held;
    const test::Bytes written = test::ReadFileBytes(held_path);
    const test::Bytes old = test::ToBytes("the old file, held open by another program\n");
    test::WriteFileBytes(held_path, old);

    test::HeldFile held(held_path);
    ASSERT_TRUE(held.IsHeld());
    const test::RunResult second = test::RunProgram(run.program, run.arguments, dir.Path());
    held.Release();

    ASSERT_TRUE(fs::exists(held_path)) << second.out << second.err;
    const test::Bytes after = test::ReadFileBytes(held_path);
    const std::string said = second.out + second.err;
    if (after == written) {
        EXPECT_EQ(said.find(run.kept), std::string::npos) << said;
    } else {
        EXPECT_EQ(after, old);
        EXPECT_NE(said.find(run.kept), std::string::npos) << said;
    }
    // Nor does a temporary of the new file stay beside it.
    for (const auto& beside : fs::directory_iterator(held_path.parent_path()))
        EXPECT_NE(beside.path().extension(), ".tmp") << beside.path();
}

INSTANTIATE_TEST_SUITE_P(
    Outputs, HeldOutputTest,
    testing::Values(HeldOutputCase{"hag_extract", "tharn", {"hag", "extract", "tharn.has", ".", "-C", "out"},
                                   "out/ROOMS/hall.tt", "ROOMS.HAG:hall.tt: cannot create file: in use by another program"},
                    HeldOutputCase{"hagunpack", "hagunpack", {"tharn.has", "."}, "ROOMS/hall.def", "1 errors occurred"},
                    HeldOutputCase{"scene_render", "tharn", {"scene", "render", "hall.def", "hall.bmp"}, "hall.bmp",
                                   "hall.bmp: in use by another program"}),
    [](const testing::TestParamInfo<HeldOutputCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tharn
