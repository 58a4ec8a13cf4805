// SPDX-License-Identifier: MIT
// The help texts as tharn builds them from its CLI11 description.
#include <gtest/gtest.h>

#include <sstream>

#include "cli/HelpText.h"
#include "cli/Tharn.h"

namespace tharn::cli {
namespace {

// Checks the help texts on three levels: the wrapping of plain words, the synopsis of a verb and
// the whole help of a command. The wrapping is tested with texts of its own, while the other two
// use the real commands, registered anew for each test, so a changed option or description in
// tharn changes what is expected here. Output is compared as finished text, with its line breaks
// and indents.
struct WrapCase {
    const char* text;
    std::size_t indent;
    std::size_t width;
    const char* wrapped;
};

class WrappedTest : public testing::TestWithParam<WrapCase> {};

TEST_P(WrappedTest, BreaksBetweenWordsWithinTheWidth) {
    EXPECT_EQ(Wrapped(GetParam().text, GetParam().indent, GetParam().width), GetParam().wrapped);
}

// The width includes the indent: with an indent of 2, "  one two" fills 9 columns exactly, and
// three goes to the next line. A word too long for any line stands alone and runs over the width.
// Several spaces count as one break, and an empty text gives no line at all, not even an indent.
INSTANTIATE_TEST_SUITE_P(Texts, WrappedTest,
                         testing::Values(WrapCase{"", 4, 20, ""}, WrapCase{"one", 2, 20, "  one\n"},
                                         WrapCase{"one two three", 2, 9, "  one two\n  three\n"},
                                         WrapCase{"one  two", 0, 20, "one two\n"},
                                         WrapCase{"a unbreakable-word b", 2, 8, "  a\n  unbreakable-word\n  b\n"},
                                         WrapCase{"exactly ten", 0, 11, "exactly ten\n"},
                                         WrapCase{"exactly ten", 0, 10, "exactly\nten\n"}));

// The commands as tharn registers them.
class TharnCommands {
public:
    TharnCommands() : commands_(app_) { AddEveryNoun(commands_); }
    // The reference points into app_, so the TharnCommands object has to outlive it. CLI11 throws
    // on a name that is not registered, so a misspelt noun or verb fails the test.
    const CLI::App& Verb(const std::string& noun, const std::string& verb) const {
        return *app_.get_subcommand(noun)->get_subcommand(verb);
    }

private:
    // Must stand before commands_: members are built in the order they are declared, and commands_
    // is built from this one.
    CLI::App app_;
    CommandSet commands_;
};

// The line breaks are dropped, so sizes count only what is shown, and a break at the end of the
// text adds no empty line.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream stream(text);
    for (std::string line; std::getline(stream, line);) lines.push_back(line);
    return lines;
}

TEST(VerbSynopsisTest, NamesArgumentsThenOptionsWrappedUnderTheFirstArgument) {
    TharnCommands commands;
    EXPECT_EQ(VerbSynopsis(commands.Verb("scene", "check")), "tharn scene check FILE\n");
    const std::string render = VerbSynopsis(commands.Verb("scene", "render"));
    // The first line has 74 columns, and [--feet] would bring it to 83, over the limit of 79. The
    // lines below are indented by 19, the length of "tharn scene render " with its space, so they
    // begin under FILE.
    EXPECT_EQ(render,
              "tharn scene render FILE OUT.bmp|OUT.png [--rails] [--hotspots] [--facings]\n"
              "                   [--feet] [--pointer X,Y] [--active-hotspots]\n"
              "                   [--active-facings] [--active-feet] [--scale N]\n"
              "                   [--game HASHFILE]\n");
    for (const std::string& line : Lines(render)) EXPECT_LE(line.size(), 79u) << line;
}

// What a command line must hold stands without brackets, a choice of which
// one is needed in parentheses, and only what may be left out in brackets.
TEST(VerbSynopsisTest, BracketsOnlyWhatMayBeLeftOut) {
    TharnCommands commands;
    // The expected breaks follow from the same limit: hag compact takes 77 columns and stays on
    // one line, while hag replace would take 90 and puts its last option on a second.
    const std::pair<std::pair<const char*, const char*>, const char*> cases[] = {
        {{"hag", "extract"}, "tharn hag extract HASHFILE ARCHIVE-DIR [PATTERN...] [-C DIR] [-q, --quiet]\n"},
        {{"hag", "replace"},
         "tharn hag replace HASHFILE ARCHIVE-DIR NAME=FILE... (-o OUTDIR | --in-place)\n"
         "                  [-q, --quiet]\n"},
        {{"hag", "compact"}, "tharn hag compact HASHFILE ARCHIVE-DIR (-o OUTDIR | --in-place) [-q, --quiet]\n"},
        {{"mod", "make"},
         "tharn mod make HASHFILE ARCHIVE-DIR CHANGED-DIR -o MOD.thmod [--name NAME]\n"
         "               [--version V] [--author A] [--description TEXT]\n"
         "               [--exclude PATTERN] [--strict] [-q, --quiet]\n"},
        {{"mod", "apply"},
         "tharn mod apply MOD.thmod... HASHFILE ARCHIVE-DIR (-o OUTDIR | --in-place)\n"
         "                [--dry-run] [-q, --quiet]\n"},
        {{"mod", "revert"}, "tharn mod revert MOD.thmod HASHFILE ARCHIVE-DIR --in-place [-q, --quiet]\n"},
        {{"game", "export"},
         "tharn game export HASHFILE ARCHIVE-DIR -o DIR [--mod MOD.thmod] [-j, --jobs N]\n"
         "                  [-q, --quiet]\n"},
    };
    for (const auto& [words, synopsis] : cases)
        EXPECT_EQ(VerbSynopsis(commands.Verb(words.first, words.second)), synopsis) << words.first << " " << words.second;
}

TEST(HelpOfTest, EveryLineFitsSeventyNineColumns) {
    TharnCommands commands;
    const CLI::App& render = commands.Verb("scene", "render");
    // Goes from the verb up through its noun to tharn itself, so each level of help is measured.
    for (const CLI::App* app : {&render, render.get_parent(), render.get_parent()->get_parent()})
        for (const std::string& line : Lines(HelpOf(*app))) EXPECT_LE(line.size(), 79u) << line;
}

TEST(HelpOfTest, OptionsStandInATableWithTheirDescriptions) {
    TharnCommands commands;
    const std::string help = HelpOf(commands.Verb("scene", "render"));
    // Descriptions begin after 22 columns, and a wrapped one goes on at the same place. The line
    // break at the front of the searched text makes sure that the option begins its line.
    EXPECT_NE(help.find("\n  --pointer X,Y       make one pointer pass at X,Y and print the status bar's\n"
                        "                      text\n"),
              std::string::npos)
        << help;
    EXPECT_NE(help.find("\n  -h, --help          print this help\n"), std::string::npos) << help;
}

}  // namespace
}  // namespace tharn::cli
