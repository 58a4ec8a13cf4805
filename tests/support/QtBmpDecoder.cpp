// SPDX-License-Identifier: MIT
#include <QImage>
#include <QString>

#include "support/TestSupport.h"

namespace tharn::test {

// Reads a BMP through QImage into a DecodedBmp, filling the colour table and indices only for an
// Indexed8 image and the RGB pixels for whatever Qt can load, and returning early when the image
// is null.
DecodedBmp DecodeBmpWithQt(const std::filesystem::path& path) {
    DecodedBmp decoded;
    QImage image(QString::fromStdString(path.string()), "BMP");
    if (image.isNull()) return decoded;
    decoded.ok = true;
    decoded.width = image.width();
    decoded.height = image.height();
    decoded.indexed = image.format() == QImage::Format_Indexed8;
    if (decoded.indexed) {
        for (QRgb color : image.colorTable()) decoded.color_table.push_back(color);
        for (int y = 0; y < image.height(); ++y) {
            // Scan lines are padded to 4 bytes, so only the first width bytes are copied; a row of
            // 3 pixels would otherwise bring a fourth index.
            const uchar* row = image.constScanLine(y);
            decoded.indices.insert(decoded.indices.end(), row, row + image.width());
        }
    }
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) decoded.rgb.push_back(image.pixel(x, y) & 0xFFFFFFu);
    return decoded;
}

}  // namespace tharn::test
