#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# fetch-debian-source.sh PACKAGE FOLDER: unpacks Debian's source package of
# PACKAGE into FOLDER/PACKAGE (the folder dpkg-source makes, renamed). Uses the
# system's deb-src lines when it has some; otherwise a source list of its own,
# made from the system's deb lines, with apt's lists kept under FOLDER, so that
# the system's apt setup stays as it was.
set -euo pipefail
package=$1
folder=$2
mkdir -p "$folder"
folder=$(cd "$folder" && pwd)
[[ -d $folder/$package ]] && exit 0

work=$folder/apt
mkdir -p "$work/lists/partial" "$work/cache/archives/partial" "$work/unpack"
apt_options=()
if ! grep -rqsE '^(deb-src |Types:.*deb-src)' /etc/apt/sources.list /etc/apt/sources.list.d/; then
  # The system's own deb lines, as deb-src.
  : > "$work/sources.list"
  for file in /etc/apt/sources.list /etc/apt/sources.list.d/*.sources /etc/apt/sources.list.d/*.list; do
    [[ -f $file ]] || continue
    case $file in
      *.sources) sed -E 's/^Types:.*/Types: deb-src/' "$file" > "$work/$(basename "$file")" ;;
      *) sed -nE 's/^deb (.*)/deb-src \1/p' "$file" >> "$work/sources.list" ;;
    esac
  done
  apt_options=(-o "Dir::Etc::SourceList=$work/sources.list" -o "Dir::Etc::SourceParts=$work"
               -o "Dir::State::Lists=$work/lists" -o "Dir::Cache=$work/cache"
               -o "Debug::NoLocking=1")
  apt-get "${apt_options[@]}" -q update >&2
fi
cd "$work/unpack"
# The newest version first; where a mirror lacks it (a security update that
# is not mirrored), each older one that apt knows, newest first.
if ! apt-get "${apt_options[@]}" -q source --download-only "$package" >&2; then
  fetched=0
  for version in $(apt-cache "${apt_options[@]}" showsrc "$package" 2>/dev/null | sed -n 's/^Version: //p' | sort -urV); do
    if apt-get "${apt_options[@]}" -q source --download-only "$package=$version" >&2; then
      fetched=1
      break
    fi
  done
  [[ $fetched == 1 ]] || exit 1
fi
# The folder is shared by every package fetched: take this package's own.
dsc=$(ls -1 ./"${package}"_*.dsc | sort -V | tail -n 1)
dpkg-source -x --no-check "$dsc" "$folder/$package" >&2
