#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# check_completion.sh COMPLETION THARN: the bash completion of tharn knows
# exactly the commands and options that tharn's help texts name, and
# completes a table of command lines as a user at a bash prompt would see
# them, in a folder of files of several kinds.
set -uo pipefail
completion=$(readlink -f "$1")
tharn=$(readlink -f "$2")
source "$(dirname "$0")/tharn_help.sh"
# shellcheck source=../../packaging/completion/tharn.bash
source "$completion"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work" || exit 1
failures=0

fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}

sorted_words() { tr ' ' '\n' | grep -v '^$' | sort | tr '\n' ' '; }

# The completion's own table against the help texts.
mapfile -t commands < <(tharn_commands "$tharn")
[ ${#commands[@]} -gt 0 ] || { echo "FAIL: no command found in 'tharn --help'"; exit 1; }
table_commands=$(for row in "${_tharn_commands[@]}"; do echo "${row%%|*}"; done | sort)
help_commands=$(printf '%s\n' "${commands[@]}" | sort)
[ "$table_commands" = "$help_commands" ] ||
    fail "the completion's commands ($(paste -sd, <<<"$table_commands")) are not tharn's ($(paste -sd, <<<"$help_commands"))"
for row in "${_tharn_commands[@]}"; do
    command=${row%%|*}
    # shellcheck disable=SC2086 # the command's words are its arguments
    help=$(tharn_help_text "$tharn" $command) || { fail "no help for tharn $command"; continue; }
    # -h and --help are tharn's answer to every command, not options to offer.
    help_options=$(tharn_options <<<"$help" | grep -vxE -- '-h|--help' | sorted_words)
    table_options=$(sorted_words <<<"${row##*|}")
    [ "$help_options" = "$table_options" ] ||
        fail "tharn $command: the completion offers '$table_options', the help names '$help_options'"
done
[ "$failures" -eq 0 ] && echo "ok: the completion's table matches tharn's help"

# What a press of TAB offers after each command line (the cursor at its end).
mkdir sub
touch hall.def HALL.DEF hall.tt pic.bmp PIC2.BMP shot.png notes.txt THARN.HAS walker.SS layer.cod hall.json walker.thmod de.PO
render_options='--active-facings --active-feet --active-hotspots --facings --feet --hotspots --game --pointer --rails --scale'
cases=(
    'tharn |diff export game hag help import mod scene text'
    'tharn s|scene'
    'tharn --|--help --version'
    'tharn scene |check export render'
    'tharn scene r|render'
    'tharn help |diff export game hag import mod scene text'
    'tharn text |check export import'
    'tharn text import |de.PO sub'
    'tharn text import de.PO THARN.HAS sub --mod |sub walker.thmod'
    'tharn help scene |check export render'
    'tharn help scene check |'
    'tharn scene check |HALL.DEF hall.def sub'
    'tharn scene check h|hall.def'
    'tharn scene check hall.def |'
    'tharn scene export |HALL.DEF hall.def sub'
    'tharn scene render |HALL.DEF hall.def sub'
    'tharn scene render hall.def |PIC2.BMP pic.bmp shot.png sub'
    "tharn scene render hall.def out.bmp |$render_options"
    'tharn scene render hall.def out.bmp --rails --a|--active-facings --active-feet --active-hotspots'
    'tharn scene render hall.def out.bmp --active-feet --rails --f|--facings --feet'
    'tharn scene render hall.def out.bmp --pointer |'
    'tharn scene render hall.def out.bmp --pointer 1,2 --p|'
    'tharn scene render hall.def out.bmp --pointer 1,2 --r|--rails'
    'tharn scene render hall.def out.png --scale |'
    'tharn scene render hall.def out.png --scale 2 --s|'
    'tharn scene render --game |THARN.HAS sub'
    'tharn scene render --game THARN.HAS |HALL.DEF hall.def sub'
    'tharn hag |compact extract list replace'
    'tharn hag list |THARN.HAS sub'
    'tharn hag list tharn.has |--all --json'
    'tharn hag extract tharn.has |sub'
    'tharn hag extract tharn.has sub -C |'
    'tharn hag extract tharn.has sub --q|--quiet'
    'tharn hag replace tharn.has sub --i|--in-place'
    'tharn hag compact |THARN.HAS sub'
    'tharn hag compact tharn.has sub -|--in-place --quiet -o -q'
    'tharn mod |apply check info make merge rebase revert'
    'tharn mod rebase walker.thmod |THARN.HAS sub'
    'tharn mod merge walker.thmod THARN.HAS sub --p|--prefer'
    'tharn mod info |sub walker.thmod'
    'tharn mod make tharn.has sub sub --name |'
    'tharn mod make tharn.has sub sub -|--author --description --exclude --name --quiet --strict --version -o -q'
    'tharn mod apply walker.thmod |THARN.HAS sub walker.thmod'
    'tharn mod apply walker.thmod THARN.HAS sub --d|--dry-run'
    'tharn mod revert walker.thmod |THARN.HAS sub'
    'tharn mod revert walker.thmod THARN.HAS sub |--in-place --quiet -q'
    'tharn export |hall.tt layer.cod sub walker.SS'
    'tharn export hall.tt walker.SS |hall.tt layer.cod sub walker.SS'
    'tharn export hall.tt -o |'
    'tharn export hall.tt -o out --s|--sheet'
    'tharn import |hall.json sub'
    'tharn import hall.json -|--output --quiet -o -q'
    'tharn game |export'
    'tharn game export |THARN.HAS sub'
    'tharn game export tharn.has |sub'
    'tharn game export tharn.has sub -o |'
    'tharn game export tharn.has sub -o atlas -|--jobs --mod --output --quiet -j -q'
    'tharn game export tharn.has sub -o atlas --mod |sub walker.thmod'
    'tharn game export tharn.has sub -o atlas -j |'
    'tharn nonsense |'
)
for case in "${cases[@]}"; do
    line=${case%%|*}
    expected=$(sorted_words <<<"${case#*|}")
    read -ra COMP_WORDS <<<"$line"
    [[ $line == *' ' ]] && COMP_WORDS+=('')
    COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
    COMP_LINE=$line
    COMP_POINT=${#line}
    COMPREPLY=()
    _tharn
    got=$(printf '%s ' "${COMPREPLY[@]}" | sorted_words)
    if [ "$got" = "$expected" ]; then
        echo "ok: [$line] -> $got"
    else
        fail "[$line] offers '$got', expected '$expected'"
    fi
done

[ "$(complete -p tharn)" = "complete -F _tharn tharn" ] || fail "the completion is not registered for tharn"
[ "$failures" -eq 0 ] || { echo "$failures failures"; exit 1; }
