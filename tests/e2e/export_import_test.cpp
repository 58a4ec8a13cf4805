// SPDX-License-Identifier: MIT
// POSIX only: reads the exported PNG files with Qt, and the Windows build has no Qt
// tharn export and tharn import as a user runs them: the lines they print,
// their exit status, the files they leave, and the edit cycle.
#include <gtest/gtest.h>

#include <QImage>

#include <filesystem>

#include "support/TestSupport.h"

namespace tharn {
namespace {

namespace fs = std::filesystem;
using test::Bytes;

// Runs the built tharn program on copies of the sample pictures and compares exit status, both
// output streams and the files left behind. Each test makes its own ExportFolder, a temporary
// folder that is also the working directory of the runs, so arguments and printed paths are
// relative to it. The samples in the source tree are only read, which lets them serve as the
// reference after an import has replaced a copy.
fs::path Sample(const char* name) { return fs::path(THARN_SOURCE_DIR) / "samples" / name; }

// A folder with the three sample pictures and a file of no kind.
class ExportFolder {
public:
    ExportFolder() {
        for (const char* name : {"hall.tt", "hallwalk.cod", "walker.ss"}) fs::copy_file(Sample(name), dir_ / name);
        test::WriteFileText(dir_ / "notes.txt", "no picture here");
    }
    test::RunResult Tharn(const std::vector<std::string>& arguments) const {
        return test::RunProgram("tharn", arguments, dir_.Path());
    }
    fs::path operator/(const std::string& name) const { return dir_ / name; }
    const fs::path& Path() const { return dir_.Path(); }

private:
    test::TempDir dir_;
};

TEST(ExportImportTest, ExportTellsEachFileInOrderAndGoesOnAfterAFailure) {
    const ExportFolder folder;
    // The bad file stands second, so the lines for the two behind it show that the run went on,
    // while the exit status still reports the failure.
    const test::RunResult run = folder.Tharn({"export", "hall.tt", "notes.txt", "hallwalk.cod", "walker.ss", "-o", "png"});
    EXPECT_EQ(run.exit_status, 1);
    EXPECT_EQ(run.out,
              "hall.tt -> png/hall.png png/hall.json\n"
              "hallwalk.cod -> png/hallwalk.png png/hallwalk.json\n"
              "walker.ss -> 8 frames in png\n");
    EXPECT_EQ(run.err, "tharn: notes.txt: not a TT, COD or SS file\n");
    // A sprite file gives one numbered PNG for each frame, walker_0 to walker_7 for its 8 frames,
    // and a single JSON file for them all.
    for (const char* name : {"hall.png", "hall.json", "hallwalk.png", "walker_0.png", "walker_7.png", "walker.json"})
        EXPECT_TRUE(fs::exists(folder / "png" / name)) << name;
}

TEST(ExportImportTest, QuietAndParallelRunsPrintOnlyErrorsOrKeepTheOrder) {
    const ExportFolder folder;
    std::vector<std::string> arguments = {"export", "-j", "4"};
    std::string expected;
    // Twelve files for four at a time, so they can finish out of turn. The lines must follow the
    // order of the arguments, with copy10 behind copy9 and not behind copy1 as sorting by name
    // would put it.
    for (int i = 0; i < 12; ++i) {
        const std::string name = "copy" + std::to_string(i) + ".tt";
        fs::copy_file(Sample("hall.tt"), folder / name);
        arguments.push_back(name);
        expected += name + " -> copy" + std::to_string(i) + ".png copy" + std::to_string(i) + ".json\n";
    }
    const test::RunResult parallel = folder.Tharn(arguments);
    EXPECT_EQ(parallel.exit_status, 0);
    EXPECT_EQ(parallel.out, expected);
    // One good and one missing file in the same quiet run: the line for the good one is left out,
    // the error is not.
    const test::RunResult quiet = folder.Tharn({"export", "-q", "hall.tt", "missing.tt"});
    EXPECT_EQ(quiet.exit_status, 1);
    EXPECT_EQ(quiet.out, "");
    EXPECT_EQ(quiet.err, "tharn: missing.tt: no such file or directory\n");
    // The same base name into one folder: the later file is refused, as
    // every one of its outputs could land on the earlier one's.
    fs::copy_file(Sample("hallwalk.cod"), folder / "copy3.cod");
    const test::RunResult clash = folder.Tharn({"export", "copy3.tt", "copy3.cod", "-o", "clash"});
    EXPECT_EQ(clash.exit_status, 1);
    EXPECT_EQ(clash.out, "copy3.tt -> clash/copy3.png clash/copy3.json\n");
    EXPECT_EQ(clash.err, "tharn: copy3.cod: its export would overwrite that of copy3.tt\n");
}

// A picture named like a sprite frame (walker_3.tt beside walker.ss's
// frames), or like its sheet: whichever comes later in the arguments is
// refused before it writes, with any number of jobs, and the earlier one's
// files stand, so walker.json still imports.
TEST(ExportImportTest, AnExportOnTheNameOfAnotherFilesOutputIsRefused) {
    const ExportFolder folder;
    fs::copy_file(Sample("hall.tt"), folder / "walker_3.tt");
    fs::copy_file(Sample("hallwalk.cod"), folder / "walker.sheet.cod");
    for (const char* jobs : {"1", "4"}) {
        SCOPED_TRACE(jobs);
        const std::string out = std::string("out") + jobs;
        const test::RunResult frames_first =
            folder.Tharn({"export", "walker.ss", "walker_3.tt", "--sheet", "walker.sheet.cod", "-o", out, "-j", jobs});
        EXPECT_EQ(frames_first.exit_status, 1);
        EXPECT_EQ(frames_first.out, "walker.ss -> 8 frames in " + out + "\n");
        EXPECT_EQ(frames_first.err,
                  "tharn: walker_3.tt: its export would overwrite that of walker.ss\n"
                  "tharn: walker.sheet.cod: its export would overwrite that of walker.ss\n");
        EXPECT_FALSE(fs::exists(folder / out / "walker_3.json"));
        const test::RunResult imported = folder.Tharn({"import", out + "/walker.json", "-o", "back" + out});
        EXPECT_EQ(imported.exit_status, 0) << imported.err;
        EXPECT_TRUE(test::ReadFileBytes(folder / ("back" + out) / "walker.ss") == test::ReadFileBytes(Sample("walker.ss")));
    }
    const test::RunResult picture_first = folder.Tharn({"export", "walker_3.tt", "walker.ss", "-o", "other"});
    EXPECT_EQ(picture_first.exit_status, 1);
    EXPECT_EQ(picture_first.out, "walker_3.tt -> other/walker_3.png other/walker_3.json\n");
    EXPECT_EQ(picture_first.err, "tharn: walker.ss: its export would overwrite that of walker_3.tt\n");
    EXPECT_FALSE(fs::exists(folder / "other/walker.json"));
}

// A symbolic link planted where an output goes, in -o DIR or in the file's
// own folder, is refused and never written through; what it points at
// stays, and so does the link. Import writes its game file the same way.
TEST(ExportImportTest, APlantedLinkAtAnOutputIsRefusedAndNeverFollowed) {
    const ExportFolder folder;
    fs::create_directories(folder / "out");
    fs::create_directories(folder / "victim");
    test::WriteFileText(folder / "victim/v.txt", "keep");
    const struct {
        std::vector<std::string> arguments;
        std::string link;  // relative to the folder
        std::string err;
    } cases[] = {
        {{"export", "hall.tt", "-o", "out"}, "out/hall.png", "tharn: out/hall.png: cannot create file: symbolic link in the way\n"},
        {{"export", "hallwalk.cod"}, "hallwalk.json", "tharn: hallwalk.json: cannot create file: symbolic link in the way\n"},
        {{"import", "out/walker.json", "-o", "back"}, "back/walker.ss", "tharn: back/walker.ss: cannot create file: symbolic link in the way\n"},
    };
    ASSERT_EQ(folder.Tharn({"export", "walker.ss", "-o", "out", "-q"}).exit_status, 0);
    fs::create_directories(folder / "back");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.link);
        fs::create_symlink(fs::absolute(folder / "victim/v.txt"), folder / c.link);
        const test::RunResult run = folder.Tharn(c.arguments);
        EXPECT_EQ(run.exit_status, 1);
        EXPECT_EQ(run.err, c.err);
        EXPECT_EQ(test::ReadFileBytes(folder / "victim/v.txt"), test::ToBytes("keep"));
        EXPECT_TRUE(fs::is_symlink(folder / c.link));
    }
    for (const std::string& name : test::ListTree(folder.Path())) EXPECT_FALSE(name.ends_with(".tmp")) << name;
}

