// SPDX-License-Identifier: MIT
// POSIX only: measures the programs' peak memory through /usr/bin/time
// Files whose few bytes ask for far more memory than they hold: each run
// ends with its refusal or its result, holding a few times what the files
// hold. The sanitizers' own memory is counted too (freed blocks are kept
// for a while unless told otherwise), so the bounds leave room for it; the
// sizes are scaled down from what a stranger could send so that the runs
// take seconds, and the bounds lie well below what the old whole-file
// reading held for the same files.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <random>
#include <sys/wait.h>

#include "atlas/GeneratedGame.h"
#include "catalogue/Catalogue.h"
#include "mod/EntryDelta.h"
#include "mod/ModFile.h"
#include "mod/Sha256.h"
#include "support/TestSupport.h"

namespace tharn {
namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

constexpr std::uint64_t kMiB = 1024;  // in the KiB that the system counts

class MemoryBoundTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!fs::exists("/usr/bin/time")) GTEST_SKIP() << "measures through /usr/bin/time, which is not installed";
        fs::create_directories(Game());
        for (const char* name : {"tharn.has", "GLOBAL.HAG", "ROOMS.HAG"})
            fs::copy_file(fs::path(THARN_SOURCE_DIR) / "samples" / name, Game() / name);
        // The sanitizer keeps freed memory out of use for a while, which would
        // be counted as the program's.
        const char* before = std::getenv("ASAN_OPTIONS");
        saved_ = before ? std::optional<std::string>(before) : std::nullopt;
        ::setenv("ASAN_OPTIONS", (saved_.value_or("") + ":quarantine_size_mb=0:thread_local_quarantine_size_kb=0").c_str(), 1);
    }
    void TearDown() override {
        if (saved_) ::setenv("ASAN_OPTIONS", saved_->c_str(), 1);
        else ::unsetenv("ASAN_OPTIONS");
    }
    fs::path Game() const { return dir_.Path() / "game"; }
    std::string Hash() const { return (Game() / "tharn.has").string(); }

    // Runs tharn and gives its peak memory in KiB, as /usr/bin/time counts
    // it: a program started straight from this test would count this test's
    // own memory, which its child holds until it starts tharn.
    std::uint64_t Run(const std::vector<std::string>& arguments, test::RunResult& result) {
        const fs::path peak = dir_.Path() / "peak.txt", out = dir_.Path() / "out.txt", err = dir_.Path() / "err.txt";
        std::string command = "cd '" + dir_.Path().string() + "' && /usr/bin/time -f %M -o '" + peak.string() + "' '" +
                              test::ProgramPath("tharn") + "'";
        for (const std::string& argument : arguments) command += " '" + argument + "'";
        command += " > '" + out.string() + "' 2> '" + err.string() + "'";
        const int status = std::system(command.c_str());
        result.exit_status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        const Bytes out_bytes = test::ReadFileBytes(out), err_bytes = test::ReadFileBytes(err);
        result.out.assign(out_bytes.begin(), out_bytes.end());
        result.err.assign(err_bytes.begin(), err_bytes.end());
        const Bytes peak_bytes = test::ReadFileBytes(peak);
        // The last line is the count; "Command exited with non-zero status" may come first.
        std::string text(peak_bytes.begin(), peak_bytes.end());
        while (!text.empty() && text.back() == '\n') text.pop_back();
        return std::stoull(text.substr(text.rfind('\n') == std::string::npos ? 0 : text.rfind('\n') + 1));
    }

    // A mod of the first `count` entries of the sample game, each given
    // new bytes made by `make` from the entry's index.
    std::string MakeMod(const std::string& name, std::size_t count, const std::function<Bytes(std::size_t)>& make) {
        Result<Catalogue> catalogue = Catalogue::Open(Hash(), Game().string());
        EXPECT_TRUE(catalogue.Ok());
        ModPackage package;
        package.name = name;
        std::vector<Bytes> members;
        for (std::size_t i = 0; i < catalogue.Value().Entries().size() && package.entries.size() < count; ++i) {
            const CatalogueEntry& game = catalogue.Value().Entries()[i];
            Result<std::unique_ptr<Input>> input = catalogue.Value().OpenEntry(i);
            if (!input) continue;
            Bytes old_bytes(static_cast<std::size_t>(input.Value()->Size()));
            input.Value()->ReadExact(old_bytes.data(), old_bytes.size());
            const Bytes new_bytes = make(package.entries.size());
            EncodedEntry encoded = EncodeEntry(old_bytes, new_bytes);
            ModEntry entry;
            entry.name = game.stored_name;
            entry.archive = game.archive_name;
            entry.slot = static_cast<std::int64_t>(game.slot);
            entry.old_offset = game.offset;
            entry.old_size = game.size;
            entry.old_sha256 = Sha256Hex(old_bytes);
            entry.new_size = static_cast<std::int64_t>(new_bytes.size());
            entry.new_sha256 = Sha256Hex(new_bytes);
            entry.data = "entries/" + std::to_string(package.entries.size()) + ".zst";
            entry.delta = encoded.delta;
            package.entries.push_back(entry);
            members.push_back(std::move(encoded.bytes));
        }
        EXPECT_EQ(package.entries.size(), count);
        const fs::path file = dir_.Path() / (name + ".thmod");
        test::WriteFileBytes(file, ModFileBytes(package, members));
        return file.string();
    }

    // What tharn holds before it reads a file, the sanitizers included.
    std::uint64_t Baseline() {
        test::RunResult run;
        return Run({"--help"}, run);
    }

    test::TempDir dir_;
    std::optional<std::string> saved_;
};


