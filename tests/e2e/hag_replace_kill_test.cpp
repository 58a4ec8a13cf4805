// SPDX-License-Identifier: MIT
// POSIX only: kills runs with SIGKILL through fork
// The in-place commands killed (SIGKILL) at random moments of their work:
//  - hag replace --in-place of large entries: whatever moment it ends, the
//    set reads as the old one or as the new one, entry by entry, and no byte
//    an old entry uses has changed;
//  - hag compact --in-place of the replaced set, whose old entries' bytes
//    lie unused between used ones: the set reads as before, whichever of
//    its tables stands, and a compact run after it gives the compacted set;
//  - mod revert --in-place of a mod of the same entries: the set reads as
//    the modded one or as the reverted one, and a compact after it gives the
//    game's original bytes.
#include <chrono>
#include <fstream>
#include <map>
#include <filesystem>
#include <random>
#include <gtest/gtest.h>

#include "e2e/KilledRun.h"
#include "formats/HashModel.h"
#include "formats/HashWriter.h"
#include "support/TestSupport.h"

namespace tharn {
namespace {

namespace fs = std::filesystem;
using test::Bytes;

constexpr int kArchives = 4;
constexpr int kEntriesPerArchive = 6;
constexpr std::size_t kEntrySize = 1u << 20;
constexpr std::size_t kNewSize = 4u << 20;
constexpr int kRuns = 30;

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

std::string EntryName(int archive, int entry) {
    return "data" + std::to_string(archive) + "/e" + std::to_string(entry) + ".bin";
}

// The replaced entries: one in each of three archives, by name.
const std::vector<std::pair<std::string, unsigned>> kReplaced = {
    {"data2/e3.bin", 1001}, {"data0/e0.bin", 1002}, {"data3/e5.bin", 1003}};

struct ExpectedSet {
    HagCatalogue catalogue;
    std::vector<Bytes> entry_data;  // by slot, of the old set
};

class HagReplaceKillTest : public testing::Test {
protected:
    HagReplaceKillTest() {
        for (int a = 0; a < kArchives; ++a) old_.AddArchive(static_cast<std::uint8_t>(a), "PART" + std::to_string(a) + ".DAT");
        for (int e = 0; e < kEntriesPerArchive; ++e)
            for (int a = 0; a < kArchives; ++a) {
                Bytes data = Pattern(kEntrySize, static_cast<unsigned>(a * 100 + e));
                old_.AddFile(static_cast<std::uint8_t>(a), EntryName(a, e), data);
                old_data_.push_back(std::move(data));
            }
        fs::create_directories(dir_ / "pristine");
        for (const auto& [name, seed] : kReplaced) test::WriteFileBytes(dir_ / ("new" + std::to_string(seed)), Pattern(kNewSize, seed));
        WriteOldSet(dir_ / "pristine");
    }

    void WriteOldSet(const fs::path& folder) {
        test::WriteFileBytes(folder / "t.has", old_.HashFileBytes());
        for (const auto& archive : old_.Archives()) test::WriteFileBytes(folder / archive.FileName, archive.Bytes);
    }

    std::vector<std::string> Arguments(const fs::path& folder) const {
        std::vector<std::string> arguments = {"hag", "replace", (folder / "t.has").string(), folder.string(), "--in-place",
                                              "-q"};
        for (const auto& [name, seed] : kReplaced)
            arguments.push_back(name + "=" + (dir_ / ("new" + std::to_string(seed))).string());
        return arguments;
    }

    // The data each slot reads in the set at folder through the table it has.
    std::vector<Bytes> EntryData(const fs::path& folder, const Bytes& hash) const {
        std::vector<Bytes> archives;
        for (const auto& archive : old_.Archives()) archives.push_back(ReadWhole(folder / archive.FileName));
        std::vector<Bytes> data;
        const std::size_t count = old_.Slots().size();
        for (std::size_t slot = 0; slot < count; ++slot) {
            const THashEntry entry = DecodeHashEntry(hash.data() + 4 + 47 * slot);
            const Bytes& archive = archives.at(entry.Sct);
            const auto begin = static_cast<std::size_t>(entry.FileOfs);
            const auto size = static_cast<std::size_t>(entry.FileSize);
            if (begin + size > archive.size()) {
                data.push_back({});
                continue;
            }
            data.emplace_back(archive.begin() + static_cast<long>(begin), archive.begin() + static_cast<long>(begin + size));
        }
        return data;
    }

    // Times a run of the program to its end on a copy of from (which it
    // leaves as the run made it) and spreads kill delays between half the
    // start-up of a run and its whole time.
    std::uniform_int_distribution<long> KillDelays(const std::vector<std::string>& arguments) {
        const auto start_began = std::chrono::steady_clock::now();
        EXPECT_EQ(test::RunProgram("tharn", {"hag", "list", (dir_ / "pristine/t.has").string()}, dir_.Path()).exit_status, 0);
        const long starting = Microseconds(start_began);
        const auto started = std::chrono::steady_clock::now();
        const test::RunResult full = test::RunProgram("tharn", arguments, dir_.Path());
        const long took = Microseconds(started);
        EXPECT_EQ(full.exit_status, 0) << full.err;
        std::printf("start-up %ld us, whole run %ld us\n", starting, took);
        return std::uniform_int_distribution<long>(starting / 2, std::max(took, starting));
    }
    static long Microseconds(std::chrono::steady_clock::time_point since) {
        return static_cast<long>(
            std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - since).count());
    }

