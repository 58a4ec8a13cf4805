#!/bin/sh
# SPDX-License-Identifier: MIT
# Starts the real ScenePeek under Xvfb twice: bare, where its window must
# appear with a client area of 802 x 499, and as "ScenePeek samples/hall.def"
# from the folder above SAMPLES, where the caption must name the scene and
# the client area fit its 320 x 200 picture (482 x 219). X counts the menu
# bar (20 pixels high) into the window, so the probe sees it 20 higher. Each window is
# closed as a window manager would, and the program must end with status 0.
# A third start, "ScenePeek samples/tharn.has", opens the Game window beside
# the main window; game_window_columns.py checks in screenshots that its
# tree shows every name whole and that the Name column follows a drag of its
# divider (the screenshots are left in WORK-DIR); then the main window is
# closed and the program must end with status 0.
# Skipped (status 77) without xvfb-run, xdotool or ImageMagick's import.
# Usage: scenepeek_xvfb_test.sh SCENEPEEK XWINDOWPROBE SAMPLES WORK-DIR
set -u
for tool in xvfb-run xdotool import; do
    if ! command -v "$tool" >/dev/null 2>&1; then
        echo "$tool is not installed: skipped"
        exit 77
    fi
done
columns_check="$(cd "$(dirname "$0")" && pwd)/game_window_columns.py"
work_dir=$4
rm -rf "$work_dir" && mkdir -p "$work_dir" || exit 1
unset QT_QPA_PLATFORM
# The program remembers its windows in the user's settings: these starts use
# a settings folder of their own, empty at first, never the user's.
settings_home=$(mktemp -d) || exit 1
trap 'rm -rf "$settings_home"' EXIT
export XDG_CONFIG_HOME="$settings_home"
cd "$3/.." || exit 1
xvfb-run -a -s "-screen 0 1280x1024x24" sh -c '
    # ended ARGUMENTS: waits for the started program to end after its window
    # was closed; prints and gives its exit status (1 when it does not end).
    ended() {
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
    }
    # run TITLE EXPECTED-SIZE [ARGUMENT]: one start, probed and closed.
    run() {
        title=$1
        expected=$2
        shift 2
        "$viewer_program" "$@" &
        viewer=$!
        size=$("$probe" "$title")
        found=$?
        ended "$@"
        status=$?
        echo "ScenePeek $*: window \"$title\": $size, found: $found, exit status: $status"
        [ "$found" -eq 0 ] && [ "$size" = "$expected" ] && [ "$status" -eq 0 ]
    }
    # run_game: the Game window over the sample game, its columns checked in
    # screenshots; then the main window is closed.
    run_game() {
        "$viewer_program" samples/tharn.has &
        viewer=$!
        game=$(timeout 20 xdotool search --sync --onlyvisible --name "^Game - samples/tharn[.]has\$" | head -n 1)
        if [ -z "$game" ]; then
            echo "ScenePeek samples/tharn.has: no Game window appeared"
            checked=1
        else
            python3 "$columns_check" "$game" "$work_dir"
            checked=$?
        fi
        "$probe" ScenePeek >/dev/null
        found=$?
        ended samples/tharn.has
        status=$?
        echo "ScenePeek samples/tharn.has: columns checked: $checked, main window found: $found, exit status: $status"
        [ "$checked" -eq 0 ] && [ "$found" -eq 0 ] && [ "$status" -eq 0 ]
    }
    viewer_program=$1
    probe=$2
    columns_check=$3
    work_dir=$4
    run ScenePeek 802x519 &&
        run "ScenePeek - samples/hall.def" 482x239 samples/hall.def &&
        run_game
' sh "$1" "$2" "$columns_check" "$work_dir"
