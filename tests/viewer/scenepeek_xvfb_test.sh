#!/bin/sh
# SPDX-License-Identifier: MIT
# Starts the real ScenePeek under Xvfb, checks that its window appears with a
# client area of 802 x 499, closes it as a window manager would and expects
# the program to end with status 0. Skipped (status 77) without xvfb-run.
# Usage: scenepeek_xvfb_test.sh SCENEPEEK XWINDOWPROBE
set -u
if ! command -v xvfb-run >/dev/null 2>&1; then
    echo "xvfb-run is not installed: skipped"
    exit 77
fi
unset QT_QPA_PLATFORM
exec xvfb-run -a -s "-screen 0 1280x1024x24" sh -c '
    "$1" &
    viewer=$!
    size=$("$2" ScenePeek)
    found=$?
    waited=0
    while kill -0 "$viewer" 2>/dev/null && [ "$waited" -lt 100 ]; do
        sleep 0.1
        waited=$((waited + 1))
    done
    if kill -0 "$viewer" 2>/dev/null; then
        echo "ScenePeek did not end after its window was closed"
        kill "$viewer"
        wait "$viewer"
        exit 1
    fi
    wait "$viewer"
    status=$?
    echo "window: $size, found: $found, exit status: $status"
    [ "$found" -eq 0 ] && [ "$size" = "802x499" ] && [ "$status" -eq 0 ]
' sh "$1" "$2"
