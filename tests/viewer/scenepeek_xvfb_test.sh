#!/bin/sh
# SPDX-License-Identifier: MIT
# Starts the real ScenePeek under Xvfb twice: bare, where its window must
# appear with a client area of 802 x 499, and as "ScenePeek samples/hall.def"
# from the folder above SAMPLES, where the caption must name the scene and
# the client area fit its 320 x 200 picture (482 x 219). X counts the menu
# bar (20 pixels high) into the window, so the probe sees it 20 higher. Each window is
# closed as a window manager would, and the program must end with status 0.
# Skipped (status 77) without xvfb-run.
# Usage: scenepeek_xvfb_test.sh SCENEPEEK XWINDOWPROBE SAMPLES
set -u
if ! command -v xvfb-run >/dev/null 2>&1; then
    echo "xvfb-run is not installed: skipped"
    exit 77
fi
unset QT_QPA_PLATFORM
# The program remembers its windows in the user's settings: these starts use
# a settings folder of their own, empty at first, never the user's.
settings_home=$(mktemp -d) || exit 1
trap 'rm -rf "$settings_home"' EXIT
export XDG_CONFIG_HOME="$settings_home"
cd "$3/.." || exit 1
xvfb-run -a -s "-screen 0 1280x1024x24" sh -c '
    # run TITLE EXPECTED-SIZE [ARGUMENT]: one start, probed and closed.
    run() {
        title=$1
        expected=$2
        shift 2
        "$viewer_program" "$@" &
        viewer=$!
        size=$("$probe" "$title")
        found=$?
        waited=0
        while kill -0 "$viewer" 2>/dev/null && [ "$waited" -lt 100 ]; do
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
    viewer_program=$1
    probe=$2
    run ScenePeek 802x519 &&
        run "ScenePeek - samples/hall.def" 482x239 samples/hall.def
' sh "$1" "$2"
