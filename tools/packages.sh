# Sourced by the scripts that build, test, package or picture the program:
# the Debian packages each purpose needs, in one list each, and
# need_packages, which installs the missing ones as root, or names the one
# command to run.

# Building the program alone (tools/run, the README's Install section).
BUILD_PACKAGES=(g++ cmake make pkg-config libncurses-dev libc6-dev gettext)
# The other lists hold what each purpose needs beyond the build. Every name
# is one that Debian 12 and 13 both have.
# Building the Debian package (tools/package): dpkg-shlibdeps (dpkg-dev)
# finds its Depends, and CPack looks at the files with file.
PACKAGING_PACKAGES=(dpkg-dev file)
# Everything tools/test runs: the unit, command-line and screen tests, the
# install check with the package (linted) and its manual page, the build
# with clang and its C++ library (libc++, for which the tests build
# GoogleTest from googletest's sources) and the fuzz targets (clang's
# libFuzzer and sanitizers). The HTML reading's test prints the page with
# Chromium (see OPTIONAL_TEST_PACKAGES), reads the PDF back with
# poppler-utils and parses the page with html5lib. The person file's
# encoding is checked on the personal names of skkdic-extra's dictionary.
TEST_PACKAGES=("${PACKAGING_PACKAGES[@]}" lintian libgtest-dev libgmock-dev googletest libvterm-dev libfaketime
    nlohmann-json3-dev locales tmux groff-base man-db poppler-utils python3-html5lib fonts-noto-cjk
    clang libclang-rt-dev libc++-dev libc++abi-dev skkdic-extra)
# Installed where they can be; the tests that use them skip elsewhere.
OPTIONAL_TEST_PACKAGES=(chromium)
# docs/screenshots: the program in a real xterm on a virtual display.
PICTURE_PACKAGES=(python3 xvfb xterm imagemagick libfaketime fonts-dejavu-core fonts-noto-cjk
    chromium poppler-utils)
# bench/run: the reference programs, the driver's terminal emulator, the
# write counts (strace) and the instruction counts (callgrind).
BENCH_PACKAGES=(libvterm-dev strace valgrind)
# tools/valgrind-session.
MEMCHECK_PACKAGES=(valgrind tmux)

need_packages() {
    local missing=()
    local package
    for package in "$@"; do
        if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed'; then
            missing+=("$package")
        fi
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    if [ "$(id -u)" -ne 0 ]; then
        # A minimal Debian has no sudo: there root's password does it.
        local install="apt-get update && apt-get install -y ${missing[*]}"
        echo "Missing packages. Install them with:" >&2
        if command -v sudo >/dev/null; then
            echo "  sudo sh -c '$install'" >&2
        else
            echo "  su -c '$install'" >&2
        fi
        exit 1
    fi
    echo "Installing ${missing[*]}" >&2
    # Quiet when it works; all of apt's words when it does not.
    local log
    log=$(mktemp)
    if ! { DEBIAN_FRONTEND=noninteractive apt-get update -q &&
           DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends "${missing[@]}"; } \
           >"$log" 2>&1; then
        cat "$log" >&2
        rm -f "$log"
        echo "apt-get could not install: ${missing[*]}" >&2
        exit 1
    fi
    rm -f "$log"
}
