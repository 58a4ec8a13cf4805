// SPDX-License-Identifier: MIT
// PO files in a build without gettext's library: refused, with the reason.
#include "common/CheckedError.h"
#include "translation/PoFile.h"

namespace tharn {

namespace {
constexpr const char* kNoLibrary = "PO files are not supported by this build (it has no libgettextpo); use CSV";
}

void WritePoFile(const std::string& path, const std::string&, const std::vector<TranslationMessage>&) {
    throw CheckedError(path, kNoLibrary);
}

Result<std::vector<TranslationMessage>> ReadPoFile(const std::string&) { return Refusal{kNoLibrary}; }

}  // namespace tharn
