// SPDX-License-Identifier: MIT
// tharn on a Windows console: one line end for everything it prints (CR LF
// there, LF on POSIX), Windows' "/?" asking for help, and the console's
// code page given back as the program ends.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#ifdef _WIN32
#include <windows.h>
#endif

#include "support/TestSupport.h"

namespace tharn {
namespace {

namespace fs = std::filesystem;

// How many "\n" of the text are not the end of a CR LF.
std::size_t BareLineFeeds(const std::string& text) {
    std::size_t bare = 0;
    for (std::size_t i = 0; i < text.size(); ++i)
        if (text[i] == '\n' && (i == 0 || text[i - 1] != '\r')) ++bare;
    return bare;
}

std::size_t CarriageReturns(const std::string& text) {
    std::size_t count = 0;
    for (char c : text)
        if (c == '\r') ++count;
    return count;
}

struct PrintingRun {
    const char* what;
    std::vector<std::string> arguments;
};

class ConsoleLineEndTest : public testing::TestWithParam<PrintingRun> {};

TEST_P(ConsoleLineEndTest, EveryLineEndsAlike) {
    test::TempDir dir;
    for (const char* name : {"tharn.has", "GLOBAL.HAG", "ROOMS.HAG"})
        fs::copy_file(fs::path(THARN_SOURCE_DIR) / "samples" / name, dir / name);
    const test::RunResult result = test::RunProgram("tharn", GetParam().arguments, dir.Path());
    const std::string printed = result.raw_out + result.raw_err;
    ASSERT_NE(printed.find('\n'), std::string::npos) << "nothing printed";
    if (test::kTestsRunOnWindows) {
        EXPECT_EQ(BareLineFeeds(result.raw_out), 0u) << result.raw_out;
        EXPECT_EQ(BareLineFeeds(result.raw_err), 0u) << result.raw_err;
    } else {
        EXPECT_EQ(CarriageReturns(printed), 0u) << printed;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Tharn, ConsoleLineEndTest,
    testing::Values(PrintingRun{"Help", {"--help"}}, PrintingRun{"VerbHelp", {"hag", "extract", "--help"}},
                    PrintingRun{"HelpCommand", {"help", "scene", "render"}},
                    PrintingRun{"UsageError", {"hag", "extract"}}, PrintingRun{"UnknownCommand", {"nonsense"}},
                    PrintingRun{"NounWithoutVerb", {"scene"}}, PrintingRun{"Listing", {"hag", "list", "tharn.has"}},
                    PrintingRun{"Version", {"--version"}}),
    [](const testing::TestParamInfo<PrintingRun>& info) { return std::string(info.param.what); });

TEST(WindowsHelpRequestTest, SlashQuestionMarkPrintsTheHelpOfTheCommandBeforeIt) {
    THARN_WINDOWS_ONLY("\"/?\" is a path on POSIX");
    test::TempDir dir;
    for (const std::vector<std::string>& command :
         {std::vector<std::string>{}, std::vector<std::string>{"hag"}, std::vector<std::string>{"hag", "extract"},
          std::vector<std::string>{"scene", "render"}}) {
        std::vector<std::string> asked = command;
        asked.push_back("/?");
        std::vector<std::string> with_help = command;
        with_help.push_back("--help");
        const test::RunResult slash = test::RunProgram("tharn", asked, dir.Path());
        const test::RunResult dashes = test::RunProgram("tharn", with_help, dir.Path());
        EXPECT_EQ(slash.exit_status, 0) << slash.err;
        EXPECT_EQ(slash.err, "");
        EXPECT_EQ(slash.out, dashes.out);
        EXPECT_NE(slash.out, "");
    }
}

TEST(WindowsHelpRequestTest, TheConvertersKeepTheirAnswer) {
    test::TempDir dir;
    const test::RunResult result = test::RunProgram("tiledump", {"/?"}, dir.Path());
    EXPECT_EQ(result.out.find("Usage"), std::string::npos) << result.out;
    EXPECT_NE(result.out.find("/? not found"), std::string::npos) << result.out;
}

// "C:\Games\Tharn Wick\" typed at the prompt reaches the program as
// C:\Games\Tharn Wick" (the runtime reads \" as a quote): the folder is
// still found, by hagunpack and by tharn hag extract.
TEST(WindowsFolderArgumentTest, ASeparatorBeforeTheClosingQuoteStillNamesTheFolder) {
    THARN_WINDOWS_ONLY("the runtime's reading of a quoted folder");
    test::TempDir dir;
    fs::create_directory(dir / "Tharn Wick");
    fs::create_directory(dir / "work");
    for (const char* name : {"tharn.has", "GLOBAL.HAG", "ROOMS.HAG"})
        fs::copy_file(fs::path(THARN_SOURCE_DIR) / "samples" / name, dir / "Tharn Wick" / name);
    const std::string as_received = "..\\Tharn Wick\"";
    const test::RunResult unpacked =
        test::RunProgram("hagunpack", {"..\\Tharn Wick\\tharn.has", as_received}, dir / "work");
    EXPECT_EQ(unpacked.exit_status, 0);
    EXPECT_TRUE(fs::exists(dir / "work" / "ROOMS" / "hall.def")) << unpacked.out;
    const test::RunResult extracted = test::RunProgram(
        "tharn", {"hag", "extract", "..\\Tharn Wick\\tharn.has", as_received, "-C", "out"}, dir / "work");
    EXPECT_EQ(extracted.exit_status, 0) << extracted.err;
    EXPECT_EQ(extracted.err, "");
    EXPECT_TRUE(fs::exists(dir / "work" / "out" / "ROOMS" / "hall.def"));
}

#ifdef _WIN32
// The program shares the test's console, as it shares a prompt's: the code
// page it switched to UTF-8 must be the one it found once it has ended.
TEST(WindowsCodePageTest, TheConsoleGetsItsCodePageBack) {
    if (!::SetConsoleOutputCP(850)) {
        ::FreeConsole();
        ::AllocConsole();
    }
    const UINT before = ::GetConsoleOutputCP();
    // wine without a terminal gives no console whose code page can be set;
    // the run of this test on a pseudo terminal (THARN_TEST_HAS_CONSOLE, set
    // by tests/CMakeLists.txt) has one and must not skip.
    if (!::SetConsoleOutputCP(850)) {
        if (std::getenv("THARN_TEST_HAS_CONSOLE") != nullptr) FAIL() << "no console on the pseudo terminal";
        GTEST_SKIP() << "no console to set a code page of";
    }
    test::TempDir dir;
    for (const std::vector<std::string>& arguments :
         {std::vector<std::string>{"--version"}, std::vector<std::string>{"nonsense"}}) {
        const test::RunResult result = test::RunProgram("tharn", arguments, dir.Path());
        EXPECT_NE(result.raw_out + result.raw_err, "");
        EXPECT_EQ(::GetConsoleOutputCP(), 850u) << arguments[0];
    }
    ::SetConsoleOutputCP(before);
}
#endif

}  // namespace
}  // namespace tharn
