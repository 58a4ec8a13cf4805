// SPDX-License-Identifier: MIT
#include "viewer/qt/ViewerFonts.h"

#include <QStringList>

namespace tharn {

// Builds the two fonts from family lists in order of preference: Qt tries the names in turn and
// uses the style hint when none is found. Sizes are in pixels, not points, so the logical DPI does
// not change them.
QFont FormFont() {
    QFont font;
    font.setFamilies({"MS Sans Serif", "Microsoft Sans Serif", "Liberation Sans", "Arial", "Nimbus Sans", "Helvetica"});
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(11);
    return font;
}

QFont MemoFont() {
    QFont font;
    font.setFamilies({"Courier New", "Liberation Mono", "Nimbus Mono PS", "Courier", "DejaVu Sans Mono"});
    font.setStyleHint(QFont::TypeWriter);
    font.setFixedPitch(true);
    font.setPixelSize(13);
    return font;
}

}  // namespace tharn
