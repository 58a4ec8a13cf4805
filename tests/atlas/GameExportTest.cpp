// SPDX-License-Identifier: MIT
#include "atlas/GameExport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <set>

#include "atlas/AtlasPages.h"
#include "atlas/GeneratedGame.h"
#include "common/CheckedError.h"
#include "png/PNGDecoder.h"
#include "support/TestSupport.h"

namespace tharn {
namespace {

// Exports small generated games into temporary folders and compares the files on disk with what
// the outcome lists as written, failed and drawn. In the fixture, OpenGame writes and opens a
// game, Export runs it into a named folder and gathers the failures told through the callback, and
// Text reads an output file back for searching. The clash and link tests further down write their
// own tables instead, because they need particular entry names in a particular order.
class GameExportTest : public ::testing::Test {
protected:
    Catalogue OpenGame(const test::GeneratedGameShape& shape) {
        // The game has a folder of its own beside the output, so listing the output tree does not
        // pick up the game's files.
        std::filesystem::create_directories(dir_ / "game");
        test::WriteGeneratedGame(dir_ / "game" / "tharn.has", shape);
        Result<Catalogue> opened = Catalogue::Open((dir_ / "game" / "tharn.has").string());
        EXPECT_TRUE(opened) << opened.Refused().Message();
        return std::move(opened).Value();
    }
    GameExportOutcome Export(const Catalogue& catalogue, const std::string& folder, unsigned jobs) {
        // Leaves reported_ with the failures of the latest run alone; a test that exports twice
        // must look at it in between.
        reported_.clear();
        GameExportRequest request;
        request.output_folder = (dir_ / folder).string();
        request.jobs = jobs;
        // The push takes no lock, so this relies on ExportGame calling back one failure at a time
        // even with several jobs.
        return ExportGame(catalogue, request, [this](const Refusal& failure) { reported_.push_back(failure); });
    }
    std::string Text(const std::string& path) const {
        const test::Bytes bytes = test::ReadFileBytes(dir_ / path);
        return std::string(bytes.begin(), bytes.end());
    }
    test::TempDir dir_;
    std::vector<Refusal> reported_;
};

TEST_F(GameExportTest, AGameWithoutFaultsIsWrittenWhole) {
    const Catalogue catalogue = OpenGame({3, false});
    const GameExportOutcome outcome = Export(catalogue, "out", 1);
    EXPECT_FALSE(outcome.Failed());
    EXPECT_TRUE(reported_.empty());
    // Three rooms with two entries each, a .def and its .TT background.
    EXPECT_EQ(outcome.entries_written, 6u);
    EXPECT_EQ(outcome.scenes_drawn, 3u);
    ASSERT_EQ(outcome.contents.scenes.size(), 3u);
    // Every file it names was written, and nothing else.
    std::set<std::string> written(outcome.contents.written.begin(), outcome.contents.written.end());
    std::set<std::string> on_disk;
    // ListTree marks a folder with a trailing slash; the outcome lists files, so folders are left
    // out of the comparison.
    for (const std::string& path : test::ListTree(dir_ / "out"))
        if (path.back() != '/') on_disk.insert(path);
    EXPECT_EQ(written, on_disk);
    EXPECT_TRUE(written.count("files/ROOMS/rooms/room00.def"));
    EXPECT_TRUE(written.count("png/GLOBAL/art/ROOM02.png"));
    EXPECT_TRUE(written.count("png/GLOBAL/art/ROOM02.json"));
    EXPECT_TRUE(written.count("scenes/scene-0.html"));
    // The scene's artbase reads "art\Room00" while the entry is "art/ROOM00.TT": finding it takes
    // ignoring letter case, treating the backslash as a slash and supplying the extension.
    EXPECT_EQ(outcome.contents.scenes[0].background_name, "GLOBAL.HAG:art/ROOM00.TT");
}

TEST_F(GameExportTest, ManyJobsWriteTheSameBytesAsOne) {
    // Twelve rooms give the six workers something to overlap on, and the faults bring the failure
    // paths into the comparison.
    const Catalogue catalogue = OpenGame({12, true});
    const GameExportOutcome one = Export(catalogue, "one", 1);
    const GameExportOutcome many = Export(catalogue, "many", 6);
    const std::vector<std::string> tree = test::ListTree(dir_ / "one");
    // Compared before the contents, so that walking one tree is enough: neither can hold a file
    // that the other lacks.
    ASSERT_EQ(tree, test::ListTree(dir_ / "many"));
    for (const std::string& path : tree) {
        if (path.back() == '/') continue;
        EXPECT_EQ(test::ReadFileBytes(dir_ / "one" / path), test::ReadFileBytes(dir_ / "many" / path)) << path;
    }
    // A comparison of vectors, so the order of the list must not depend on which job finishes
    // first either.
    EXPECT_EQ(one.contents.written, many.contents.written);
}

TEST_F(GameExportTest, EachFaultIsAFailureOfItsOwnAndTheRestIsWritten) {
    const Catalogue catalogue = OpenGame({2, true});
    const GameExportOutcome outcome = Export(catalogue, "out", 3);
    ASSERT_TRUE(outcome.Failed());
    std::vector<std::string> failed;
    // The system words its reason for the missing archive; the rest is ours.
    for (const Refusal& failure : outcome.contents.failures) {
        // What follows "HAG: " comes from the operating system and differs between platforms. The
        // cut keeps the five characters of the marker itself, which leaves "cannot open archive
        // EXTRA.HAG: ".
        const std::size_t system_words = failure.reason.find("HAG: ");
        failed.push_back(failure.file + " | " +
                         (system_words == std::string::npos ? failure.reason : failure.reason.substr(0, system_words + 5)));
    }
    // The order is not simply that of the table, where walker.ss comes before climb.def. The
    // entries that could not be extracted come first, then the pictures and scenes that could not
    // be exported, each group in table order, even with three jobs.
    EXPECT_EQ(failed, (std::vector<std::string>{
                          "ROOMS.HAG:../climb.def | refused (a \"..\" component)",
                          "EXTRA.HAG:extra/gone.cod | cannot open archive EXTRA.HAG: ",
                          "GLOBAL.HAG:gfx/walker.ss | not a TT, COD or SS file",
                          "ROOMS.HAG:rooms/lost.def | Could not open nothere.tt.",
                      }));
    // Told as they happened, in the same order.
    ASSERT_EQ(reported_.size(), outcome.contents.failures.size());
    for (std::size_t i = 0; i < reported_.size(); ++i) EXPECT_EQ(reported_[i].file, outcome.contents.failures[i].file);
    EXPECT_EQ(outcome.scenes_drawn, 3u);  // the two rooms and the hostile scene
    EXPECT_TRUE(std::filesystem::exists(dir_ / "out" / "failures.html"));
    // "../climb.def" would land here if resolved against the output folder, and in out/files if
    // resolved against its archive's folder files/ROOMS.
    EXPECT_FALSE(std::filesystem::exists(dir_ / "climb.def"));
    EXPECT_FALSE(std::filesystem::exists(dir_ / "out" / "files" / "climb.def"));
}

TEST_F(GameExportTest, HostileTextsReachThePagesOnlyEscaped) {
    const Catalogue catalogue = OpenGame({1, true});
    const GameExportOutcome outcome = Export(catalogue, "out", 1);
    const auto hostile = std::find_if(outcome.contents.scenes.begin(), outcome.contents.scenes.end(),
                                      [](const AtlasScene& scene) { return scene.def.scene == "hostile"; });
    ASSERT_NE(hostile, outcome.contents.scenes.end());
    const std::string page = Text("out/" + hostile->page);
    EXPECT_EQ(page.find("<script>alert"), std::string::npos);
    EXPECT_EQ(page.find("<img src=x>"), std::string::npos);
    EXPECT_EQ(page.find("<b>"), std::string::npos);
    // The escaped form must be present, or the checks above would also pass on a page that had
    // dropped the text.
    EXPECT_NE(page.find("&lt;script&gt;alert(1)&lt;/script&gt;"), std::string::npos);
    // The page's only script elements are its data and the atlas's script.
    std::size_t scripts = 0;
    // Searched without the closing bracket so that tags with attributes are counted too.
    for (std::size_t at = page.find("<script"); at != std::string::npos; at = page.find("<script", at + 1)) ++scripts;
    EXPECT_EQ(scripts, 2u);
    std::size_t ends = 0;
    for (std::size_t at = page.find("</script>"); at != std::string::npos; at = page.find("</script>", at + 1)) ++ends;
    // The hostile name and verb both contain "</script>"; either one written raw would raise this
    // count and end the data block early.
    EXPECT_EQ(ends, 2u);
    // The data block reads back as the status text of the viewer.
    const std::size_t start = page.find('>', page.find("id=\"scene-data\"")) + 1;
    // The block runs to the next "</script>", which is its true end only because the data hold no
    // raw one, as counted above.
    const nlohmann::json data = nlohmann::json::parse(page.substr(start, page.find("</script>", start) - start));
    // The status is put together as name, prep in round brackets and verb in square ones. The
    // bytes 1, 3, 4 and 5 of the prep come out as the four German letters, and the "&amp;" of the
    // verb stays as it was stored, since parsing the JSON undoes just the JSON escapes.
    EXPECT_EQ(data["hotspots"][0]["status"],
              " <script>alert(1)</script> (\xc3\x84\xc3\x96\xc3\x9c\xc3\x9f <b>) [</script><!--&amp;']");
}

TEST_F(GameExportTest, NoPageNamesAPathOfThisMachine) {
    // The faults are asked for because failure reasons are a likely way for a path to reach a
    // page: the missing archive's reason includes words from the system.
    const Catalogue catalogue = OpenGame({2, true});
    Export(catalogue, "out", 1);
    const std::string machine_path = dir_.Path().string();
    for (const std::string& path : test::ListTree(dir_ / "out")) {
        // The length test must come first: for a shorter path size() - 5 wraps round and substr
        // throws.
        if (path.size() < 5 || (path.substr(path.size() - 5) != ".html" && path.substr(path.size() - 5) != ".json"))
            continue;
        EXPECT_EQ(Text("out/" + path).find(machine_path), std::string::npos) << path;
    }
}

// Records what the core tells a progress display.
class RecordedProgress final : public ProgressSink {
public:
    void Update(const ProgressCounts& counts) override { updates.push_back(counts); }
    void Finish() override { ++finishes; }
    std::vector<ProgressCounts> updates;
    int finishes = 0;
};

TEST_F(GameExportTest, ProgressRunsTwiceToAllEntriesAndEnds) {
    const Catalogue catalogue = OpenGame({4, true});
    RecordedProgress progress;
    GameExportRequest request;
    request.output_folder = (dir_ / "out").string();
    request.jobs = 2;
    ExportGame(catalogue, request, [](const Refusal&) {}, &progress);
    // Four rooms make eight entries and the faults add five, so each pass must count to 13, failed
    // entries included.
    const std::uint64_t entries = catalogue.Entries().size();
    std::vector<std::uint64_t> ends;  // the files done at each pass's end
    for (std::size_t i = 0; i < progress.updates.size(); ++i) {
        const ProgressCounts& counts = progress.updates[i];
        EXPECT_EQ(counts.files_total, entries);
        EXPECT_LE(counts.files_done, entries);
        EXPECT_LE(counts.bytes_done, counts.bytes_total);
        if (counts.files_done == entries) {
            EXPECT_EQ(counts.bytes_done, counts.bytes_total);
            // Keeps the position of the update in the list, not its count, so that the checks
            // below can look at its neighbours.
            ends.push_back(i);
        }
    }
    // Exactly two also means that a pass reports its full count once; a repeated last update would
    // add a third. The lookups at ends[0] + 1 below rely on this, as a second end guarantees an
    // update after the first.
    ASSERT_EQ(ends.size(), 2u);
    EXPECT_EQ(progress.updates[ends[0] + 1].files_done, 0u);  // the second pass starts anew
    // Nothing may be reported after the second pass is complete.
    EXPECT_EQ(ends[1], progress.updates.size() - 1);
    EXPECT_GE(progress.finishes, 1);
    // ... but under its own name: within one name the line never goes back.
    EXPECT_FALSE(progress.updates.front().phase.empty());
    EXPECT_NE(progress.updates[ends[0]].phase, progress.updates[ends[0] + 1].phase);
    for (std::size_t i = 1; i < progress.updates.size(); ++i) {
        const ProgressCounts& before = progress.updates[i - 1];
        const ProgressCounts& after = progress.updates[i];
        // The count may fall back to 0 where the phase changes, so updates are compared within one
        // phase.
        if (after.phase == before.phase) {
            EXPECT_GE(after.files_done, before.files_done) << "update " << i;
        }
    }
}

TEST_F(GameExportTest, AnOutputFolderThatCannotBeMadeIsACheckedFailure) {
    const Catalogue catalogue = OpenGame({1, false});
    // Neither "missing" nor "deeper" exists. The export makes the last folder of the path, as the
    // other tests show with "out", but not its parents, and it throws instead of listing a failure
    // in the outcome.
    EXPECT_THROW(Export(catalogue, "missing/deeper/out", 1), CheckedError);
}

}  // namespace
}  // namespace tharn

