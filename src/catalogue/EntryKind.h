// SPDX-License-Identifier: MIT
// What kind of file a catalogue entry holds, for previews and listings.
#pragma once

#include <string_view>

namespace tharn {

enum class EntryKind { kScene, kTT, kSS, kCOD, kHash, kOther };

// The kind that a stored name's extension gives (".def", ".tt", ".ss",
// ".cod", ".has", any case); kOther for every other name.
EntryKind KindOfName(std::string_view stored_name);

// The kind that the first bytes of a file show where its name tells nothing:
// a scene text begins with the word "scenefile" (any case). Gives kOther
// otherwise.
EntryKind KindOfContent(std::string_view first_bytes);

// "scene", "TT", "SS", "COD", "hash", "" for kOther.
std::string_view KindText(EntryKind kind);

}  // namespace tharn
