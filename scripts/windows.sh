#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Lumaspruce developers
# SPDX-License-Identifier: MIT
# The Windows program, built on Debian 12 with MinGW-w64, tested under Wine, packed by NSIS.
# Usage: scripts/windows.sh prepare|build|test|package
#   prepare  only cross-builds Qt, libjpeg-turbo and GoogleTest into the cache, where missing
#   build    cross-builds Qt, libjpeg-turbo and GoogleTest into the cache (once), then what the
#            tree builds for Windows into build-windows/
#   test     build, then the unit and window tests under Wine, the installer and the zip, and the
#            installer's checks: silent install into a fresh prefix, the end-to-end checks of the
#            installed program, silent uninstall
#   package  build, then build-windows/lumaspruce-<version>-setup.exe and the portable zip
# Qt for MinGW comes from the cache (${XDG_CACHE_HOME:-~/.cache}/lumaspruce), built from Debian's
# own qt6-base source the first time, or from the prefix CMAKE_PREFIX_PATH names (a Qt built
# for MinGW-w64 x86_64, such as Qt's own installer gives); LUMASPRUCE_JOBS sets the parallel jobs.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD

command=${1:-}
case $command in
prepare | build | test | package) ;;
*) echo "usage: scripts/windows.sh prepare|build|test|package" >&2; exit 2 ;;
esac

# Each stage's time, as it ends, as ./test.sh prints its own.
stage_started=$SECONDS
stage_done() {
    local took=$((SECONDS - stage_started))
    printf '== %s: %d min %02d s\n' "$1" $((took / 60)) $((took % 60))
    stage_started=$SECONDS
}
scripts/deps.sh windows
stage_done "packages (scripts/deps.sh windows)"

triplet=x86_64-w64-mingw32
toolchain=$root/cmake/mingw-w64-x86_64.cmake
cache=${XDG_CACHE_HOME:-$HOME/.cache}/lumaspruce
build=$root/build-windows
jobs=${LUMASPRUCE_JOBS:-2}
mkdir -p "$cache/logs"

