// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>


#include "common/CheckedError.h"
#include "common/Console.h"
#include "common/FullPath.h"
#include "convert/ConverterFrame.h"
#include "support/TestSupport.h"

namespace tharn {
namespace {

namespace fs = std::filesystem;

// A converter whose files are valid when they begin with 'V'; a file that
// begins with "VX" fails inside its conversion, as a read error would.
class FakeConverter : public Converter {
public:
    // Consumes the first byte and leaves the input behind it. Convert goes on from there, so its
    // own read gives the second byte of the file, the 'X' of "VX".
    bool CheckHeader(Input& input) override {
        first_ = input.ReadByte();
        return first_ == 'V';
    }
    // Begins with a space because the text is printed directly behind the path.
    const char* InvalidFileMessage() const override { return " is not a fake file."; }
    void Convert(Input& input, const std::string& path) override {
        // Printed before the second byte is looked at, so a conversion that fails has still left
        // this line on stdout.
        WriteLine("converting " + path);
        if (input.ReadByte() == 'X') throw CheckedError(path, "broken on purpose");
    }

private:
    int first_ = -1;
};

std::string CurrentDirectory() {
    return std::filesystem::current_path().string();
}

std::string RunMatches(const std::string& argument) {
    FakeConverter converter;
    testing::internal::CaptureStdout();
    ConvertMatches(argument, converter);
    // Output that is still held back has to go out before the capture is taken, or it would be
    // missing from the result.
    FlushOutput();
    return tharn::test::PlainLineEnds(testing::internal::GetCapturedStdout());
}

// The five names cover one case each: b.x is valid, A.x has the wrong first byte, c.X matches only
// when case is ignored, d.y does not match, and e.x is a folder, which is passed over without a
// line.
TEST(ConverterFrameTest, HandlesEveryRegularFileThatMatchesInNameOrder) {
    test::TempDir dir;
    test::WriteFileText(dir / "b.x", "V");
    test::WriteFileText(dir / "A.x", "N");
    test::WriteFileText(dir / "c.X", "V");
    test::WriteFileText(dir / "d.y", "V");
    fs::create_directory(dir / "e.x");
    std::string prefix = dir.Path().string() + "/";
    EXPECT_EQ(RunMatches(prefix + "*.x"), prefix + "A.x is not a fake file.\n" +  //
                                              "converting " + prefix + "b.x\n" +  //
                                              "converting " + prefix + "c.X\n");
    // Without wildcards the name still matches regardless of case, and the
    // path shows the name as it is on disk.
    EXPECT_EQ(RunMatches(prefix + "C.x"), "converting " + prefix + "c.X\n");
}

TEST(ConverterFrameTest, AnArgumentWithoutMatchesIsReportedAsTyped) {
    test::TempDir dir;
    fs::create_directory(dir / "sub");
    std::string prefix = dir.Path().string() + "/";
    // No file matches the first pattern, "sub" is a folder and not a regular file, "sub/" has no
    // name behind the slash, and the folder "gone" does not exist. All four give the same message,
    // with the argument unchanged.
    for (const std::string& argument : {prefix + "*.none", prefix + "sub", prefix + "sub/", prefix + "gone/*"})
        EXPECT_EQ(RunMatches(argument), argument + " not found\n");
}

TEST(ConverterFrameTest, AFileThatCannotBeOpenedIsReportedAndTheRunGoesOn) {
    THARN_POSIX_ONLY("permission bits that keep a reader out");
    if (test::RunsAsRoot()) GTEST_SKIP() << "permissions do not keep root out";
    test::TempDir dir;
    test::WriteFileText(dir / "a.x", "V");
    test::WriteFileText(dir / "b.x", "V");
    fs::permissions(dir / "a.x", fs::perms::none);
    std::string prefix = dir.Path().string() + "/";
    // The unreadable file comes first in name order, so the line for b.x proves that the run went
    // on after it.
    EXPECT_EQ(RunMatches(prefix + "*.x"), prefix + "a.x not accessible\nconverting " + prefix + "b.x\n");
}

// One call of ConverterMain: the arguments without the program name, then the expected status and
// the text on each stream.
struct MainCase {
    std::vector<std::string> arguments;
    int status;
    std::string out;
    std::string err;
};

TEST(ConverterFrameTest, MainChecksTheArgumentCountAndReportsCheckedFailures) {
    test::TempDir dir;
    test::WriteFileText(dir / "a.x", "VX");
    test::WriteFileText(dir / "b.x", "V");
    std::string prefix = dir.Path().string() + "/";
    const MainCase cases[] = {
        {{}, 0, "Incorrect number of parameters.\n", ""},
        {{"one", "two"}, 0, "Incorrect number of parameters.\n", ""},
        // The failure ends the run: b.x is not handled.
        {{prefix + "*.x"}, 1, "converting " + prefix + "a.x\n", "fake: " + prefix + "a.x: broken on purpose\n"},
    };
    for (const MainCase& c : cases) {
        // The program name takes the first place, as in a real argv, so no arguments means a count
        // of 1 and two arguments a count of 3. Only a count of 2 reaches the conversion.
        std::vector<std::string> words{"fake"};
        words.insert(words.end(), c.arguments.begin(), c.arguments.end());
        std::vector<char*> argv;
        // The pointers refer to the strings inside words, which must not grow or change from here
        // until ConverterMain has returned.
        for (std::string& word : words) argv.push_back(word.data());
        argv.push_back(nullptr);
        FakeConverter converter;
        testing::internal::CaptureStdout();
        testing::internal::CaptureStderr();
        int status = ConverterMain("fake", converter, static_cast<int>(words.size()), argv.data());
        std::string err = testing::internal::GetCapturedStderr();
        std::string out = tharn::test::PlainLineEnds(testing::internal::GetCapturedStdout());
        EXPECT_EQ(status, c.status);
        EXPECT_EQ(out, c.out);
        EXPECT_EQ(err, c.err);
    }
}

struct PathCase {
    std::string path;
    std::string full;      // relative to the current directory when it has no leading '/'
    std::string stripped;  // likewise
};

class StripExtensionTest : public testing::TestWithParam<PathCase> {};

// Turns an expectation into an absolute path. One with a leading '/' is returned as it is; with
// /tmp as the current directory, "sub/pic" becomes "/tmp/sub/pic". The root is handled apart
// because adding a slash to it would give "//sub/pic".
std::string Anchored(const std::string& expected) {
    if (!expected.empty() && expected[0] == '/') return expected;
    std::string cwd = CurrentDirectory();
    return expected.empty() ? cwd : (cwd == "/" ? "/" : cwd + "/") + expected;
}

// The expansion works on the text alone, so the paths in the table need not exist. StripExtension
// gets the same unexpanded path as FullPath and has to expand it itself.
TEST_P(StripExtensionTest, ExpandsLexicallyAndDropsTheLastExtension) {
    THARN_POSIX_ONLY("POSIX path syntax: \"/\" alone separates, \"/\" is the root");
    const PathCase& c = GetParam();
    EXPECT_EQ(FullPath(c.path), Anchored(c.full));
    EXPECT_EQ(StripExtension(c.path), Anchored(c.stripped));
}

// Only a dot in the last name counts: "old.set/pic" keeps its folder's dot and "a.b.c" loses just
// ".c". A name that is all extension, ".cod", leaves the folder and its slash, and "/a.b/" has no
// last name to shorten. A ".." at the root stays there, so the third one in "/a/b/../../../c.d/e"
// has no effect.
INSTANTIATE_TEST_SUITE_P(
    Paths, StripExtensionTest,
    testing::Values(PathCase{"/data/old.set/pic", "/data/old.set/pic", "/data/old.set/pic"},
                    PathCase{"/x/a.b.c", "/x/a.b.c", "/x/a.b"},
                    PathCase{"/x/pic.", "/x/pic.", "/x/pic"},
                    PathCase{"/x/.cod", "/x/.cod", "/x/"},
                    PathCase{"/GAME/ROOM.TT", "/GAME/ROOM.TT", "/GAME/ROOM"},
                    PathCase{"//a/./b//c.tt", "/a/b/c.tt", "/a/b/c"},
                    PathCase{"/a/b/../../../c.d/e", "/c.d/e", "/c.d/e"},
                    PathCase{"/a/b.c/..", "/a", "/a"},
                    PathCase{"/a.b/", "/a.b/", "/a.b/"},
                    PathCase{"sub/pic.cod", "sub/pic.cod", "sub/pic"},
                    PathCase{"./sub/../pic.tt", "pic.tt", "pic"},
                    PathCase{"a\\b.c:d", "a\\b.c:d", "a\\b"}));  // '\' and ':' separate nothing

}  // namespace
}  // namespace tharn
