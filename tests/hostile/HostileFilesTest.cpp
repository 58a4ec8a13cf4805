// SPDX-License-Identifier: MIT
// POSIX only: runs the programs under rlimits through fork
// Feeds every program cut and damaged copies of the sample files and the
// kept hostile fixtures: each run must end by itself with status 0 to 3,
// within 5 seconds, under 256 MiB of peak resident memory, without a
// sanitizer report, and without writing beside its working directory.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <random>
#include <sys/resource.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

#include "support/TestSupport.h"

namespace tharn {
namespace {

namespace fs = std::filesystem;
using test::Bytes;

constexpr std::size_t kEveryPrefixUpTo = 2048;
constexpr int kSeededLengths = 300;
constexpr int kSeededChanges = 300;
constexpr std::size_t kRunsPerChunk = 200;
constexpr auto kTimeLimit = std::chrono::seconds(5);
constexpr long kMemoryLimitKiB = 256 * 1024;

// How one program reads one kind of file. The damaged file is written as
// input_name in the working directory; companions (other files of the same
// sample folder, undamaged) are copied beside it first.
struct Reader {
    const char* extension;  // of the files it reads, lower case
    const char* program;
    std::vector<std::string> arguments;  // "{in}" stands for the damaged file
    bool with_companions;
};

const std::vector<Reader>& Readers() {
    static const std::vector<Reader> readers = {
        {".tt", "tiledump", {"{in}"}, false},
        {".cod", "layerdump", {"{in}"}, false},
        {".ss", "spritedump", {"{in}"}, false},
        {".has", "hagunpack", {"{in}", "."}, true},
        {".def", "tharn", {"scene", "check", "{in}"}, false},
        {".def", "tharn", {"scene", "render", "{in}", "out.bmp", "--rails", "--hotspots", "--facings", "--feet",
                           "--pointer", "250,80", "--active-hotspots", "--active-facings", "--active-feet"},
         true},
        {".tt", "tharn", {"scene", "render", "{def}", "out.bmp", "--rails", "--hotspots", "--pointer", "1,1"}, true},
        {".has", "tharn", {"hag", "list", "{in}", "--json", "--all"}, false},
        {".has", "tharn", {"hag", "extract", "{in}", ".", "-C", "out", "-q"}, true},
        {".has", "tharn", {"hag", "replace", "{in}", ".", "--in-place", "-q", "hall.tt=hall.tt"}, true},
        {".has", "tharn", {"hag", "compact", "{in}", ".", "--in-place", "-q"}, true},
        {".has", "tharn", {"game", "export", "{in}", ".", "-o", "out", "-j", "2", "-q"}, true},
        {".tt", "tharn", {"export", "{in}", "-o", "out", "-j", "1"}, false},
        {".cod", "tharn", {"export", "{in}", "-o", "out", "-j", "1"}, false},
        {".ss", "tharn", {"export", "--sheet", "{in}", "-o", "out", "-j", "1"}, false},
        // A damaged manifest beside its PNGs, and a damaged PNG beside the
        // manifest that names it.
        {".json", "tharn", {"import", "{in}", "-o", "out"}, true},
        {".png", "tharn", {"import", "{manifest}", "-o", "out"}, true},
        // A damaged game.json of an earlier atlas in the output folder: the
        // export refuses the folder or replaces that atlas, and never
        // removes or writes anything outside it.
        {".json", "tharn",
         {"game", "export", THARN_SOURCE_DIR "/samples/tharn.has", THARN_SOURCE_DIR "/samples", "-o", ".", "-q", "-j",
          "1"},
         false},
        // A damaged mod package: read alone, and checked against the sample
        // game it was made for (a dry run writes nothing there).
        {".thmod", "tharn", {"mod", "info", "{in}"}, false},
        {".thmod", "tharn",
         {"mod", "apply", "{in}", THARN_SOURCE_DIR "/samples/tharn.has", THARN_SOURCE_DIR "/samples", "-o", "out",
          "--dry-run"},
         false},
        // A damaged scene, picture or sprite file alone in a folder compared
        // with the sample folder (the sample of its name, the rest removed),
        // each changed picture drawn; a damaged hash file of a game compared
        // with the sample game.
        {".def", "tharn", {"diff", THARN_SOURCE_DIR "/samples", "."}, false},
        {".tt", "tharn", {"diff", THARN_SOURCE_DIR "/samples", ".", "-o", "out"}, false},
        {".ss", "tharn", {"diff", THARN_SOURCE_DIR "/samples", ".", "-o", "out", "--json"}, false},
        {".has", "tharn", {"diff", THARN_SOURCE_DIR "/samples/tharn.has", "{in}"}, true},
        // The damaged package merged with the package it was damaged from:
        // what decodes of it is merged entry by entry (a scene and a
        // picture) with the whole one.
        {".thmod", "tharn",
         {"mod", "merge", "{in}", THARN_SOURCE_DIR "/tests/data/hostile/hall-and-tower.thmod",
          THARN_SOURCE_DIR "/samples/tharn.has", THARN_SOURCE_DIR "/samples", "-o", "merged.thmod", "-q"},
         false},
        // A damaged translation laid over the sample game's texts.
        {".po", "tharn",
         {"text", "import", "{in}", THARN_SOURCE_DIR "/samples/tharn.has", THARN_SOURCE_DIR "/samples", "-o", "out",
          "-q"},
         false},
        {".csv", "tharn",
         {"text", "import", "{in}", THARN_SOURCE_DIR "/samples/tharn.has", THARN_SOURCE_DIR "/samples", "-o", "out",
          "-q"},
         false},
    };
    return readers;
}

std::string LowerExtension(const fs::path& path) {
    std::string extension = path.extension().string();
    std::transform(extension.begin(), extension.end(), extension.begin(), [](unsigned char c) { return std::tolower(c); });
    return extension;
}

// One variant of a file: a prefix of some length, or the whole file with
// a few bytes changed.
struct Variant {
    std::size_t length;
    std::uint32_t change_seed;  // 0: no changes
};

std::vector<Variant> VariantsOf(const fs::path& file, std::size_t size) {
    std::vector<Variant> variants;
    for (std::size_t length = 0; length <= std::min(size, kEveryPrefixUpTo); ++length) variants.push_back({length, 0});
    std::mt19937 random(static_cast<std::uint32_t>(std::hash<std::string>{}(file.filename().string())));
    if (size > kEveryPrefixUpTo)
        for (int i = 0; i < kSeededLengths; ++i)
            variants.push_back({kEveryPrefixUpTo + random() % (size - kEveryPrefixUpTo), 0});
    for (int i = 0; i < kSeededChanges; ++i) variants.push_back({size, static_cast<std::uint32_t>(random() | 1u)});
    return variants;
}

Bytes Damage(const Bytes& original, const Variant& variant) {
    Bytes bytes(original.begin(), original.begin() + static_cast<long>(variant.length));
    if (variant.change_seed == 0 || bytes.empty()) return bytes;
    std::mt19937 random(variant.change_seed);
    static const std::uint8_t kTelling[] = {0x00, 0xFF, 0x7F, 0x80, 0x01, 0xFE};
    int changes = 1 + static_cast<int>(random() % 4);
    for (int i = 0; i < changes; ++i) {
        // Half the changes fall into the first 64 bytes, where the headers are.
        std::size_t span = (random() % 2 == 0) ? std::min<std::size_t>(64, bytes.size()) : bytes.size();
        std::size_t at = random() % span;
        bytes[at] = (random() % 2 == 0) ? kTelling[random() % sizeof kTelling] : static_cast<std::uint8_t>(random());
    }
    return bytes;
}

struct Outcome {
    int status = -1;
    bool timed_out = false;
    long peak_kib = 0;
    std::string err;
};

// GNU time starts the program from its own small process and reports the
// program's peak resident memory alone. A child forked straight from this
// test would carry this process's peak into its own count.
constexpr const char* kGnuTime = "/usr/bin/time";

Outcome RunLimited(const std::string& program, const std::vector<std::string>& arguments, const fs::path& directory) {
    std::string path = test::ProgramPath(program);
    fs::path err_file = directory / ".stderr";
    fs::path peak_file = directory / ".peak";
    const bool measured_by_time = fs::exists(kGnuTime);
    std::vector<std::string> words;
    if (measured_by_time) words = {kGnuTime, "-q", "-f", "%M", "-o", peak_file.string()};
    words.push_back(path);
    words.insert(words.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (std::string& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);
    pid_t child = ::fork();
    if (child == 0) {
        ::setpgid(0, 0);  // its own group, so that a kill reaches the program too
        int null = ::open("/dev/null", O_RDWR);
        int err = ::open(err_file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        ::dup2(null, 0);
        ::dup2(null, 1);
        ::dup2(err, 2);
        if (::chdir(directory.c_str()) != 0) ::_exit(126);
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    ::setpgid(child, child);
    Outcome outcome;
    auto deadline = std::chrono::steady_clock::now() + kTimeLimit;
    int status = 0;
    rusage usage{};
    auto pause = std::chrono::microseconds(50);
    for (;;) {
        pid_t done = ::wait4(child, &status, WNOHANG, &usage);
        if (done == child) break;
        if (std::chrono::steady_clock::now() > deadline) {
            outcome.timed_out = true;
            ::kill(-child, SIGKILL);
            ::wait4(child, &status, 0, &usage);
            break;
        }
        std::this_thread::sleep_for(pause);
        pause = std::min(pause * 2, std::chrono::microseconds(5000));
    }
    outcome.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    outcome.peak_kib = usage.ru_maxrss;
    std::error_code ignored;
    if (measured_by_time && fs::exists(peak_file, ignored)) {
        Bytes peak = test::ReadFileBytes(peak_file);
        outcome.peak_kib = std::atol(std::string(peak.begin(), peak.end()).c_str());
        fs::remove(peak_file, ignored);
    }
    if (fs::exists(err_file, ignored)) {
        Bytes err = test::ReadFileBytes(err_file);
        outcome.err.assign(err.begin(), err.end());
        fs::remove(err_file, ignored);
    }
    return outcome;
}

// The folders whose files are swept: the samples and the kept fixtures.
const char* const kSweptFolders[] = {"samples", "tests/data/hostile"};

fs::path SourcePath(const char* folder) { return fs::path(THARN_SOURCE_DIR) / folder; }

// Every regular file of the swept folders; a folder that is missing gives
// none, which SweepInputsTest reports.
std::vector<fs::path> SweptFiles() {
    std::vector<fs::path> files;
    for (const char* folder : kSweptFolders) {
        std::error_code ignored;
        if (!fs::is_directory(SourcePath(folder), ignored)) continue;
        for (const auto& entry : fs::directory_iterator(SourcePath(folder)))
            if (entry.is_regular_file()) files.push_back(entry.path());
    }
    std::sort(files.begin(), files.end());
    return files;
}

struct Sweep {
    const Reader* reader;
    fs::path file;
    std::size_t first, last;  // range of variants
    std::string name;
};

std::vector<Sweep> AllSweeps() {
    std::vector<Sweep> sweeps;
    for (const fs::path& file : SweptFiles()) {
        std::size_t size = fs::file_size(file);
        std::size_t count = VariantsOf(file, size).size();
        for (std::size_t r = 0; r < Readers().size(); ++r) {
            const Reader& reader = Readers()[r];
            if (LowerExtension(file) != reader.extension) continue;
            for (std::size_t first = 0; first < count; first += kRunsPerChunk) {
                std::string name = std::string(reader.program) + "_" + std::to_string(r) + "_" +
                                   file.parent_path().filename().string() + "_" + file.filename().string() + "_" +
                                   std::to_string(first / kRunsPerChunk);
                for (char& c : name)
                    if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                sweeps.push_back({&reader, file, first, std::min(count, first + kRunsPerChunk), name});
            }
        }
    }
    return sweeps;
}

// The scene file beside a picture, for rendering a damaged background: the
// one named like the picture (hall.def for hall.tt) where the folder holds
// several, else any.
fs::path SceneBeside(const fs::path& picture) {
    fs::path any;
    for (const auto& entry : fs::directory_iterator(picture.parent_path())) {
        if (LowerExtension(entry.path()) != ".def") continue;
        if (entry.path().stem() == picture.stem()) return entry.path();
        if (any.empty() || entry.path() < any) any = entry.path();
    }
    return any;
}

// The manifest beside a PNG that names it.
fs::path ManifestBeside(const fs::path& png) {
    for (const auto& entry : fs::directory_iterator(png.parent_path())) {
        if (LowerExtension(entry.path()) != ".json") continue;
        const Bytes text = test::ReadFileBytes(entry.path());
        if (std::string(text.begin(), text.end()).find("\"" + png.filename().string() + "\"") != std::string::npos)
            return entry.path();
    }
    return {};
}

void PrintTo(const Sweep& sweep, std::ostream* out) { *out << sweep.name; }

bool UsesScene(const Reader& reader) {
    return std::find(reader.arguments.begin(), reader.arguments.end(), "{def}") != reader.arguments.end();
}

bool UsesManifest(const Reader& reader) {
    return std::find(reader.arguments.begin(), reader.arguments.end(), "{manifest}") != reader.arguments.end();
}

// A sweep that finds nothing to run must fail, not pass empty: each folder
// is there, each reader has files to read and its program is built, and a
// background is only swept beside a scene that names it.
TEST(SweepInputsTest, EveryReaderHasFilesAndItsProgram) {
    for (const char* folder : kSweptFolders) EXPECT_TRUE(fs::is_directory(SourcePath(folder))) << folder;
    const std::vector<fs::path> files = SweptFiles();
    for (const Reader& reader : Readers()) {
        SCOPED_TRACE(std::string(reader.program) + " on " + reader.extension);
        EXPECT_TRUE(fs::exists(test::ProgramPath(reader.program))) << test::ProgramPath(reader.program);
        std::size_t read = 0;
        for (const fs::path& file : files) {
            if (LowerExtension(file) != reader.extension) continue;
            ++read;
            if (UsesScene(reader)) {
                EXPECT_FALSE(SceneBeside(file).empty()) << "no scene beside " << file;
            }
            if (UsesManifest(reader)) {
                EXPECT_FALSE(ManifestBeside(file).empty()) << "no manifest beside " << file;
            }
        }
        EXPECT_GT(read, 0u) << "no file to sweep";
    }
    EXPECT_FALSE(AllSweeps().empty());
}

class HostileFilesTest : public ::testing::TestWithParam<Sweep> {};

TEST_P(HostileFilesTest, EveryRunEndsCleanly) {
    const Sweep& sweep = GetParam();
    ASSERT_TRUE(fs::exists(test::ProgramPath(sweep.reader->program))) << sweep.reader->program << " is not built";
    Bytes original = test::ReadFileBytes(sweep.file);
    std::vector<Variant> variants = VariantsOf(sweep.file, original.size());
    fs::path scene = SceneBeside(sweep.file);
    fs::path manifest = UsesManifest(*sweep.reader) ? ManifestBeside(sweep.file) : fs::path();
    for (std::size_t v = sweep.first; v < sweep.last; ++v) {
        test::TempDir root;
        fs::path work = root / "work";
        fs::create_directory(work);
        if (sweep.reader->with_companions)
            for (const auto& entry : fs::directory_iterator(sweep.file.parent_path()))
                if (entry.is_regular_file() && entry.path() != sweep.file)
                    fs::copy_file(entry.path(), work / entry.path().filename());
        fs::path damaged = work / sweep.file.filename();
        test::WriteFileBytes(damaged, Damage(original, variants[v]));
        std::vector<std::string> arguments;
        for (const std::string& argument : sweep.reader->arguments) {
            if (argument == "{in}") arguments.push_back(damaged.filename().string());
            else if (argument == "{def}") arguments.push_back(scene.filename().string());
            else if (argument == "{manifest}") arguments.push_back(manifest.filename().string());
            else arguments.push_back(argument);
        }
        Outcome outcome = RunLimited(sweep.reader->program, arguments, work);
        std::string what = sweep.file.filename().string() + " variant " + std::to_string(v) + " (length " +
                           std::to_string(variants[v].length) + ", change seed " +
                           std::to_string(variants[v].change_seed) + "): ";
        ASSERT_FALSE(outcome.timed_out) << what << "did not end within 5 s";
        ASSERT_TRUE(outcome.status >= 0 && outcome.status <= 3) << what << "exit status " << outcome.status << "\n"
                                                                << outcome.err;
        ASSERT_LT(outcome.peak_kib, kMemoryLimitKiB) << what << "peak memory " << outcome.peak_kib << " KiB";
        ASSERT_EQ(outcome.err.find("Sanitizer"), std::string::npos) << what << outcome.err;
        ASSERT_EQ(outcome.err.find("runtime error"), std::string::npos) << what << outcome.err;
        ASSERT_EQ(test::ListTree(root.Path()).front(), "work/") << what << "wrote beside its working directory";
        ASSERT_EQ(test::ListTree(root.Path()).size(), 1u + test::ListTree(work).size()) << what;
    }
}

INSTANTIATE_TEST_SUITE_P(Sweeps, HostileFilesTest, ::testing::ValuesIn(AllSweeps()),
                         [](const ::testing::TestParamInfo<Sweep>& info) { return info.param.name; });

}  // namespace
}  // namespace tharn
