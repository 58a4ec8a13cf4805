// SPDX-License-Identifier: MIT
#include "formats/GameFileKind.h"

#include <array>

#include "common/DirectorySearch.h"
#include "formats/CODFormat.h"
#include "formats/SSFormat.h"
#include "formats/TTFormat.h"

namespace tharn {

namespace {

// Classifies a file either from its name's extension, looked up in a small table, or from its
// content, by trying the header checks of the formats one after another. The two ways are
// independent and can disagree, since neither consults the other. The first match wins in both,
// and kOther is the answer when nothing matches.
struct ExtensionKind {
    std::string_view extension;
    GameFileKind kind;
};
constexpr ExtensionKind kExtensionKinds[] = {
    {".def", GameFileKind::kScene}, {".tt", GameFileKind::kTT},   {".ss", GameFileKind::kSS},
    {".cod", GameFileKind::kCOD},   {".has", GameFileKind::kHash},
};

constexpr std::string_view kSceneWord = "scenefile";

// kTooLarge counts as a match here, as the header was recognised even though the picture cannot be
// converted.
bool OfTheFormat(HeaderVerdict verdict) { return verdict != HeaderVerdict::kNotThisFormat; }

// Compares just the first 9 bytes, so whatever follows the word does not matter. The seek is
// needed because the header checks before it move the position.
bool BeginsWithSceneWord(Input& input) {
    std::array<char, kSceneWord.size()> first{};
    input.Seek(0);
    const std::size_t got = input.ReadSome(first.data(), first.size());
    return got == first.size() && NamesEqualIgnoringCase(std::string_view(first.data(), got), kSceneWord);
}

}  // namespace

GameFileKind KindOfName(std::string_view stored_name) {
    // The last dot decides, and the extension keeps it as the table does: "a.tt.cod" gives ".cod".
    // A name ending in a dot gives ".", which matches no row.
    const std::size_t dot = stored_name.find_last_of('.');
    if (dot == std::string_view::npos) return GameFileKind::kOther;
    const std::string_view extension = stored_name.substr(dot);
    for (const ExtensionKind& known : kExtensionKinds)
        if (NamesEqualIgnoringCase(extension, known.extension)) return known.kind;
    return GameFileKind::kOther;
}

GameFileKind KindOfContent(Input& input) {
    TTTHeader tt;
    if (OfTheFormat(ExamineTTHeader(input, tt))) return GameFileKind::kTT;
    std::array<std::uint8_t, kSSFileHeaderSize> ss{};
    if (OfTheFormat(ExamineSSHeader(input, ss))) return GameFileKind::kSS;
    TCODHeader cod;
    // The COD check has no signature to go by, just a size that fits: 12 bytes with a header of 4
    // x 2 pass. The TT and SS checks therefore come first.
    if (OfTheFormat(ExamineCODHeader(input, cod))) return GameFileKind::kCOD;
    if (BeginsWithSceneWord(input)) return GameFileKind::kScene;
    return GameFileKind::kOther;
}

std::string_view KindText(GameFileKind kind) {
    switch (kind) {
        case GameFileKind::kScene: return "scene";
        case GameFileKind::kTT: return "TT";
        case GameFileKind::kSS: return "SS";
        case GameFileKind::kCOD: return "COD";
        case GameFileKind::kHash: return "hash";
        case GameFileKind::kOther: break;
    }
    return "";
}

}  // namespace tharn
