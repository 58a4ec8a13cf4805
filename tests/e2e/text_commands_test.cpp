// SPDX-License-Identifier: MIT
// tharn text export, import and check as a program on the sample game: the
// translation round trip through PO and CSV into a mod that the game takes,
// and every refusal with nothing written. Each test works in a temporary
// folder laid out as
//   game/  a copy of the sample game
//   work/  the current folder of the runs
#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>

#include "support/SampleGameCopy.h"
#include "support/TestSupport.h"

namespace tharn {
namespace {

namespace fs = std::filesystem;

// PO files are read and written by gettext's library, which a build may lack
// (the Windows build); CSV needs nothing.
#define THARN_NEEDS_PO_FILES() \
    if (!THARN_HAS_GETTEXTPO) GTEST_SKIP() << "PO files need gettext's library, which this build lacks"

class TextCommandsTest : public test::SampleGameCopyTest {
protected:
    // Takes a name relative to the work folder and keeps the bytes as stored, so comparisons see
    // CR LF, the byte-order mark and the game's own letter bytes.
    std::string Read(const std::string& name) const {
        const test::Bytes bytes = test::ReadFileBytes(Work() / name);
        return std::string(bytes.begin(), bytes.end());
    }
    // Renders hall.def from the game as it is at the time of the call, with the pointer at x, y,
    // and returns the status text from standard output. After a mod is applied in place it
    // therefore shows the translated words. The picture x.png is a by-product that stays in the
    // work folder.
    std::string Status(const std::string& hash, int x, int y) {
        const test::RunResult run = Tharn({"scene", "render", "hall.def", "x.png", "--game", hash, "--pointer",
                                           std::to_string(x) + "," + std::to_string(y)});
        // EXPECT and not ASSERT, because a fatal assertion can only be used in a function that
        // returns void.
        EXPECT_EQ(run.exit_status, 0) << run.err;
        return run.out;
    }
};

// A translation as a translator's tool leaves it: the header, some messages
// translated (with the game's letters among them), one fuzzy, the rest
// untranslated and left out.
constexpr const char* kGermanPo =
    "msgid \"\"\nmsgstr \"\"\n\"Content-Type: text/plain; charset=UTF-8\\n\"\n\"Language: de\\n\"\n\n"
    "msgid \"door\"\nmsgstr \"Tür\"\n\n"
    "msgid \"open\"\nmsgstr \"öffnen\"\n\n"
    "msgid \"with\"\nmsgstr \"mit Äpfeln\"\n\n"
    "#, fuzzy\nmsgid \"window\"\nmsgstr \"Fenster\"\n\n"
    "msgid \"GrÜße aus Österreich und Ägypten\"\nmsgstr \"Grüße aus Übersee\"\n";

TEST_F(TextCommandsTest, ExportsEachTextOnceWithEveryPlaceItIsUsed) {
    THARN_NEEDS_PO_FILES();
    const test::RunResult run = Tharn({"text", "export", Hash(), Game().string(), "-o", "game.po"});
    ASSERT_EQ(run.exit_status, 0) << run.err;
    // Equal texts share one message: "open" stands in both scenes but is exported once, which is
    // how 34 texts become 29 messages.
    EXPECT_EQ(run.out, "game.po: 34 texts of 2 scenes, 29 messages\n");
    const std::string po = Read("game.po");
    EXPECT_NE(po.find("\"Content-Type: text/plain; charset=UTF-8\\n\""), std::string::npos);
    // Both places stand in one reference comment above the single message, and the empty msgstr
    // marks it as untranslated.
    EXPECT_NE(po.find("#: ROOMS/hall.def:hotspot 1:verb ROOMS/tower.def:hotspot 1:verb\nmsgid \"open\"\nmsgstr \"\"\n"),
              std::string::npos);
    // The stand-in bytes 0x04, 0x03 and 0x01 are shown as their letters.
    EXPECT_NE(po.find("msgid \"GrÜße aus Österreich und Ägypten\""), std::string::npos);
    // An extra check by gettext's own tool where it is installed. The platform is tested first, so
    // the POSIX shell command is not run on Windows; only msgfmt's exit status counts.
    if (!test::kTestsRunOnWindows && std::system("command -v msgfmt >/dev/null 2>&1") == 0) {
        const std::string check = "msgfmt --check -o /dev/null '" + (Work() / "game.po").string() + "' 2>/dev/null";
        EXPECT_EQ(std::system(check.c_str()), 0);
    }
}

TEST_F(TextCommandsTest, ExportsOneCsvRowPerPlace) {
    const test::RunResult run = Tharn({"text", "export", Hash(), Game().string(), "-o", "game.csv"});
    ASSERT_EQ(run.exit_status, 0) << run.err;
    const std::string csv = Read("game.csv");
    // The match at position 0 pins the byte-order mark, the column names and the first row
    // together. The row ends in a comma because its translation is empty.
    EXPECT_EQ(csv.rfind("\xEF\xBB\xBFid,scene,hotspot,field,source,translation\r\n"
                        "ROOMS/hall.def:hotspot 1:name,ROOMS/hall.def,1,name,door,\r\n",
                        0),
              0u);
    std::size_t rows = 0;
    // Counts line ends, stepping over each CR LF so that it is not found again. The 34 texts and
    // the header row give 35, since the CSV, unlike the PO file, does not merge equal texts.
    for (std::size_t at = 0; (at = csv.find("\r\n", at)) != std::string::npos; at += 2) ++rows;
    EXPECT_EQ(rows, 35u);
}

TEST_F(TextCommandsTest, ATranslationBecomesAModTheGameTakes) {
    THARN_NEEDS_PO_FILES();
    test::WriteFileText(Work() / "de.po", kGermanPo);
    const test::RunResult check = Tharn({"text", "check", "de.po", Hash(), Game().string()});
    EXPECT_EQ(check.exit_status, 0) << check.err;
    // The header entry with the empty msgid is not counted, and neither are the messages the file
    // leaves out, so 0 are untranslated.
    EXPECT_EQ(check.out, "de.po: 4 translated, 0 untranslated, 1 fuzzy\n");

    const test::RunResult made = Tharn({"text", "import", "de.po", Hash(), Game().string(), "--mod", "de.thmod", "--name", "Deutsch"});
    ASSERT_EQ(made.exit_status, 0) << made.err;
    // This rewrites the game copy itself; the status texts and the extraction below depend on it
    // having run.
    const test::RunResult applied = Tharn({"mod", "apply", "de.thmod", Hash(), Game().string(), "--in-place", "-q"});
    ASSERT_EQ(applied.exit_status, 0) << applied.err;

    // The status text over the door, in the translated words; the fuzzy
    // window keeps its name.
    EXPECT_EQ(Status(Hash(), 250, 80), "X: 250, Y: 80 T\xC3\xBCr (mit \xC3\x84pfeln) [\xC3\xB6" "ffnen]\n");
    // "window" has a translation in de.po, but its fuzzy mark keeps it out of the mod.
    EXPECT_EQ(Status(Hash(), 60, 50), "X: 60, Y: 50 window (through) [look]\n");

    // In the scene file the letters are the game's bytes, every other byte
    // as it was.
    const test::RunResult extracted = Tharn({"hag", "extract", Hash(), Game().string(), "-C", "x", "-q", "hall.def"});
    ASSERT_EQ(extracted.exit_status, 0) << extracted.err;
    // The expected text starts from the sample in the source folder, which the in-place change
    // does not touch.
    const test::Bytes original = test::ReadFileBytes(fs::path(THARN_SOURCE_DIR) / "samples" / "hall.def");
    std::string expected(original.begin(), original.end());
    // Each pair holds the text before and after. ü and ö become FC and F6, while Ä and Ü become 01
    // and 04: "mit Äpfeln" is stored as "mit \x01pfeln". Literals are split after an escape where
    // the next letter is a hex digit, as the f of "ffnen" would otherwise belong to the escape.
    for (const auto& [from, to] : std::vector<std::pair<std::string, std::string>>{
             {"name: \"door\", verb: \"open\", prep: \"with\",", "name: \"T\xFCr\", verb: \"\xF6" "ffnen\", prep: \"mit \x01pfeln\","},
             {"prep: \"Gr\x04\x05" "e aus \x03sterreich und \x01gypten\",", "prep: \"Gr\xFC\x05" "e aus \x04" "bersee\","}}) {
        const std::size_t at = expected.find(from);
        ASSERT_NE(at, std::string::npos) << from;
        expected.replace(at, from.size(), to);
    }
    // Comparing the whole file also proves that nothing outside the replaced fields moved or
    // changed.
    EXPECT_EQ(Read("x/ROOMS/hall.def"), expected);
}

TEST_F(TextCommandsTest, CsvAndPoOfOneTranslationGiveTheSameMod) {
    THARN_NEEDS_PO_FILES();
    test::WriteFileText(Work() / "de.po", kGermanPo);
    ASSERT_EQ(Tharn({"text", "import", "de.po", Hash(), Game().string(), "--mod", "po.thmod"}).exit_status, 0);
    ASSERT_EQ(Tharn({"text", "export", Hash(), Game().string(), "-o", "de.csv", "-q"}).exit_status, 0);
    std::string csv = Read("de.csv");
    // Fills one row of csv, which is captured by reference so that the calls add up. The search
    // includes the line end right after the last comma, so it finds only a row whose translation
    // is still empty; the + 1 steps over that comma. A failed assertion leaves the lambda, not the
    // test.
    const auto fill = [&csv](const std::string& id_and_source, const std::string& translation) {
        const std::size_t at = csv.find(id_and_source + ",\r\n");
        ASSERT_NE(at, std::string::npos) << id_and_source;
        csv.insert(at + id_and_source.size() + 1, translation);
    };
    fill("ROOMS/hall.def:hotspot 1:name,ROOMS/hall.def,1,name,door", "Tür");
    fill("ROOMS/hall.def:hotspot 1:verb,ROOMS/hall.def,1,verb,open", "öffnen");
    // The PO file translates "open" once for both scenes; the CSV needs each row filled, or the
    // tower would keep the old verb and the mods would differ.
    fill("ROOMS/tower.def:hotspot 1:verb,ROOMS/tower.def,1,verb,open", "öffnen");
    fill("ROOMS/hall.def:hotspot 1:prep,ROOMS/hall.def,1,prep,with", "mit Äpfeln");
    fill("ROOMS/hall.def:hotspot 3:prep,ROOMS/hall.def,3,prep,GrÜße aus Österreich und Ägypten", "Grüße aus Übersee");
    test::WriteFileText(Work() / "de.csv", csv);
    const test::RunResult run = Tharn({"text", "import", "de.csv", Hash(), Game().string(), "--mod", "csv.thmod"});
    ASSERT_EQ(run.exit_status, 0) << run.err;
    // Equal bytes mean that the mod depends on the translated texts alone, not on the format or
    // the name of the file they came from.
    EXPECT_EQ(test::ReadFileBytes(Work() / "csv.thmod"), test::ReadFileBytes(Work() / "po.thmod"));
}

TEST_F(TextCommandsTest, AnUnchangedTranslationWritesNothing) {
    THARN_NEEDS_PO_FILES();
    ASSERT_EQ(Tharn({"text", "export", Hash(), Game().string(), "-o", "game.po", "-q"}).exit_status, 0);
    // Both kinds of target, a folder and a mod package, must stay unwritten; the listing after the
    // loop shows game.po as the only file.
    for (const std::vector<std::string>& target : {std::vector<std::string>{"-o", "changed"}, {"--mod", "x.thmod"}}) {
        std::vector<std::string> arguments = {"text", "import", "game.po", Hash(), Game().string()};
        arguments.insert(arguments.end(), target.begin(), target.end());
        const test::RunResult run = Tharn(arguments);
        EXPECT_EQ(run.exit_status, 1);
        EXPECT_EQ(run.err, "tharn: no translated text differs from the game\n");
    }
    EXPECT_EQ(test::ListTree(Work()), (std::vector<std::string>{"game.po"}));
}

// A translation made by another program's PO library: every message
// translated, the game's letters among the words.
TEST_F(TextCommandsTest, APoFileSavedByPolibComesBack) {
    THARN_NEEDS_PO_FILES();
    THARN_POSIX_ONLY("runs Debian's Python with polib");
    // The probe uses the same interpreter path as the run below, so another Python on the search
    // path cannot make the two disagree.
    if (std::system("/usr/bin/python3 -c 'import polib' 2>/dev/null") != 0) GTEST_SKIP() << "python3-polib is missing";
    ASSERT_EQ(Tharn({"text", "export", Hash(), Game().string(), "-o", "game.pot", "-q"}).exit_status, 0);
    test::WriteFileText(Work() / "translate.py",
                        "import polib\n"
                        "po = polib.pofile('game.pot')\n"
                        "for entry in po:\n"
                        "    entry.msgstr = 'Ä-' + entry.msgid.upper() + '-ß'\n"
                        "po.metadata['Language'] = 'de'\n"
                        "po.save('de.po')\n");
    // The script opens and saves by relative names, so it has to run in the work folder.
    const std::string script = "cd '" + Work().string() + "' && /usr/bin/python3 translate.py";
    ASSERT_EQ(std::system(script.c_str()), 0);
    const test::RunResult made = Tharn({"text", "import", "de.po", Hash(), Game().string(), "--mod", "de.thmod"});
    ASSERT_EQ(made.exit_status, 0) << made.err;
    // The part after the last ", " is taken from the output itself and so left open. All 34 texts
    // change although the file has 29 messages, as a message applies to every place that uses it.
    EXPECT_EQ(made.out, "de.thmod: 34 texts in 2 scenes changed, " + made.out.substr(made.out.rfind(", ") + 2));
    ASSERT_EQ(Tharn({"mod", "apply", "de.thmod", Hash(), Game().string(), "--in-place", "-q"}).exit_status, 0);
    // The status text converts the prep's stand-ins alone, as it always
    // has; the name's and verb's stay bytes, printed escaped.
    EXPECT_EQ(Status(Hash(), 250, 80), "X: 250, Y: 80 \\x01-DOOR-\\x05 (\xC3\x84-WITH-\xC3\x9F) [\\x01-OPEN-\\x05]\n");
    ASSERT_EQ(Tharn({"hag", "extract", Hash(), Game().string(), "-C", "x", "-q", "*.def"}).exit_status, 0);
    for (const char* scene : {"x/ROOMS/hall.def", "x/ROOMS/tower.def"}) {
        const test::RunResult check = Tharn({"scene", "check", scene});
        EXPECT_EQ(check.exit_status, 0) << scene << check.out;
        EXPECT_EQ(check.out, "") << scene;
    }
}

// A translation table opened and saved again by a spreadsheet program:
// every field quoted, LF line ends, no byte-order mark.
TEST_F(TextCommandsTest, ACsvSavedAgainByASpreadsheetProgramComesBack) {
    THARN_POSIX_ONLY("runs LibreOffice");
    if (std::system("command -v soffice >/dev/null 2>&1") != 0) GTEST_SKIP() << "LibreOffice is missing";
    ASSERT_EQ(Tharn({"text", "export", Hash(), Game().string(), "-o", "de.csv", "-q"}).exit_status, 0);
    std::string csv = Read("de.csv");
    // The first translation contains a comma, so it is inserted with its quotes; without them the
    // comma would start another column.
    for (const auto& [row, translation] : std::vector<std::pair<std::string, std::string>>{
             {"ROOMS/hall.def:hotspot 1:name,ROOMS/hall.def,1,name,door,", "\"Tür, die alte\""},
             {"ROOMS/hall.def:hotspot 1:verb,ROOMS/hall.def,1,verb,open,", "öffnen"}}) {
        const std::size_t at = csv.find(row + "\r\n");
        ASSERT_NE(at, std::string::npos) << row;
        csv.insert(at + row.size(), translation);
    }
    test::WriteFileText(Work() / "de.csv", csv);
    // HOME points into the work folder, which keeps the program's profile away from the user's
    // own. The same filter settings serve reading and writing, beginning with the codes of the
    // comma (44) and the double quote (34).
    const std::string convert = "cd '" + Work().string() +
                                "' && HOME=\"$PWD/office\" soffice --headless --infilter=CSV:44,34,76,1 "
                                "--convert-to 'csv:Text - txt - csv (StarCalc):44,34,76,1' --outdir saved de.csv "
                                ">/dev/null 2>&1";
    ASSERT_EQ(std::system(convert.c_str()), 0);
    const std::string saved = Read("saved/de.csv");
    // If the file came back byte for byte the same, the comparison of the two mods would prove
    // nothing.
    ASSERT_NE(saved, csv) << "the spreadsheet program wrote the file as it was";
    const test::RunResult mine = Tharn({"text", "import", "de.csv", Hash(), Game().string(), "--mod", "mine.thmod"});
    ASSERT_EQ(mine.exit_status, 0) << mine.err;
    const test::RunResult theirs = Tharn({"text", "import", "saved/de.csv", Hash(), Game().string(), "--mod", "saved.thmod"});
    ASSERT_EQ(theirs.exit_status, 0) << theirs.err;
    // Only the hall's rows were filled; the tower's "open" has an empty translation and stays,
    // hence 2 texts in 1 scene.
    EXPECT_EQ(theirs.out, "saved.thmod: 2 texts in 1 scene changed, " + theirs.out.substr(theirs.out.rfind(", ") + 2));
    EXPECT_EQ(test::ReadFileBytes(Work() / "saved.thmod"), test::ReadFileBytes(Work() / "mine.thmod"));
}

// translation is pasted between the quotes of a msgstr, so it is written with PO escapes; line is
// the reason printed after the place of the text.
struct RefusedCase {
    const char* translation;
    const char* line;
};

// The base is already a fixture, so the parameter comes from WithParamInterface; TestWithParam
// would bring in testing::Test a second time.
class TextRefusalTest : public TextCommandsTest, public testing::WithParamInterface<RefusedCase> {};

TEST_P(TextRefusalTest, RefusesATextTheGameCannotStoreAndWritesNothing) {
    THARN_NEEDS_PO_FILES();
    test::WriteFileText(Work() / "bad.po", std::string("msgid \"door\"\nmsgstr \"") + GetParam().translation +
                                              "\"\n\nmsgid \"open\"\nmsgstr \"auf\"\n");
    // "auf" for "open" could be stored, yet one refused text stops the whole import.
    const test::RunResult run = Tharn({"text", "import", "bad.po", Hash(), Game().string(), "-o", "changed"});
    EXPECT_EQ(run.exit_status, 1);
    EXPECT_EQ(run.err, std::string("tharn: ROOMS/hall.def: hotspot 1 name: ") + GetParam().line +
                           "\ntharn: nothing written: 1 text is refused\n");
    EXPECT_FALSE(fs::exists(Work() / "changed"));

    const test::RunResult skipped =
        Tharn({"text", "import", "bad.po", Hash(), Game().string(), "-o", "changed", "--skip-refused"});
    EXPECT_EQ(skipped.exit_status, 0) << skipped.err;
    EXPECT_EQ(skipped.err, std::string("tharn: ROOMS/hall.def: hotspot 1 name: ") + GetParam().line + " (left out)\n");
    // With the door left out, "open" is still changed in the hall and in the tower: 2 texts in 2
    // scenes.
    EXPECT_EQ(skipped.out, "changed: 2 texts in 2 scenes changed\n");
}

// The bytes CE A9 are UTF-8 for U+03A9, and the message shows both the letter and its number. In
// the other two the doubled backslashes reach the PO file as its own escapes. The last has a tab
// before the control character, and the line names U+0001, not the tab.
INSTANTIATE_TEST_SUITE_P(
    Texts, TextRefusalTest,
    testing::Values(RefusedCase{"Tor \xCE\xA9", "'\xCE\xA9' (U+03A9) is not a character of the game"},
                    RefusedCase{"say \\\"hi\\\"", "a double quote, which a scene's text cannot hold"},
                    RefusedCase{"a\\tb\\x01", "a control character (U+0001)"}));

TEST_F(TextCommandsTest, ABrokenFileIsRefusedByItsName) {
    THARN_NEEDS_PO_FILES();
    // The msgstr has no closing quote before its line ends, which breaks the PO syntax.
    test::WriteFileText(Work() / "broken.po", "msgid \"door\"\nmsgstr \"T\n");
    test::WriteFileText(Work() / "short.csv", "id,scene,hotspot,field,source\n");
    const test::RunResult po = Tharn({"text", "import", "broken.po", Hash(), Game().string(), "-o", "changed"});
    EXPECT_EQ(po.exit_status, 1);
    // Only the start is compared; the line number and what follows it are left open.
    EXPECT_EQ(po.err.rfind("tharn: broken.po: not a PO file (line ", 0), 0u) << po.err;
    const test::RunResult csv = Tharn({"text", "check", "short.csv", Hash(), Game().string()});
    EXPECT_EQ(csv.exit_status, 1);
    EXPECT_EQ(csv.err, "tharn: short.csv: the CSV file has no column 'translation'\n");
    EXPECT_FALSE(fs::exists(Work() / "changed"));
}

}  // namespace
}  // namespace tharn
