// SPDX-License-Identifier: MIT
// Translation files over any bytes: the first byte picks CSV or PO, the rest
// is the file. Refused or read, never more; CSV rows that read are written
// and read again to the same rows, and PO messages laid over the sample
// game's texts change only what they may.
#include <cstdlib>
#include <string>

#include "catalogue/Catalogue.h"
#include "FuzzSupport.h"
#include "translation/CsvFile.h"
#include "translation/TextImport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const bool csv = (data[0] & 1) == 0;
    if (csv) {
        const std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
        const tharn::Result<std::vector<tharn::CsvRow>> rows = tharn::ParseCsvText(text);
        if (rows) {
            const tharn::Result<std::vector<tharn::CsvRow>> again = tharn::ParseCsvText(tharn::CsvText(rows.Value()));
            if (!again || again.Value().size() != rows.Value().size()) std::abort();
            for (std::size_t i = 0; i < rows.Value().size(); ++i)
                if (again.Value()[i].translation != rows.Value()[i].translation) std::abort();
        }
    }
    const std::string path = tharn::fuzz::WriteInputFile(csv ? "input.csv" : "input.po", data + 1, size - 1);
    const tharn::Result<std::vector<tharn::TranslationMessage>> messages = tharn::ReadTranslationFile(path);
    if (!messages) return 0;
    static const tharn::Result<tharn::Catalogue> game =
        tharn::Catalogue::Open(std::string(THARN_SOURCE_DIR) + "/samples/tharn.has");
    if (!game) std::abort();
    const tharn::GameTexts texts = tharn::CollectGameTexts(game.Value());
    const tharn::TranslationOutcome outcome = tharn::ApplyTranslation(game.Value(), texts, messages.Value());
    for (const tharn::ChangedScene& scene : outcome.scenes)
        if (scene.bytes.find('\0') != std::string::npos) std::abort();
    return 0;
}
