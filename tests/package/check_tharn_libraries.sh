#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# check_tharn_libraries.sh THARN LIBRARY...: tharn's start costs little
# only while the C++ run-time and the libraries built into it stay out of
# the shared libraries it asks for; none of LIBRARY (a shared library's
# name up to ".so", as libzstd) may be among them.
set -euo pipefail
tharn=$1
shift
needed=$(readelf -d "$tharn" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p')
echo "tharn needs: $(echo $needed)"
for library in "$@"; do
    if printf '%s\n' "$needed" | grep -q "^$library\.so"; then
        echo "tharn loads $library at its start; it should be linked into the program"
        exit 1
    fi
done
echo "ok: none of $* is loaded at tharn's start"
