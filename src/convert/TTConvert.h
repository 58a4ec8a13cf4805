// SPDX-License-Identifier: MIT
// tiledump's conversion of one TT file: the printing layer over the TT
// reader's two steps (header, then tiles) and the 8-bit BMP writer.
#pragma once

#include <string>

#include "common/Input.h"
#include "convert/ConverterFrame.h"
#include "formats/TTFormat.h"

namespace tharn {

// Converts the opened TT file whose header has just passed CheckTTHeader:
// writes the "Converting" line, assembles the tiles and only then writes
// StripExtension(path) + ".bmp" with the header's palette scaled. Checked
// failures throw CheckedError.
void ConvertTT(Input& input, const TTTHeader& header, const std::string& path);

// What tiledump plugs into the converter frame.
class TTConverter final : public Converter {
public:
    bool CheckHeader(Input& input) override { return CheckTTHeader(input, header_); }
    const char* InvalidFileMessage() const override;
    void Convert(Input& input, const std::string& path) override { ConvertTT(input, header_, path); }

private:
    TTTHeader header_;
};

}  // namespace tharn
