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
# What the test script adds: a comma-decimal locale for the locale tests,
# clang with its libFuzzer and sanitizer runtimes for the fuzz target.
TEST_PACKAGES=(locales clang-14 libclang-rt-14-dev)

configure_and_build() {
    local dir=$1
    shift
    cmake -S . -B "$dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@" >/dev/null
    cmake --build "$dir" -j"$(nproc)"
}
