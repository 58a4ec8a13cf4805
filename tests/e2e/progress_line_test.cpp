// SPDX-License-Identifier: MIT
// POSIX only: runs the programs on a pseudo-terminal
// The progress line as a person at a terminal sees it: tharn export and
// import of several files show one, a game export names each of its two
// passes so that its count never goes backwards under one name, and -q
// leaves nothing but errors.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "e2e/TerminalRun.h"
#include "support/TestSupport.h"

namespace tharn {
namespace {

namespace fs = std::filesystem;

fs::path Sample(const char* name) { return fs::path(THARN_SOURCE_DIR) / "samples" / name; }

// Each text the line showed, in order: the pieces between carriage
// returns, without the spaces that blank out a longer text before them.
std::vector<std::string> ShownTexts(const std::string& terminal) {
    std::vector<std::string> texts;
    std::size_t start = 0;
    while (start < terminal.size()) {
        std::size_t end = terminal.find('\r', start);
        if (end == std::string::npos) end = terminal.size();
        std::string text = terminal.substr(start, end - start);
        text.erase(text.find_last_not_of(' ') + 1);
        if (!text.empty()) texts.push_back(text);
        start = end + 1;
    }
    return texts;
}

// Every byte on the terminal is the line's: each text drawn after a "\r",
// and at the end blanked out ("\r", spaces, "\r"), so that the shell's
// prompt starts on an empty line.
void ExpectOnlyAProgressLine(const std::string& terminal) {
    ASSERT_GE(terminal.size(), 3u);
    EXPECT_EQ(terminal.front(), '\r');
    EXPECT_EQ(terminal.find('\n'), std::string::npos) << terminal;
    ASSERT_EQ(terminal.back(), '\r');
    const std::size_t blank = terminal.rfind('\r', terminal.size() - 2);
    ASSERT_NE(blank, std::string::npos);
    const std::string clearing = terminal.substr(blank + 1, terminal.size() - blank - 2);
    EXPECT_FALSE(clearing.empty());
    EXPECT_EQ(clearing.find_first_not_of(' '), std::string::npos) << clearing;
}

class TerminalProgressTest : public testing::Test {
protected:
    TerminalProgressTest() {
        for (const char* name : {"hall.tt", "tower.tt", "hallwalk.cod", "walker.ss"}) fs::copy_file(Sample(name), dir_ / name);
    }
    test::TempDir dir_;
};

TEST_F(TerminalProgressTest, ExportAndImportOfSeveralFilesCountTheirFiles) {
    const test::RunResult exported =
        test::RunOnTerminal("tharn", {"export", "hall.tt", "tower.tt", "hallwalk.cod", "-o", "png"}, dir_.Path());
    ASSERT_EQ(exported.exit_status, 0) << exported.err;
    EXPECT_EQ(exported.out, "hall.tt -> png/hall.png png/hall.json\ntower.tt -> png/tower.png png/tower.json\n"
                            "hallwalk.cod -> png/hallwalk.png png/hallwalk.json\n");
    ExpectOnlyAProgressLine(exported.err);
    EXPECT_EQ(ShownTexts(exported.err),
              (std::vector<std::string>{"0/3 files, 0%", "1/3 files, 33%", "2/3 files, 66%", "3/3 files, 100%"}));

    const test::RunResult imported =
        test::RunOnTerminal("tharn", {"import", "png/hall.json", "png/hallwalk.json", "-o", "back"}, dir_.Path());
    ASSERT_EQ(imported.exit_status, 0) << imported.err;
    EXPECT_EQ(ShownTexts(imported.err), (std::vector<std::string>{"0/2 files, 0%", "1/2 files, 50%", "2/2 files, 100%"}));
}

// One file is over before a line could tell anything; -q means nothing but
// errors, and an error stands on a line of its own, the progress line
// cleared before it.
TEST_F(TerminalProgressTest, OneFileOrQuietShowsNoLineAndErrorsStandAlone) {
    const std::vector<std::vector<std::string>> silent = {
        {"export", "hall.tt", "-o", "one"},
        {"export", "hall.tt", "tower.tt", "-o", "quiet", "-q"},
        {"game", "export", Sample("tharn.has").string(), Sample("").string(), "-o", "atlas", "-q"},
    };
    for (const std::vector<std::string>& arguments : silent) {
        const test::RunResult run = test::RunOnTerminal("tharn", arguments, dir_.Path());
        EXPECT_EQ(run.exit_status, 0) << arguments[0];
        EXPECT_EQ(run.err, "") << arguments.back();
    }
    test::WriteFileText(dir_ / "bad.tt", "not a picture");
    const test::RunResult failed = test::RunOnTerminal("tharn", {"export", "hall.tt", "bad.tt", "-o", "mixed", "-q"}, dir_.Path());
    EXPECT_EQ(failed.exit_status, 1);
    EXPECT_EQ(failed.out, "");
    EXPECT_EQ(failed.err.find('\r'), std::string::npos) << failed.err;
    EXPECT_TRUE(failed.err.starts_with("tharn: bad.tt: ")) << failed.err;
}

TEST_F(TerminalProgressTest, AGameExportNamesItsPassesAndNeverCountsBack) {
    const test::RunResult run = test::RunOnTerminal(
        "tharn", {"game", "export", Sample("tharn.has").string(), Sample("").string(), "-o", "atlas", "-j", "1"},
        dir_.Path());
    ASSERT_EQ(run.exit_status, 0) << run.err;
    ExpectOnlyAProgressLine(run.err);
    const std::vector<std::string> texts = ShownTexts(run.err);
    ASSERT_FALSE(texts.empty());
    EXPECT_TRUE(texts.front().starts_with("extracting (1/2): 0/")) << texts.front();
    EXPECT_TRUE(texts.back().starts_with("pictures and scenes (2/2): ")) << texts.back();
    std::map<std::string, unsigned long> highest;  // per pass, the files done shown last
    std::string pass_before;
    for (const std::string& text : texts) {
        const std::size_t colon = text.find(": ");
        ASSERT_NE(colon, std::string::npos) << text;
        const std::string pass = text.substr(0, colon);
        const unsigned long done = std::stoul(text.substr(colon + 2));
        if (pass != pass_before) {
            EXPECT_FALSE(highest.contains(pass)) << "a pass came back: " << text;
        } else {
            EXPECT_GE(done, highest[pass]) << text;
        }
        highest[pass] = done;
        pass_before = pass;
    }
    EXPECT_EQ(highest.size(), 2u);
}

}  // namespace
}  // namespace tharn
