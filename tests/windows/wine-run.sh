#!/bin/sh
# SPDX-License-Identifier: MIT
# wine-run.sh PROGRAM.exe [ARGUMENTS...]: runs a Windows program of the tests
# under wine; the Windows build's test runner (CMAKE_CROSSCOMPILING_EMULATOR).
# Before the first program of a run it starts one wineserver for the prefix,
# kept for a minute past its last program, and wine's own services, once:
# programs racing to start them were seen to die at once with no output, or
# to hang, and each test starting wine afresh made a run of the tests take
# most of an hour. Later programs find the server running and start at once.
# THARN_WINE names wine (default: wine from PATH).
set -u
wine=${THARN_WINE_PROGRAM:-wine}
prefix=${WINEPREFIX:-$HOME/.wine}

# wine's server folder for the prefix: named by the prefix's device and inode.
server_socket() {
    [ -d "$prefix" ] || return 1
    device=$(stat -c %D "$prefix") && inode=$(stat -c %i "$prefix") || return 1
    [ -S "/tmp/.wine-$(id -u)/server-$device-$(printf %x "$inode")/socket" ]
}

if ! server_socket; then
    mkdir -p "$(dirname "$prefix")"
    (
        flock 9
        # The server and the services outlive this script: they must not
        # hold the lock (descriptor 9) after it.
        if ! server_socket; then
            [ -f "$prefix/system.reg" ] || wineboot --init >/dev/null 2>&1 9>&-
            wineserver -p60 >/dev/null 2>&1 9>&-
            # One program that starts the services before any test does.
            timeout 300 "$wine" cmd /c exit 0 >/dev/null 2>&1 9>&-
        fi
    ) 9>"$prefix.lock"
fi
exec "$wine" "$@"