    // The set's files as bytes: the hash file and every archive.
    std::map<std::string, Bytes> SetFiles(const fs::path& folder) const {
        std::map<std::string, Bytes> files = {{"t.has", ReadWhole(folder / "t.has")}};
        for (const auto& archive : old_.Archives()) files[archive.FileName] = ReadWhole(folder / archive.FileName);
        return files;
    }

    // The data of every slot after the replacement.
    std::vector<Bytes> NewData() const {
        std::vector<Bytes> new_data = old_data_;
        for (std::size_t slot = 0; slot < old_.Slots().size(); ++slot)
            for (const auto& [name, seed] : kReplaced)
                if (old_.Slots()[slot].FileName.Text() == name) new_data[slot] = Pattern(kNewSize, seed);
        return new_data;
    }

    std::vector<std::string> Compact(const fs::path& folder) const {
        return {"hag", "compact", (folder / "t.has").string(), folder.string(), "--in-place", "-q"};
    }

    test::TempDir dir_;
    HagCatalogue old_;
    std::vector<Bytes> old_data_;
};

TEST_F(HagReplaceKillTest, AKilledRunLeavesTheOldSetOrTheNewOne) {
    // A run that only reads the hash file tells how long the program takes
    // to start; a run to the end gives the new set to compare with and how
    // long a whole run takes. The kills are spread over the time between.
    const auto start_began = std::chrono::steady_clock::now();
    ASSERT_EQ(test::RunProgram("tharn", {"hag", "list", (dir_ / "pristine/t.has").string()}, dir_.Path()).exit_status, 0);
    const auto starting = std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - start_began);
    const fs::path reference = dir_ / "reference";
    fs::copy(dir_ / "pristine", reference);
    const auto started = std::chrono::steady_clock::now();
    const test::RunResult full = test::RunProgram("tharn", Arguments(reference), dir_.Path());
    const auto took = std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - started);
    ASSERT_EQ(full.exit_status, 0) << full.err;
    const Bytes old_hash = old_.HashFileBytes();
    const Bytes new_hash = ReadWhole(reference / "t.has");
    ASSERT_NE(new_hash, old_hash);
    std::vector<Bytes> new_data = old_data_;
    for (std::size_t slot = 0; slot < old_.Slots().size(); ++slot)
        for (const auto& [name, seed] : kReplaced)
            if (old_.Slots()[slot].FileName.Text() == name) new_data[slot] = Pattern(kNewSize, seed);
    ASSERT_EQ(EntryData(reference, new_hash), new_data);

    const unsigned seed = std::random_device{}();
    SCOPED_TRACE("random seed " + std::to_string(seed));
    std::mt19937 random(seed);
    std::printf("start-up %ld us, whole run %ld us\n", static_cast<long>(starting.count()), static_cast<long>(took.count()));
    std::uniform_int_distribution<long> delay(starting.count() / 2, std::max(took.count(), starting.count()));
    int killed = 0;
    for (int run = 0; run < kRuns; ++run) {
        const fs::path folder = dir_ / ("run" + std::to_string(run));
        fs::copy(dir_ / "pristine", folder);
        killed += test::RunAndKill("tharn", Arguments(folder), dir_.Path(), std::chrono::microseconds(delay(random)));

        const Bytes hash = ReadWhole(folder / "t.has");
        const bool is_old = hash == old_hash;
        ASSERT_TRUE(is_old || hash == new_hash) << "run " << run << ": the hash file is neither the old nor the new one";
        EXPECT_EQ(EntryData(folder, hash), is_old ? old_data_ : new_data) << "run " << run;
        // The archives only grew: every old byte stands.
        for (const auto& archive : old_.Archives()) {
            const Bytes now = ReadWhole(folder / archive.FileName);
            ASSERT_GE(now.size(), archive.Bytes.size());
            EXPECT_TRUE(std::equal(archive.Bytes.begin(), archive.Bytes.end(), now.begin()))
                << "run " << run << ": " << archive.FileName;
        }
        fs::remove_all(folder);
    }
    // How many runs the kill reached is up to the timing, so it is only told.
    std::printf("%d of %d runs killed before they ended\n", killed, kRuns);
}

