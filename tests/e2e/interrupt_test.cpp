// SPDX-License-Identifier: MIT
// POSIX only: sends SIGINT and SIGTERM to runs through fork
// An interrupt (SIGINT, SIGTERM) at a random moment of a long tharn command
// ends it with the signal's status, leaves none of its temporaries, and
// leaves a game it was changing in place as it was, byte for byte, unless
// the change had already taken effect.
#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <stdexcept>
#include <gtest/gtest.h>

#include "e2e/KilledRun.h"
#include "formats/HashWriter.h"
#include "support/TestSupport.h"

namespace tharn {
namespace {

namespace fs = std::filesystem;
using test::Bytes;

constexpr std::size_t kEntrySize = 1u << 20;
constexpr std::size_t kNewSize = 4u << 20;
constexpr int kRuns = 16;

Bytes Pattern(std::size_t size, unsigned seed) {
    Bytes bytes(size);
    for (std::size_t k = 0; k < size; ++k) bytes[k] = static_cast<std::uint8_t>((k * 7 + seed * 13 + k / 251) & 0xFF);
    return bytes;
}

// Read in one piece: the test reads tens of MB after every run.
Bytes ReadWhole(const fs::path& path) {
    Bytes bytes(fs::file_size(path));
    std::ifstream in(path, std::ios::binary);
    in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!in) throw std::runtime_error("cannot read " + path.string());
    return bytes;
}

// Every file below the folder by its path, and its bytes.
std::map<std::string, Bytes> Files(const fs::path& folder) {
    std::map<std::string, Bytes> files;
    for (const auto& entry : fs::recursive_directory_iterator(folder))
        if (entry.is_regular_file()) files[entry.path().lexically_relative(folder).string()] = ReadWhole(entry.path());
    return files;
}

// The leftovers of a write: ".NAME.XXXXXXXX.tmp" and anything else
// hidden.
std::vector<std::string> Temporaries(const fs::path& folder) {
    std::vector<std::string> found;
    for (const auto& entry : fs::recursive_directory_iterator(folder))
        if (entry.path().filename().string().starts_with(".")) found.push_back(entry.path().string());
    return found;
}

// Delays spread from half the program's start-up to the length of a whole
// run, as measured by the test.
class Timing {
public:
    Timing(std::chrono::microseconds start_up, std::chrono::microseconds whole)
        : delay_(start_up.count() / 2, std::max(whole.count(), start_up.count())) {
        const unsigned seed = std::random_device{}();
        std::printf("random seed %u, start-up %ld us, whole run %ld us\n", seed, static_cast<long>(start_up.count()),
                    static_cast<long>(whole.count()));
        random_.seed(seed);
    }
    std::chrono::microseconds Next() { return std::chrono::microseconds(delay_(random_)); }

private:
    std::mt19937 random_;
    std::uniform_int_distribution<long> delay_;
};

template <class Run>
std::chrono::microseconds Took(const Run& run) {
    const auto began = std::chrono::steady_clock::now();
    run();
    return std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - began);
}

const int kSignals[] = {SIGINT, SIGTERM};

class InterruptTest : public testing::Test {
protected:
    InterruptTest() {
        for (int a = 0; a < 3; ++a) game_.AddArchive(static_cast<std::uint8_t>(a), "PART" + std::to_string(a) + ".DAT");
        for (int e = 0; e < 4; ++e)
            for (int a = 0; a < 3; ++a)
                game_.AddFile(static_cast<std::uint8_t>(a), "e" + std::to_string(a) + std::to_string(e) + ".bin",
                              Pattern(kEntrySize, static_cast<unsigned>(a * 10 + e)));
        fs::create_directory(dir_ / "pristine");
        test::WriteFileBytes(dir_ / "pristine" / "t.has", game_.HashFileBytes());
        for (const auto& archive : game_.Archives()) test::WriteFileBytes(dir_ / "pristine" / archive.FileName, archive.Bytes);
        for (int a = 0; a < 3; ++a) test::WriteFileBytes(dir_ / ("new" + std::to_string(a)), Pattern(kNewSize, 100u + a));
    }

