// SPDX-License-Identifier: MIT
// CSV translation files over any bytes: refused or read, never more; rows
// that read are written and read again to the same rows, and laid over the
// sample game's texts they change only what they may. (PO files are read by
// gettext's library, which keeps state of its own between runs that the
// fuzzer's leak check would take for leaks; their hostile forms are in the
// tests.)
#include <cstdlib>
#include <string>

#include "catalogue/Catalogue.h"
#include "FuzzSupport.h"
#include "translation/CsvFile.h"
#include "translation/TextImport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    const tharn::Result<std::vector<tharn::CsvRow>> rows = tharn::ParseCsvText(text);
    if (!rows) return 0;
    const tharn::Result<std::vector<tharn::CsvRow>> again = tharn::ParseCsvText(tharn::CsvText(rows.Value()));
    if (!again || again.Value().size() != rows.Value().size()) std::abort();
    for (std::size_t i = 0; i < rows.Value().size(); ++i)
        if (again.Value()[i].translation != rows.Value()[i].translation || again.Value()[i].id != rows.Value()[i].id)
            std::abort();

    const std::string path = tharn::fuzz::WriteInputFile("input.csv", data, size);
    const tharn::Result<std::vector<tharn::TranslationMessage>> messages = tharn::ReadTranslationFile(path);
    if (!messages) std::abort();
    static const tharn::Result<tharn::Catalogue> game =
        tharn::Catalogue::Open(std::string(THARN_SOURCE_DIR) + "/samples/tharn.has");
    if (!game) std::abort();
    static const tharn::GameTexts texts = tharn::CollectGameTexts(game.Value());
    const tharn::TranslationOutcome outcome = tharn::ApplyTranslation(game.Value(), texts, messages.Value());
    for (const tharn::ChangedScene& scene : outcome.scenes)
        if (scene.bytes.find('\0') != std::string::npos) std::abort();
    return 0;
}