// Export, change a pixel as an image editor saves it (truecolour), import:
// the game file changes in that pixel only; an unchanged import gives the
// file back byte for byte.
TEST(ExportImportTest, TheEditCycle) {
    const ExportFolder folder;
    ASSERT_EQ(folder.Tharn({"export", "hall.tt", "walker.ss", "-o", "png"}).exit_status, 0);
    const test::RunResult unchanged = folder.Tharn({"import", "png/hall.json", "png/walker.json", "-o", "same"});
    EXPECT_EQ(unchanged.exit_status, 0);
    EXPECT_EQ(unchanged.out, "png/hall.json -> same/hall.tt\npng/walker.json -> same/walker.ss\n");
    EXPECT_TRUE(test::ReadFileBytes(folder / "same/hall.tt") == test::ReadFileBytes(Sample("hall.tt")));
    EXPECT_TRUE(test::ReadFileBytes(folder / "same/walker.ss") == test::ReadFileBytes(Sample("walker.ss")));

    const QString png = QString::fromStdString((folder / "png/hall.png").string());
    // The conversion drops the palette indexes, so the import has to find each pixel's index again
    // from its colour.
    QImage image = QImage(png).convertToFormat(QImage::Format_RGB32);
    // Taken from another pixel of the same picture, so the colour is certain to be in the palette.
    const QRgb colour = image.pixel(10, 10);
    image.setPixel(0, 0, colour);
    ASSERT_TRUE(image.save(png, "PNG"));
    // Writes over the copy of hall.tt in the working folder, so the comparison below takes its
    // original bytes from the sample.
    const test::RunResult edited = folder.Tharn({"import", "png/hall.json", "-o", "."});
    EXPECT_EQ(edited.exit_status, 0);
    EXPECT_EQ(edited.out, "png/hall.json -> ./hall.tt\n");
    const Bytes before = test::ReadFileBytes(Sample("hall.tt"));
    const Bytes after = test::ReadFileBytes(folder / "hall.tt");
    ASSERT_EQ(after.size(), before.size());
    // Pixel (0, 0) is the first byte of the first tile, behind the header.
    for (std::size_t i = 0; i < before.size(); ++i) {
        // The header fills bytes 0 to 1055, which puts pixel (0, 0) at 1056. That byte is the one
        // allowed to differ; a difference anywhere else stops the test at once.
        if (i != 1056) {
            ASSERT_EQ(after[i], before[i]) << "byte " << i;
        }
    }

    // A colour outside the palette has no index to be stored as. The import must name the pixel
    // and the colour, 1, 2, 3 being #010203.
    image.setPixel(5, 7, qRgb(1, 2, 3));
    ASSERT_TRUE(image.save(png, "PNG"));
    const test::RunResult refused = folder.Tharn({"import", "png/hall.json", "-o", "."});
    EXPECT_EQ(refused.exit_status, 1);
    EXPECT_EQ(refused.out, "");
    EXPECT_EQ(refused.err, "tharn: png/hall.png: pixel (5, 7) has colour #010203, which is not in the palette\n");
    // The refused import leaves the file from the import before it as it was.
    EXPECT_TRUE(test::ReadFileBytes(folder / "hall.tt") == after);
}

