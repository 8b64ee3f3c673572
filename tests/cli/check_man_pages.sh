#!/usr/bin/env bash
# Installs to a temporary prefix: the manual pages are in place in English
# (man1) and in Portuguese (pt_BR/man1), render without a warning, and the
# batch tool's page in each language names every option its --help names
# in that language, with the same words.
set -euo pipefail
build=$1
shift
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cmake --install "$build" --prefix "$work" >/dev/null
gen=$work/bin/ferrolay-gen
for dir in man1 pt_BR/man1; do
    for name in "$@"; do
        page=$work/share/man/$dir/$name
        [ -f "$page" ] || { echo "$name is not installed in share/man/$dir" >&2; exit 1; }
        warnings=$(groff -k -ww -man -Tutf8 -z "$page" 2>&1 >/dev/null)
        [ -z "$warnings" ] || { echo "$page: $warnings" >&2; exit 1; }
        lexgrog "$page" >/dev/null || { echo "$page: lexgrog finds no NAME section" >&2; exit 1; }
    done
done
check_language() {
    local dir=$1 locale=$2 heading=$3
    local gen_page=$work/share/man/$dir/ferrolay-gen.1
    local rendered help options
    rendered=$(groff -k -man -Tutf8 -P-cbou "$gen_page" 2>/dev/null | sed 's/\xe2\x80\x90/-/g' |
        tr -s ' \n' ' ')
    grep -qF "$heading" <<<"$rendered" || { echo "$gen_page is not in its language" >&2; exit 1; }
    help=$(env -u LANGUAGE -u LC_ALL -u LC_MESSAGES LANG=$locale "$gen" --help)
    options=$(grep -oE -- '(^|[ ,])-{1,2}[a-z][a-z-]*' <<<"$help" | tr -d ' ,' | sort -u)
    [ -n "$options" ] || { echo "--help lists no options" >&2; exit 1; }
    for o in $options; do
        grep -qF -- "$o" <<<"$rendered" || { echo "$gen_page lacks $o" >&2; exit 1; }
    done
    # The words of the first option's help, as --help gives them.
    local words
    words=$(grep -E '^  --family' <<<"$help" | sed -E 's/^  --family [^ ]+ +//; s/ \(.*//')
    grep -qF -- "$words" <<<"$rendered" || { echo "$gen_page lacks \"$words\"" >&2; exit 1; }
}
check_language man1 en_US.UTF-8 SYNOPSIS
check_language pt_BR/man1 pt_BR.UTF-8 SINOPSE
