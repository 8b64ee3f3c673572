# Installs the Debian packages given that are not installed yet.
# Sourced by the run and test scripts; quick when everything is in place.
ensure_packages() {
    local missing=() p
    for p in "$@"; do
        dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    echo "Installing: ${missing[*]}"
    local sudo=""
    [ "$(id -u)" -eq 0 ] || sudo="sudo"
    $sudo apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

# What the build needs, for the window and the tests alike. Liberation Sans
# has the metrics of the Arial the window is laid out for.
BUILD_PACKAGES=(cmake make g++ pkg-config libgtest-dev qt6-base-dev fonts-dejavu-core fonts-liberation2)
# yaml-cpp reads the parts file of a library batch.
BUILD_PACKAGES+=(libyaml-cpp-dev)
# libxcb: on X the window asks the server where the window manager put its
# frame, and asks the manager to move it.
BUILD_PACKAGES+=(libxcb1-dev)
# Open CASCADE (the kernel KiCad links) builds the 3D bodies' solids and
# writes their STEP files.
BUILD_PACKAGES+=(libocct-foundation-dev libocct-modeling-data-dev libocct-modeling-algorithms-dev
                 libocct-ocaf-dev libocct-data-exchange-dev)
# What the test script adds: a comma-decimal locale for the locale tests,
# clang with its libFuzzer and sanitizer runtimes for the fuzz target.
TEST_PACKAGES=(locales clang-14 libclang-rt-14-dev)
# poppler-utils: pdftoppm and pdftotext render and read the 1:1 check print.
TEST_PACKAGES+=(poppler-utils)
# A private X server and a real window manager for the real-window test.
TEST_PACKAGES+=(xvfb xauth openbox x11-utils)
# Qt's own texts in Portuguese and English are built into the program;
# lupdate and lrelease keep and make the window's English catalogue.
# Pictures of the installed program are compared with imagemagick.
BUILD_PACKAGES+=(qt6-translations-l10n qt6-l10n-tools qt6-tools-dev)
TEST_PACKAGES+=(imagemagick)
# The layout check, and Google Benchmark for the benchmarks the build makes.
TEST_PACKAGES+=(clang-format-14 libbenchmark-dev)
# groff and lexgrog check that the manual pages render without warnings.
TEST_PACKAGES+=(groff-base man-db)
# msgfmt compiles the message catalogues; xgettext and msgcmp check that
# every text is marked and translated.
BUILD_PACKAGES+=(gettext)

configure_and_build() {
    local dir=$1
    shift
    cmake -S . -B "$dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@" >/dev/null
    cmake --build "$dir" -j"$(nproc)"
}

# Adds Debian's bookworm-backports suite with the URIs and keyring of the
# configured bookworm source, so no host is written down here.
ensure_backports() {
    local list=/etc/apt/sources.list.d/ferrolay-backports.sources
    [ -f "$list" ] && return 0
    local uris="" keyring=""
    local f
    for f in /etc/apt/sources.list.d/*.sources; do
        [ -f "$f" ] || continue
        # The first deb822 stanza whose suites include plain "bookworm".
        read -r uris keyring < <(awk '
            BEGIN { RS = ""; FS = "\n" }
            {
                u = ""; k = ""; s = 0
                for (i = 1; i <= NF; i++) {
                    if ($i ~ /^URIs:/) { u = $i; sub(/^URIs:[ \t]*/, "", u) }
                    if ($i ~ /^Signed-By:/) { k = $i; sub(/^Signed-By:[ \t]*/, "", k) }
                    if ($i ~ /^Suites:/ && $i ~ /[ \t]bookworm([ \t]|$)/) s = 1
                }
                if (s && u != "") { print u, k; exit }
            }' "$f")
        [ -n "$uris" ] && break
    done
    if [ -z "$uris" ] && [ -f /etc/apt/sources.list ]; then
        uris=$(awk '$1 == "deb" && $0 ~ /[ \t]bookworm[ \t]/ {
                    for (i = 2; i <= NF; i++) if ($i ~ /^[a-z]+:\/\//) { print $i; exit } }' /etc/apt/sources.list)
    fi
    if [ -z "$uris" ]; then
        echo "No configured Debian bookworm source to take the backports suite from." >&2
        return 1
    fi
    local sudo=""
    [ "$(id -u)" -eq 0 ] || sudo="sudo"
    {
        echo "Types: deb"
        echo "URIs: $uris"
        echo "Suites: bookworm-backports"
        echo "Components: main"
        [ -n "$keyring" ] && echo "Signed-By: $keyring"
    } | $sudo tee "$list" >/dev/null
    $sudo apt-get update -qq
}

# KiCad 9 reads our footprint files in the tests, and its own library
# (kicad-footprints, from the same suite) is what ours are compared with.
# Stable's KiCad 6 has no kicad-cli, so what counts is the version
# kicad-cli reports.
ensure_kicad() {
    local v
    v=$(kicad-cli version 2>/dev/null | head -n 1 || true)
    if [ -n "$v" ] && [ "${v%%.*}" -ge 9 ] 2>/dev/null \
        && dpkg-query -W -f='${Status}' kicad-footprints 2>/dev/null | grep -q 'install ok installed'; then
        return 0
    fi
    ensure_backports
    local sudo=""
    [ "$(id -u)" -eq 0 ] || sudo="sudo"
    echo "Installing KiCad and its footprint library from bookworm-backports"
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq -t bookworm-backports --no-install-recommends kicad kicad-footprints
    v=$(kicad-cli version 2>/dev/null | head -n 1 || true)
    if [ -z "$v" ] || ! [ "${v%%.*}" -ge 9 ] 2>/dev/null; then
        echo "kicad-cli 9 or later is needed; found '${v:-none}'." >&2
        return 1
    fi
}
