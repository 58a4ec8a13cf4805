#!/bin/sh
# SPDX-License-Identifier: MIT
# make-icon.sh SVG ICO: draws the SVG at the sizes Windows shows an icon in
# (16 to 48 pixels for lists and the task bar, 256 for large tiles) with
# rsvg-convert and puts them into one .ico with icotool (the 256-pixel one
# as PNG, as Windows Vista and later read it).
set -eu
svg=$1
ico=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
for size in 16 24 32 48 64 256; do
    rsvg-convert -w "$size" -h "$size" -o "$work/icon-$size.png" "$svg"
done
icotool -c -o "$work/icon.ico" "$work/icon-16.png" "$work/icon-24.png" "$work/icon-32.png" \
    "$work/icon-48.png" "$work/icon-64.png" -r "$work/icon-256.png"
mv "$work/icon.ico" "$ico"
