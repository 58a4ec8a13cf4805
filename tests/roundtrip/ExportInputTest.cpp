// SPDX-License-Identifier: MIT
// ExportGameFile over an input that is no file of its own: a slice of an
// archive, as the atlas exports an entry straight from the catalogue.
#include <gtest/gtest.h>

#include "common/MemoryInput.h"
#include "common/SliceInput.h"
#include "roundtrip/RoundTrip.h"
#include "roundtrip/RoundTripFixtures.h"

namespace tharn {
namespace {

namespace fs = std::filesystem;
using test::Bytes;

// The files below a folder, by name, with their bytes.
std::map<std::string, Bytes> FilesIn(const fs::path& folder) {
    std::map<std::string, Bytes> files;
    for (const std::string& name : test::ListTree(folder)) files[name] = test::ReadFileBytes(folder / name);
    return files;
}

// Makes the paths of two exports comparable by cutting off each one's own folder. The order of
// writing is kept, so a comparison of the results checks that order as well as the names.
std::vector<std::string> NamesOf(const std::vector<std::string>& written, const fs::path& folder) {
    std::vector<std::string> names;
    for (const std::string& path : written) names.push_back(fs::path(path).lexically_relative(folder).string());
    return names;
}

TEST(ExportInputTest, ASliceOfAnArchiveGivesTheBytesOfTheFile) {
    // Each entry is exported twice, once from a file on disk and once from a slice in memory, and
    // the two results must agree in names, kind, frame count and bytes.
    const std::pair<const char*, Bytes> files[] = {
        {"hall.tt", test::ReadFileBytes(fs::path(THARN_SOURCE_DIR) / "samples/hall.tt")},
        {"hallwalk.cod", test::ReadFileBytes(fs::path(THARN_SOURCE_DIR) / "samples/hallwalk.cod")},
        {"walker.ss", test::ReadFileBytes(fs::path(THARN_SOURCE_DIR) / "samples/walker.ss")},
        {"edges.tt", test::TTWithCutTiles(1)},
        {"blocks.ss", test::SSBytes(test::SSWithSeveralBlocks(6))},
    };
    for (const auto& [name, bytes] : files) {
        SCOPED_TRACE(name);
        test::TempDir dir;
        test::WriteFileBytes(dir / name, bytes);
        const Result<ExportOutcome> from_file =
            ExportGameFile((dir / name).string(), (dir / "file").string(), ExportOptions{true});
        ASSERT_TRUE(from_file) << from_file.Reason();

        // The file between other bytes, as an archive holds its entries.
        Bytes archive(37, 0xEE);
        // The entry lies at offsets 37 to 37 + size - 1, between two different fillers. An export
        // that read from the archive's start, or ran past the slice's end, would take in 0xEE or
        // 0xDD bytes and differ from the file's export.
        archive.insert(archive.end(), bytes.begin(), bytes.end());
        archive.insert(archive.end(), 11, 0xDD);
        MemoryInput whole("GAME.HAG", archive);
        SliceInput entry(whole, 37, bytes.size(), std::string("GAME.HAG:art/") + name);
        ExportFolderAt folder((dir / "slice").string());
        // The name carries the folder "art/", yet the written names must equal those of the plain
        // file, so the folder part may not reach the output paths.
        const Result<ExportOutcome> from_slice = ExportGameFile(entry, std::string("art/") + name, folder, ExportOptions{true});
        ASSERT_TRUE(from_slice) << from_slice.Reason();

        EXPECT_EQ(NamesOf(from_slice.Value().written, dir / "slice"), NamesOf(from_file.Value().written, dir / "file"));
        EXPECT_EQ(from_slice.Value().kind, from_file.Value().kind);
        EXPECT_EQ(from_slice.Value().frames, from_file.Value().frames);
        const std::map<std::string, Bytes> sliced = FilesIn(dir / "slice");
        // Two empty maps are equal, so without this check the comparison below would also pass if
        // neither export had left a file.
        EXPECT_FALSE(sliced.empty());
        EXPECT_TRUE(sliced == FilesIn(dir / "file"));
    }
}

TEST(ExportInputTest, ARefusedInputWritesNothingAndMakesNoFolder) {
    test::TempDir dir;
    // The text begins with no game file's magic. ExportFolderAt is built before the refusal, so
    // the last check also shows that naming a folder does not create it.
    MemoryInput input("GAME.HAG:notes.txt", test::ToBytes("hello, this is no picture"));
    ExportFolderAt folder((dir / "out").string());
    const Result<ExportOutcome> outcome = ExportGameFile(input, "notes.txt", folder);
    ASSERT_FALSE(outcome);
    EXPECT_EQ(outcome.Reason(), kNotAGameFile);
    EXPECT_TRUE(outcome.Refused().file.empty());  // about the caller's own file
    EXPECT_FALSE(fs::exists(dir / "out"));
}

TEST(ExportInputTest, AFolderThatCannotBeMadeIsRefusedByItsName) {
    test::TempDir dir;
    // A regular file stands where a parent folder is needed, so creating "taken/out" fails
    // whatever the user's permissions are.
    test::WriteFileText(dir / "taken", "a file where the folder would go");
    MemoryInput input("layer.cod", test::CODPicture(4));
    const std::string folder_path = (dir / "taken" / "out").string();
    ExportFolderAt folder(folder_path);
    const Result<ExportOutcome> outcome = ExportGameFile(input, "layer.cod", folder);
    ASSERT_FALSE(outcome);
    EXPECT_EQ(outcome.Refused().file, folder_path);
    // A search for the prefix that may start only at position 0 is a "starts with" test; the text
    // after the prefix is left open and printed on failure.
    EXPECT_EQ(outcome.Reason().rfind("cannot create folder: ", 0), 0u) << outcome.Reason();
}

}  // namespace
}  // namespace tharn
