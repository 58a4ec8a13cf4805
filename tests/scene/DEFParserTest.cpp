// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <filesystem>

#include "SceneTestSupport.h"
#include "scene/DEFParser.h"
#include "support/TestSupport.h"

namespace tharn {
namespace {

using test::EmptyWith;
using test::Hotspot;
using test::ParseText;
using test::PreviousScene;

// Feeds scene text to ParseDEF and checks its results: the returned code, the diagnostic lines,
// the model left behind and, for some numerals, an exception. Each case table runs through two
// parameterized tests, one keeping hotspots and one not. Parsing starts from a model that already
// holds PreviousScene(), so a case also shows whether the old scene was left alone or emptied, and
// how much was stored before a failure. The plain tests at the end cover files, descriptors, a
// call without a sink and the numeral conversion on its own.
struct ParseCase {
    const char* name;
    std::string text;
    // Compared only when raised is empty, because a parse that throws returns no code; the raising
    // cases put 0 here as a filler.
    std::int32_t code;
    // Must match in full and in order; an empty list demands that nothing was reported, even for a
    // failure.
    std::vector<std::string> lines;
    // The whole state after the parse, failed parses included: entries stored before the error
    // stay in it.
    TDEF model;
    std::string raised = {};  // the exception's text, when the parse raises
};

// GoogleTest prints the parameter with this, so a failure shows the case's name and not its raw
// contents.
std::ostream& operator<<(std::ostream& out, const ParseCase& parse_case) { return out << parse_case.name; }

class ParseDEFTest : public testing::TestWithParam<ParseCase> {};

TEST_P(ParseDEFTest, GivesCodeLinesAndModel) {
    const ParseCase& parse_case = GetParam();
    test::ParseOutcome outcome = ParseText(parse_case.text);
    // Checked for the other cases too: their expected text is empty, so an unexpected exception
    // fails here.
    EXPECT_EQ(outcome.raised, parse_case.raised);
    if (parse_case.raised.empty()) {
        EXPECT_EQ(outcome.code, parse_case.code);
    }
    EXPECT_EQ(outcome.lines, parse_case.lines);
    EXPECT_EQ(outcome.model, parse_case.model);
}

// A check keeps no hotspot, and tells nothing else apart: the same code,
// lines and raised error, the same model but for its hotspots.
TEST_P(ParseDEFTest, WithoutKeepingHotspotsOnlyTheHotspotsDiffer) {
    const ParseCase& parse_case = GetParam();
    test::ParseOutcome outcome = ParseText(parse_case.text, PreviousScene(), HotspotKeeping::kNone);
    EXPECT_EQ(outcome.raised, parse_case.raised);
    if (parse_case.raised.empty()) {
        EXPECT_EQ(outcome.code, parse_case.code);
    }
    EXPECT_EQ(outcome.lines, parse_case.lines);
    // The comparison with PreviousScene() stands in for "failed in the header". A new case that
    // gets past the header must therefore not expect a model equal to the previous scene, or its
    // hotspots would wrongly be expected here.
    TDEF expected = parse_case.model;
    // A parse that fails before the model is emptied leaves the previous
    // scene's hotspots; otherwise none is kept.
    if (!(expected == PreviousScene())) expected.hotspots.clear();
    EXPECT_EQ(outcome.model, expected);
}

// Must stay above the case tables. Objects at namespace scope in one source file are initialised
// in order of definition, and the tables join this string into their texts while they are being
// built.
const std::string kHeader = "scenefile v5_00\n";

// An empty scene with just these hotspots. The list is moved into the model, so the change can
// fill only one model for each call.
TDEF WithHotspots(std::vector<THotspot> hotspots) {
    return EmptyWith([&](TDEF& def) { def.hotspots = std::move(hotspots); });
}

// A hotspot with the edges 1, 2, 3, 4 and then the given change; a case that uses it must write
// those same edges in its text.
THotspot EdgesAnd(const std::function<void(THotspot&)>& change) {
    THotspot hotspot = Hotspot(1, 2, 3, 4);
    change(hotspot);
    return hotspot;
}

// The model is emptied only after both header words are accepted, so the failures here expect
// PreviousScene() and the last three cases expect EmptyWith(). The end of input gets a different
// line by position: "Empty input." before the first word, "Premature end of input" before the
// second. White space alone counts as empty input. An illegal byte ends the header with the
// scanner's line only.
const ParseCase kHeaderCases[] = {
    {"EmptyFile", "", DEF_E_PARSE, {"Empty input."}, PreviousScene()},
    {"OnlyWhiteSpace", " \r\n\t", DEF_E_PARSE, {"Empty input."}, PreviousScene()},
    {"OnlyTheFirstWord", "scenefile", DEF_E_PARSE, {"Premature end of input, 'v5_00' expected."}, PreviousScene()},
    {"OnlyTheFirstWordAndALineBreak", "scenefile\r\n", DEF_E_PARSE,
     {"Premature end of input, 'v5_00' expected."}, PreviousScene()},
    {"WrongSecondWord", "scenefile v5_01\n", DEF_E_PARSE, {"'v5_00' expected, 'v5_01' found."}, PreviousScene()},
    {"FirstWordIsCaseSensitive", "Scenefile v5_00\n", DEF_E_PARSE, {"'scenefile' expected, 'Scenefile' found."},
     PreviousScene()},
    {"FirstWordAPunctuationToken", "{ v5_00\n", DEF_E_PARSE, {"'scenefile' expected, '{' found."}, PreviousScene()},
    {"IllegalByteFirst", ";scenefile v5_00\n", DEF_E_PARSE, {"Scanner error."}, PreviousScene()},
    {"IllegalByteSecond", "scenefile ;v5_00\n", DEF_E_PARSE, {"Scanner error."}, PreviousScene()},
    // A string left open ends the input: the scanner's line, then the end's.
    {"OpenStringFirst", "\"scenefile", DEF_E_PARSE, {"Scanner error.", "Empty input."}, PreviousScene()},
    {"OpenStringSecond", "scenefile \"v5_00", DEF_E_PARSE,
     {"Scanner error.", "Premature end of input, 'v5_00' expected."}, PreviousScene()},
    // Only the texts of the header words count, not their kinds.
    {"HeaderWordsAsStrings", "\"scenefile\" \"v5_00\"", 0, {}, EmptyWith()},
    {"HeaderOnly", kHeader, 0, {}, EmptyWith()},
    {"HeaderCutOffByTheEnd", "scenefile v5_00", 0, {}, EmptyWith()},
};
// The generator makes the case's name part of the test's name, so a name may hold only letters,
// digits and underscores and must be unique within its table.
INSTANTIATE_TEST_SUITE_P(Header, ParseDEFTest, testing::ValuesIn(kHeaderCases),
                         [](const auto& info) { return std::string(info.param.name); });

// An entry counts as defined by its value, not by having been read: an empty artbase or a scale of
// -1 may be given again, but "frontscale: 3" and then 7 fails and keeps the 3. A scanner error
// between entries ends the parse with code 0 and what was read so far. The same error where a
// value is due makes the entry fail as well, so "scene: ;" reports two lines and DEF_E_PARSE.
// Stray punctuation, numerals and strings are skipped, but an unknown identifier is an error.
const ParseCase kEntryCases[] = {
    {"TwoEntriesOnOneLine", kHeader + "frontscale: 100  backscale: 60\n", 0, {},
     EmptyWith([](TDEF& d) { d.frontscale = 100; d.backscale = 60; })},
    {"EveryValueEntry", kHeader + "scene: hall artbase: \"rm\\101\" fronty: -5 backy: 0", 0, {},
     EmptyWith([](TDEF& d) { d.scene = "hall"; d.artbase = "rm\\101"; d.fronty = -5; d.backy = 0; })},
    {"StrayTokensAreSkipped", kHeader + ", } 12 \"text\" ( ) { : scene: a", 0, {},
     EmptyWith([](TDEF& d) { d.scene = "a"; })},
    {"IllegalByteEndsTheEntriesWithSuccess", kHeader + "scene: a\n;\nartbase: \"x\"\n", 0, {"Scanner error."},
     EmptyWith([](TDEF& d) { d.scene = "a"; })},
    {"OpenStringEndsTheEntriesWithSuccess", kHeader + "scene: a \"xyz", 0, {"Scanner error."},
     EmptyWith([](TDEF& d) { d.scene = "a"; })},
    {"CapitalisedKeywordIsUnknown", kHeader + "scene: a Artbase: \"x\"", DEF_E_PARSE, {"Unknown identifier 'Artbase'."},
     EmptyWith([](TDEF& d) { d.scene = "a"; })},
    {"SceneNumeral", kHeader + "scene: 12\n", 0, {}, EmptyWith([](TDEF& d) { d.scene = "12"; })},
    {"SceneLoneMinus", kHeader + "scene: -\n", 0, {}, EmptyWith([](TDEF& d) { d.scene = "-"; })},
    {"SceneCutOffByTheEnd", kHeader + "scene: hall", 0, {}, EmptyWith([](TDEF& d) { d.scene = "hall"; })},
    {"SceneWithoutColon", kHeader + "scene hall", DEF_E_PARSE, {"':' expected."}, EmptyWith()},
    {"SceneString", kHeader + "scene: \"hall\"", DEF_E_PARSE, {"Identifier or numeral expected."}, EmptyWith()},
    {"SceneAtTheEnd", kHeader + "scene:", DEF_E_PARSE, {"Identifier or numeral expected."}, EmptyWith()},
    {"SceneIllegalByte", kHeader + "scene: ;", DEF_E_PARSE, {"Scanner error.", "Identifier or numeral expected."},
     EmptyWith()},
    {"SceneRedefined", kHeader + "scene: a scene: b", DEF_E_PARSE, {"'scene' redefined."},
     EmptyWith([](TDEF& d) { d.scene = "a"; })},
    {"ArtbaseIdentifier", kHeader + "artbase: hall", DEF_E_PARSE, {"Literal string expected."}, EmptyWith()},
    {"ArtbaseRedefined", kHeader + "artbase: \"a\" artbase: \"b\"", DEF_E_PARSE, {"'artbase' redefined."},
     EmptyWith([](TDEF& d) { d.artbase = "a"; })},
    {"EmptyArtbaseIsNotDefined", kHeader + "artbase: \"\" artbase: \"b\"", 0, {},
     EmptyWith([](TDEF& d) { d.artbase = "b"; })},
    {"ScaleMinusOneIsNotDefined", kHeader + "frontscale: -1\nfrontscale: 7\n", 0, {},
     EmptyWith([](TDEF& d) { d.frontscale = 7; })},
    {"FrontscaleRedefined", kHeader + "frontscale: 3\nfrontscale: 7\n", DEF_E_PARSE, {"'frontscale' redefined."},
     EmptyWith([](TDEF& d) { d.frontscale = 3; })},
    {"BackscaleRedefined", kHeader + "backscale: 3 backscale: 7", DEF_E_PARSE, {"'backscale' redefined."},
     EmptyWith([](TDEF& d) { d.backscale = 3; })},
    {"FrontyRedefined", kHeader + "fronty: 3 fronty: 7", DEF_E_PARSE, {"'fronty' redefined."},
     EmptyWith([](TDEF& d) { d.fronty = 3; })},
    {"BackyRedefined", kHeader + "backy: 3 backy: 7", DEF_E_PARSE, {"'backy' redefined."},
     EmptyWith([](TDEF& d) { d.backy = 3; })},
    {"ScaleWithoutColon", kHeader + "backscale 3", DEF_E_PARSE, {"':' expected."}, EmptyWith()},
    {"ScaleIdentifier", kHeader + "fronty: x", DEF_E_PARSE, {"Numeral expected."}, EmptyWith()},
    {"ScaleDigitsThenLetter", kHeader + "backy: 1a", DEF_E_PARSE, {"Scanner error.", "Numeral expected."},
     EmptyWith()},
    {"ScaleLimits", kHeader + "frontscale: 2147483647 backscale: -2147483648 fronty: 007", 0, {},
     EmptyWith([](TDEF& d) { d.frontscale = 2147483647; d.backscale = INT32_MIN; d.fronty = 7; })},
};
INSTANTIATE_TEST_SUITE_P(Entries, ParseDEFTest, testing::ValuesIn(kEntryCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Points and depths are stored one by one as they are read, so a failure keeps the earlier ones:
// "(1, 2) (3, 4 }" leaves the first point, and "depths (1 2)" leaves the 1, which is stored before
// its separator is checked. The two lists treat repetition differently. A second rails block is
// refused once points exist, though an empty first block does not count, while a second depths
// list adds to the first. Depths allow a comma before ")" but not one at the start.
const ParseCase kListCases[] = {
    {"RailsPoints", kHeader + "rails {\n\t(20, 180) (-1,2)\n\t\n}\n", 0, {},
     EmptyWith([](TDEF& d) { d.rails = {{20, 180}, {-1, 2}}; })},
    {"EmptyRailsThenRails", kHeader + "rails { } rails { (1, 2) }", 0, {},
     EmptyWith([](TDEF& d) { d.rails = {{1, 2}}; })},
    {"RailsRedefined", kHeader + "rails { (1, 2) } rails { (3, 4) }", DEF_E_PARSE, {"'rails' redefined."},
     EmptyWith([](TDEF& d) { d.rails = {{1, 2}}; })},
    {"RailsWithoutBrace", kHeader + "rails (1, 2)", DEF_E_PARSE, {"'{' expected."}, EmptyWith()},
    {"RailsAtTheEnd", kHeader + "rails { (1, 2)", DEF_E_PARSE, {"'(' or '}' expected."},
     EmptyWith([](TDEF& d) { d.rails = {{1, 2}}; })},
    {"RailsNumeralWherePointIsDue", kHeader + "rails { 5 }", DEF_E_PARSE, {"Unexpected '5'"}, EmptyWith()},
    {"RailsPointWithoutX", kHeader + "rails { (x, 2) }", DEF_E_PARSE, {"Numeral expected."}, EmptyWith()},
    {"RailsPointWithoutComma", kHeader + "rails { (1 2) }", DEF_E_PARSE, {"',' expected."}, EmptyWith()},
    {"RailsPointWithoutY", kHeader + "rails { (1, ) }", DEF_E_PARSE, {"Numeral expected."}, EmptyWith()},
    {"RailsPointWithoutCloseParen", kHeader + "rails { (1, 2) (3, 4 }", DEF_E_PARSE, {"')' expected."},
     EmptyWith([](TDEF& d) { d.rails = {{1, 2}}; })},
    {"DepthsValues", kHeader + "depths (0, 120, -7)", 0, {}, EmptyWith([](TDEF& d) { d.depths = {0, 120, -7}; })},
    {"DepthsEmptyAndTrailingComma", kHeader + "depths () depths (1, 2,)", 0, {},
     EmptyWith([](TDEF& d) { d.depths = {1, 2}; })},
    {"TwoDepthsListsAppend", kHeader + "depths (1, 2)\ndepths (3, 4)\n", 0, {},
     EmptyWith([](TDEF& d) { d.depths = {1, 2, 3, 4}; })},
    {"DepthsWithoutParen", kHeader + "depths 1", DEF_E_PARSE, {"'(' expected."}, EmptyWith()},
    {"DepthsCommaFirst", kHeader + "depths (, 1)", DEF_E_PARSE, {"Numeral or ')' expected."}, EmptyWith()},
    {"DepthsBlankSeparator", kHeader + "depths (1 2)", DEF_E_PARSE, {"',' or ')' expected."},
     EmptyWith([](TDEF& d) { d.depths = {1}; })},
    {"DepthsAtTheEnd", kHeader + "depths (1,", DEF_E_PARSE, {"Numeral or ')' expected."},
     EmptyWith([](TDEF& d) { d.depths = {1}; })},
};
INSTANTIATE_TEST_SUITE_P(Lists, ParseDEFTest, testing::ValuesIn(kListCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The line break inside the hotspot is plain white space to the parser; the layout is the one
// ExportDEF writes for a hotspot with feet.
const std::string kEveryKey =
    "{ 1, 2, 3, 4, sprite: \"spr\", name: \"door\", verb: \"open\", prep: \"with\",\n"
    "  feet_x: 35, feet_y: 150, syntax: 1, facing: 0, cursor: 2 }";

// Four edges come first, then keys in any order. A hotspot joins the model only when its key list
// ends, so an error inside it drops it whole but keeps those before it. In the trailing comma case
// the key list skips "}", "{" and the numerals 5 to 8, takes cursor: 9 for the first hotspot and
// ends at the second one's brace, leaving one hotspot with edges 1 to 4. As with entries, an empty
// text or a -1 may be given again.
const ParseCase kHotspotCases[] = {
    {"EveryKey", kHeader + "hotspots { " + kEveryKey + " }", 0, {}, WithHotspots({EdgesAnd([](THotspot& h) {
         h.sprite = "spr"; h.name = "door"; h.verb = "open"; h.prep = "with";
         h.feet_x = 35; h.feet_y = 150; h.syntax = 1; h.facing = 0; h.cursor = 2;
     })})},
    {"EdgesOnly", kHeader + "hotspots { { 1, 2, 3, 4 } }", 0, {}, WithHotspots({Hotspot(1, 2, 3, 4)})},
    {"KeysInAnyOrder", kHeader + "hotspots { { 1, 2, 3, 4, cursor: 9, name: \"n\" } }", 0, {},
     WithHotspots({EdgesAnd([](THotspot& h) { h.cursor = 9; h.name = "n"; })})},
    {"TwoHotspotsListsAppend", kHeader + "hotspots { { 1, 2, 3, 4 } } hotspots { { 5, 6, 7, 8 } }", 0, {},
     WithHotspots({Hotspot(1, 2, 3, 4), Hotspot(5, 6, 7, 8)})},
    {"ExtraCommasAreSkipped", kHeader + "hotspots { { 1, 2, 3, 4, , , syntax: 2 } }", 0, {},
     WithHotspots({EdgesAnd([](THotspot& h) { h.syntax = 2; })})},
    // The brace after a trailing comma is skipped; the key list runs on into
    // the next hotspot's text.
    {"TrailingCommaRunsIntoTheNextHotspot",
     kHeader + "hotspots {\n{ 1, 2, 3, 4, }\n{ 5, 6, 7, 8, cursor: 9 }\n}\n", 0, {},
     WithHotspots({EdgesAnd([](THotspot& h) { h.cursor = 9; })})},
    {"HotspotsWithoutBrace", kHeader + "hotspots ( ", DEF_E_PARSE, {"'{' expected."}, EmptyWith()},
    {"HotspotsNumeralWhereHotspotIsDue", kHeader + "hotspots { 1 }", DEF_E_PARSE, {"Numeral or '}' expected."},
     EmptyWith()},
    {"HotspotsAtTheEnd", kHeader + "hotspots { { 1, 2, 3, 4 }", DEF_E_PARSE, {"Numeral or '}' expected."},
     WithHotspots({Hotspot(1, 2, 3, 4)})},
    {"EdgeMissing", kHeader + "hotspots { { 1, 2, x, 4 } }", DEF_E_PARSE, {"Numeral expected."}, EmptyWith()},
    {"EdgeCommaMissing", kHeader + "hotspots { { 1, 2 3, 4 } }", DEF_E_PARSE, {"',' expected."}, EmptyWith()},
    {"NoCommaOrBraceAfterEdges", kHeader + "hotspots { { 1, 2, 3, 4 5 } }", DEF_E_PARSE,
     {"',' or '}' expected."}, EmptyWith()},
    {"FailedHotspotIsDropped", kHeader + "hotspots { { 5, 6, 7, 8 } { 1, 2, 3, 4, name: x } }", DEF_E_PARSE,
     {"Literal string expected."}, WithHotspots({Hotspot(5, 6, 7, 8)})},
    {"TextKeyWithoutColon", kHeader + "hotspots { { 1, 2, 3, 4, verb \"v\" } }", DEF_E_PARSE, {"':' expected."},
     EmptyWith()},
    {"IntegerKeyWithoutColon", kHeader + "hotspots { { 1, 2, 3, 4, facing 1 } }", DEF_E_PARSE, {"':' expected."},
     EmptyWith()},
    {"FeetXString", kHeader + "hotspots { { 1, 2, 3, 4, feet_x: \"1\" } }", DEF_E_PARSE, {"Numeral expected."},
     EmptyWith()},
    {"FeetXOutOfRangeFailsWithoutALine", kHeader + "hotspots { { 1, 2, 3, 4, feet_x: 2147483648 } }", DEF_E_PARSE, {},
     EmptyWith()},
    {"FeetYLoneMinusFailsWithoutALine", kHeader + "hotspots { { 1, 2, 3, 4, feet_y: - } }", DEF_E_PARSE, {},
     EmptyWith()},
    {"IntegerKeyLimits", kHeader + "hotspots { { 1, 2, 3, 4, feet_x: -2147483648, feet_y: 2147483647 } }", 0, {},
     WithHotspots({EdgesAnd([](THotspot& h) { h.feet_x = INT32_MIN; h.feet_y = INT32_MAX; })})},
    {"EmptyNameThenName", kHeader + "hotspots { { 1, 2, 3, 4, name: \"\", name: \"b\" } }", 0, {},
     WithHotspots({EdgesAnd([](THotspot& h) { h.name = "b"; })})},
    {"MinusOneKeyThenKey", kHeader + "hotspots { { 1, 2, 3, 4, syntax: -1, syntax: 4 } }", 0, {},
     WithHotspots({EdgesAnd([](THotspot& h) { h.syntax = 4; })})},
    {"NameRedefined", kHeader + "hotspots { { 1, 2, 3, 4, name: \"a\", name: \"b\" } }", DEF_E_PARSE,
     {"'name' redefined."}, EmptyWith()},
    {"SpriteRedefined", kHeader + "hotspots { { 1, 2, 3, 4, sprite: \"a\", sprite: \"b\" } }", DEF_E_PARSE,
     {"'sprite' redefined."}, EmptyWith()},
    {"VerbRedefined", kHeader + "hotspots { { 1, 2, 3, 4, verb: \"a\", verb: \"b\" } }", DEF_E_PARSE,
     {"'verb' redefined."}, EmptyWith()},
    {"PrepRedefined", kHeader + "hotspots { { 1, 2, 3, 4, prep: \"a\", prep: \"b\" } }", DEF_E_PARSE,
     {"'prep' redefined."}, EmptyWith()},
    {"FeetXRedefined", kHeader + "hotspots { { 1, 2, 3, 4, feet_x: 1, feet_x: 2 } }", DEF_E_PARSE,
     {"'feet_x' redefined."}, EmptyWith()},
    {"FeetYRedefined", kHeader + "hotspots { { 1, 2, 3, 4, feet_y: 1, feet_y: 2 } }", DEF_E_PARSE,
     {"'feet_y' redefined."}, EmptyWith()},
    {"SyntaxRedefined", kHeader + "hotspots { { 1, 2, 3, 4, syntax: 1, syntax: 2 } }", DEF_E_PARSE,
     {"'syntax' redefined."}, EmptyWith()},
    {"FacingRedefined", kHeader + "hotspots { { 1, 2, 3, 4, facing: 1, facing: 2 } }", DEF_E_PARSE,
     {"'facing' redefined."}, EmptyWith()},
    {"CursorRedefined", kHeader + "hotspots { { 1, 2, 3, 4, cursor: 1, cursor: 2 } }", DEF_E_PARSE,
     {"'cursor' redefined."}, EmptyWith()},
    {"UnknownKey", kHeader + "hotspots { { 1, 2, 3, 4, colour: 1 } }", DEF_E_PARSE,
     {"Unexpected identifier 'colour'."}, EmptyWith()},
    {"NoCommaOrBraceAfterKey", kHeader + "hotspots { { 1, 2, 3, 4, name: \"a\" \"b\" } }", DEF_E_PARSE,
     {"',' or '}' expected."}, EmptyWith()},
    {"EndAfterKey", kHeader + "hotspots { { 1, 2, 3, 4, name: \"a\"", DEF_E_PARSE, {"',' or '}' expected."},
     EmptyWith()},
    // Where the key list's scanner fails, the hotspot is kept with the keys
    // read so far and the list of hotspots goes on reading.
    {"IllegalByteInKeyListKeepsTheHotspot", kHeader + "hotspots { { 1, 2, 3, 4, name: \"a\", ; } }\nscene: s\n", 0,
     {"Scanner error."}, EmptyWith([](TDEF& d) {
         // The scene entry proves that reading went on. After the illegal byte the first "}"
         // closes the list of hotspots, the second is a stray token that the entries skip, and
         // "scene: s" is then read as usual with code 0.
         d.scene = "s";
         d.hotspots = {EdgesAnd([](THotspot& h) { h.name = "a"; })};
     })},
    {"EndInKeyListKeepsTheHotspot", kHeader + "hotspots { { 1, 2, 3, 4, name: \"a\",", DEF_E_PARSE,
     {"Numeral or '}' expected."}, WithHotspots({EdgesAnd([](THotspot& h) { h.name = "a"; })})},
};
INSTANTIATE_TEST_SUITE_P(Hotspots, ParseDEFTest, testing::ValuesIn(kHotspotCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The raising conversion leaves ParseDEF with what was stored before it.
const ParseCase kRaisingCases[] = {
    {"ScaleLoneMinus", kHeader + "scene: a frontscale: -\n", 0, {}, EmptyWith([](TDEF& d) { d.scene = "a"; }),
     "'-' is not a valid integer value"},
    {"ScaleAboveRange", kHeader + "backy: 2147483648\n", 0, {}, EmptyWith(), "'2147483648' is not a valid integer value"},
    {"ScaleBelowRange", kHeader + "fronty: -2147483649\n", 0, {}, EmptyWith(),
     "'-2147483649' is not a valid integer value"},
    // The value is converted before the separator after it is read.
    {"RailPointBeforeItsComma", kHeader + "rails { (1, 2) (-", 0, {}, EmptyWith([](TDEF& d) { d.rails = {{1, 2}}; }),
     "'-' is not a valid integer value"},
    {"DepthAfterOthers", kHeader + "depths (1, 99999999999)", 0, {}, EmptyWith([](TDEF& d) { d.depths = {1}; }),
     "'99999999999' is not a valid integer value"},
    {"HotspotEdge", kHeader + "hotspots { { 5, 6, 7, 8 } { 1, -", 0, {}, WithHotspots({Hotspot(5, 6, 7, 8)}),
     "'-' is not a valid integer value"},
    {"AfterADiagnostic", kHeader + "hotspots { { 5, 6, 7, 8, ; { -, 1, 1, 1 } }", 0, {"Scanner error."},
     WithHotspots({Hotspot(5, 6, 7, 8)}), "'-' is not a valid integer value"},
};
// Scales, rail points, depths and hotspot edges raise on a numeral that does not convert. The
// integer keys of a hotspot do not: in the table above, feet_x: 2147483648 returns DEF_E_PARSE
// with no line. Callers have to be ready for both kinds of failure.
INSTANTIATE_TEST_SUITE_P(Raising, ParseDEFTest, testing::ValuesIn(kRaisingCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ParseDEFFileTest, MissingFileOrFolderIsAnOpenFailureAndLeavesTheModel) {
    test::TempDir dir;
    // The folder is tried as well because POSIX lets a folder be opened for reading, and that must
    // still be reported as an open failure.
    for (const std::filesystem::path& path : {dir / "missing.def", dir.Path()}) {
        // Made anew for each path, so that damage done by one call cannot carry over into the next
        // check.
        TDEF model = PreviousScene();
        std::vector<std::string> lines;
        // The sink gets a view, so each line is copied into a string of its own before the call
        // returns.
        EXPECT_EQ(ParseDEF(path.string(), model, [&](std::string_view line) { lines.emplace_back(line); }),
                  DEF_E_OPEN);
        EXPECT_TRUE(lines.empty());
        EXPECT_EQ(model, PreviousScene());
    }
}

// The iterator's own descriptor is counted too. It is open during each count, so it cancels out
// when two counts are compared.
std::size_t OpenDescriptorCount() {
    std::size_t count = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) ++count;
    return count;
}

TEST(ParseDEFFileTest, FileIsClosedOnEveryPath) {
    THARN_POSIX_ONLY("/proc");
    // Not every POSIX system has this folder, and without it the count cannot be taken.
    if (!std::filesystem::exists("/proc/self/fd")) GTEST_SKIP() << "no /proc/self/fd";
    test::TempDir dir;
    // One file for each way out of ParseDEF once the file is open: success, a returned error and
    // an exception.
    const std::pair<const char*, std::string> files[] = {
        {"valid.def", kHeader + "scene: a\n"},
        {"invalid.def", kHeader + "scene a\n"},
        {"raising.def", kHeader + "frontscale: -\n"},
    };
    for (const auto& [name, text] : files) test::WriteFileText(dir / name, text);
    // Taken after the files are written and before the first parse, so that only descriptors left
    // open by ParseDEF can change the count.
    std::size_t before = OpenDescriptorCount();
    for (const auto& [name, text] : files) {
        TDEF model;
        try {
            ParseDEF((dir / name).string(), model);
        } catch (const DEFConversionError&) {
        }
        // Runs after the catch, so the raising file is checked as well; a descriptor left open by
        // one file would also fail the later ones.
        EXPECT_EQ(OpenDescriptorCount(), before) << name;
    }
}

TEST(ParseDEFFileTest, WithoutASinkTheResultIsTheSame) {
    test::TempDir dir;
    // The illegal byte makes the parser report a line, so the missing sink is really put to use.
    // It also ends the entries with success, which is why the unfinished artbase after it does not
    // turn the result into an error.
    test::WriteFileText(dir / "f.def", kHeader + "scene: a ; artbase");
    TDEF model;
    EXPECT_EQ(ParseDEF((dir / "f.def").string(), model), 0);
    EXPECT_EQ(model.scene, "a");
}

struct ConversionCase {
    const char* numeral;
    bool ok;
    // Meaningful only when ok is true; the refused numerals put 0 here.
    std::int32_t value;
};

TEST(ConvertNumeralTest, AcceptsExactlyTheThirtyTwoBitRange) {
    // The limits are tried from both sides: 2147483647 passes and 2147483648 does not, -2147483648
    // passes and -2147483649 does not. Length alone decides nothing, since 21 characters of
    // leading zeros and a 1 still convert to 1. A lone minus and an empty text have no digits and
    // are refused.
    const ConversionCase cases[] = {
        {"0", true, 0},
        {"-0", true, 0},
        {"0042", true, 42},
        {"2147483647", true, INT32_MAX},
        {"-2147483648", true, INT32_MIN},
        {"2147483648", false, 0},
        {"-2147483649", false, 0},
        {"000000000000000000001", true, 1},
        {"99999999999999999999999", false, 0},
        {"-", false, 0},
        {"", false, 0},
    };
    for (const ConversionCase& conversion : cases) {
        SCOPED_TRACE(conversion.numeral);
        // No case converts to -7, so finding it afterwards proves that a refused numeral leaves
        // the caller's variable untouched.
        std::int32_t value = -7;
        EXPECT_EQ(TryConvertNumeral(conversion.numeral, value), conversion.ok);
        if (conversion.ok) {
            EXPECT_EQ(value, conversion.value);
            // Both functions must agree on each numeral: where TryConvertNumeral returns false,
            // ConvertNumeral throws.
            EXPECT_EQ(ConvertNumeral(conversion.numeral), conversion.value);
        } else {
            EXPECT_EQ(value, -7);
            EXPECT_THROW(ConvertNumeral(conversion.numeral), DEFConversionError);
        }
    }
}

}  // namespace
}  // namespace tharn