namespace tharn {
namespace {

// Both entries would export to png/GLOBAL/art/room.png, as the extension is dropped. The earlier
// one in the table keeps the name, and the later one becomes a failure that names it.
TEST(GameExportClashTest, APictureWhoseExportWouldOverwriteAnothersIsRefused) {
    test::TempDir dir;
    test::WriteGame(dir / "tharn.has", {{0, "GLOBAL.000", "GLOBAL.HAG"}},
                    {{"art/room.tt", 0, test::GeneratedBackground(16, 8, 1)}, {"art/room.cod", 0, test::kThreeByTwoCOD}});
    Result<Catalogue> opened = Catalogue::Open((dir / "tharn.has").string());
    ASSERT_TRUE(opened) << opened.Refused().Message();
    GameExportRequest request;
    request.output_folder = (dir / "out").string();
    request.jobs = 2;
    const GameExportOutcome outcome = ExportGame(opened.Value(), request, [](const Refusal&) {});
    ASSERT_EQ(outcome.contents.failures.size(), 1u);
    EXPECT_EQ(outcome.contents.failures[0].file, "GLOBAL.HAG:art/room.cod");
    EXPECT_EQ(outcome.contents.failures[0].reason, "its export would overwrite that of GLOBAL.HAG:art/room.tt");
    // The first one's export stands, and both files are extracted.
    const DecodedPNG png = DecodePNG(test::ReadFileBytes(dir / "out" / "png" / "GLOBAL" / "art" / "room.png"));
    ASSERT_TRUE(png.Decoded());
    // 16 is the width of the .tt background, so it shows whose pixels are in the file.
    EXPECT_EQ(png.header.width, 16u);
    EXPECT_TRUE(std::filesystem::exists(dir / "out" / "files" / "GLOBAL" / "art" / "room.cod"));
}

// Entries that land on one file of files/ (the same name, or one in another
// letter case) are written once, the first; each later one is refused naming
// it, and game.json lists no path twice. A picture whose manifest differs
// from another's in letter case alone is refused as well.
TEST(GameExportClashTest, EntriesOnOneFileAreWrittenOnce) {
    test::TempDir dir;
    // The three backgrounds differ in seed or size, so the bytes on disk tell which entry was
    // written.
    const test::Bytes first = test::GeneratedBackground(16, 8, 1);
    test::WriteGame(dir / "tharn.has", {{0, "GLOBAL.000", "GLOBAL.HAG"}},
                    {{"art/room.tt", 0, first},
                     {"ART/ROOM.TT", 0, test::GeneratedBackground(16, 8, 2)},
                     {"art/room.tt", 0, test::GeneratedBackground(8, 8, 3)},
                     {"art/Room.cod", 0, test::kThreeByTwoCOD}});
    Result<Catalogue> opened = Catalogue::Open((dir / "tharn.has").string());
    ASSERT_TRUE(opened) << opened.Refused().Message();
    GameExportRequest request;
    request.output_folder = (dir / "out").string();
    request.jobs = 3;
    const GameExportOutcome outcome = ExportGame(opened.Value(), request, [](const Refusal&) {});
    std::vector<std::string> failed;
    for (const Refusal& failure : outcome.contents.failures) failed.push_back(failure.file + " | " + failure.reason);
    // The second and third entries already fail at extraction, the second by letter case alone.
    // Room.cod has a place of its own under files/, and is refused when its picture would take the
    // name of room.tt's.
    EXPECT_EQ(failed, (std::vector<std::string>{
                          "GLOBAL.HAG:ART/ROOM.TT | refused (its file would overwrite that of GLOBAL.HAG:art/room.tt)",
                          "GLOBAL.HAG:art/room.tt | refused (its file would overwrite that of GLOBAL.HAG:art/room.tt)",
                          "GLOBAL.HAG:art/Room.cod | its export would overwrite that of GLOBAL.HAG:art/room.tt",
                      }));
    EXPECT_EQ(test::ReadFileBytes(dir / "out" / "files" / "GLOBAL" / "art" / "room.tt"), first);
    const std::set<std::string> distinct(outcome.contents.written.begin(), outcome.contents.written.end());
    // The set drops repeats, so equal sizes mean that no path is listed twice.
    EXPECT_EQ(distinct.size(), outcome.contents.written.size());
    const nlohmann::json game = nlohmann::json::parse(test::ReadFileBytes(dir / "out" / "game.json"));
    const std::vector<std::string> listed = game["written"];
    EXPECT_EQ(listed, outcome.contents.written);
    // Refused entries keep their row in table order, with an empty path instead of one that
    // belongs to another entry. Dropping the rows would shift the positions of those after them.
    EXPECT_EQ(game["entries"][1]["file"], "");
    EXPECT_EQ(game["entries"][2]["file"], "");
}

// A picture's name may be a sprite frame's ("walker_2.tt" beside the frames
// of "walker.ss"): the later one is refused before it writes, whatever the
// number of jobs, and the frame stands.
TEST(GameExportClashTest, APictureOnTheNameOfASpriteFrameIsRefused) {
    const test::Bytes sprites = test::ReadFileBytes(THARN_SOURCE_DIR "/tests/data/hostile/palette-unknown-sprites.ss");
    // With four jobs the picture may be reached before the sprite file is done, yet the outcome
    // must be the same as with one.
    for (const unsigned jobs : {1u, 4u}) {
        SCOPED_TRACE(jobs);
        // Made anew for each number of jobs, so that files left by the first run cannot satisfy
        // the checks of the second.
        test::TempDir dir;
        test::WriteGame(dir / "tharn.has", {{0, "GLOBAL.000", "GLOBAL.HAG"}},
                        {{"gfx/walker.ss", 0, sprites}, {"gfx/walker_2.tt", 0, test::GeneratedBackground(16, 8, 1)}});
        Result<Catalogue> opened = Catalogue::Open((dir / "tharn.has").string());
        ASSERT_TRUE(opened) << opened.Reason();
        GameExportRequest request;
        request.output_folder = (dir / "out").string();
        request.jobs = jobs;
        const GameExportOutcome outcome = ExportGame(opened.Value(), request, [](const Refusal&) {});
        ASSERT_EQ(outcome.contents.failures.size(), 1u);
        EXPECT_EQ(outcome.contents.failures[0].file, "GLOBAL.HAG:gfx/walker_2.tt");
        // The sprite file comes first in the table and its frames are numbered, so walker_2.png is
        // already taken when the picture asks for it.
        EXPECT_EQ(outcome.contents.failures[0].reason, "its export would overwrite that of GLOBAL.HAG:gfx/walker.ss");
        const DecodedPNG png = DecodePNG(test::ReadFileBytes(dir / "out" / "png" / "GLOBAL" / "gfx" / "walker_2.png"));
        ASSERT_TRUE(png.Decoded());
        EXPECT_NE(png.header.width, 16u) << "the frame was overwritten by the picture";
        // A manifest here would mean that the picture had begun to write before it was refused.
        EXPECT_FALSE(std::filesystem::exists(dir / "out" / "png" / "GLOBAL" / "gfx" / "walker_2.json"));
    }
}

// Names with the characters a URL gives a meaning ("#", "?", "%") or that
// are no ASCII reach their files through the pages' links: each byte
// other than the unreserved ones and "/" is written as %HH.
TEST(GameExportLinkTest, LinksToFilesWithTellingNamesArePercentEncoded) {
    THARN_POSIX_ONLY("Windows refuses '?' in file names");
    const test::Bytes sprites = test::ReadFileBytes(THARN_SOURCE_DIR "/tests/data/hostile/palette-unknown-sprites.ss");
    test::TempDir dir;
    test::WriteGame(dir / "tharn.has", {{0, "GLOBAL.000", "GLOBAL.HAG"}},
                    {{"G/a#b.ss", 0, sprites}, {"G/q?x=1.ss", 0, sprites}, {"G/pc%2e.ss", 0, sprites},
                     {"G/s\xE9 j.ss", 0, sprites}});
    Result<Catalogue> opened = Catalogue::Open((dir / "tharn.has").string());
    ASSERT_TRUE(opened) << opened.Reason();
    GameExportRequest request;
    request.output_folder = (dir / "out").string();
    request.jobs = 1;
    const GameExportOutcome outcome = ExportGame(opened.Value(), request, [](const Refusal&) {});
    EXPECT_TRUE(outcome.contents.failures.empty());
    const test::Bytes page = test::ReadFileBytes(dir / "out" / "sprites.html");
    const std::string text(page.begin(), page.end());
    // The entry "pc%2e" looks encoded already. Its percent sign must become %25, or a browser
    // would decode the link to "pc." and miss the file.
    for (const char* source : {"src=\"png/GLOBAL/G/a%23b_0.png\"", "src=\"png/GLOBAL/G/q%3Fx%3D1_0.png\"",
                               "src=\"png/GLOBAL/G/pc%252e_0.png\""})
        EXPECT_NE(text.find(source), std::string::npos) << source << "\n" << text;
    // The encoding belongs to the links alone; on disk the names keep their "#" and "%".
    EXPECT_TRUE(std::filesystem::exists(dir / "out" / "png" / "GLOBAL" / "G" / "a#b_0.png"));
    EXPECT_TRUE(std::filesystem::exists(dir / "out" / "png" / "GLOBAL" / "G" / "pc%2e_0.png"));
    // No link keeps a byte that a URL would read otherwise.
    for (const std::string attribute : {"src=\"", "href=\""})
        for (std::size_t at = text.find(attribute); at != std::string::npos; at = text.find(attribute, at + 1)) {
            // The value lies between the quotes: for src="a.png" it starts 5 characters after at,
            // and its length is the position of the closing quote less that start.
            const std::string value = text.substr(at + attribute.size(), text.find('"', at + attribute.size()) - at - attribute.size());
            // A raw "#" would begin a fragment and a raw "?" a query, and either would cut the
            // file name short.
            EXPECT_EQ(value.find_first_of("#? "), std::string::npos) << value;
            for (const unsigned char c : value) EXPECT_LT(c, 0x80) << value;
        }
}

}  // namespace
}  // namespace tharn
