#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# check_lintian.sh PACKAGE.deb|FOLDER: Debian's own checker must find no
# error and no warning in the package. Its notes of the lower levels (info,
# pedantic) are shown but not counted.
set -euo pipefail
package=$1
# A folder stands for the one package in it.
if [ -d "$package" ]; then
    packages=("$package"/*.deb)
    [ ${#packages[@]} -eq 1 ] && [ -f "${packages[0]}" ] || { echo "not one .deb in $package"; exit 1; }
    package=${packages[0]}
fi
command -v lintian >/dev/null || { echo "lintian is not installed (scripts/test installs it)"; exit 1; }
set +e
report=$(lintian --display-level '>=pedantic' --fail-on error,warning "$package" 2>&1)
status=$?
set -e
# lintian's note that it runs as root says nothing about the package.
printf '%s\n' "$report" | grep -v '^running with root privileges' || true
if [ "$status" -ne 0 ]; then
    echo "lintian reports errors or warnings in $package (exit status $status)"
    exit 1
fi
echo "ok: lintian reports no error and no warning"
