// SPDX-License-Identifier: MIT
#pragma once

namespace tharn {

// Token kinds of the scene definition text, with the numbers that identify them.
enum TTokenKind : int {
    tkNone = 0,        // no token begun yet
    tkIdentifier = 1,  // letter or "_", then letters, digits and "_"
    tkNumeral = 2,     // digit or "-", then digits
    tkColon = 3,
    tkString = 4,  // the bytes between a pair of double quotes
    tkOpenParen = 5,
    tkCloseParen = 6,
    tkOpenBrace = 7,
    tkCloseBrace = 8,
    tkComma = 9,
    tkEndOfInput = 10,
};

}  // namespace tharn
