// SPDX-License-Identifier: MIT
#include "translation/TranslationFile.h"

#include "common/DirectorySearch.h"
#include "common/PathNames.h"

namespace tharn {

namespace {

// Tells a translation file's format from its name alone, without opening it: LowerExtension cuts
// out the last extension and folds its case, and TranslationFormatOf compares that with the known
// ones.
std::string LowerExtension(std::string_view file_name) {
    const std::string name = FileNameOf(std::string(file_name));
    const std::size_t dot = name.rfind('.');
    if (dot == std::string::npos) return {};
    // The dot is kept, so "hall.fr.PO" gives ".po".
    return AsciiFolded(name.substr(dot));
}

}  // namespace

Result<TranslationFormat> TranslationFormatOf(std::string_view file_name) {
    const std::string extension = LowerExtension(file_name);
    if (extension == ".po") return TranslationFormat::kPo;
    if (extension == ".pot") return TranslationFormat::kPot;
    if (extension == ".csv") return TranslationFormat::kCsv;
    return Refusal{"not a translation file: its name ends in neither .po, .pot nor .csv"};
}

}  // namespace tharn
