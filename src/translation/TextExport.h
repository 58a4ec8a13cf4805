// SPDX-License-Identifier: MIT
// `tharn text export`: every player-visible text of a game into a file for
// translators.
#pragma once

#include <string>
#include <vector>

#include "translation/CsvFile.h"
#include "translation/TextPlaces.h"
#include "translation/TranslationFile.h"

namespace tharn {

// One message per distinct text, in the order the texts first appear, with
// every place that uses it. With context_per_place, every place is a message
// of its own, its id as the context, so that each is translated apart.
std::vector<TranslationMessage> MessagesForPlaces(const std::vector<TextPlace>& places, bool context_per_place);

// One row per place, the translation empty.
std::vector<CsvRow> CsvRowsForPlaces(const std::vector<TextPlace>& places);

// Writes the texts in the format the path's name tells (TranslationFormatOf),
// replacing the file atomically; project names the game in a PO header.
// Gives how many messages (PO) or rows (CSV) it wrote. Throws CheckedError
// on the file.
std::size_t WriteTranslationFile(const std::string& path, TranslationFormat format, const std::string& project,
                          const std::vector<TextPlace>& places, bool context_per_place);

}  // namespace tharn
