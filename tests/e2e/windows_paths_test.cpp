// SPDX-License-Identifier: MIT
// Paths as a Windows user types them: "\" between folders in arguments and
// patterns, names outside the ANSI code page, paths beyond the classic limit
// of 260 characters. On POSIX "\" is an ordinary character of a name, which
// the same cases show from the other side.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "support/ConvertTestFiles.h"
#include "support/TestSupport.h"

namespace tharn {
namespace {

namespace fs = std::filesystem;
using test::Bytes;

const test::TTDimensions kSmall{2, 2, 1, 1, 2, 2};

Bytes SmallPicture() { return test::TTFile(kSmall, Bytes(4, 7)); }

TEST(WindowsPathsTest, ABackslashSeparatesTheFolderOfAPattern) {
    test::TempDir dir;
    fs::create_directories(dir / "ROOMS");
    test::WriteFileBytes(dir / "ROOMS" / "hall.tt", SmallPicture());
    auto result = test::RunProgram("tiledump", {"ROOMS\\*.tt"}, dir.Path());
    EXPECT_EQ(result.exit_status, 0);
    EXPECT_EQ(result.err, "");
    if (test::kTestsRunOnWindows) {
        EXPECT_EQ(result.out, "Converting ROOMS\\hall.tt (2x2) ...\n");
        EXPECT_EQ(result.raw_out, "Converting ROOMS\\hall.tt (2x2) ...\r\n");
        EXPECT_TRUE(fs::exists(dir / "ROOMS" / "hall.bmp"));
    } else {
        // "ROOMS\*.tt" is one name in the current folder.
        EXPECT_EQ(result.out, "ROOMS\\*.tt not found\n");
        EXPECT_FALSE(fs::exists(dir / "ROOMS" / "hall.bmp"));
    }
}

TEST(WindowsPathsTest, ADriveQualifiedPatternFindsItsFiles) {
    THARN_WINDOWS_ONLY("drive letters");
    test::TempDir dir;
    test::WriteFileBytes(dir / "a.tt", SmallPicture());
    const std::string folder = fs::canonical(dir.Path()).string();  // "C:\...\tharn-test-N"
    ASSERT_EQ(folder[1], ':');
    auto result = test::RunProgram("tiledump", {folder + "\\*.TT"}, dir.Path());
    EXPECT_EQ(result.exit_status, 0);
    EXPECT_EQ(result.out, "Converting " + folder + "\\a.tt (2x2) ...\n");
    EXPECT_TRUE(fs::exists(dir / "a.bmp"));
}

TEST(WindowsPathsTest, ANameOutsideTheAnsiCodePageIsFoundAndWrittenBeside) {
    // Cyrillic and a check mark: no single-byte code page holds both.
    const std::string name = "\xD0\xB7\xD0\xB0\xD0\xBB\xE2\x9C\x93";
    test::TempDir dir;
    test::WriteFileBytes(dir.Path() / fs::u8path(name + ".tt"), SmallPicture());
    auto result = test::RunProgram("tiledump", {name + ".tt"}, dir.Path());
    EXPECT_EQ(result.exit_status, 0);
    EXPECT_EQ(result.err, "");
    EXPECT_EQ(result.out, "Converting " + name + ".tt (2x2) ...\n");
    EXPECT_TRUE(fs::exists(dir.Path() / fs::u8path(name + ".bmp")));
    // And found by a pattern as well.
    auto matched = test::RunProgram("tiledump", {"*.tt"}, dir.Path());
    EXPECT_EQ(matched.out, "Converting " + name + ".tt (2x2) ...\n");
}

TEST(WindowsPathsTest, APathLongerThanTheClassicLimitWorks) {
    test::TempDir dir;
    fs::path deep = fs::canonical(dir.Path());
    const std::string level(60, 'd');
    for (int i = 0; i < 5; ++i) deep /= level;
    fs::create_directories(deep);
    ASSERT_GT(deep.string().size(), 300u);
    test::WriteFileBytes(deep / "long.tt", SmallPicture());
    const std::string pattern = (deep / "*.tt").string();
    auto result = test::RunProgram("tiledump", {pattern}, dir.Path());
    EXPECT_EQ(result.exit_status, 0);
    EXPECT_EQ(result.err, "");
    EXPECT_EQ(result.out, "Converting " + (deep / "long.tt").string() + " (2x2) ...\n");
    EXPECT_TRUE(fs::exists(deep / "long.bmp"));
}

TEST(WindowsPathsTest, TheBackgroundIsFoundBesideASceneNamedWithBackslashes) {
    THARN_WINDOWS_ONLY("\"\\\" separates folders in arguments");
    test::TempDir dir;
    fs::create_directories(dir / "samples");
    for (const char* file : {"hall.def", "hall.tt"})
        fs::copy_file(fs::path(THARN_SOURCE_DIR) / "samples" / file, dir / "samples" / file);
    auto result = test::RunProgram("tharn", {"scene", "render", "samples\\hall.def", "out.bmp"}, dir.Path());
    EXPECT_EQ(result.exit_status, 0) << result.err;
    EXPECT_EQ(result.err, "");
    EXPECT_TRUE(fs::exists(dir / "out.bmp"));
}

TEST(WindowsPathsTest, AnExistingOutputIsReplacedWholeThroughATemporaryFile) {
    test::TempDir dir;
    test::WriteFileBytes(dir / "a.tt", SmallPicture());
    ASSERT_EQ(test::RunProgram("tiledump", {"a.tt"}, dir.Path()).exit_status, 0);
    const Bytes fresh = test::ReadFileBytes(dir / "a.bmp");
    // A longer file in its place: what is left of it would show.
    test::WriteFileBytes(dir / "a.bmp", Bytes(fresh.size() * 3, 0xEE));
    auto result = test::RunProgram("tiledump", {"a.tt"}, dir.Path());
    EXPECT_EQ(result.exit_status, 0);
    EXPECT_EQ(test::ReadFileBytes(dir / "a.bmp"), fresh);
    EXPECT_EQ(test::ListTree(dir.Path()), (std::vector<std::string>{"a.bmp", "a.tt"}));
}

TEST(WindowsPathsTest, SceneExportWritesItsCrLfBytesUnchanged) {
    test::TempDir dir;
    auto result = test::RunProgram("tharn", {"scene", "export", THARN_SOURCE_DIR "/samples/hall.def"}, dir.Path());
    EXPECT_EQ(result.exit_status, 0);
    // Every line of the export ends in CR LF, on both systems: no CR is
    // added, none is lost.
    const std::string& bytes = result.raw_out;
    ASSERT_FALSE(bytes.empty());
    EXPECT_EQ(bytes.substr(bytes.size() - 2), "\r\n");
    EXPECT_EQ(bytes.find("\r\r"), std::string::npos);
    for (std::size_t at = bytes.find('\n'); at != std::string::npos; at = bytes.find('\n', at + 1))
        ASSERT_EQ(bytes[at - 1], '\r') << at;
}

}  // namespace
}  // namespace tharn
