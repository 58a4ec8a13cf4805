#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# check_man_pages.sh MAN_DIR THARN: every manual page in MAN_DIR reads in man
# without a warning, and the page of tharn tells every command and option
# that tharn's help texts name: each command has a subsection whose heading
# begins with "tharn" and its words (in tharn-NOUN.1 where that page exists,
# else in tharn.1), and each option of the command appears there. -h and
# --help, which every command may take, need only appear somewhere in the page.
set -euo pipefail
man_dir=$(cd "$1" && pwd)
tharn=$(readlink -f "$2")
source "$(dirname "$0")/tharn_help.sh"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"  # tharn's commands may take "--help" for a file name; let them look here
failures=0

fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}

# The page as man shows it, one paragraph a line, so that no word is broken.
render() {
    LC_ALL=C.UTF-8 MANWIDTH=1000 man --no-hyphenation --no-justification -l "$1" 2>/dev/null
}

# The subsection of a rendered page whose heading begins with "tharn WORDS".
subsection() {  # subsection WORDS < RENDERED-PAGE
    awk -v heading="   tharn $1" '
        index($0, heading) == 1 && (length($0) == length(heading) || substr($0, length(heading) + 1, 1) == " ") {
            inside = 1; print; next
        }
        inside && match($0, /[^ ]/) && RSTART <= 4 { inside = 0 }
        inside { print }'
}

mentions() {  # mentions OPTION < TEXT
    grep -qE -- "(^|[^[:alnum:]-])$1([^[:alnum:]-]|\$)"
}

for page in "$man_dir"/*.1; do
    warnings=$(LC_ALL=C.UTF-8 MANROFFSEQ='' MANWIDTH=80 man --warnings -E UTF-8 -l "$page" 2>&1 >/dev/null)
    if [ -n "$warnings" ]; then fail "man $(basename "$page"): $warnings"; else echo "ok: man $(basename "$page")"; fi
done

mapfile -t commands < <(tharn_commands "$tharn")
[ ${#commands[@]} -gt 0 ] || { echo "FAIL: no command found in 'tharn --help'"; exit 1; }
render "$man_dir/tharn.1" >tharn.txt

while IFS= read -r option; do
    mentions "$option" <tharn.txt || fail "tharn.1 does not mention $option from 'tharn --help'"
done < <(tharn_help_text "$tharn" | tharn_options)

for command in "${commands[@]}"; do
    page=$man_dir/tharn-${command%% *}.1
    [ -f "$page" ] || page=$man_dir/tharn.1
    render "$page" >page.txt
    subsection "$command" <page.txt >section.txt
    if [ ! -s section.txt ]; then
        fail "$(basename "$page") has no subsection 'tharn $command'"
        continue
    fi
    # shellcheck disable=SC2086 # the command's words are its arguments
    help=$(tharn_help_text "$tharn" $command)
    checked=0
    failures_before=$failures
    while IFS= read -r option; do
        checked=$((checked + 1))
        case "$option" in
            -h | --help) mentions "$option" <page.txt || fail "$(basename "$page") does not mention $option" ;;
            *) mentions "$option" <section.txt || fail "$(basename "$page"): 'tharn $command' does not tell $option" ;;
        esac
    done < <(tharn_options <<<"$help")
    [ "$failures" -gt "$failures_before" ] || echo "ok: tharn $command ($checked options)"
done

[ "$failures" -eq 0 ] || { echo "$failures failures"; exit 1; }