TEST(ExportImportTest, UsageErrorsExitWith64) {
    const ExportFolder folder;
    struct UsageCase {
        std::vector<std::string> arguments;
        std::string first_line;
    };
    // For -j, 0 lies just below the range and x is no number at all; both get the same message.
    const UsageCase cases[] = {
        {{"export"}, "tharn: 'export' needs FILE..."},
        {{"export", "hall.tt", "-j", "0"}, "tharn: -j takes a number of files from 1 to 1000"},
        {{"export", "hall.tt", "-j", "x"}, "tharn: -j takes a number of files from 1 to 1000"},
        {{"export", "hall.tt", "--rails"}, "tharn: unknown option '--rails'"},
        {{"import"}, "tharn: 'import' needs MANIFEST.json..."},
    };
    for (const UsageCase& usage : cases) {
        SCOPED_TRACE(usage.first_line);
        const test::RunResult run = folder.Tharn(usage.arguments);
        EXPECT_EQ(run.exit_status, 64);
        EXPECT_EQ(run.out, "");
        // Only the first line is compared, so more text may follow it on stderr.
        EXPECT_EQ(run.err.substr(0, run.err.find('\n')), usage.first_line);
    }
    // Three of the cases name a valid hall.tt, yet a usage error must stop the run before anything
    // is exported.
    EXPECT_FALSE(fs::exists(folder / "hall.png"));
    for (const char* help : {"export", "import"}) {
        const test::RunResult run = folder.Tharn({"help", help});
        EXPECT_EQ(run.exit_status, 0);
        // Searching backwards from position 0 can only match at the very start, so this checks
        // that the help begins with "tharn export " or "tharn import ".
        EXPECT_EQ(run.out.rfind(std::string("tharn ") + help + " ", 0), 0u) << run.out;
    }
}

