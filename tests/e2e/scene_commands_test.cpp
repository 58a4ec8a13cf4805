// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>

#include "support/TestSupport.h"

namespace tharn {
namespace {

// One run of "tharn scene COMMAND scene.def" in a fresh folder, where
// scene.def holds text (no file at all when text is absent).
test::RunResult RunScene(const std::string& command, const std::optional<std::string>& text) {
    test::TempDir dir;
    // An absent text and an empty one differ: nullopt leaves no scene.def (status 3), while ""
    // makes a file of no bytes (status 2).
    if (text) test::WriteFileText(dir / "scene.def", *text);
    // The run starts in the folder and gets the bare name, so messages say scene.def without the
    // temporary path and can be compared with constants.
    return test::RunProgram("tharn", {"scene", command, "scene.def"}, dir.Path());
}

// The viewer's export of the initial value, and of the empty state with
// nothing or the given depths line: every line ends with CR LF.
const std::string kInitialText =
    "scenefile v5_00\r\n\r\nscene: \r\n\r\nartbase: \"\"\r\n\r\n"
    "frontscale: 0  backscale: 0\r\nfronty: 0  backy: 0\r\n\r\ndepths ()\r\n\r\n";

// The state once the header is accepted: its four numbers are -1, not 0 as in kInitialText.
// depths_line comes without a line end, for example "depths (4)".
std::string EmptyStateText(const std::string& scene, const std::string& depths_line) {
    return "scenefile v5_00\r\n\r\nscene: " + scene + "\r\n\r\nartbase: \"\"\r\n\r\n" +
           "frontscale: -1  backscale: -1\r\nfronty: -1  backy: -1\r\n\r\n" + depths_line + "\r\n\r\n";
}

// kCommandCases copies these strings during start-up, and objects of one source file are
// initialised in the order of their definitions, so they must stay above it.
const std::string kHeader = "scenefile v5_00\n";
const std::string kMissingError = "tharn: scene.def: no such file or directory\n";
const std::string kMinusError = "tharn: scene.def: '-' is not a valid integer value\n";

struct CommandCase {
    const char* name;
    std::optional<std::string> text;
    // Holds for both commands: export ends with the same status as check.
    int check_status;
    std::string check_out;
    std::string check_err;
    std::string export_out;  // export writes check's lines on standard error instead
    // check_out followed by check_err, since export keeps standard output for the model.
    std::string export_err;
};

// GoogleTest prints the parameter of a failed test through this, found by argument-dependent
// lookup, so it belongs in the namespace of CommandCase.
std::ostream& operator<<(std::ostream& out, const CommandCase& command_case) { return out << command_case.name; }

class SceneCommandTest : public testing::TestWithParam<CommandCase> {};

TEST_P(SceneCommandTest, CheckWritesTheLinesOnStandardOutput) {
    const CommandCase& command_case = GetParam();
    test::RunResult result = RunScene("check", command_case.text);
    EXPECT_EQ(result.exit_status, command_case.check_status);
    EXPECT_EQ(result.out, command_case.check_out);
    EXPECT_EQ(result.err, command_case.check_err);
}

TEST_P(SceneCommandTest, ExportWritesTheModelWhateverTheResult) {
    const CommandCase& command_case = GetParam();
    test::RunResult result = RunScene("export", command_case.text);
    EXPECT_EQ(result.exit_status, command_case.check_status);
    // The model is due even when the status is 1, 2 or 3; raw_out is compared because the expected
    // text holds CR LF.
    EXPECT_EQ(result.raw_out, command_case.export_out);
    EXPECT_EQ(result.err, command_case.export_err);
}

// The exported model shows how far the read came. A failure up to the header leaves kInitialText;
// after it, what was already stored remains: "depths (4, 1a)" exports depths (4), and the hotspot
// with 5 to 8 is exported while the one that begins with '-' is not. A scanner line alone leaves
// the status at 0, a rule line gives 2 and a failed conversion 1.
const CommandCase kCommandCases[] = {
    // A file that cannot be opened is named on standard error; standard
    // output stays as it was.
    {"MissingFile", std::nullopt, 3, "", kMissingError, kInitialText, kMissingError},
    {"EmptyFile", "", 2, "Empty input.\n", "", kInitialText, "Empty input.\n"},
    {"WrongSecondWord", "scenefile v5_01\n", 2, "'v5_00' expected, 'v5_01' found.\n", "", kInitialText,
     "'v5_00' expected, 'v5_01' found.\n"},
    {"HeaderOnly", kHeader, 0, "", "", EmptyStateText("", "depths ()"), ""},
    {"IllegalByteBetweenEntries", kHeader + "scene: a\n;\nscene: b\n", 0, "Scanner error.\n", "",
     EmptyStateText("a", "depths ()"), "Scanner error.\n"},
    {"ScannerLineThenRuleLine", kHeader + "scene: x depths (4, 1a)", 2, "Scanner error.\nNumeral or ')' expected.\n",
     "", EmptyStateText("x", "depths (4)"), "Scanner error.\nNumeral or ')' expected.\n"},
    {"RaisingConversion", kHeader + "scene: x depths (1, -)", 1, "", kMinusError, EmptyStateText("x", "depths (1)"),
     kMinusError},
    {"RaisingConversionAfterALine", kHeader + "hotspots { { 5, 6, 7, 8, ; { -, 1, 1, 1 } }", 1, "Scanner error.\n",
     kMinusError,
     EmptyStateText("", "depths ()") +
         "hotspots {\r\n\t{ 5, 6, 7, 8, name: \"\", verb: \"\", prep: \"\",\r\n syntax: -1, facing: -1, cursor: -1 }\r\n}"
         "\r\n",
     "Scanner error.\n" + kMinusError},
};

// Each name becomes part of a test name, so it must be unique and hold only ASCII letters, digits
// or underscores.
INSTANTIATE_TEST_SUITE_P(Cases, SceneCommandTest, testing::ValuesIn(kCommandCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The sample is stored in the writer's layout with LF line ends; exported,
// it is the same text with CR LF.
std::string SampleExport() {
    const test::Bytes stored = test::ReadFileBytes(THARN_SOURCE_DIR "/samples/hall.def");
    std::string text;
    // The stored file must keep LF alone: a CR LF in it would come out as CR CR LF here.
    for (std::uint8_t byte : stored) text += byte == '\n' ? std::string("\r\n") : std::string(1, static_cast<char>(byte));
    return text;
}

TEST(SceneCommandFileTest, SampleChecksCleanAndExportsInTheWritersLayout) {
    test::TempDir dir;
    std::string sample = THARN_SOURCE_DIR "/samples/hall.def";
    test::RunResult check = test::RunProgram("tharn", {"scene", "check", sample}, dir.Path());
    EXPECT_EQ(check.exit_status, 0);
    EXPECT_EQ(check.out, "");
    EXPECT_EQ(check.err, "");
    test::RunResult exported = test::RunProgram("tharn", {"scene", "export", sample}, dir.Path());
    EXPECT_EQ(exported.exit_status, 0);
    const std::string sampleExport = SampleExport();
    EXPECT_EQ(exported.raw_out, sampleExport);
    EXPECT_EQ(exported.err, "");

    // The exported text reads back to the same text.
    test::WriteFileText(dir / "again.def", exported.raw_out);
    // This run reads CR LF where the first read LF, so equal output shows that line ends do not
    // change the model.
    test::RunResult again = test::RunProgram("tharn", {"scene", "export", "again.def"}, dir.Path());
    EXPECT_EQ(again.exit_status, 0);
    EXPECT_EQ(again.raw_out, sampleExport);
}

TEST(SceneCommandFileTest, FolderCannotBeOpened) {
    test::TempDir dir;
    std::filesystem::create_directory(dir / "sub.def");
    test::RunResult check = test::RunProgram("tharn", {"scene", "check", "sub.def"}, dir.Path());
    EXPECT_EQ(check.exit_status, 3);
    EXPECT_EQ(check.out, "");
    EXPECT_EQ(check.err, "tharn: sub.def: is a directory\n");
    test::RunResult exported = test::RunProgram("tharn", {"scene", "export", "sub.def"}, dir.Path());
    EXPECT_EQ(exported.exit_status, 3);
    EXPECT_EQ(exported.raw_out, kInitialText);
    EXPECT_EQ(exported.err, "tharn: sub.def: is a directory\n");
}

// A read that fails after the open is a run-time error: exit status 1 and one
// line that names the file.
TEST(SceneCommandFileTest, ReadFailureIsReportedOnStandardError) {
    THARN_POSIX_ONLY("/proc");
    // On Linux this file opens, but a read at offset 0 fails because address 0 is not mapped: an
    // error after a successful open.
    if (!std::filesystem::exists("/proc/self/mem")) GTEST_SKIP() << "no /proc/self/mem";
    test::TempDir dir;
    for (const char* command : {"check", "export"}) {
        test::RunResult result = test::RunProgram("tharn", {"scene", command, "/proc/self/mem"}, dir.Path());
        EXPECT_EQ(result.exit_status, 1) << command;
        EXPECT_EQ(result.err, "tharn: /proc/self/mem: input/output error\n") << command;
        EXPECT_EQ(result.raw_out, std::string(command) == "check" ? "" : kInitialText) << command;
    }
}

TEST(SceneCommandFileTest, WrongArgumentCountIsAUsageError) {
    test::TempDir dir;
    for (const char* command : {"check", "export"}) {
        // No file and two files, where one is needed. Neither a.def nor b.def exists, so status 64
        // instead of 3 shows that the count is judged before a file is opened.
        for (const auto& extra : std::vector<std::vector<std::string>>{{}, {"a.def", "b.def"}}) {
            std::vector<std::string> words{"scene", command};
            words.insert(words.end(), extra.begin(), extra.end());
            test::RunResult result = test::RunProgram("tharn", words, dir.Path());
            EXPECT_EQ(result.exit_status, 64) << command;
            EXPECT_EQ(result.out, "") << command;
            // rfind at position 0 can match only at the start, so this tests a prefix.
            EXPECT_EQ(result.err.rfind("tharn: ", 0), 0u) << result.err;
            EXPECT_NE(result.err.find(std::string("\nSee 'tharn help scene ") + command + "'.\n"), std::string::npos);
        }
    }
}

}  // namespace
}  // namespace tharn
