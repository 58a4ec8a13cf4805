#!/bin/sh
# SPDX-License-Identifier: MIT
# Starts the Windows build's ScenePeek.exe under wine on an Xvfb display
# twice, as the Linux test starts the Linux build: bare, where its window
# must appear with a client area of 802 x 519, and as
# "ScenePeek samples/hall.def" from the folder above SAMPLES, where the
# caption must name the scene and the client area fit its 320 x 200 picture
# below the menu bar (482 x 239). On Windows the menu bar is inside the
# client area, as X counts it. Each window is closed as its close button
# does, and the program must end with status 0 (as the desktop's start
# reports it). Both programs run on a wine desktop of their own on the Xvfb
# display. Skipped (status 77) without xvfb-run.
# Usage: scenepeek_wine_xvfb_test.sh SCENEPEEK.EXE WINWINDOWPROBE.EXE SAMPLES
set -u
if ! command -v xvfb-run >/dev/null 2>&1; then
    echo "xvfb-run is not installed: skipped"
    exit 77
fi
wine=${THARN_WINE:-wine}
# Qt's platform for the test runs must not reach this program.
unset WINEQT_QPA_PLATFORM QT_QPA_PLATFORM
cd "$3/.." || exit 1
xvfb-run -a -s "-screen 0 1280x1024x24" sh -c '
    # run TITLE EXPECTED-SIZE [ARGUMENT]: one start, probed and closed. The
    # program remembers its windows in the registry: each start begins
    # without them.
    run() {
        title=$1
        expected=$2
        shift 2
        "$wine" reg delete "HKCU\\Software\\Tharnwick" /f >/dev/null 2>&1
        timeout 120 "$wine" explorer "/desktop=$desktop,1280x1024" "$viewer_program" "$@" &
        viewer=$!
        size=$(timeout 60 "$wine" explorer "/desktop=$desktop,1280x1024" "$probe" "$title")
        found=$?
        size=$(printf "%s" "$size" | tr -d "\r")
        waited=0
        while kill -0 "$viewer" 2>/dev/null && [ "$waited" -lt 200 ]; do
            sleep 0.1
            waited=$((waited + 1))
        done
        if kill -0 "$viewer" 2>/dev/null; then
            echo "ScenePeek $* did not end after its window was closed"
            kill "$viewer"
            wait "$viewer"
            return 1
        fi
        wait "$viewer"
        status=$?
        echo "ScenePeek $*: window \"$title\": $size, found: $found, exit status: $status"
        [ "$found" -eq 0 ] && [ "$size" = "$expected" ] && [ "$status" -eq 0 ]
    }
    wine=$1
    viewer_program=$2
    probe=$3
    # A wine desktop of this display: the wine server of the test run and
    # its default desktop may have started before there was a display.
    desktop=tharn-xvfb-$$
    run ScenePeek 802x519 &&
        run "ScenePeek - samples/hall.def" 482x239 samples/hall.def
' sh "$wine" "$1" "$2"