TEST_F(HagReplaceKillTest, AKilledCompactLeavesASetThatReadsAsBefore) {
    // The replaced set: each replaced entry's old megabyte lies unused
    // between used ones, so the compaction moves most of each archive.
    const fs::path replaced = dir_ / "replaced";
    fs::copy(dir_ / "pristine", replaced);
    ASSERT_EQ(test::RunProgram("tharn", Arguments(replaced), dir_.Path()).exit_status, 0);
    const std::vector<Bytes> new_data = NewData();
    const fs::path reference = dir_ / "reference";
    fs::copy(replaced, reference);
    std::uniform_int_distribution<long> delay = KillDelays(Compact(reference));
    const std::map<std::string, Bytes> compacted = SetFiles(reference);
    ASSERT_EQ(EntryData(reference, compacted.at("t.has")), new_data);
    for (const auto& archive : old_.Archives())
        EXPECT_EQ(compacted.at(archive.FileName).size(), ReadWhole(replaced / archive.FileName).size() - kEntrySize *
                  (archive.Number == 1 ? 0 : 1)) << archive.FileName;

    const unsigned seed = std::random_device{}();
    SCOPED_TRACE("random seed " + std::to_string(seed));
    std::mt19937 random(seed);
    int killed = 0;
    for (int run = 0; run < kRuns; ++run) {
        const fs::path folder = dir_ / ("run" + std::to_string(run));
        fs::copy(replaced, folder);
        killed += test::RunAndKill("tharn", Compact(folder), dir_.Path(), std::chrono::microseconds(delay(random)));
        EXPECT_EQ(EntryData(folder, ReadWhole(folder / "t.has")), new_data) << "run " << run;
        const test::RunResult after = test::RunProgram("tharn", Compact(folder), dir_.Path());
        EXPECT_EQ(after.exit_status, 0) << "run " << run << ": " << after.err;
        EXPECT_EQ(SetFiles(folder), compacted) << "run " << run << ": a compact after the killed one";
        fs::remove_all(folder);
    }
    std::printf("%d of %d runs killed before they ended\n", killed, kRuns);
}

TEST_F(HagReplaceKillTest, AKilledRevertLeavesTheModdedSetOrTheRevertedOne) {
    // A mod of the replaced entries, applied in place.
    const fs::path changed = dir_ / "changed";
    ASSERT_EQ(test::RunProgram("tharn", {"hag", "extract", (dir_ / "pristine/t.has").string(), (dir_ / "pristine").string(),
                                         "-C", changed.string(), "-q"}, dir_.Path()).exit_status, 0);
    for (const auto& [name, seed] : kReplaced)
        test::WriteFileBytes(changed / ("PART" + name.substr(4, 1)) / name, Pattern(kNewSize, seed));
    const std::string mod = (dir_ / "m.thmod").string();
    const test::RunResult made = test::RunProgram("tharn", {"mod", "make", (dir_ / "pristine/t.has").string(),
                                                             (dir_ / "pristine").string(), changed.string(), "-o", mod},
                                                  dir_.Path());
    ASSERT_EQ(made.exit_status, 0) << made.err;
    EXPECT_EQ(made.out, mod + ": 3 entries changed, " + std::to_string(fs::file_size(mod)) + " bytes\n");
    const fs::path modded = dir_ / "modded";
    fs::copy(dir_ / "pristine", modded);
    const auto apply = test::RunProgram("tharn", {"mod", "apply", mod, (modded / "t.has").string(), modded.string(),
                                                  "--in-place", "-q"}, dir_.Path());
    ASSERT_EQ(apply.exit_status, 0) << apply.err;
    const Bytes modded_hash = ReadWhole(modded / "t.has");
    const auto revert = [&mod](const fs::path& folder) {
        return std::vector<std::string>{"mod", "revert", mod, (folder / "t.has").string(), folder.string(), "--in-place", "-q"};
    };
    const fs::path reference = dir_ / "reference";
    fs::copy(modded, reference);
    std::uniform_int_distribution<long> delay = KillDelays(revert(reference));
    const std::map<std::string, Bytes> pristine = SetFiles(dir_ / "pristine");
    ASSERT_EQ(SetFiles(reference), pristine) << "the revert cuts the mod's data off";

    const std::vector<Bytes> new_data = NewData();
    const unsigned seed = std::random_device{}();
    SCOPED_TRACE("random seed " + std::to_string(seed));
    std::mt19937 random(seed);
    int killed = 0;
    for (int run = 0; run < kRuns; ++run) {
        const fs::path folder = dir_ / ("run" + std::to_string(run));
        fs::copy(modded, folder);
        killed += test::RunAndKill("tharn", revert(folder), dir_.Path(), std::chrono::microseconds(delay(random)));
        const Bytes hash = ReadWhole(folder / "t.has");
        const bool reverted = hash == pristine.at("t.has");
        ASSERT_TRUE(reverted || hash == modded_hash) << "run " << run << ": the hash file is neither table";
        EXPECT_EQ(EntryData(folder, hash), reverted ? old_data_ : new_data) << "run " << run;
        // Not reverted yet: the revert runs again; reverted, a compact cuts
        // off what the kill left.
        const test::RunResult after = test::RunProgram("tharn", reverted ? Compact(folder) : revert(folder), dir_.Path());
        EXPECT_EQ(after.exit_status, 0) << "run " << run << ": " << after.err;
        EXPECT_EQ(SetFiles(folder), pristine) << "run " << run;
        fs::remove_all(folder);
    }
    std::printf("%d of %d runs killed before they ended\n", killed, kRuns);
}

}  // namespace
}  // namespace tharn
