// SPDX-License-Identifier: MIT
// POSIX only: names as UTF-8 or Windows-1252 bytes on a disk that keeps bytes (Windows keeps UTF-16 and finds names regardless of case itself)
// Names from the game's data with bytes above 127 (Windows-1252) meet files
// named in UTF-8: tharn scene render finds the background named by artbase,
// hagunpack the archive named by the hash file, and messages name the file
// as it was tried.
#include <gtest/gtest.h>

#include <filesystem>

#include "common/ByteOrder.h"
#include "render/TTFixture.h"
#include "support/HashRecords.h"
#include "support/TestSupport.h"

namespace tharn {
namespace {

namespace fs = std::filesystem;
using test::Bytes;

// "séjour" as the game stores it, and as a Linux disk names it.
constexpr const char* kSejourWindows1252 = "s\xE9jour";
constexpr const char* kSejourUtf8 = "s\xC3\xA9jour";

test::TTPicture Background() { return test::PatternPicture(6, 4, 4, 4); }

test::RunResult RenderScene(const test::TempDir& dir) {
    test::WriteFileText(dir / "room.def", std::string("scenefile v5_00\nartbase: \"") + kSejourWindows1252 + "\"\n");
    return test::RunProgram("tharn", {"scene", "render", "room.def", "out.bmp"}, dir.Path());
}

TEST(GameNamesTest, RenderFindsTheBackgroundNamedInUtf8) {
    test::TempDir dir;
    test::WriteFileBytes(dir / (std::string(kSejourUtf8) + ".tt"), test::EncodeTT(Background()));
    const test::RunResult run = RenderScene(dir);
    ASSERT_EQ(run.exit_status, 0) << run.err;
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, "");
    const test::DecodedBmp bmp = test::DecodeBmpWithQt(dir / "out.bmp");
    ASSERT_TRUE(bmp.ok);
    ASSERT_EQ(bmp.width, 6);
    ASSERT_EQ(bmp.height, 4);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 6; ++x)
            EXPECT_EQ(bmp.rgb[static_cast<std::size_t>(y * 6 + x)] & 0xFFFFFFu, Background().ColorAt(x, y)) << x << "," << y;
}

TEST(GameNamesTest, RenderNamesTheBackgroundAsItWasTried) {
    struct Case {
        const char* what;
        const char* file_on_disk;  // null: none
        const char* err;
    };
    const Case cases[] = {
        // Nothing found: the Windows-1252 text, the name the game meant.
        {"missing", nullptr, "Could not open s\xC3\xA9jour.tt.\n"},
        // Found by its raw byte, which is no UTF-8: escaped.
        {"raw byte", "s\xE9jour.tt", "s\\xE9jour.tt is not a valid TT file.\n"},
        // Found by its text: that text.
        {"UTF-8", "s\xC3\xA9jour.tt", "s\xC3\xA9jour.tt is not a valid TT file.\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        test::TempDir dir;
        if (c.file_on_disk != nullptr) test::WriteFileBytes(dir / c.file_on_disk, Bytes(1055, 0x20));
        const test::RunResult run = RenderScene(dir);
        EXPECT_EQ(run.exit_status, 2);
        EXPECT_EQ(run.out, "");
        EXPECT_EQ(run.err, c.err);
        EXPECT_FALSE(fs::exists(dir / "out.bmp"));
    }
}

TEST(GameNamesTest, RenderEscapesASceneFileNameThatIsNoUtf8) {
    test::TempDir dir;
    const test::RunResult run = test::RunProgram("tharn", {"scene", "render", "caf\xE9.def", "out.bmp"}, dir.Path());
    EXPECT_EQ(run.exit_status, 2);
    EXPECT_EQ(run.err, "Could not open caf\\xE9.def.\n");
}

// A hash file of one used entry in archive 0, which the archive record
// names with a byte above 127.
Bytes HashFileNaming(const std::string& index_name, std::int32_t file_size) {
    Bytes file;
    PutI32(file, 1);  // entry count
    const Bytes entry = test::EntryRecord("DOOR.TT", 0, 1, 2, file_size, 0);
    const Bytes index = test::IndexRecord(index_name, 0);
    file.insert(file.end(), entry.begin(), entry.end());
    file.insert(file.end(), index.begin(), index.end());
    return file;
}

TEST(GameNamesTest, HagunpackFindsTheArchiveByItsTextRegardlessOfCase) {
    test::TempDir dir;
    fs::create_directory(dir / "arc");
    fs::create_directory(dir / "work");
    test::WriteFileBytes(dir / "t.has", HashFileNaming("CAF\xC9.DAT", 3));
    test::WriteFileBytes(dir / "arc" / "Caf\xC3\x89.hag", {'a', 'b', 'c', 'd', 'e', 'f'});  // "CafÉ.hag"
    const test::RunResult run = test::RunProgram("hagunpack", {"../t.has", "../arc"}, dir / "work");
    EXPECT_EQ(run.exit_status, 0);
    EXPECT_EQ(run.err, "");
    // The lines keep the stored bytes, as the game's tool printed them.
    EXPECT_NE(run.out.find("Found HAG index #0: CAF\xC9.HAG\n"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("\n1 files extracted, 0 errors occurred\n"), std::string::npos) << run.out;
    EXPECT_EQ(test::ReadFileBytes(dir / "work" / "CAF\xC9" / "DOOR.TT"), (Bytes{'c', 'd', 'e'}));
}

TEST(GameNamesTest, HagunpackNamesTheArchiveAsItWasTried) {
    test::TempDir dir;
    fs::create_directory(dir / "arc");
    fs::create_directory(dir / "work");
    test::WriteFileBytes(dir / "t.has", HashFileNaming("CAF\xC9.DAT", 30));
    test::WriteFileBytes(dir / "arc" / "CAF\xC3\x89.HAG", Bytes(10, 1));  // shorter than the entry
    const test::RunResult run = test::RunProgram("hagunpack", {"../t.has", "../arc"}, dir / "work");
    EXPECT_EQ(run.exit_status, 1);
    EXPECT_EQ(run.err, "hagunpack: ../arc/CAF\xC3\x89.HAG: unexpected end of file\n");
}

}  // namespace
}  // namespace tharn
