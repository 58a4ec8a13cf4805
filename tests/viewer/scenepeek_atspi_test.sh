#!/bin/sh
# SPDX-License-Identifier: MIT
# ScenePeek as a screen reader hears it: an Xvfb display and a D-Bus session
# of their own (the accessibility bus is started from it on demand), in
# which scenepeek_atspi_test.py reads the status text over the hall's door
# through AT-SPI. Skipped (status 77) without xvfb-run, dbus-run-session,
# xdotool or a Python that has AT-SPI's bindings (python3-gi with
# gir1.2-atspi-2.0: Debian's own Python, which another python3 first on the
# PATH may not be).
# Usage: scenepeek_atspi_test.sh SCENEPEEK THARN SAMPLES
set -u
for tool in xvfb-run dbus-run-session xdotool; do
    if ! command -v "$tool" >/dev/null 2>&1; then
        echo "$tool is not installed: skipped"
        exit 77
    fi
done
python=""
for candidate in python3 /usr/bin/python3; do
    if "$candidate" -c 'import gi; gi.require_version("Atspi", "2.0"); from gi.repository import Atspi' 2>/dev/null; then
        python=$candidate
        break
    fi
done
if [ -z "$python" ]; then
    echo "no python3 with AT-SPI's bindings (python3-gi, gir1.2-atspi-2.0): skipped"
    exit 77
fi
unset QT_QPA_PLATFORM
settings_home=$(mktemp -d) || exit 1
trap 'rm -rf "$settings_home"' EXIT
export XDG_CONFIG_HOME="$settings_home"
script="$(cd "$(dirname "$0")" && pwd)/scenepeek_atspi_test.py"
# The session's bus daemon says on stderr that it cannot raise its file
# limit in a container; that is no failure of the test.
# Display numbers from 140 up: two runs of xvfb-run -a that start at once
# from the same number may both take it, and the real-window test starts
# from 99.
xvfb-run -a -n 140 -s "-screen 0 1280x1024x24" dbus-run-session -- "$python" "$script" "$1" "$2" "$3"
