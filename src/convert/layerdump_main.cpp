// SPDX-License-Identifier: MIT
// layerdump: turns every COD image that matches its one argument into a BMP
// file beside it, shown through the grey palette.
#include "convert/CODConvert.h"
#include "convert/ConverterFrame.h"

int main(int argc, char** argv) {
    tharn::CODConverter converter;
    return tharn::ConverterMain("layerdump", converter, argc, argv);
}
