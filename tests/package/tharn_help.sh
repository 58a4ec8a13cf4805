# SPDX-License-Identifier: MIT
# Sourced by the packaging tests: finds tharn's commands and their options in
# its help texts, so that the manual page and the completion are checked
# against what tharn itself says. Two shapes of help are understood:
#   - usage lines that begin with "tharn" and a command's words
#     ("tharn scene render FILE OUT.bmp [--rails] ..."), and
#   - a list of names under a "Commands:" or "Subcommands:" heading, each of
#     which has a help text of its own ("tharn scene --help" lists "check").
# Commands are written as their words ("scene render"); "help" is tharn's
# own and is left out.

# tharn_help_text THARN WORDS...: the help text of the command WORDS (of
# tharn itself without WORDS): `tharn WORDS --help` when it succeeds, else
# `tharn help WORDS`, with standard error along.
tharn_help_text() {
    local tharn=$1 text
    shift
    if text=$("$tharn" "$@" --help 2>&1); then
        printf '%s\n' "$text"
        return 0
    fi
    if (($# > 0)) && text=$("$tharn" help "$@" 2>&1); then
        printf '%s\n' "$text"
        return 0
    fi
    echo "tharn $* has no help text" >&2
    return 1
}

# The commands that a help text names below WORDS, one a line: those of its
# usage lines that go on from WORDS, and WORDS followed by each name listed
# under a commands heading. The list's entries share the first one's indent;
# deeper lines are wrapped descriptions.
_tharn_named_commands() {  # WORDS... < HELP-TEXT
    local words="$*" line path in_list=0 indent=''
    local usage_line='^tharn(( [a-z][a-z0-9-]*)+)'
    local list_heading='^[[:alpha:] ]*[Cc][Oo][Mm][Mm][Aa][Nn][Dd][Ss]:[[:space:]]*$'
    local list_entry='^([[:space:]]+)([a-z][a-z0-9-]*)([[:space:]]|$)'
    while IFS= read -r line; do
        if [[ $line =~ $list_heading ]]; then
            in_list=1
            indent=''
            continue
        fi
        if ((in_list)); then
            if [[ $line =~ $list_entry ]] && [[ -z $indent || ${BASH_REMATCH[1]} == "$indent" ]]; then
                indent=${BASH_REMATCH[1]}
                [[ ${BASH_REMATCH[2]} == help ]] || echo "${words:+$words }${BASH_REMATCH[2]}"
                continue
            fi
            [[ -z $line || ( -n $indent && $line == "$indent"[[:space:]]* ) ]] && continue
            in_list=0
        fi
        if [[ $line =~ $usage_line ]]; then
            path=${BASH_REMATCH[1]# }
            [[ $path == help || $path == "help "* ]] && continue
            if [[ -z $words || $path == "$words "* ]]; then echo "$path"; fi
        fi
    done
}

# tharn_commands THARN [WORDS...]: every command at the end of the command
# tree below WORDS (a command with commands of its own is not listed, the
# commands below it are), one a line, each once. Fails when tharn has no
# help for one of them.
tharn_commands() {
    local tharn=$1 text path
    shift
    text=$(tharn_help_text "$tharn" "$@") || return 1
    local -a below
    mapfile -t below < <(_tharn_named_commands "$@" <<<"$text" | awk '!seen[$0]++')
    if ((${#below[@]} == 0)); then
        (($# > 0)) && echo "$*"
        return 0
    fi
    for path in "${below[@]}"; do
        # shellcheck disable=SC2086 # the words of the path are its arguments
        tharn_commands "$tharn" $path || return 1
    done
}

# tharn_options < HELP-TEXT: the options a help text names (--long and -x),
# one a line, each once.
tharn_options() {
    grep -oE '(^|[^[:alnum:]_-])--?[[:alpha:]][[:alnum:]-]*' |
        sed -E 's/^[^-]//; s/-+$//' |
        grep -E '^(--[[:alnum:]][[:alnum:]-]*|-[[:alpha:]])$' |
        awk '!seen[$0]++'
}
