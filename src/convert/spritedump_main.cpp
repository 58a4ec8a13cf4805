// SPDX-License-Identifier: MIT
// spritedump: turns every frame of every SS sprite file that matches its one
// argument into a BMP file of its own beside it.
#include "convert/ConverterFrame.h"
#include "convert/SpriteDump.h"

int main(int argc, char** argv) {
    tharn::SpriteDumpConverter converter;
    return tharn::ConverterMain("spritedump", converter, argc, argv);
}
