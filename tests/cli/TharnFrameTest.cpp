// SPDX-License-Identifier: MIT
// tharn's frame: help in every form, the version, and command lines that
// name no command it knows.
#include <gtest/gtest.h>

#include "support/TestSupport.h"

namespace tharn {
namespace {

using Words = std::vector<std::string>;

// Checks tharn from outside, as a user meets it: each test starts the program with a list of words
// and compares its exit status, standard output and standard error. Every run gets a new, empty
// folder to work in, so the file names on these command lines name nothing that exists there, and
// a result can only come from how the words are read. Help and version are expected on standard
// output with status 0, usage failures on standard error with status 64. Two tables hold most of
// the command lines, one for each of these outcomes.
test::RunResult RunTharn(const Words& words) {
    test::TempDir dir;
    return test::RunProgram("tharn", words, dir.Path());
}

TEST(TharnFrameTest, HelpAndVersionGoToStandardOutput) {
    auto help = RunTharn({"--help"});
    EXPECT_EQ(help.exit_status, 0);
    EXPECT_NE(help.out.find("tharn scene check FILE"), std::string::npos);
    auto version = RunTharn({"--version"});
    EXPECT_EQ(version.exit_status, 0);
    // THARN_VERSION is a string literal set by the build and is joined with its neighbours when
    // compiled, so the whole output is compared.
    EXPECT_EQ(version.out, "tharn " THARN_VERSION "\n");
    auto one = RunTharn({"help", "scene", "check"});
    EXPECT_EQ(one.exit_status, 0);
    // Searching backwards from position 0 can only match at the very start, so a result of 0 means
    // that the text begins with the synopsis.
    EXPECT_EQ(one.out.rfind("tharn scene check FILE", 0), 0u);
}

struct HelpCase {
    Words words;
    const char* begins_with;
};

// GoogleTest finds this by its name and the type of its argument, and uses it to show the command
// line of a failing case. Without it the message would show the bytes of the struct.
void PrintTo(const HelpCase& help, std::ostream* out) {
    for (const std::string& word : help.words) *out << word << " ";
}

class TharnHelpTest : public testing::TestWithParam<HelpCase> {};

TEST_P(TharnHelpTest, EveryFormPrintsItsHelpOnStandardOutput) {
    const test::RunResult run = RunTharn(GetParam().words);
    EXPECT_EQ(run.exit_status, 0);
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(run.out.rfind(GetParam().begins_with, 0), 0u) << run.out;
}

// Only the beginning is compared: a line of usage for tharn and for a noun, the synopsis for a
// verb. The case with hall.def and --rails lacks the output file that render needs, and still gets
// its help: asking for help comes before checking that the arguments are complete.
INSTANTIATE_TEST_SUITE_P(
    Forms, TharnHelpTest,
    testing::Values(HelpCase{{"--help"}, "Usage: tharn COMMAND [ARGUMENTS]\n"},
                    HelpCase{{"-h"}, "Usage: tharn COMMAND [ARGUMENTS]\n"},
                    HelpCase{{"help"}, "Usage: tharn COMMAND [ARGUMENTS]\n"},
                    HelpCase{{"help", "scene"}, "Usage: tharn scene VERB [ARGUMENTS]\n"},
                    HelpCase{{"scene", "--help"}, "Usage: tharn scene VERB [ARGUMENTS]\n"},
                    HelpCase{{"scene", "-h"}, "Usage: tharn scene VERB [ARGUMENTS]\n"},
                    HelpCase{{"help", "scene", "render"}, "tharn scene render FILE OUT.bmp|OUT.png [--rails]"},
                    HelpCase{{"scene", "render", "--help"}, "tharn scene render FILE OUT.bmp|OUT.png [--rails]"},
                    HelpCase{{"scene", "render", "hall.def", "--rails", "-h"}, "tharn scene render FILE"},
                    HelpCase{{"help", "scene", "export"}, "tharn scene export FILE\n"},
                    HelpCase{{"scene", "check", "--help"}, "tharn scene check FILE\n"}));

// Compares whole texts, where the table above looks only at how each begins.
TEST(TharnFrameTest, HelpCommandAndHelpOptionSayTheSame) {
    EXPECT_EQ(RunTharn({"help"}).out, RunTharn({"--help"}).out);
    EXPECT_EQ(RunTharn({"help", "scene"}).out, RunTharn({"scene", "--help"}).out);
    for (const char* verb : {"check", "export", "render"})
        EXPECT_EQ(RunTharn({"help", "scene", verb}).out, RunTharn({"scene", verb, "--help"}).out) << verb;
}

// tharn's help and each noun's list every verb; a verb's help lists every
// option the verb takes.
TEST(TharnFrameTest, HelpListsEveryVerbAndOption) {
    const std::string tharn = RunTharn({"--help"}).out;
    const std::string scene = RunTharn({"help", "scene"}).out;
    // The synopses of check and export end in a line break, which shows that FILE is all they
    // take. That of render goes on with its options, so it is cut off before them.
    for (const char* synopsis :
         {"tharn scene check FILE\n", "tharn scene export FILE\n", "tharn scene render FILE OUT.bmp|OUT.png"}) {
        EXPECT_NE(tharn.find(synopsis), std::string::npos) << synopsis;
        EXPECT_NE(scene.find(synopsis), std::string::npos) << synopsis;
    }
    const std::string render = RunTharn({"help", "scene", "render"}).out;
    // The two spaces in front are the indent of the option table, so a mention in the synopsis,
    // where a bracket comes first, does not count. The space behind keeps an option from being
    // found as the beginning of a longer one.
    for (const char* option : {"  --rails ", "  --hotspots ", "  --facings ", "  --feet ", "  --pointer X,Y ",
                               "  --active-hotspots ", "  --active-facings ", "  --active-feet ", "  --scale N ",
                               "  -h, --help ", "  FILE ", "  OUT.bmp|OUT.png "})
        EXPECT_NE(render.find(option), std::string::npos) << option;
}

// A run builds only the nouns its words name, unless what it prints lists
// them all: these command lines must say the same as the help of tharn, of
// each noun and of each verb asked for otherwise.
TEST(TharnFrameTest, EveryWayToAskForAHelpGivesTheSameText) {
    const std::string tharn = RunTharn({"help"}).out;
    // Help wins over the version when both are asked for.
    EXPECT_EQ(RunTharn({"-h", "--version"}).out, tharn);
    // A usage failure names where the help is, whichever nouns the run built.
    EXPECT_EQ(RunTharn({"frobnicate"}).err, "tharn: unknown command 'frobnicate'\nSee 'tharn help'.\n");
    // Asking for the version does not hide an unknown command that stands before it.
    EXPECT_EQ(RunTharn({"frobnicate", "--version"}).err, "tharn: unknown command 'frobnicate'\nSee 'tharn help'.\n");
    // The words are followed as far as they are known: mod is a noun, so the message points to its
    // help and not to that of tharn.
    EXPECT_EQ(RunTharn({"help", "mod", "frobnicate"}).err,
              "tharn: unknown command 'mod frobnicate'\nSee 'tharn help mod'.\n");
    // Nouns alone and nouns with a verb are both asked for, as are export and import, which are
    // also the names of verbs under other nouns.
    for (const Words& command : {Words{"hag"}, Words{"game"}, Words{"mod"}, Words{"export"}, Words{"import"},
                                 Words{"hag", "replace"}, Words{"game", "export"}, Words{"mod", "apply"}}) {
        Words help = {"help"};
        help.insert(help.end(), command.begin(), command.end());
        Words option = command;
        option.push_back("--help");
        EXPECT_EQ(RunTharn(help).out, RunTharn(option).out) << command.back();
        // Another noun's name among the words changes nothing.
        option.insert(option.end() - 1, "scene");
        EXPECT_EQ(RunTharn(help).out, RunTharn(option).out) << command.back();
    }
    // The version is printed and the command behind it is not run; hall.def does not even exist in
    // the folder of this run.
    EXPECT_EQ(RunTharn({"--version", "scene", "check", "hall.def"}).out, "tharn " THARN_VERSION "\n");
}

// A noun alone is a usage failure, not a request for help, so the verbs are named in the error and
// standard output stays empty.
TEST(TharnFrameTest, ANounWithoutAVerbListsItsVerbs) {
    const test::RunResult run = RunTharn({"scene"});
    EXPECT_EQ(run.exit_status, 64);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, "tharn: 'scene' needs a verb: check, export or render\nSee 'tharn help scene'.\n");
}

struct UsageCase {
    Words words;
    const char* first_line;  // of standard error
    const char* pointer;     // the line under it, which says where the help is
};

// Shows the words of a failing case, as the one for HelpCase does. The case with no words at all
// prints nothing.
void PrintTo(const UsageCase& usage, std::ostream* out) {
    for (const std::string& word : usage.words) *out << word << " ";
}

class TharnUsageTest : public testing::TestWithParam<UsageCase> {};

// The error and where to read more, not the help itself: the one line that
// matters would scroll away above some eighty lines of help.
TEST_P(TharnUsageTest, IsTheErrorAndWhereTheHelpIsOnStandardError) {
    const test::RunResult run = RunTharn(GetParam().words);
    EXPECT_EQ(run.exit_status, 64);
    EXPECT_TRUE(run.out.empty());
    // Standard error is compared as a whole, so a third line, or a part of the help after the two,
    // would fail.
    EXPECT_EQ(run.err, std::string(GetParam().first_line) + "\n" + GetParam().pointer + "\n");
}

// The second line points to the last command that was understood before the error. So -x before
// scene check leads to the help of tharn, while --version after it leads to that of scene check,
// which has no such option. Missing arguments are named all together, even those given: hag
// extract with only its hash file is told that it needs both HASHFILE and ARCHIVE-DIR. Only when
// the arguments are complete does a missing option or choice get its own message, as the two mod
// make cases with three and with two arguments show.
INSTANTIATE_TEST_SUITE_P(
    CommandLines, TharnUsageTest,
    testing::Values(UsageCase{{}, "tharn: no command given", "See 'tharn help'."},
                    UsageCase{{"frobnicate"}, "tharn: unknown command 'frobnicate'", "See 'tharn help'."},
                    UsageCase{{"-x"}, "tharn: unknown option '-x'", "See 'tharn help'."},
                    UsageCase{{"scene", "paint"}, "tharn: unknown command 'scene paint'", "See 'tharn help scene'."},
                    UsageCase{{"help", "frobnicate"}, "tharn: unknown command 'frobnicate'", "See 'tharn help'."},
                    UsageCase{{"help", "scene", "paint"}, "tharn: unknown command 'scene paint'",
                              "See 'tharn help scene'."},
                    UsageCase{{"help", "scene", "check", "more"}, "tharn: unknown command 'scene check more'",
                              "See 'tharn help scene check'."},
                    UsageCase{{"scene", "check", "--version"}, "tharn: unknown option '--version'",
                              "See 'tharn help scene check'."},
                    UsageCase{{"scene", "check", "a.def", "b.def"}, "tharn: unexpected argument 'b.def'",
                              "See 'tharn help scene check'."},
                    UsageCase{{"scene", "export"}, "tharn: 'scene export' needs FILE", "See 'tharn help scene export'."},
                    UsageCase{{"export", "--rails", "a.tt"}, "tharn: unknown option '--rails'", "See 'tharn help export'."},
                    UsageCase{{"scene", "check", "-"},
                              "tharn: '-' is not a file name here; for a file named '-', write ./- or put -- before it",
                              "See 'tharn help scene check'."},
                    // A word before a command that names none is an unknown
                    // command, not a file of the command after it.
                    UsageCase{{"frob", "export", "GAME.has", "DIR", "-o", "x.po"}, "tharn: unknown command 'frob'",
                              "See 'tharn help'."},
                    UsageCase{{"frob", "export"}, "tharn: unknown command 'frob'", "See 'tharn help'."},
                    UsageCase{{"text", "export"}, "tharn: 'text export' needs HASHFILE and ARCHIVE-DIR",
                              "See 'tharn help text export'."},
                    UsageCase{{"text", "import", "de.po", "g.has", "g"},
                              "tharn: give either -o CHANGED-DIR or --mod OUT.thmod", "See 'tharn help text import'."},
                    UsageCase{{"scene", "paint", "check", "a.def"}, "tharn: unknown command 'scene paint'",
                              "See 'tharn help scene'."},
                    UsageCase{{"-x", "scene", "check", "a.def"}, "tharn: unknown option '-x'", "See 'tharn help'."},
                    // A needed option that is missing is named, not the
                    // arguments that stand.
                    UsageCase{{"mod", "make", "game/tharn.has", "game", "m1/work"}, "tharn: 'mod make' needs -o MOD.thmod",
                              "See 'tharn help mod make'."},
                    UsageCase{{"mod", "make", "game/tharn.has", "game"},
                              "tharn: 'mod make' needs HASHFILE, ARCHIVE-DIR and CHANGED-DIR",
                              "See 'tharn help mod make'."},
                    UsageCase{{"mod", "make", "h.has", "g", "w", "-o"}, "tharn: -o needs MOD.thmod",
                              "See 'tharn help mod make'."},
                    UsageCase{{"game", "export", "game/tharn.has", "game"}, "tharn: 'game export' needs -o DIR",
                              "See 'tharn help game export'."},
                    UsageCase{{"hag", "extract", "game/tharn.has"}, "tharn: 'hag extract' needs HASHFILE and ARCHIVE-DIR",
                              "See 'tharn help hag extract'."},
                    UsageCase{{"hag", "extract", "h.has", "g", "-C"}, "tharn: -C needs DIR",
                              "See 'tharn help hag extract'."},
                    UsageCase{{"hag", "replace", "h.has", "g", "a=b"}, "tharn: give either -o OUTDIR or --in-place",
                              "See 'tharn help hag replace'."},
                    UsageCase{{"mod", "apply", "a.thmod", "h.has", "g"}, "tharn: give either -o OUTDIR or --in-place",
                              "See 'tharn help mod apply'."},
                    UsageCase{{"mod", "revert", "a.thmod", "h.has", "g"},
                              "tharn: revert changes the set where it is: give --in-place", "See 'tharn help mod revert'."}));

}  // namespace
}  // namespace tharn
