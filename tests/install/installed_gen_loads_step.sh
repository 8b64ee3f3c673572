#!/usr/bin/env bash
# The installed ferrolay-gen starts without Open CASCADE and still finds
# its STEP module for --3d; away from the module it says so and writes
# nothing.
set -euo pipefail
build=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "$*" >&2; exit 1; }

cmake --install "$build" --prefix "$work/prefix" >/dev/null
gen=$work/prefix/bin/ferrolay-gen
! readelf -d "$gen" | grep -q 'NEEDED.*libTK' || fail "ferrolay-gen links Open CASCADE itself"
part=(--family soj --n 8 --c 1.27 --unit mm --3d --height 1.75 -q)

cd "$work"
"$gen" "${part[@]}" --kicad Q.kicad_mod || fail "--3d failed in the install"
[ -s Q.step ] && [ -s Q.wrl ] || fail "the installed program wrote no model"
grep -q "(model \"$work/Q.step\"" Q.kicad_mod || fail "the footprint does not link its model"
"$gen" --version >/dev/null

mkdir alone
cp "$gen" alone/
status=0
alone/ferrolay-gen "${part[@]}" --kicad alone/R.kicad_mod 2>err || status=$?
[ "$status" = 1 ] || fail "without its module: exit $status"
grep -q "^ferrolay-gen: Não foi possível gravar o modelo 3D STEP: o módulo ferrolay-step.so não está" err ||
    fail "without its module: $(cat err)"
[ -z "$(ls alone | grep -v '^ferrolay-gen$')" ] || fail "without its module it wrote $(ls alone)"
alone/ferrolay-gen "${part[@]:0:8}" --kicad alone/S.kicad_mod || fail "a run without --3d needs the module"