TEST_F(MemoryBoundTest, AManifestOfEmptyListsIsRefusedBeforeItIsHeld) {
    // 50 MB of "[]," is over the size a manifest may have; 12 MB of them
    // are within it, and over the values it may hold.
    for (const std::size_t lists : {std::size_t{50} << 20, std::size_t{4} << 20}) {
        const fs::path manifest = dir_.Path() / "m.json";
        std::string text = R"({"kind": "ss", "source": "a.ss", "images": [)";
        text.reserve(lists * 3 + 100);
        for (std::size_t i = 0; i < lists / 3; ++i) text += "[],";
        text += R"(null], "ss": {"file": ""}})";
        test::WriteFileText(manifest, text);
        test::RunResult run;
        const std::uint64_t peak = Run({"import", manifest.string()}, run);
        EXPECT_EQ(run.exit_status, 1) << run.err;
        EXPECT_TRUE(run.err.find("manifest is larger than 16777216 bytes") != std::string::npos ||
                    run.err.find("manifest holds more than 1048576 values") != std::string::npos)
            << run.err;
        // A million values held as a tree take some 100 MiB; the 50 MB are never read.
        EXPECT_LT(peak, Baseline() + 160 * kMiB) << lists << " lists";
        std::printf("manifest of %zu bytes: peak %llu KiB\n", text.size(), static_cast<unsigned long long>(peak));
    }
}

TEST_F(MemoryBoundTest, AModJsonThatInflatesIsRefusedAtItsCap) {
    ModPackage package;
    package.name = "big";
    package.description = std::string(std::size_t{16} << 20, 'a');  // deflates to some 16 KB
    const fs::path file = dir_.Path() / "big.thmod";
    test::WriteFileBytes(file, ModFileBytes(package, {}));
    test::RunResult run;
    const std::uint64_t peak = Run({"mod", "info", file.string()}, run);
    EXPECT_EQ(run.exit_status, 1);
    EXPECT_NE(run.err.find("member \"mod.json\" is larger than it may be"), std::string::npos) << run.err;
    EXPECT_LT(peak, Baseline() + 32 * kMiB);
    std::printf("mod.json of 16 MiB: peak %llu KiB\n", static_cast<unsigned long long>(peak));
}

