# SPDX-License-Identifier: MIT
# bash completion for tharn: its commands, each command's options, and the
# file names that each argument takes, chosen by extension in any letter
# case (the programs match names without regard to case too).

# One row per command: its words | the kinds of file its arguments take, in
# order (an extension, or several joined by commas; "/" for a folder; a last
# kind that ends in "..." is taken by every further argument) | its options. The
# package tests compare these rows with `tharn ... --help`, so a new command
# or option fails them until it has its row here.
_tharn_commands=(
    'scene check|def|'
    'scene export|def|'
    'scene render|def bmp,png|--rails --hotspots --facings --feet --pointer --active-hotspots --active-facings --active-feet --scale --game'
    'hag list|has|--json --all'
    'hag extract|has /|-C -q --quiet'
    'hag replace|has /|-o --in-place -q --quiet'
    'hag compact|has /|-o --in-place -q --quiet'
    'export|tt,cod,ss...|-o --output --sheet -j --jobs -q --quiet'
    'import|json...|-o --output -q --quiet'
    'game export|has /|-o --output --mod -j --jobs -q --quiet'
    'mod make|has / /|-o --name --version --author --description --exclude --strict -q --quiet'
    'mod info|thmod|--json'
    'mod check|thmod,has...|-q --quiet'
    'mod merge|thmod,has...|-o --prefer --name --version --author --description -q --quiet'
    'mod rebase|thmod has / has /|-o -q --quiet'
    'mod apply|thmod,has...|-o --in-place --dry-run -q --quiet'
    'mod revert|thmod has /|--in-place -q --quiet'
    'text export|has /|-o --mod --context -q --quiet'
    'text import|po,csv has /|-o --mod --name --version --author --description --skip-refused -q --quiet'
    'text check|po,csv has /|'
    'diff|has has|--archives-a --archives-b --json -o --output'
)
# Options whose next word is a value of their own (X,Y; N; a folder), which is not completed.
_tharn_value_options='--pointer --scale -C --archives-a --archives-b -o --output -j --jobs --name --version --author --description --exclude'
# Options whose next word is a file: OPTION:EXTENSIONS, completed like arguments.
_tharn_file_options='--game:has --mod:thmod'
_tharn_global_options='--help --version'

# The words that can follow the given command words: the next word of every
# command that begins with them, each once.
_tharn_next_words() {
    local typed="$*" row words rest next found=' '
    for row in "${_tharn_commands[@]}"; do
        words=${row%%|*}
        if [[ -z $typed ]]; then
            rest=$words
        elif [[ $words == "$typed "* ]]; then
            rest=${words#"$typed "}
        else
            continue
        fi
        next=${rest%% *}
        [[ $found == *" $next "* ]] || found+="$next "
    done
    printf '%s\n' "$found"
}

# Adds the names that begin with $cur and end in one of the extensions (and
# every folder, to go on into) to COMPREPLY.
_tharn_complete_files() {
    local -a extensions
    local name lower extension
    IFS=, read -ra extensions <<<"$1"
    compopt -o filenames 2>/dev/null
    while IFS= read -r name; do
        if [[ -d $name ]]; then
            COMPREPLY+=("$name")
            continue
        fi
        lower=${name,,}
        for extension in "${extensions[@]}"; do
            if [[ $lower == *."$extension" ]]; then
                COMPREPLY+=("$name")
                break
            fi
        done
    done < <(compgen -f -- "$cur")
}

# Completes the arguments after a command's words: ROW ARGUMENT... with the
# arguments typed before the cursor.
_tharn_complete_arguments() {
    local row=$1
    shift
    local -a kinds
    local rest=${row#*|}
    read -ra kinds <<<"${rest%%|*}"
    local options=${rest#*|}
    local argument used=' ' positional=0 takes_value=0 value_files='' file_option
    for argument in "$@"; do
        if ((takes_value)); then
            takes_value=0
            value_files=''
        elif [[ $argument == -* && " $options " == *" $argument "* ]]; then
            used+="$argument "
            [[ " $_tharn_value_options " == *" $argument "* ]] && takes_value=1
            for file_option in $_tharn_file_options; do
                if [[ ${file_option%%:*} == "$argument" ]]; then
                    takes_value=1
                    value_files=${file_option#*:}
                fi
            done
        else
            positional=$((positional + 1))
        fi
    done
    if ((takes_value)); then
        [[ -n $value_files ]] && _tharn_complete_files "$value_files"
        return 0
    fi
    local last=$((${#kinds[@]} - 1))
    if [[ $cur != -* ]] && ((last >= 0)) && [[ ${kinds[last]} == *... ]] && ((positional > last)); then
        positional=$last
    fi
    if [[ $cur != -* ]] && ((positional < ${#kinds[@]})); then
        _tharn_complete_files "${kinds[positional]%...}"
        return 0
    fi
    local option unused=''
    for option in $options; do
        [[ $used == *" $option "* ]] || unused+="$option "
    done
    mapfile -t COMPREPLY < <(compgen -W "$unused" -- "$cur")
}

_tharn() {
    local IFS=$' \t\n'
    local cur=${COMP_WORDS[COMP_CWORD]:-}
    local -a typed=("${COMP_WORDS[@]:1:COMP_CWORD-1}")
    COMPREPLY=()
    # "tharn help" takes a command's words and nothing else.
    if [[ ${typed[0]:-} == help ]]; then
        mapfile -t COMPREPLY < <(compgen -W "$(_tharn_next_words "${typed[@]:1}")" -- "$cur")
        return 0
    fi
    local row words count
    local -a command_words
    for row in "${_tharn_commands[@]}"; do
        words=${row%%|*}
        read -ra command_words <<<"$words"
        count=${#command_words[@]}
        if ((${#typed[@]} >= count)) && [[ "${typed[*]:0:count}" == "$words" ]]; then
            _tharn_complete_arguments "$row" "${typed[@]:count}"
            return 0
        fi
    done
    local candidates
    candidates=$(_tharn_next_words "${typed[@]}")
    if ((${#typed[@]} == 0)); then
        candidates+=" help"
        [[ $cur == -* ]] && candidates=$_tharn_global_options
    fi
    mapfile -t COMPREPLY < <(compgen -W "$candidates" -- "$cur")
}

complete -F _tharn tharn
