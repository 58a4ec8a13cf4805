#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# check_package.sh PACKAGE.deb|FOLDER CHANGELOG: checks the package's fields and
# dependencies, unpacks it and runs each program with --help or without
# arguments, and checks the documents that come with it: a manual page for
# every program that reads in man, the bash completion, the copyright and
# the changelog of this version.
set -euo pipefail
package=$1
# A folder stands for the one package in it.
if [ -d "$package" ]; then
    packages=("$package"/*.deb)
    [ ${#packages[@]} -eq 1 ] && [ -f "${packages[0]}" ] || { echo "not one .deb in $package"; exit 1; }
    package=${packages[0]}
fi
changelog=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

fail() {
    echo "$*"
    exit 1
}

depends=$(dpkg-deb -f "$package" Depends)
echo "Depends: $depends"
for library in libc6 libstdc++6 libqt6widgets6 libqt6gui6 libqt6core6; do
    case "$depends" in
        *"$library"*) ;;
        *) fail "missing dependency on $library" ;;
    esac
done
# The package is built without sanitizers: their run-time libraries have no
# place among its dependencies.
case "$depends" in
    *libasan* | *libubsan*) fail "the package depends on a sanitizer library" ;;
esac
section=$(dpkg-deb -f "$package" Section)
[ "$section" = graphics ] || fail "section '$section', expected 'graphics'"
echo "ok: Section: $section"

description=$(dpkg-deb -f "$package" Description)
for program in tharn tiledump layerdump spritedump hagunpack ScenePeek; do
    [[ $description == *" $program "* ]] || fail "the Description does not say what $program does"
done
[[ $description != *'&'*';'* ]] || fail "the Description holds an XML entity: $description"
echo "ok: the Description names every program"

version=$(dpkg-deb -f "$package" Version)
changelog_version=$(dpkg-parsechangelog -l "$changelog" -S Version)
[ "$version" = "$changelog_version" ] ||
    fail "the package is version $version, the changelog's latest entry $changelog_version"
echo "ok: the changelog's latest entry is version $version"

dpkg-deb -x "$package" "$work/root"
root=$work/root
bin=$root/usr/bin
doc=$root/usr/share/doc/tharnwick-toolkit
for file in usr/share/applications/scenepeek.desktop usr/share/icons/hicolor/scalable/apps/scenepeek.svg \
    usr/share/doc/tharnwick-toolkit/README.md usr/share/doc/tharnwick-toolkit/copyright \
    usr/share/doc/tharnwick-toolkit/changelog.gz usr/share/bash-completion/completions/tharn; do
    [ -f "$root/$file" ] || fail "missing $file"
done
[ ! -e "$root/usr/share/doc/Tharnwick" ] || fail "documents under usr/share/doc/Tharnwick"
gzip -cd "$doc/changelog.gz" | cmp -s - "$changelog" || fail "changelog.gz is not packaging/changelog"
echo "ok: documents in usr/share/doc/tharnwick-toolkit"

expect() {  # expect EXPECTED-FIRST-LINE COMMAND...
    local expected=$1
    shift
    local first
    # sed reads the whole output: head would stop reading after one line, and
    # the program, still writing, would die of SIGPIPE, failing the pipeline.
    first=$("$@" 2>&1 | sed -n 1p)
    if [ "$first" != "$expected" ]; then
        fail "$*: expected '$expected', got '$first'"
    fi
    echo "ok: $*"
}
expect "Usage: tharn COMMAND [ARGUMENTS]" "$bin/tharn" --help
expect "Incorrect number of parameters." "$bin/tiledump"
expect "Incorrect number of parameters." "$bin/layerdump"
expect "Incorrect number of parameters." "$bin/spritedump"
expect "Tharnwick Source file extractor" "$bin/hagunpack"
expect "Usage: ScenePeek [FILE]" "$bin/ScenePeek" --help

# The Python module stands where Debian's Python 3 looks for it, with its
# stubs, imports from there and reads the unpacked package's own files.
modules=$root/usr/lib/python3/dist-packages
compgen -G "$modules/tharnwick.cpython-*.so" >/dev/null || fail "no module tharnwick in /usr/lib/python3/dist-packages"
[ -f "$modules/tharnwick.pyi" ] || fail "no type stubs beside the module"
for dependency in python3-numpy "python3 (>= "; do
    [[ $depends == *"$dependency"* ]] || fail "the module's dependency $dependency is missing"
done
PYTHONPATH=$modules /usr/bin/python3 -c 'import sys, tharnwick
assert tharnwick.__file__.startswith(sys.argv[1]), tharnwick.__file__
tharnwick.read_tt(sys.argv[2])' "$modules" "$(dirname "$changelog")/../samples/hall.tt" ||
    fail "the installed module does not import or read"
echo "ok: the module tharnwick imports from /usr/lib/python3/dist-packages"

# Every program has its page, and the page reads in man without a warning.
for program in "$bin"/*; do
    name=$(basename "$program")
    page=$root/usr/share/man/man1/$name.1.gz
    [ -f "$page" ] || fail "no manual page for $name"
    warnings=$(LC_ALL=C.UTF-8 MANROFFSEQ='' MANWIDTH=80 man --warnings -E UTF-8 -l "$page" 2>&1 >/dev/null)
    [ -z "$warnings" ] || fail "man $name: $warnings"
    first=$(LC_ALL=C.UTF-8 MANWIDTH=80 man -l "$page" 2>/dev/null | sed -n 1p)
    case "$first" in
        "${name^^}(1) "*) echo "ok: man $name" ;;
        *) fail "man $name begins with '$first'" ;;
    esac
done

# bash-completion finds the completion where the package puts it.
if [ -f /usr/share/bash-completion/bash_completion ]; then
    # Only the unpacked package is searched, as if it were the system.
    loaded=$(PATH="$bin:$PATH" XDG_DATA_DIRS="$root/usr/share" BASH_COMPLETION_USER_DIR="$work/none" bash -c '
        source /usr/share/bash-completion/bash_completion
        __load_completion tharn && complete -p tharn' 2>&1) || true
    [ "$loaded" = "complete -F _tharn tharn" ] || fail "bash-completion does not load tharn's completion: $loaded"
    echo "ok: bash-completion loads tharn's completion"
else
    echo "skipped: bash-completion is not installed, its loading of tharn's completion is not tried"
fi
