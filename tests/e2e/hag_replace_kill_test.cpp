// SPDX-License-Identifier: MIT
// POSIX only: kills runs with SIGKILL through fork
// tharn hag replace --in-place killed (SIGKILL) at random moments of a large
// replacement: whatever moment it ends, the set reads as the old one or as
// the new one, entry by entry, and no byte an old entry uses has changed.
#include <chrono>
#include <fstream>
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

}  // namespace
}  // namespace tharn
