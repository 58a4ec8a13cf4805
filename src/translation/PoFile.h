// SPDX-License-Identifier: MIT
// PO files and their templates, read and written by gettext's own library,
// so that every quoting and wrapping rule is gettext's.
#pragma once

#include <string>
#include <vector>

#include "common/Result.h"
#include "translation/TranslationFile.h"

namespace tharn {

// Writes the messages as a PO file (kPo) or template (kPot), after a header
// that leaves the language unknown and gives the charset as UTF-8; the file
// at path is replaced atomically. project names the game in the header.
// Throws CheckedError on the file.
void WritePoFile(const std::string& path, const std::string& project, const std::vector<TranslationMessage>& messages);

// Every message but the header and the obsolete ones. Refused: a file that
// cannot be read, is larger than kMaxTranslationFileBytes, is no PO file
// (gettext's first complaint, with its line), or is in a charset other than
// UTF-8 (or ASCII).
Result<std::vector<TranslationMessage>> ReadPoFile(const std::string& path);

}  // namespace tharn