TEST(ExportImportTest, AHostileManifestIsRefusedAndWritesNothingOutsideItsFolder) {
    const ExportFolder folder;
    // The source names the file to be written, and this one would climb out of the folder.
    test::WriteFileText(folder / "evil.json",
                        R"({"kind": "cod", "source": "../evil.cod", "images": [null], "width": 0, "height": 0})");
    const test::RunResult run = folder.Tharn({"import", "evil.json"});
    EXPECT_EQ(run.exit_status, 1);
    EXPECT_EQ(run.err, "tharn: evil.json: manifest \"source\" is \"../evil.cod\", which is not a plain file name\n");
    // The parent folder is where "../evil.cod" would have landed.
    EXPECT_FALSE(fs::exists(folder.Path().parent_path() / "evil.cod"));
}

// What a user gives in place of the manifest is named, and a refused
// import leaves no folder behind.
TEST(ExportImportTest, ImportTellsWhatToGiveInPlaceOfTheManifest) {
    const ExportFolder folder;
    ASSERT_EQ(folder.Tharn({"export", "hall.tt", "walker.ss", "--sheet", "-q"}).exit_status, 0);
    struct Case {
        std::vector<std::string> arguments;
        std::string err;
    };
    const Case cases[] = {
        {{"import", "walker.sheet.json", "-o", "back"},
         "tharn: walker.sheet.json: is a sprite sheet's layout, which is export-only; the manifest to import is "
         "walker.json\n"},
        {{"import", "hall.png", "-o", "back"}, "tharn: hall.png: give the manifest, hall.json\n"},
        {{"import", "./hall.png", "-o", "back/deeper"}, "tharn: ./hall.png: give the manifest, ./hall.json\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments[1]);
        const test::RunResult run = folder.Tharn(c.arguments);
        EXPECT_EQ(run.exit_status, 1);
        EXPECT_EQ(run.err, c.err);
        EXPECT_FALSE(fs::exists(folder / "back"));
    }
    // A PNG without a manifest beside it is still read as a manifest.
    fs::rename(folder / "hall.json", folder / "kept.json");
    const test::RunResult run = folder.Tharn({"import", "hall.png", "-o", "back"});
    EXPECT_EQ(run.err, "tharn: hall.png: manifest is not JSON\n");
    // A refusal of a picture, after the manifest was read, makes no folder either.
    fs::rename(folder / "kept.json", folder / "hall.json");
    test::WriteFileText(folder / "hall.png", "GIF89a");
    const test::RunResult refused = folder.Tharn({"import", "hall.json", "-o", "back"});
    EXPECT_EQ(refused.exit_status, 1);
    EXPECT_EQ(refused.err, "tharn: hall.png: not a PNG file\n");
    EXPECT_FALSE(fs::exists(folder / "back"));
}

}  // namespace
}  // namespace tharn