// Six entries of zeros, some KB of package: their new bytes are decoded one
// at a time, for the check and again for the writing or the showing.
TEST_F(MemoryBoundTest, LargeNewEntriesAreDecodedOneAtATime) {
    constexpr std::size_t kEntryBytes = std::size_t{24} << 20;
    const std::string mod = MakeMod("zeros", 6, [](std::size_t) { return Bytes(kEntryBytes, 0); });
    EXPECT_LT(fs::file_size(mod), 64u * 1024);
    const std::vector<std::vector<std::string>> runs = {
        {"mod", "apply", mod, Hash(), Game().string(), "--dry-run"},
        {"mod", "apply", mod, Hash(), Game().string(), "-o", (dir_.Path() / "modded").string()},
        // One worker: the pool's workers share a budget of two of the largest
        // entries, which these six fit together.
        {"game", "export", Hash(), Game().string(), "--mod", mod, "-o", (dir_.Path() / "atlas").string(), "-q", "-j", "1"},
    };
    for (const auto& arguments : runs) {
        test::RunResult run;
        const std::uint64_t peak = Run(arguments, run);
        EXPECT_TRUE(run.exit_status == 0 || run.exit_status == 1) << run.err;
        EXPECT_EQ(run.err.find("out of memory"), std::string::npos) << run.err;
        // All six at once were 144 MiB of new bytes alone.
        EXPECT_LT(peak, Baseline() + 4 * kEntryBytes / 1024) << arguments[1];
        std::printf("6 x 24 MiB, %s %s: peak %llu KiB\n", arguments[0].c_str(), arguments[1].c_str(),
                    static_cast<unsigned long long>(peak));
    }
}

// A package of incompressible members given four times: each is read when
// its entries' turn comes, never all of them first.
TEST_F(MemoryBoundTest, PackagesGivenSeveralTimesAreReadWhenNeeded) {
    constexpr std::size_t kEntryBytes = std::size_t{12} << 20;
    std::mt19937 random(7);
    const std::string mod = MakeMod("noise", 6, [&random](std::size_t) {
        Bytes bytes(kEntryBytes);
        for (std::uint8_t& byte : bytes) byte = static_cast<std::uint8_t>(random());
        return bytes;
    });
    EXPECT_GT(fs::file_size(mod), 6 * kEntryBytes);
    test::RunResult run;
    const std::uint64_t peak = Run({"mod", "apply", mod, mod, mod, mod, Hash(), Game().string(), "--dry-run"}, run);
    EXPECT_EQ(run.exit_status, 1);
    EXPECT_NE(run.err.find("also changed by"), std::string::npos) << run.err;
    // The four packages whole were some 290 MiB.
    EXPECT_LT(peak, Baseline() + 6 * kEntryBytes / 1024);
    std::printf("4 x %llu bytes of package: peak %llu KiB\n", static_cast<unsigned long long>(fs::file_size(mod)),
                static_cast<unsigned long long>(peak));
}

// Thirty scenes over one large background, drawn by sixteen workers: the
// scenes drawn at once share one budget, so the pool holds some 256 MiB of
// pictures however many workers it has (each scene here holds some 50 MiB,
// so sixteen at once would be 800 MiB).
TEST_F(MemoryBoundTest, ScenesOverOneLargeBackgroundShareTheirMemory) {
    std::vector<test::GameEntry> entries;
    entries.push_back({"art/BIG.TT", 0, test::GeneratedBackground(2048, 2048, 1)});
    for (int i = 0; i < 30; ++i)
        entries.push_back({"rooms/room" + std::to_string(i) + ".def", 1,
                           test::ToBytes(test::GeneratedSceneText("room" + std::to_string(i), "art\\big",
                                                                  {"{ 10, 10, 40, 30, name: \"door\" }"}))});
    const fs::path game = dir_.Path() / "scenes";
    fs::create_directories(game);
    test::WriteGame(game / "scenes.has", {{0, "GLOBAL.000", "GLOBAL.HAG"}, {1, "ROOMS.001", "rooms.hag"}}, entries);
    test::RunResult run;
    const std::uint64_t peak = Run({"game", "export", (game / "scenes.has").string(), game.string(), "-o",
                                    (dir_.Path() / "atlas").string(), "-q", "-j", "16"},
                                   run);
    EXPECT_EQ(run.exit_status, 0) << run.err;
    EXPECT_TRUE(fs::exists(dir_.Path() / "atlas" / "scenes" / "scene-30.png"));
    EXPECT_LT(peak, Baseline() + 360 * kMiB);
    std::printf("30 scenes over 2048 x 2048 at -j 16: peak %llu KiB\n", static_cast<unsigned long long>(peak));
}

}  // namespace
}  // namespace tharn
