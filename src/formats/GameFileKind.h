// SPDX-License-Identifier: MIT
// GameFileKind: what a file of the game holds, told by its name (a catalogue's
// listing) or by its first bytes (the PNG round trip, an entry whose name
// tells nothing).
#pragma once

#include <string_view>

#include "common/Input.h"

namespace tharn {

enum class GameFileKind { kScene, kTT, kSS, kCOD, kHash, kOther };

// The kind that a stored name's extension gives (".def", ".tt", ".ss",
// ".cod", ".has", any case); kOther for every other name.
GameFileKind KindOfName(std::string_view stored_name);

// The kind the content shows, by the cheap first stage of each reader, in
// this order: a TT header (ExamineTTHeader), the SS magic (ExamineSSHeader),
// a size of Width x Height + 4 (ExamineCODHeader), then a scene text, which
// begins with the word "scenefile" (any case). A header that is of its
// format but beyond the project's limits still gives the format's kind: the
// reader tells it is too large. kOther for anything else (never kHash), and
// for an input too short for any of them. Reads from the start and leaves
// the position anywhere; a device failure throws CheckedError.
GameFileKind KindOfContent(Input& input);

// "scene", "TT", "SS", "COD", "hash", "" for kOther.
std::string_view KindText(GameFileKind kind);

}  // namespace tharn
