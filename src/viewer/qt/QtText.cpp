// SPDX-License-Identifier: MIT
#include "viewer/qt/QtText.h"

#include "common/GameText.h"
#include "common/Windows1252.h"

namespace tharn {

// Converts the program's byte texts to QString. The first two decode to UTF-16 and copy the units,
// so the result outlives the temporary; UTF-8 goes straight to Qt.
QString FromWindows1252(std::string_view text) {
    const std::u16string decoded = Windows1252ToUtf16(text);
    return QString(reinterpret_cast<const QChar*>(decoded.data()), static_cast<qsizetype>(decoded.size()));
}

QString FromGameText(std::string_view text) {
    const std::u16string decoded = GameTextToUtf16(text);
    return QString(reinterpret_cast<const QChar*>(decoded.data()), static_cast<qsizetype>(decoded.size()));
}

QString FromUtf8(std::string_view text) {
    // The length is passed along, so the view needs no terminating zero.
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

}  // namespace tharn