    std::vector<std::string> ReplaceInPlace(const fs::path& folder) const {
        std::vector<std::string> arguments = {"hag", "replace", (folder / "t.has").string(), folder.string(), "--in-place", "-q"};
        for (int a = 0; a < 3; ++a)
            arguments.push_back("e" + std::to_string(a) + "1.bin=" + (dir_ / ("new" + std::to_string(a))).string());
        return arguments;
    }

    std::chrono::microseconds StartUp() const {
        return Took([&] { test::RunProgram("tharn", {"hag", "list", (dir_ / "pristine" / "t.has").string()}, dir_.Path()); });
    }

    test::TempDir dir_;
    HagCatalogue game_;
};

TEST_F(InterruptTest, AnInterruptedInPlaceReplacementLeavesTheGameAsItWasOrWhollyNew) {
    const fs::path reference = dir_ / "reference";
    fs::copy(dir_ / "pristine", reference);
    const auto whole = Took([&] { ASSERT_EQ(test::RunProgram("tharn", ReplaceInPlace(reference), dir_.Path()).exit_status, 0); });
    const std::map<std::string, Bytes> old_game = Files(dir_ / "pristine");
    const std::map<std::string, Bytes> new_game = Files(reference);
    ASSERT_NE(old_game, new_game);

    Timing timing(StartUp(), whole);
    int interrupted = 0;
    int before_the_switch = 0;
    for (int run = 0; run < kRuns; ++run) {
        const int signal = kSignals[run % 2];
        SCOPED_TRACE("run " + std::to_string(run) + ", signal " + std::to_string(signal));
        const fs::path folder = dir_ / ("run" + std::to_string(run));
        fs::copy(dir_ / "pristine", folder);
        const test::SignalledRun ended = test::RunAndSignal("tharn", ReplaceInPlace(folder), dir_.Path(), timing.Next(), signal);
        EXPECT_EQ(Temporaries(folder), std::vector<std::string>{});
        const std::map<std::string, Bytes> now = Files(folder);
        if (!ended.signal_sent || ended.exit_status == 0) {
            EXPECT_EQ(ended.exit_status, 0);
            EXPECT_TRUE(now == new_game) << "a run that ended by itself did its change";
        } else {
            EXPECT_EQ(ended.exit_status, 128 + signal) << "ended as the signal ends a program";
            // Cut back to the last byte, or the change had taken effect
            // and every archive keeps the new bytes its table points at.
            EXPECT_TRUE(now == old_game || now == new_game) << "the game is neither the old one nor the new one";
            ++interrupted;
            before_the_switch += now == old_game;
        }
        fs::remove_all(folder);
    }
    // How many runs the signal reached, and where, is up to the timing.
    std::printf("%d of %d runs interrupted, %d of them before the switch\n", interrupted, kRuns, before_the_switch);
}

// Many files converted at once, each written to a temporary renamed into
// place: an interrupt leaves the files finished so far and no temporary.
TEST_F(InterruptTest, AnInterruptedExportLeavesNoTemporary) {
    const fs::path in = dir_ / "in";
    fs::create_directory(in);
    std::vector<std::string> arguments = {"export", "-j", "4", "-q", "-o", (dir_ / "out").string()};
    const Bytes hall = test::ReadFileBytes(fs::path(THARN_SOURCE_DIR) / "samples" / "hall.tt");
    for (int i = 0; i < 60; ++i) {
        const fs::path file = in / ("hall" + std::to_string(i) + ".tt");
        test::WriteFileBytes(file, hall);
        arguments.push_back(file.string());
    }
    const auto whole = Took([&] { ASSERT_EQ(test::RunProgram("tharn", arguments, dir_.Path()).exit_status, 0); });
    Timing timing(StartUp(), whole);
    for (int run = 0; run < 8; ++run) {
        const int signal = kSignals[run % 2];
        SCOPED_TRACE("run " + std::to_string(run) + ", signal " + std::to_string(signal));
        fs::remove_all(dir_ / "out");
        const test::SignalledRun ended = test::RunAndSignal("tharn", arguments, dir_.Path(), timing.Next(), signal);
        if (ended.signal_sent && ended.exit_status != 0) {
            EXPECT_EQ(ended.exit_status, 128 + signal);
        }
        if (fs::exists(dir_ / "out")) {
            EXPECT_EQ(Temporaries(dir_ / "out"), std::vector<std::string>{});
        }
    }
}

}  // namespace
}  // namespace tharn
