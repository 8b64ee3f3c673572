#!/usr/bin/env bash
# Installs to a temporary prefix: the manual pages are in place, render
# without a warning, and the batch tool's page names every option its
# --help names.
set -euo pipefail
build=$1
shift
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cmake --install "$build" --prefix "$work" >/dev/null
gen=$work/bin/ferrolay-gen
pages=()
for name in "$@"; do
    page=$work/share/man/man1/$name
    [ -f "$page" ] || { echo "$name is not installed in share/man/man1" >&2; exit 1; }
    pages+=("$page")
done
for page in "${pages[@]}"; do
    warnings=$(groff -k -ww -man -Tutf8 -z "$page" 2>&1 >/dev/null)
    [ -z "$warnings" ] || { echo "$page: $warnings" >&2; exit 1; }
    lexgrog "$page" >/dev/null || { echo "$page: lexgrog finds no NAME section" >&2; exit 1; }
done
gen_page=$work/share/man/man1/ferrolay-gen.1
rendered=$(groff -k -man -Tutf8 -P-cbou "$gen_page" 2>/dev/null | sed 's/\xe2\x80\x90/-/g')
options=$("$gen" --help | grep -oE -- '(^|[ ,])-{1,2}[a-z][a-z-]*' | tr -d ' ,' | sort -u)
[ -n "$options" ] || { echo "--help lists no options" >&2; exit 1; }
for o in $options; do
    grep -qF -- "$o" <<<"$rendered" || { echo "$gen_page lacks $o" >&2; exit 1; }
done
