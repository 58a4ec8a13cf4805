// SPDX-License-Identifier: MIT
// POSIX only: FIFOs, symbolic links and rlimits around the programs' outputs
// The programs' outputs, run as programs: a write that fails half-way keeps
// the old file, no output replaces one of the run's inputs, and a FIFO at an
// input or an output never makes a program wait. The fixtures are the
// sample game's files.
#include <filesystem>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "e2e/LimitedRun.h"
#include "support/TestSupport.h"

namespace tharn {
namespace {

namespace fs = std::filesystem;
using test::Bytes;
using test::ReadFileBytes;
using test::ToBytes;

const fs::path kSamples = fs::path(THARN_SOURCE_DIR) / "samples";

// A folder holding copies of the named samples; paths in the converters'
// messages are absolute, as the folder's real path.
class SampleFolder {
public:
    explicit SampleFolder(std::initializer_list<const char*> samples) {
        for (const char* name : samples) fs::copy_file(kSamples / name, dir_ / name);
    }
    fs::path Path() const { return dir_.Path(); }
    fs::path operator/(const std::string& name) const { return dir_ / name; }
    std::string Absolute(const std::string& name) const { return (fs::canonical(dir_.Path()) / name).string(); }
    void Fifo(const std::string& name) const { ASSERT_EQ(::mkfifo((dir_ / name).c_str(), 0666), 0); }
    std::vector<std::string> Names() const {
        std::vector<std::string> names;
        for (const auto& entry : fs::recursive_directory_iterator(dir_.Path()))
            names.push_back(entry.path().lexically_relative(dir_.Path()).string());
        std::sort(names.begin(), names.end());
        return names;
    }
    test::RunResult Run(const std::string& program, const std::vector<std::string>& arguments,
                        test::ChildLimits limits = {}) const {
        return test::RunLimited(program, arguments, dir_.Path(), limits);
    }

private:
    test::TempDir dir_;
};

const Bytes kOldFile = ToBytes("the previous good file");

// Each writer, stopped by a file size limit while it writes over an old
// file: the run ends with the described checked failure, and the old file
// stays byte for byte, with no temporary beside it.
TEST(OutputSafetyTest, AWriteFailingHalfWayKeepsThePreviousFile) {
    struct Case {
        const char* program;
        std::vector<std::string> arguments;
        std::vector<const char*> samples;
        std::string output;   // the file that was there before
        std::uint64_t limit;  // file size limit: within the first file for all but make-samples
        std::string out;      // standard output of the run
        std::string failing;  // the file the message names; empty: the output's absolute path
        std::vector<std::string> names_after;
    };
    const Case cases[] = {
        {"tiledump", {"hall.tt"}, {"hall.tt"}, "hall.bmp", 4000, "Converting hall.tt (320x200) ...\n", "",
         {"hall.bmp", "hall.tt"}},
        {"layerdump", {"hallwalk.cod"}, {"hallwalk.cod"}, "hallwalk.bmp", 4000, "Converting hallwalk.cod (320x200) ...\n",
         "", {"hallwalk.bmp", "hallwalk.cod"}},
        {"spritedump", {"walker.ss"}, {"walker.ss"}, "walker#0.bmp", 2000,
         "Analyzing walker.ss\nReading palette\nFound 8 sprite frames\n  Converting frame #0\n", "",
         {"walker#0.bmp", "walker.ss"}},
        {"tharn", {"scene", "render", "hall.def", "out.bmp"}, {"hall.def", "hall.tt"}, "out.bmp", 4000, "", "out.bmp",
         {"hall.def", "hall.tt", "out.bmp"}},
        // make-samples writes its first file within the limit, then fails.
        {"make-samples", {"."}, {}, "hall.tt", 4000, "Wrote ./hall.def (1288 bytes)\n", "./hall.tt",
         {"hall.def", "hall.tt"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.program);
        SampleFolder folder({});
        for (const char* name : c.samples) fs::copy_file(kSamples / name, folder / name);
        test::WriteFileBytes(folder / c.output, kOldFile);
        const test::RunResult run = folder.Run(c.program, c.arguments, {.file_size = c.limit});
        const std::string failing = c.failing.empty() ? folder.Absolute(c.output) : c.failing;
        EXPECT_EQ(run.exit_status, 1);
        EXPECT_EQ(run.out, c.out);
        EXPECT_EQ(run.err, std::string(c.program) + ": " + failing + ": file too large\n");
        EXPECT_EQ(ReadFileBytes(folder / c.output), kOldFile);
        EXPECT_EQ(folder.Names(), c.names_after);
    }
}

// The same stop as a user meets it, from a shell that leaves SIGXFSZ at its
// default action (which ends a program on the spot, its temporaries left
// behind): the write fails instead, with the checked failure, exit status 1,
// and no temporary stays in the folder.
TEST(OutputSafetyTest, AFileSizeLimitFailsTheWriteWithoutTheSignal) {
    struct Case {
        const char* program;
        std::vector<std::string> arguments;
        std::string failing;  // the file the message names, relative to the folder
        bool absolute;        // whether the message shows it as an absolute path
    };
    const Case cases[] = {
        {"tiledump", {"hall.tt"}, "hall.bmp", true},
        // The picture fits within the limit; its JSON file does not.
        {"tharn", {"export", "hall.tt", "-q"}, "hall.json", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.program);
        SampleFolder folder({"hall.tt"});
        const test::RunResult run =
            folder.Run(c.program, c.arguments, {.file_size = 4000, .ignore_file_size_signal = false});
        const std::string failing = c.absolute ? folder.Absolute(c.failing) : c.failing;
        EXPECT_EQ(run.exit_status, 1);
        EXPECT_EQ(run.err, std::string(c.program) + ": " + failing + ": file too large\n");
        for (const std::string& name : folder.Names()) EXPECT_FALSE(name.ends_with(".tmp")) << name;
    }
}

// tiledump on a TT file whose output name is the file itself, or a link
// to it: the checked failure of an output that cannot be created, the input
// untouched.
TEST(OutputSafetyTest, TiledumpNeverReplacesItsInput) {
    struct Case {
        const char* argument;
        const char* output;                    // the output's name, which the message shows
        void (*plant)(const SampleFolder&);   // makes the output name lead to the input
    };
    const Case cases[] = {
        {"pic.bmp", "pic.bmp", [](const SampleFolder&) {}},
        {"hall.tt", "hall.bmp", [](const SampleFolder& f) { fs::create_symlink("hall.tt", f / "hall.bmp"); }},
        {"hall.tt", "hall.bmp", [](const SampleFolder& f) { fs::create_hard_link(f / "hall.tt", f / "hall.bmp"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.argument);
        SampleFolder folder({"hall.tt"});
        if (std::string(c.argument) == "pic.bmp") fs::rename(folder / "hall.tt", folder / "pic.bmp");
        c.plant(folder);
        const Bytes input = ReadFileBytes(folder / c.argument);
        const std::vector<std::string> names = folder.Names();
        const test::RunResult run = folder.Run("tiledump", {c.argument});
        EXPECT_EQ(run.exit_status, 1);
        EXPECT_EQ(run.out, std::string("Converting ") + c.argument + " (320x200) ...\n");
        EXPECT_EQ(run.err, "tiledump: " + folder.Absolute(c.output) + ": cannot create file: file is an input of this run\n");
        EXPECT_EQ(ReadFileBytes(folder / c.argument), input);
        EXPECT_EQ(folder.Names(), names);
    }
}

// tharn scene render with OUT.bmp naming the scene or its background, by
// name or through a link: refused with exit status 1, nothing replaced.
TEST(OutputSafetyTest, TharnSceneRenderNeverReplacesTheSceneOrItsBackground) {
    const std::pair<std::string, std::string> cases[] = {
        {"hall.def", ""}, {"hall.tt", ""}, {"soft.bmp", "hall.def"}, {"hard.bmp", "hall.tt"},
    };
    for (const auto& [output, linked] : cases) {
        SCOPED_TRACE(output);
        SampleFolder folder({"hall.def", "hall.tt"});
        if (output == "soft.bmp") fs::create_symlink(linked, folder / output);
        if (output == "hard.bmp") fs::create_hard_link(folder / linked, folder / output);
        const test::RunResult run = folder.Run("tharn", {"scene", "render", "hall.def", output});
        EXPECT_EQ(run.exit_status, 1);
        EXPECT_EQ(run.out, "");
        EXPECT_EQ(run.err, "tharn: " + output + ": cannot create file: file is an input of this run\n");
        EXPECT_EQ(ReadFileBytes(folder / "hall.def"), ReadFileBytes(kSamples / "hall.def"));
        EXPECT_EQ(ReadFileBytes(folder / "hall.tt"), ReadFileBytes(kSamples / "hall.tt"));
    }
}

// A FIFO where an input should be is a file that cannot be opened: each
// program answers as for a missing file, at once.
TEST(OutputSafetyTest, FifosAsInputsAnswerLikeMissingFiles) {
    struct Case {
        const char* program;
        std::vector<std::string> arguments;
        std::vector<const char*> samples;
        const char* fifo;
        int exit_status;
        std::string out;
        std::string err;
    };
    const Case cases[] = {
        // Only regular files match a converter's pattern.
        {"tiledump", {"fifo.tt"}, {}, "fifo.tt", 0, "fifo.tt not found\n", ""},
        {"layerdump", {"*.cod"}, {"hallwalk.cod"}, "a.cod", 0, "Converting hallwalk.cod (320x200) ...\n", ""},
        {"tharn", {"scene", "check", "fifo.def"}, {}, "fifo.def", 3, "", "tharn: fifo.def: not a regular file\n"},
        {"tharn", {"scene", "render", "fifo.def", "out.bmp"}, {}, "fifo.def", 2, "", "Could not open fifo.def.\n"},
        {"tharn", {"scene", "render", "hall.def", "out.bmp"}, {"hall.def"}, "hall.tt", 2, "", "Could not open hall.tt.\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments.back());
        SampleFolder folder({});
        for (const char* name : c.samples) fs::copy_file(kSamples / name, folder / name);
        folder.Fifo(c.fifo);
        const test::RunResult run = folder.Run(c.program, c.arguments);
        EXPECT_EQ(run.exit_status, c.exit_status);
        EXPECT_EQ(run.out, c.out);
        EXPECT_EQ(run.err, c.err);
        EXPECT_FALSE(fs::exists(folder / "out.bmp"));
    }
}

// A FIFO where an output goes is replaced by the new file, never opened.
TEST(OutputSafetyTest, FifosAtOutputsAreReplaced) {
    struct Case {
        const char* program;
        std::vector<std::string> arguments;
        std::vector<const char*> samples;
        const char* output;
    };
    const Case cases[] = {
        {"tiledump", {"hall.tt"}, {"hall.tt"}, "hall.bmp"},
        {"spritedump", {"walker.ss"}, {"walker.ss"}, "walker#3.bmp"},
        {"tharn", {"scene", "render", "hall.def", "out.bmp"}, {"hall.def", "hall.tt"}, "out.bmp"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.program);
        SampleFolder folder({});
        for (const char* name : c.samples) fs::copy_file(kSamples / name, folder / name);
        folder.Fifo(c.output);
        const test::RunResult run = folder.Run(c.program, c.arguments);
        EXPECT_EQ(run.exit_status, 0) << run.err;
        EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(folder / c.output)));
        const Bytes written = ReadFileBytes(folder / c.output);
        EXPECT_EQ(Bytes(written.begin(), written.begin() + std::min<std::size_t>(2, written.size())), ToBytes("BM"));
    }
}

// The converters list their matches before the first conversion, so the
// files a run writes (and their temporaries) are never taken as inputs.
TEST(OutputSafetyTest, ConvertersNeverTakeTheirOwnOutputsAsMatches) {
    SampleFolder folder({"hall.tt"});
    fs::copy_file(kSamples / "hall.tt", folder / "room.tt");
    const test::RunResult run = folder.Run("tiledump", {"*"});
    EXPECT_EQ(run.exit_status, 0);
    EXPECT_EQ(run.out, "Converting hall.tt (320x200) ...\nConverting room.tt (320x200) ...\n");
    EXPECT_EQ(folder.Names(), (std::vector<std::string>{"hall.bmp", "hall.tt", "room.bmp", "room.tt"}));
}

}  // namespace
}  // namespace tharn
