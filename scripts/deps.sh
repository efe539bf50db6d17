#!/usr/bin/env bash
# Installs the Debian 12 packages the project needs, and only when one is missing.
# Usage: scripts/deps.sh build|test
set -euo pipefail

build_packages=(
    cmake ninja-build g++ pkgconf
    qt6-base-dev libgl-dev libjpeg62-turbo-dev
    fonts-dejavu-core fonts-liberation2
)
test_packages=(
    googletest libgtest-dev libgmock-dev libbenchmark-dev
    xvfb xauth openbox xdotool x11-utils imagemagick
    clang libclang-rt-14-dev libx11-dev
    desktop-file-utils appstream dpkg-dev
    clang-format clang-tidy git
)

wanted=("${build_packages[@]}")
if [[ "${1:-build}" == test ]]; then
    wanted+=("${test_packages[@]}")
fi

missing=()
for package in "${wanted[@]}"; do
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
