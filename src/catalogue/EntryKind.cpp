// SPDX-License-Identifier: MIT
#include "catalogue/EntryKind.h"

#include "common/DirectorySearch.h"

namespace tharn {

namespace {

// Sorts files into kinds, by the extension of the name or by the first bytes of the content, and
// gives the word that describes a kind. The two tests do not call each other; a caller tries the
// content when the name gives kOther.
struct ExtensionKind {
    std::string_view extension;
    EntryKind kind;
};
constexpr ExtensionKind kExtensionKinds[] = {
    {".def", EntryKind::kScene}, {".tt", EntryKind::kTT},   {".ss", EntryKind::kSS},
    {".cod", EntryKind::kCOD},   {".has", EntryKind::kHash},
};

constexpr std::string_view kSceneWord = "scenefile";

}  // namespace

EntryKind KindOfName(std::string_view stored_name) {
    const std::size_t dot = stored_name.find_last_of('.');
    if (dot == std::string_view::npos) return EntryKind::kOther;
    // The extension starts at the last dot, so "ROOM.TT" gives ".TT" and matches, while
    // "ROOM.TT.BAK" gives ".BAK" and does not.
    const std::string_view extension = stored_name.substr(dot);
    for (const ExtensionKind& known : kExtensionKinds)
        if (NamesEqualIgnoringCase(extension, known.extension)) return known.kind;
    return EntryKind::kOther;
}

EntryKind KindOfContent(std::string_view first_bytes) {
    // The length is checked first, as fewer bytes than the word cannot hold it; what follows the
    // word is not looked at.
    if (first_bytes.size() >= kSceneWord.size() &&
        NamesEqualIgnoringCase(first_bytes.substr(0, kSceneWord.size()), kSceneWord))
        return EntryKind::kScene;
    return EntryKind::kOther;
}

std::string_view KindText(EntryKind kind) {
    switch (kind) {
        case EntryKind::kScene: return "scene";
        case EntryKind::kTT: return "TT";
        case EntryKind::kSS: return "SS";
        case EntryKind::kCOD: return "COD";
        case EntryKind::kHash: return "hash";
        case EntryKind::kOther: break;
    }
    return "";
}

}  // namespace tharn
