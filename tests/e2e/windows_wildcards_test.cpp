// SPDX-License-Identifier: MIT
// tharn's file arguments with wildcards, handed over as typed (as Windows'
// prompt hands them over, and as a quoted pattern reaches a POSIX program):
// expanded by tharn itself on Windows as the converters match (ASCII case
// ignored, name order), left as one name on POSIX, where the shell expands.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "support/TestSupport.h"

namespace tharn {
namespace {

namespace fs = std::filesystem;

// Runs the tharn program in a temporary folder and checks how it treats arguments that still hold
// "*" or "?". The constructor fills the folder afresh for each test with two pictures, a scene and
// a text file. Tharn() starts the program there, so relative patterns and the "pngs" output folder
// resolve inside it, and the tests then compare exit status, output text and written files. Cases
// that hold on both systems branch on kTestsRunOnWindows; the others are marked Windows only.
class WildcardArgumentsTest : public testing::Test {
protected:
    WildcardArgumentsTest() {
        fs::copy_file(fs::path(THARN_SOURCE_DIR) / "samples" / "hall.tt", dir_ / "hall.tt");
        // Stored under an upper-case extension so that "*.tt" finds it only when case is ignored.
        fs::copy_file(fs::path(THARN_SOURCE_DIR) / "samples" / "tower.tt", dir_ / "Attic.TT");
        fs::copy_file(fs::path(THARN_SOURCE_DIR) / "samples" / "hall.def", dir_ / "hall.def");
        test::WriteFileText(dir_ / "notes.txt", "not a picture");
    }
    test::RunResult Tharn(const std::vector<std::string>& arguments) {
        return test::RunProgram("tharn", arguments, dir_.Path());
    }
    test::TempDir dir_;
};

TEST_F(WildcardArgumentsTest, ExportTakesEveryMatchInNameOrder) {
    const test::RunResult result = Tharn({"export", "*.tt", "-o", "pngs"});
    // No file bears the literal name "*.tt", so the command fails; the message may be on either
    // stream, hence the joined search.
    if (!test::kTestsRunOnWindows) {
        EXPECT_EQ(result.exit_status, 1);
        EXPECT_NE((result.out + result.err).find("*.tt"), std::string::npos) << result.out << result.err;
        return;
    }
    EXPECT_EQ(result.exit_status, 0) << result.err;
    EXPECT_EQ(result.err, "");
    const std::size_t attic = result.out.find("Attic.TT -> ");
    const std::size_t hall = result.out.find("hall.tt -> ");
    ASSERT_NE(attic, std::string::npos) << result.out;
    ASSERT_NE(hall, std::string::npos) << result.out;
    // Offsets into the same output: the smaller one was printed first.
    EXPECT_LT(attic, hall);
    EXPECT_TRUE(fs::exists(dir_ / "pngs" / "hall.png"));
    EXPECT_TRUE(fs::exists(dir_ / "pngs" / "Attic.png"));
}

TEST_F(WildcardArgumentsTest, APatternOfAFolderAndAQuestionMarkMatches) {
    THARN_WINDOWS_ONLY("the prompt leaves the wildcards to the program");
    fs::create_directory(dir_ / "rooms");
    fs::copy_file(dir_ / "hall.tt", dir_ / "rooms" / "hall.tt");
    const test::RunResult result = Tharn({"export", "rooms\\h?ll.*", "-o", "pngs"});
    EXPECT_EQ(result.exit_status, 0) << result.err;
    // rfind from position 0 can match only at the start, so 0 means the output begins with this
    // name, typed folder included.
    EXPECT_EQ(result.out.rfind("rooms\\hall.tt -> ", 0), 0u) << result.out;
}

TEST_F(WildcardArgumentsTest, ASceneCommandTakesItsOneMatch) {
    // Upper case against the stored hall.def, the folder's one scene.
    const test::RunResult result = Tharn({"scene", "check", "*.DEF"});
    if (test::kTestsRunOnWindows) {
        EXPECT_EQ(result.exit_status, 0) << result.err;
    } else {
        EXPECT_NE(result.exit_status, 0);
    }
}

TEST_F(WildcardArgumentsTest, APatternThatMatchesNoFileIsNamed) {
    THARN_WINDOWS_ONLY("the prompt leaves the wildcards to the program");
    for (const std::vector<std::string>& arguments :
         {std::vector<std::string>{"export", "*.cod", "-o", "pngs"}, std::vector<std::string>{"import", "*.json"},
          std::vector<std::string>{"scene", "check", "*.xyz"}}) {
        const test::RunResult result = Tharn(arguments);
        EXPECT_EQ(result.exit_status, 1) << arguments[0];
        // The pattern follows the command word, at index 1, except for "scene", whose subcommand
        // moves it to index 2.
        EXPECT_EQ(result.err, "tharn: no file matches " + arguments[arguments[0] == "scene" ? 2 : 1] + "\n");
        EXPECT_EQ(result.out, "");
    }
    EXPECT_FALSE(fs::exists(dir_ / "pngs"));
}

}  // namespace
}  // namespace tharn
