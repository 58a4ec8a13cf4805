// SPDX-License-Identifier: MIT
// hagunpack and the names it writes: a name that Windows would change, take
// as a device or read as a path of its own is refused there and counted as
// an error, while POSIX keeps writing it as it is stored.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "common/ByteOrder.h"
#include "support/HashRecords.h"
#include "support/TestSupport.h"

namespace tharn {
namespace {

namespace fs = std::filesystem;
using test::Bytes;

Bytes Data(std::size_t size, unsigned seed) {
    Bytes bytes(size);
    for (std::size_t k = 0; k < size; ++k) bytes[k] = static_cast<std::uint8_t>(k * 13 + seed);
    return bytes;
}

// The 8 bytes of the archive at offset.
Bytes Piece(std::size_t offset) {
    const Bytes archive = Data(64, 1);
    return Bytes(archive.begin() + static_cast<long>(offset), archive.begin() + static_cast<long>(offset + 8));
}

struct Stored {
    std::string file_name;
    std::int32_t file_ofs;
};

// One archive ABC.HAG (from index ABC.DAT, or the index name given) of 64
// bytes and one 8-byte entry per stored name; runs hagunpack in work/.
class Extraction {
public:
    explicit Extraction(const std::vector<Stored>& entries, const std::string& index_name = "ABC.DAT",
                        const std::string& archive_file = "ABC.HAG") {
        fs::create_directory(dir_ / "arc");
        fs::create_directory(dir_ / "work");
        test::WriteFileBytes(dir_ / "arc" / archive_file, Data(64, 1));
        Bytes hash;
        PutI32(hash, static_cast<std::int32_t>(entries.size()));
        for (const Stored& entry : entries) {
            Bytes record = test::EntryRecord(entry.file_name, 0, 1, entry.file_ofs, 8, 0);
            hash.insert(hash.end(), record.begin(), record.end());
        }
        Bytes index = test::IndexRecord(index_name, 0);
        hash.insert(hash.end(), index.begin(), index.end());
        test::WriteFileBytes(dir_ / "t.has", hash);
        result_ = test::RunProgram("hagunpack", {"../t.has", "../arc"}, dir_ / "work");
    }
    const test::RunResult& Result() const { return result_; }
    std::string Summary() const {
        const std::string& out = result_.out;
        const std::size_t last = out.rfind('\n', out.size() - 2);
        return out.substr(last + 1);
    }
    std::vector<std::string> Written() const { return test::ListTree(dir_ / "work"); }
    fs::path Work() const { return dir_ / "work"; }
    fs::path Root() const { return dir_.Path(); }

private:
    test::TempDir dir_;
    test::RunResult result_;
};

struct NameCase {
    const char* label;
    std::string stored;
    bool written_on_posix;  // Windows refuses every one of them
};

class StoredNameTest : public testing::TestWithParam<NameCase> {};

TEST_P(StoredNameTest, IsRefusedOnWindowsAndWrittenAsStoredOnPosix) {
    const NameCase& c = GetParam();
    Extraction run({{c.stored, 0}, {"after.dat", 8}});
    EXPECT_EQ(run.Result().exit_status, 0);
    EXPECT_EQ(run.Result().err, "");
    // The row is listed either way.
    EXPECT_NE(run.Result().out.find("        8 " + c.stored + "\n"), std::string::npos) << run.Result().out;
    const bool written = c.written_on_posix && !test::kTestsRunOnWindows;
    EXPECT_EQ(run.Summary(), written ? "2 files extracted, 0 errors occurred\n" : "2 files extracted, 1 errors occurred\n");
    std::vector<std::string> expected{"ABC/", "ABC/after.dat"};
    if (written) expected.push_back("ABC/" + c.stored);
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(run.Written(), expected);
    // The entry after a refused one is still written, whole.
    EXPECT_EQ(test::ReadFileBytes(run.Work() / "ABC" / "after.dat"), Piece(8));
    // Nothing lands beside the working folder or at the root of its drive.
    EXPECT_EQ(test::ListTree(run.Root()).size(), 4 + expected.size());
}

INSTANTIATE_TEST_SUITE_P(
    Names, StoredNameTest,
    testing::Values(NameCase{"DriveRelative", "C:ESC.DAT", true},
                    NameCase{"DriveAbsolute", "C:\\ESC.DAT", false},  // POSIX: folder "C:" is not there
                    NameCase{"Rooted", "\\ESC.DAT", false},
                    NameCase{"Unc", "\\\\server\\share\\ESC.DAT", false},
                    NameCase{"Device", "\\\\.\\NUL", false},
                    NameCase{"Verbatim", "\\\\?\\C:\\ESC.DAT", false},
                    NameCase{"Parent", "..\\ESC.DAT", false},
                    NameCase{"Nul", "NUL", true},
                    NameCase{"AuxWithExtension", "aux.txt", true},
                    NameCase{"Com1", "COM1", true},
                    NameCase{"Lpt9LowerCase", "lpt9.dat", true},
                    NameCase{"Com1SuperscriptInTheGamesCodePage", "COM\xB9", true},
                    NameCase{"Lpt2SuperscriptWithExtension", "lpt\xB2.txt", true},
                    NameCase{"ConMixedCase", "Con", true},
                    NameCase{"ConInFolder", "con\\x.dat", false},  // POSIX: folder "con" is not there
                    NameCase{"Less", "a<b", true},
                    NameCase{"Greater", "a>b", true},
                    NameCase{"Colon", "a:b", true},
                    NameCase{"Quote", "a\"b", true},
                    NameCase{"Bar", "a|b", true},
                    NameCase{"Question", "a?b", true},
                    NameCase{"Star", "a*b", true},
                    NameCase{"ControlCharacter", "tab\tname", true},
                    NameCase{"TrailingDot", "trail.", true},
                    NameCase{"TrailingSpace", "trail ", true}),
    [](const testing::TestParamInfo<NameCase>& info) { return std::string(info.param.label); });

TEST(ExtractionNamesTest, ABaseNameTheSystemWouldReadAsAPathIsRefused) {
    THARN_WINDOWS_ONLY("a base name with a separator in it");
    // "\ESC" would be the folder ESC at the root of the drive.
    Extraction run({{"x.dat", 0}}, "\\ESC.DAT", "ESC.HAG");
    EXPECT_EQ(run.Summary(), "1 files extracted, 1 errors occurred\n");
    EXPECT_EQ(run.Written(), std::vector<std::string>{});
    EXPECT_FALSE(fs::exists(run.Work().root_path() / "ESC" / "x.dat"));
}

TEST(ExtractionNamesTest, OutputsThatDifferOnlyInCaseAreAnErrorWhereNamesIgnoreCase) {
    Extraction run({{"Walker.SS", 0}, {"walker.ss", 8}, {"Walker.SS", 16}});
    EXPECT_EQ(run.Result().exit_status, 0);
    if (test::kTestsRunOnWindows) {
        // The second would replace the first without a word; the third has
        // the first one's own name and replaces it, as everywhere.
        EXPECT_EQ(run.Summary(), "3 files extracted, 1 errors occurred\n");
        EXPECT_EQ(run.Written(), (std::vector<std::string>{"ABC/", "ABC/Walker.SS"}));
    } else {
        EXPECT_EQ(run.Summary(), "3 files extracted, 0 errors occurred\n");
        EXPECT_EQ(run.Written(), (std::vector<std::string>{"ABC/", "ABC/Walker.SS", "ABC/walker.ss"}));
        EXPECT_EQ(test::ReadFileBytes(run.Work() / "ABC" / "walker.ss"), Piece(8));
    }
    EXPECT_EQ(test::ReadFileBytes(run.Work() / "ABC" / "Walker.SS"), Piece(16));
}

TEST(ExtractionNamesTest, AStoredNameInTheGamesCodePageKeepsItsLetters) {
    THARN_WINDOWS_ONLY("POSIX writes the stored bytes as they are");
    // "CAFÉ.DAT" in Windows-1252.
    Extraction run({{"CAF\xC9.DAT", 0}});
    EXPECT_EQ(run.Summary(), "1 files extracted, 0 errors occurred\n");
    EXPECT_TRUE(fs::exists(run.Work() / "ABC" / fs::u8path("CAF\xC3\x89.DAT")));
}

}  // namespace
}  // namespace tharn
