#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Lumaspruce developers
# SPDX-License-Identifier: MIT
# Installs the Debian 12 packages the project needs, and only when one is missing.
# Usage: scripts/deps.sh build|package|test|web|windows...
#   build    what ./run.sh needs: compiler, CMake, Qt and the libraries, fonts
#   package  build, plus what `cmake --build DIR --target package` needs
#   test     package, plus what ./test.sh needs
#   web      what `./run.sh web` needs: compiler, CMake, Emscripten, Python's web server
#   windows  build, plus what scripts/windows.sh needs to cross-build, run under Wine and package
# Several sets are installed together, in one run of apt (CI: `scripts/deps.sh test windows`).
set -euo pipefail

build_packages=(
    cmake ninja-build g++ pkgconf
    qt6-base-dev qt6-base-private-dev libgl-dev libjpeg62-turbo-dev
    fonts-dejavu-core fonts-liberation2
    qt6-wayland # the window as a native client on a Wayland session
    qt6-wayland-dev libxcb1-dev libxcb-shm0-dev # the window's own Wayland title bar; X11 window events and pixels
    gzip        # the manual page and changelog are compressed when the build is configured
)
# CPack's .deb generator runs dpkg-shlibdeps for the Depends field, which needs `file`.
package_packages=(dpkg-dev file)
test_packages=(
    googletest libgtest-dev libgmock-dev libbenchmark-dev
    xvfb xauth openbox xdotool x11-utils imagemagick
    x11-xkb-utils x11-xserver-utils # keyboard layouts (setxkbmap) and key repeat (xset) for the keys' test
    clang libclang-rt-14-dev libx11-dev
    libxdamage-dev # the start-up benchmark's probe learns of new pixels from the X server
    desktop-file-utils appstream lintian man-db reuse
    clang-format clang-tidy git
    weston fluxbox icewm dbus-daemon python3-pyatspi at-spi2-core
    dbus-x11 # dbus-launch: a session without a bus, where libdbus would launch one for X
    xfwm4 # a compositing window manager on X11 (mutter, below, is the other); xrandr, in
    # x11-xserver-utils above, changes the screen's size
    emscripten chromium firefox-esr npm # the web page, and its tests in both browsers through puppeteer-core
    orca speech-dispatcher # a real screen reader against the running program
    python3-fonttools fonts-lato # tools/caption_font.py, which makes the window's font from Lato
    # The desktops people run the window on, each nested in Xvfb: GNOME's compositor alone and
    # with its shell, KDE's KWin with its Breeze title bars, and GSettings to turn off GNOME's
    # animations there
    mutter gnome-shell kwin-wayland breeze libglib2.0-bin
)
web_packages=(cmake ninja-build g++ emscripten python3)
# Packages whose command, when on the PATH already, serves as well: Node.js from elsewhere
# (NodeSource's nodejs package, for one) brings its own npm and conflicts with Debian's.
declare -A commands=([npm]=npm)
# The Windows build: MinGW's posix-thread compilers (the win32 thread model has no std::thread),
# Qt's source from the Debian archive (apt-get source), Wine to run the tests, NSIS for the
# installer, and the display session the end-to-end checks drive.
windows_packages=(
    g++-mingw-w64-x86-64-posix gcc-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64
    dpkg-dev perl python3 nasm googletest
    wine64 nsis zip icoutils
    xvfb xauth openbox xdotool x11-utils imagemagick
    libx11-dev # the screen probe that counts the installed program's frames
)

wanted=()
for set in "${@:-build}"; do
    case $set in
    build) wanted+=("${build_packages[@]}") ;;
    package) wanted+=("${build_packages[@]}" "${package_packages[@]}") ;;
    test) wanted+=("${build_packages[@]}" "${package_packages[@]}" "${test_packages[@]}") ;;
    web) wanted+=("${web_packages[@]}") ;;
    windows) wanted+=("${build_packages[@]}" "${windows_packages[@]}") ;;
    *) echo "usage: scripts/deps.sh build|package|test|web|windows..." >&2; exit 2 ;;
    esac
done

missing=()
declare -A seen=()
for package in "${wanted[@]}"; do
    [[ -n ${seen[$package]:-} ]] && continue
    seen[$package]=1
    if [[ -n ${commands[$package]:-} ]] && command -v "${commands[$package]}" >/dev/null; then
        continue
    fi
    if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed'; then
        missing+=("$package")
    fi
done
[[ ${#missing[@]} -eq 0 ]] && exit 0

echo "Installing: ${missing[*]}"
sudo=()
if [[ $(id -u) -ne 0 ]]; then
    sudo=(sudo)
fi
"${sudo[@]}" apt-get update -qq
DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
