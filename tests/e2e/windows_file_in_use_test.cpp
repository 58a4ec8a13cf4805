// SPDX-License-Identifier: MIT
// A file that another program holds open without sharing it: tharn names
// that cause ("in use by another program"), not the user's rights, and
// the file is left as it was.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#ifdef _WIN32
#include <windows.h>
#endif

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

}  // namespace
}  // namespace tharn