# Qt's and libjpeg-turbo's sources are the versions this machine has installed from Debian, so
# that its moc, rcc and uic serve the cross-built Qt and both builds decode pictures alike.
installed() { dpkg-query -W -f='${Version}' "$1"; }
qt_source=qt6-base=$(installed qt6-base-dev)
qt_version=${qt_source#*=}
qt_version=${qt_version%%+*}
jpeg_source=libjpeg-turbo=$(installed libjpeg62-turbo-dev)

# What the program needs from Qt: Core, Gui, Widgets, Test and the windows platform plugin, with
# Qt's own copies of zlib, libpng, HarfBuzz, PCRE2 and double-conversion; fonts come through
# DirectWrite, so FreeType is left out. Debian's source lacks src/3rdparty/wintab, which tablet
# events need. OpenGL is switched off as configure's -no-opengl does (INPUT_opengl): turning off
# the feature alone leaves Qt 6.4's dynamic OpenGL on, which the windows plugin cannot build
# without OpenGL. The program draws through the windows plugin's raster path, so the Direct2D
# platform plugin (a second copy of the windows plugin) is not built (direct2d1_1 decides only
# that; direct2d itself stays, as Gui's DirectWrite font engine is built with it), nor the ICO
# image plugin. Of Qt's
# widgets the program and its tests use only QWidget, QFrame, QRadioButton, QButtonGroup and
# QSlider with the Fusion and Windows Vista styles: the dialogs, item widgets, graphics view, text
# browser and the other widgets nothing loads are left out, as are the Gui parts only they or
# QPrinter use (PDF, undo, text import and export, QMovie). The DLLs carry no link time.
# shellcheck disable=SC2054 # the commas belong to the linker options
qt_options=(
    -DCMAKE_BUILD_TYPE=Release -DBUILD_SHARED_LIBS=ON
    -DQT_BUILD_TESTS=OFF -DQT_BUILD_EXAMPLES=OFF -DQT_BUILD_BENCHMARKS=OFF
    -DFEATURE_tabletevent=OFF
    -DFEATURE_direct2d1_1=OFF -DFEATURE_ico=OFF
    -DFEATURE_graphicsview=OFF -DFEATURE_graphicseffect=OFF -DFEATURE_style_stylesheet=OFF
    -DFEATURE_calendarwidget=OFF -DFEATURE_datetimeedit=OFF -DFEATURE_colordialog=OFF
    -DFEATURE_fontdialog=OFF -DFEATURE_filedialog=OFF -DFEATURE_fscompleter=OFF -DFEATURE_wizard=OFF
    -DFEATURE_errormessage=OFF -DFEATURE_mdiarea=OFF -DFEATURE_dockwidget=OFF
    -DFEATURE_treewidget=OFF -DFEATURE_listwidget=OFF -DFEATURE_tablewidget=OFF
    -DFEATURE_columnview=OFF -DFEATURE_datawidgetmapper=OFF -DFEATURE_undoview=OFF
    -DFEATURE_lcdnumber=OFF -DFEATURE_keysequenceedit=OFF -DFEATURE_fontcombobox=OFF
    -DFEATURE_textbrowser=OFF -DFEATURE_splashscreen=OFF -DFEATURE_toolbox=OFF
    -DFEATURE_pdf=OFF -DFEATURE_undocommand=OFF -DFEATURE_textodfwriter=OFF
    -DFEATURE_textmarkdownreader=OFF -DFEATURE_textmarkdownwriter=OFF -DFEATURE_movie=OFF
    -DFEATURE_sql=OFF -DFEATURE_network=OFF -DFEATURE_dbus=OFF -DFEATURE_printsupport=OFF
    -DFEATURE_xml=OFF -DFEATURE_concurrent=OFF -DINPUT_opengl=no -DFEATURE_vulkan=OFF
    -DFEATURE_androiddeployqt=OFF -DFEATURE_icu=OFF -DFEATURE_zstd=OFF -DFEATURE_freetype=OFF
    -DFEATURE_jpeg=OFF -DFEATURE_gif=OFF
    -DFEATURE_system_zlib=OFF -DFEATURE_system_png=OFF -DFEATURE_system_harfbuzz=OFF
    -DFEATURE_system_pcre2=OFF -DFEATURE_system_doubleconversion=OFF -DFEATURE_system_libb2=OFF
    -DCMAKE_SHARED_LINKER_FLAGS=-Wl,--no-insert-timestamp -DCMAKE_MODULE_LINKER_FLAGS=-Wl,--no-insert-timestamp
)
# The program decodes its photograph through libjpeg's own interface; libjpeg-turbo 2.1.5 with the
# libjpeg 6.2 interface is what it links on Debian; here a static library with the same SIMD code.
jpeg_options=(
    -DCMAKE_BUILD_TYPE=Release -DENABLE_SHARED=OFF -DENABLE_STATIC=ON -DWITH_TURBOJPEG=OFF
    -DWITH_JPEG8=OFF -DWITH_SIMD=ON -DREQUIRE_SIMD=ON
)

# GoogleTest from Debian's own sources (googletest), as the Linux tests use it.
gtest_source=/usr/src/googletest
gtest_options=(-DCMAKE_BUILD_TYPE=Release -DBUILD_GMOCK=OFF -DINSTALL_GTEST=ON)

compiler=$("$triplet-g++-posix" --version | head -n 1)
key() { printf '%s\n' "$compiler" "$@" | sha256sum | cut -c 1-12; }
jpeg_version=${jpeg_source#*=}
jpeg_version=${jpeg_version#*:}
jpeg_prefix=$cache/libjpeg-turbo-${jpeg_version%%-*}-mingw-$(key "$jpeg_source" "${jpeg_options[@]}")
gtest_version=$(installed googletest)
gtest_prefix=$cache/googletest-${gtest_version%%-*}-mingw-$(key "$gtest_version" "${gtest_options[@]}")

# Debian's source archive, through a sources list of our own: the system's apt setup stays as it is.
apt_dir=$cache/apt
apt_options=(
    -o Dir::Etc::sourcelist="$apt_dir/sources.list" -o Dir::Etc::sourceparts="$apt_dir/sources.list.d"
    -o Dir::State::Lists="$apt_dir/lists" -o Dir::Cache="$apt_dir/cache"
)
[[ $(id -u) -eq 0 ]] && apt_options+=(-o APT::Sandbox::User=root)

# Unpacks one Debian source package (name=version) into $cache/src and prints its folder.
debian_source() {
    local name=${1%%=*} version=${1#*=}
    local upstream=${version#*:}
    local folder=$cache/src/$name-$upstream
    if [[ ! -f $folder/.unpacked ]]; then
        mkdir -p "$apt_dir/lists/partial" "$apt_dir/cache/archives/partial" "$apt_dir/sources.list.d" "$cache/src"
        echo "deb-src [signed-by=/usr/share/keyrings/debian-archive-keyring.gpg] http://deb.debian.org/debian bookworm main" \
            >"$apt_dir/sources.list"
        # The lists are fetched once and again when they no longer hold the version wanted.
        if [[ -z $(compgen -G "$apt_dir/lists/*Sources*") ]] ||
            ! (cd "$cache/src" && apt-get "${apt_options[@]}" -qq source --download-only "$1" >&2); then
            apt-get "${apt_options[@]}" -qq update >&2
            (cd "$cache/src" && apt-get "${apt_options[@]}" -qq source --download-only "$1" >&2)
        fi
        rm -rf "$folder"
        # apt has checked the files against the archive's signed Release file.
        dpkg-source --no-check -x "$cache/src/${name}_$upstream.dsc" "$folder" >&2
        touch "$folder/.unpacked"
    fi
    echo "$folder"
}

# Configures, builds and installs one CMake project for Windows into a prefix, once; the prefix
# counts as present only when its marker is. The build runs at low priority and logs to a file.
cross_build() {
    local name=$1 source=$2 prefix=$3
    shift 3
    exec 9>"$prefix.lock"
    flock 9
    if [[ ! -f $prefix/.complete ]]; then
        local work log start=$SECONDS
        work=$cache/build/$(basename "$prefix")
        log=$cache/logs/$(basename "$prefix").log
        echo "Cross-building $name into $prefix (log: $log)"
        rm -rf "$prefix"
        # An interrupted build goes on where it stopped: its folder is named after the same options.
        if ! {
            { [[ -f $work/build.ninja ]] || cmake -S "$source" -B "$work" -G Ninja \
                -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DCMAKE_INSTALL_PREFIX="$prefix" "$@"; } &&
                nice -n 15 cmake --build "$work" --parallel "$jobs" &&
                cmake --install "$work"
        } >>"$log" 2>&1; then
            tail -n 30 "$log" >&2
            echo "Building $name failed; the whole log is $log" >&2
            exit 1
        fi
        echo "$name: $((SECONDS - start)) s with $jobs jobs on $(nproc) cores" | tee "$prefix/build-time.txt"
        rm -rf "$work"
        touch "$prefix/.complete"
    fi
    exec 9>&-
}

# A Qt for MinGW that the caller names (CMAKE_PREFIX_PATH) is taken as it is.
qt_from_caller() {
    local dir dirs
    IFS=';:' read -ra dirs <<<"${CMAKE_PREFIX_PATH:-}"
    for dir in "${dirs[@]}"; do
        if [[ -f $dir/lib/cmake/Qt6Widgets/Qt6WidgetsConfig.cmake && -f $dir/bin/Qt6Core.dll ]]; then
            echo "$dir"
            return 0
        fi
    done
    return 1
}

if ! qt_prefix=$(qt_from_caller); then
    qt_prefix=$cache/qt-$qt_version-mingw-$(key "$qt_source" "${qt_options[@]}")
    cross_build "Qt $qt_version" "$(debian_source "$qt_source")" "$qt_prefix" \
        -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake "${qt_options[@]}"
fi
cross_build "libjpeg-turbo" "$(debian_source "$jpeg_source")" "$jpeg_prefix" "${jpeg_options[@]}"
cross_build "GoogleTest" "$gtest_source" "$gtest_prefix" "${gtest_options[@]}"
stage_done "Qt, libjpeg-turbo and GoogleTest for Windows (built once, then cached)"
[[ $command == prepare ]] && exit 0

# --- The program and its tests ------------------------------------------------------------------

# What the program carries besides its own code, with the licences that go with it.
notices=(
    "libjpeg-turbo.md=$(debian_source "$jpeg_source")/LICENSE.md"
    "libjpeg-turbo-README.ijg.txt=$(debian_source "$jpeg_source")/README.ijg"
    "MinGW-w64-GCC-runtime.txt=/usr/share/doc/gcc-mingw-w64-base/copyright"
    "MinGW-w64-winpthreads.txt=/usr/share/doc/mingw-w64-common/copyright"
)
if [[ $qt_prefix == "$cache"/* ]]; then
    qt_tree=$(debian_source "$qt_source")
    notices+=("Qt-LGPL-3.0-only.txt=$qt_tree/LICENSES/LGPL-3.0-only.txt"
        "Qt-GPL-3.0-only.txt=$qt_tree/LICENSES/GPL-3.0-only.txt"
        "Qt-copyright.txt=$qt_tree/debian/copyright")
fi
# A cross-built Qt takes its moc, rcc and uic from the build machine's Qt (QT_HOST_PATH).
cmake -S . -B "$build" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_PREFIX_PATH="$qt_prefix;$jpeg_prefix;$gtest_prefix" -DLUMASPRUCE_WERROR=ON \
    -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake \
    -DLUMASPRUCE_WINDOWS_NOTICES="$(IFS=';'; echo "${notices[*]}")" >/dev/null
nice -n 10 cmake --build "$build" --parallel "$jobs"
stage_done "Windows build"

version=$(sed -n 's/^project(Lumaspruce VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
# The installed program's checks read the screen with Linux programs of the tree (the layout
# printer and the screen probe), built here on their own.
host_tools() {
    local host=$build/host
    cmake -S . -B "$host" -G Ninja -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF -DLUMASPRUCE_BENCH=OFF \
        -DLUMASPRUCE_WEB=OFF -DLUMASPRUCE_HARNESS=ON -DLUMASPRUCE_TOOLS=ON >/dev/null
    nice -n 10 cmake --build "$host" --parallel "$jobs" --target lumaspruce_layout lamp_probe >/dev/null
    echo "$host/tools/lumaspruce_layout" "$host/harness/lamp_probe"
}

case $command in
test)
    tests/windows/unit_tests.sh "$build"
    stage_done "tests under Wine"
    nice -n 10 cmake --build "$build" --target windows_packages
    # The installer and the zip hold no time of their making: made again, they are the same bytes.
    packages=("$build/lumaspruce-$version-setup.exe" "$build/lumaspruce-$version-windows-x64.zip")
    made=$(sha256sum "${packages[@]}")
    rm "${packages[@]}" "$build/packaging/windows/files.nsh"
    nice -n 10 cmake --build "$build" --target windows_packages >/dev/null
    if [[ $(sha256sum "${packages[@]}") != "$made" ]]; then
        echo "windows.sh: the installer or the zip came out different when made again" >&2
        exit 1
    fi
    echo "ok - the installer and the zip come out the same when made again"
    read -r layout probe <<<"$(host_tools)"
    tests/windows/installer_test.sh "$build/lumaspruce-$version-setup.exe" "$version" "$layout" "$probe"
    stage_done "installer, zip and the installed program's checks"
    ;;
package)
    nice -n 10 cmake --build "$build" --target windows_packages
    ls -l "$build/lumaspruce-$version-setup.exe" "$build/lumaspruce-$version-windows-x64.zip"
    ;;
esac
