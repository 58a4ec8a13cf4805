// SPDX-License-Identifier: MIT
// tiledump: turns every TT tiled image that matches its one argument into a
// BMP file beside it.
#include "convert/ConverterFrame.h"
#include "convert/TTConvert.h"

int main(int argc, char** argv) {
    tharn::TTConverter converter;
    return tharn::ConverterMain("tiledump", converter, argc, argv);
}
