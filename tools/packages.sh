# Sourced by tools/run and tools/test: makes sure the Debian packages they
# need are installed, installing them as root, or naming the command to run.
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
        echo "Missing packages. Install them with:" >&2
        echo "  sudo apt-get install -y ${missing[*]}" >&2
        exit 1
    fi
    echo "Installing ${missing[*]}" >&2
    DEBIAN_FRONTEND=noninteractive apt-get update -q >/dev/null
    DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends "${missing[@]}" >/dev/null
}

BUILD_PACKAGES=(g++ cmake make pkg-config libncurses-dev libc6-dev gettext)
# What tools/test needs beyond the build; the HTML reading's test prints the
# page with Chromium (see OPTIONAL_TEST_PACKAGES), reads the PDF back with
# poppler-utils and parses the page with html5lib.
TEST_PACKAGES=(libgtest-dev libgmock-dev libvterm-dev libfaketime nlohmann-json3-dev locales
    tmux lintian dpkg-dev groff-base man-db poppler-utils python3-html5lib fonts-noto-cjk)
# Installed where they can be; the tests that use them skip elsewhere.
OPTIONAL_TEST_PACKAGES=(chromium)
# What docs/screenshots needs beyond the build.
PICTURE_PACKAGES=(python3 xvfb xterm imagemagick libfaketime fonts-dejavu-core fonts-noto-cjk
    chromium poppler-utils)
