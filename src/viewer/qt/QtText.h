// SPDX-License-Identifier: MIT
#pragma once

#include <QString>
#include <string_view>

namespace tharn {

// A scene text (Windows-1252 bytes) as the window shows it.
QString FromWindows1252(std::string_view text);

// A text the player reads (Windows-1252 bytes with the game's stand-ins
// for Ä, Ö, Ü and ß) as the game shows it.
QString FromGameText(std::string_view text);

// A core text in UTF-8 (messages, file names) as the window shows it.
QString FromUtf8(std::string_view text);

}  // namespace tharn
