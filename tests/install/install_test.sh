#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Lumaspruce developers
# SPDX-License-Identifier: MIT
#
# Installs a built tree into a scratch prefix and checks what the desktop gets from it
# (program, menu entry, AppStream metainfo, icons, manual page, copyright and changelog),
# then builds the Debian package, unpacks it, checks its control fields and files, runs
# lintian on it and starts the packaged program on Qt's offscreen platform. Last, it builds
# the package twice more, from fresh Release configurations in two other folders, and checks
# that the two are the same bytes.
#
#   install_test.sh <build-dir>
#
# Needs cmake/cpack and ninja, dpkg-deb, dpkg-shlibdeps and dpkg-parsechangelog (dpkg-dev),
# file, desktop-file-validate (desktop-file-utils), lintian, man (man-db) and strings
# (binutils); appstreamcli (appstream) is used when present.
set -uo pipefail

build=${1:?usage: install_test.sh <build-dir>}
build=$(cd "$build" && pwd) || exit 2
source_dir=$(cd "$(dirname "$0")/../.." && pwd)

passed=0
failed=0
ok() { echo "ok - $*"; passed=$((passed + 1)); }
not_ok() { echo "not ok - $*"; failed=$((failed + 1)); }
# check <description> <command...>: ok when the command succeeds; its output is shown on failure.
check() {
    local what=$1 out
    shift
    if out=$("$@" 2>&1); then
        ok "$what"
    else
        not_ok "$what"
        [[ -n $out ]] && sed 's/^/#   /' <<<"$out"
    fi
}
finish() {
    echo "$passed passed, $failed failed"
    ((failed == 0))
    exit $?
}

tmp=$(mktemp -d "${TMPDIR:-/tmp}/lumaspruce-install.XXXXXX") || exit 2
trap 'rm -rf "$tmp"' EXIT

# The cmake that configured the build, and its cpack.
cmake_bin=$(sed -n 's/^CMAKE_COMMAND:INTERNAL=//p' "$build/CMakeCache.txt" 2>/dev/null)
[[ -x $cmake_bin ]] || cmake_bin=$(command -v cmake)
cpack_bin=$(dirname "$cmake_bin")/cpack
[[ -x $cpack_bin ]] || cpack_bin=$(command -v cpack)

sizes=(16 24 32 48 64 128 256)
metainfo_name=io.github.lumaspruce.Lumaspruce.metainfo.xml
version=$(sed -n 's/^project([A-Za-z]* VERSION \([0-9.]*\).*/\1/p' "$source_dir/CMakeLists.txt")
arch=$(dpkg --print-architecture)

# The latest release as packaging/changelog states it: version, date (YYYY-MM-DD) and time.
changelog=$source_dir/packaging/changelog
release_version=$(dpkg-parsechangelog -l "$changelog" -S Version)
release_date_field=$(dpkg-parsechangelog -l "$changelog" -S Date) # Tue, 15 Dec 2026 12:00:00 +0000
read -r _ day month year _ <<<"$release_date_field"
release_date=$(date -d "$day $month $year" +%F)
release_epoch=$(dpkg-parsechangelog -l "$changelog" -S Timestamp)
# The time every file of the package carries: SOURCE_DATE_EPOCH when given, else the last
# commit's time (else, outside a git checkout, the latest release's).
package_epoch=${SOURCE_DATE_EPOCH:-$(git -C "$source_dir" log -1 --format=%ct 2>/dev/null || echo "$release_epoch")}

# Width and height of a PNG, read from its IHDR chunk; fails when it is no PNG.
png_size() {
    local sig
    sig=$(od -An -tx1 -N8 "$1" | tr -d ' \n')
    [[ $sig == 89504e470d0a1a0a ]] || return 1
    echo $((16#$(od -An -tx1 -j16 -N4 "$1" | tr -d ' \n'))) $((16#$(od -An -tx1 -j20 -N4 "$1" | tr -d ' \n')))
}

check_png_size() {
    local file=$1 want=$2 got
    got=$(png_size "$file") || { echo "$file is not a PNG"; return 1; }
    if command -v identify >/dev/null; then
        got="$got / $(identify -format '%w %h' "$file")" || return 1
        [[ $got == "$want $want / $want $want" ]] || { echo "$file: $got, want ${want}x$want"; return 1; }
    else
        [[ $got == "$want $want" ]] || { echo "$file: $got, want ${want}x$want"; return 1; }
    fi
}

# gzip -9n: the header has no file name (flag 0x08) and no time (bytes 4-7), and says "best
# compression" (extra flags 2); lintian and reproducible builds ask for all three.
check_gzip_header() {
    local h
    gzip -t "$1" || return 1
    h=$(od -An -tx1 -N10 "$1" | tr -d ' \n')
    [[ ${h:0:6} == 1f8b08 ]] && (((16#${h:6:2} & 8) == 0)) && [[ ${h:8:8} == 00000000 && ${h:16:2} == 02 ]] ||
        { echo "$1: gzip header $h; want 1f8b08, no name flag, time 0 and extra flags 02 (gzip -9n)"; return 1; }
}

# The manual page reads without groff warnings (as lintian reads it) and says what the
# program does, how to control it, which variables choose the display and how it ends.
# MANWIDTH=1000 keeps every paragraph on one line, so no phrase is broken or hyphenated;
# runs of spaces become one.
check_manual_text() {
    local page=$1 warnings text phrase missing=()
    warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -E UTF-8 -l -Tutf8 -Z "$page" 2>&1 >/dev/null)
    [[ -z $warnings ]] || { echo "groff warnings: $warnings"; return 1; }
    text=$(LC_ALL=C.UTF-8 MANWIDTH=1000 man -l "$page" 2>&1) || { echo "$text"; return 1; }
    text=$(tr -s ' ' <<<"$text")
    for phrase in "lumaspruce - " Generate Next Automatically Stop "Speed of ILLUMINATION" \
        "every 20 × position milliseconds" Hopefield Random "takes no options" "writes no files" \
        DISPLAY WAYLAND_DISPLAY QT_QPA_PLATFORM "EXIT STATUS" "1 No display could be reached" \
        "one line on standard error" \
        "Lumaspruce $release_version" "$release_date" "Copyright (c)"; do
        grep -qF -- "$phrase" <<<"$text" || missing+=("$phrase")
    done
    if ((${#missing[@]})); then
        printf 'missing: "%s"\n' "${missing[@]}"
        return 1
    fi
}

# The Debian copyright file: machine-readable, with the holder, years and terms of
# LICENSES/MIT.txt.
check_copyright() {
    local file=$1 license=$source_dir/LICENSES/MIT.txt holder expected actual
    [[ $(head -n1 "$file") == "Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/" ]] ||
        { echo "first line is not the DEP-5 Format line:"; head -n1 "$file"; return 1; }
    holder=$(sed -n 's/^Copyright (c) //p' "$license")
    grep -qxF "Copyright: $holder" "$file" || { echo "no line 'Copyright: $holder'"; cat "$file"; return 1; }
    grep -qx 'Files: \*' "$file" || { echo "no 'Files: *' paragraph"; return 1; }
    expected=$(sed '1,/^Copyright (c) /d' "$license" | sed '/./,$!d' | sed 's/^$/./; s/^/ /')
    # The stand-alone licence paragraph: the second "License: Expat" line and what follows.
    actual=$(awk '/^License: Expat$/ && ++n == 2 { on = 1; next } on && !/^ / { exit } on' "$file")
    [[ $actual == "$expected" ]] || { diff <(echo "$expected") <(echo "$actual"); return 1; }
}

# A value of a key in the [Desktop Entry] group.
desktop_value() {
    sed -n '/^\[Desktop Entry\]/,/^\[/{s/^'"$2"'=//p}' "$1" | head -n1
}

# Checks one installed tree: <label> <prefix> (the directory holding bin/ and share/).
check_tree() {
    local label=$1 prefix=$2 share=$2/share
    local desktop=$share/applications/lumaspruce.desktop
    local metainfo=$share/metainfo/$metainfo_name

    check "$label: bin/lumaspruce is an executable" test -x "$prefix/bin/lumaspruce"
    check "$label: desktop entry installed" test -f "$desktop"
    check "$label: metainfo installed" test -f "$metainfo"
    check "$label: scalable SVG icon installed" \
        grep -q '<svg[^>]*viewBox=' "$share/icons/hicolor/scalable/apps/lumaspruce.svg"
    local n
    for n in "${sizes[@]}"; do
        check "$label: ${n}x$n PNG icon is $n by $n pixels" \
            check_png_size "$share/icons/hicolor/${n}x$n/apps/lumaspruce.png" "$n"
    done

    if [[ -f $desktop ]]; then
        if command -v desktop-file-validate >/dev/null; then
            # desktop-file-validate exits 0 on hints, which are fine; anything it prints
            # beyond hints is an error or a warning.
            check "$label: desktop-file-validate passes without warnings" \
                bash -c 'out=$(desktop-file-validate "$1" 2>&1); rc=$?; echo "$out";
                         ((rc == 0)) && ! grep -v ": hint: " <<<"$out" | grep -q .' _ "$desktop"
        else
            not_ok "$label: desktop-file-validate not found (Debian package desktop-file-utils)"
        fi
        local exec icon
        exec=$(desktop_value "$desktop" Exec)
        icon=$(desktop_value "$desktop" Icon)
        check "$label: Exec=$exec names the installed program" test -x "$prefix/bin/${exec%% *}"
        check "$label: Icon=$icon names the installed icons" \
            test -f "$share/icons/hicolor/scalable/apps/$icon.svg" -a -f "$share/icons/hicolor/48x48/apps/$icon.png"
    fi

    if [[ -f $metainfo ]]; then
        check "$label: metainfo launches lumaspruce.desktop" \
            grep -q '<launchable type="desktop-id">lumaspruce.desktop</launchable>' "$metainfo"
        check "$label: metainfo lists release $version" grep -q "<release version=\"$version\"" "$metainfo"
        check "$label: metainfo's latest release is the changelog's ($release_version of $release_date)" \
            test "$(grep -m1 -o '<release [^>]*>' "$metainfo")" = "<release version=\"$release_version\" date=\"$release_date\">"
        check "$label: metainfo's licence is MIT" grep -q '<project_license>MIT</project_license>' "$metainfo"
        if command -v appstreamcli >/dev/null; then
            check "$label: appstreamcli validate --no-net" appstreamcli validate --no-net "$metainfo"
        else
            echo "# skipped: appstreamcli not found (Debian package appstream); metainfo not validated"
        fi
    fi

    local page=$share/man/man1/lumaspruce.1.gz doc=$share/doc/lumaspruce
    check "$label: manual page man1/lumaspruce.1.gz compressed with gzip -9n" check_gzip_header "$page"
    if command -v man >/dev/null; then
        check "$label: man -l reads the manual page, which covers the window, controls, display and exit" \
            check_manual_text "$page"
    else
        not_ok "$label: man not found (Debian package man-db); manual page not read"
    fi
    check "$label: doc/lumaspruce/copyright is the machine-readable licence of LICENSES/MIT.txt" \
        check_copyright "$doc/copyright"
    check "$label: doc/lumaspruce/changelog.gz compressed with gzip -9n" check_gzip_header "$doc/changelog.gz"
    check "$label: doc/lumaspruce/changelog.gz holds packaging/changelog" \
        bash -c 'gzip -dc "$1" | cmp - "$2"' _ "$doc/changelog.gz" "$changelog"
}

check "LICENSE and LICENSES/MIT.txt hold the same text" cmp "$source_dir/LICENSE" "$source_dir/LICENSES/MIT.txt"
check "packaging/changelog's latest version $release_version is the project's version $version" \
    test "$release_version" = "$version"

# --- cmake --install into a scratch prefix ------------------------------------------------

prefix=$tmp/prefix
if out=$("$cmake_bin" --install "$build" --prefix "$prefix" 2>&1); then
    ok "cmake --install into a scratch prefix"
else
    not_ok "cmake --install into a scratch prefix"
    sed 's/^/#   /' <<<"$out"
fi
check_tree "install" "$prefix"

# --- the Debian package --------------------------------------------------------------------

debdir=$tmp/deb
if out=$(cd "$build" && "$cpack_bin" --config "$build/CPackConfig.cmake" -G DEB -B "$debdir" 2>&1); then
    ok "cpack -G DEB"
else
    not_ok "cpack -G DEB (needs dpkg-shlibdeps from dpkg-dev)"
    sed 's/^/#   /' <<<"$out"
    finish
fi

deb=$debdir/lumaspruce_${version}_$arch.deb
check "package file is lumaspruce_${version}_$arch.deb" test -f "$deb"
[[ -f $deb ]] || { ls -l "$debdir" | sed 's/^/#   /'; finish; }

info=$(dpkg-deb -I "$deb")
field() { dpkg-deb -f "$deb" "$1"; }
check "control: Package is lumaspruce" test "$(field Package)" = lumaspruce
check "control: Version is $version" test "$(field Version)" = "$version"
check "control: Architecture is $arch" test "$(field Architecture)" = "$arch"
check "control: Maintainer is set" grep -q '^ Maintainer: .*<.*@.*>' <<<"$info"
check "control: Recommends qt6-wayland" grep -Eq '(^|, )qt6-wayland(,|$)' <<<"$(field Recommends)"
depends=$(field Depends)
for lib in libqt6widgets6 libjpeg62-turbo; do
    check "control: Depends lists $lib (from dpkg-shlibdeps)" \
        grep -Eq "(^|, )$lib( \(|,|$)" <<<"$depends"
done

root=$tmp/root
check "dpkg-deb -x unpacks the package" dpkg-deb -x "$deb" "$root"
check_tree "package" "$root/usr"
check "package: only files under /usr" \
    bash -c 'cd "$1" && ! find . -mindepth 1 -maxdepth 1 ! -name usr | grep .' _ "$root"
if command -v appstreamcli >/dev/null; then
    # Cross-checks the metainfo against the desktop entry and icons in the unpacked tree.
    check "package: appstreamcli validate-tree --no-net" appstreamcli validate-tree --no-net "$root"
fi

# check_members <deb> <epoch>: every member's owner is root:root and its time <epoch>.
check_members() {
    local deb=$1 want bad
    want=$(TZ=UTC date -d "@$2" '+%F %T')
    bad=$(dpkg-deb --fsys-tarfile "$deb" | TZ=UTC tar -tv --full-time |
        awk -v want="$want" '$2 != "root/root" || $4 " " $5 != want')
    [[ -z $bad ]] || { echo "want root/root and $want:"; echo "$bad"; return 1; }
}
check "package: every file belongs to root:root and carries the time $package_epoch" \
    check_members "$deb" "$package_epoch"

# lintian as Debian 12 has it: no error (E:) or warning (W:); the rest is shown.
if command -v lintian >/dev/null; then
    lintian_out=$(lintian --allow-root --display-info --tag-display-limit 0 "$deb" 2>&1)
    check "package: lintian reports no error or warning" bash -c '! grep -E "^[EW]: " <<<"$1"' _ "$lintian_out"
    [[ -n $lintian_out ]] && sed 's/^/#   lintian: /' <<<"$lintian_out"
else
    not_ok "package: lintian not found (Debian package lintian)"
fi

# --- start the packaged program -----------------------------------------------------------

# The program runs its event loop until it is closed, so being ended by the timeout
# (exit 124) means it came up and kept running; any earlier exit is a failure.
start_program() {
    local binary=$1 rc
    QT_QPA_PLATFORM=offscreen timeout 3 "$binary" >"$tmp/run.log" 2>&1
    rc=$?
    if ((rc == 124)); then
        return 0
    fi
    echo "exited with status $rc before the timeout"
    cat "$tmp/run.log"
    return 1
}
check "package: the unpacked program starts and keeps running (offscreen)" start_program "$root/usr/bin/lumaspruce"

# As the manual page says: with no display to reach, status 1 and one line on stderr.
# no_display <binary> [VAR=value...]: runs it with none of the display variables but those given.
no_display() {
    local binary=$1 rc lines
    shift
    env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$@" timeout 10 "$binary" >"$tmp/nd.out" 2>"$tmp/nd.err"
    rc=$?
    lines=$(wc -l <"$tmp/nd.err")
    ((rc == 1 && lines == 1)) && [[ ! -s $tmp/nd.out ]] && return 0
    echo "exit status $rc, $lines line(s) on stderr:"
    cat "$tmp/nd.err" "$tmp/nd.out"
    return 1
}
# An X display number nobody serves: no socket, no lock file, no abstract socket.
free_display=90
while [[ -e /tmp/.X11-unix/X$free_display || -e /tmp/.X$free_display-lock ]] ||
    grep -q "@/tmp/.X11-unix/X$free_display\$" /proc/net/unix 2>/dev/null; do
    free_display=$((free_display + 1))
done
check "package: with no display variable set, exit status 1 and one line on stderr" \
    no_display "$root/usr/bin/lumaspruce"
check "package: with DISPLAY=:$free_display, where no X server is, exit status 1 and one line on stderr" \
    no_display "$root/usr/bin/lumaspruce" DISPLAY=:$free_display

# --- reproducible package ------------------------------------------------------------------

# No path of the source or build folder is left in a program (debug information included).
check_no_paths() {
    local binary=$1 path found
    shift
    [[ -f $binary ]] || { echo "$binary is missing"; return 1; }
    for path; do
        found=$(strings -a "$binary" | grep -F -- "$path" | sort -u | head -n 5)
        [[ -z $found ]] || { echo "$binary holds $path:"; echo "$found"; return 1; }
    done
}
check "build: the program holds no path of the build or source folder" \
    check_no_paths "$build/ui/lumaspruce" "$build" "$source_dir"

# Both builds start from one copy of the source tree (the files git would commit, or all but
# the build folders outside a checkout), taken now, so that edits made meanwhile cannot tell
# them apart; each has it in a folder of its own. The copies have no .git, so the package's
# time comes from the changelog's latest entry: the other way to it than the main build's.
snapshot=$tmp/src-a
mkdir -p "$snapshot"
if git -C "$source_dir" rev-parse --is-inside-work-tree >/dev/null 2>&1; then
    (cd "$source_dir" && git ls-files -z --cached --others --exclude-standard |
        tar --null -T - --ignore-failed-read -cf - 2>/dev/null) | tar -C "$snapshot" -xf -
else
    tar -C "$source_dir" --exclude='./build*' --exclude=./.git -cf - . | tar -C "$snapshot" -xf -
fi
cp -a "$snapshot" "$tmp/second-source-tree"

# repro_build <source> <folder> <umask> <TZ> <LC_ALL>: a fresh Release configuration of
# <source> in <folder>, then only the program and the package. The two builds differ in
# folders (and the lengths of their paths), time, umask, time zone and locale; none of that
# may show.
generator=$(sed -n 's/^CMAKE_GENERATOR:INTERNAL=//p' "$build/CMakeCache.txt")
compiler=$(sed -n 's/^CMAKE_CXX_COMPILER:[A-Z]*=//p' "$build/CMakeCache.txt")
repro_build() {
    local src=$1 dir=$2 started=$SECONDS
    (
        umask "$3"
        export TZ=$4 LC_ALL=$5
        unset SOURCE_DATE_EPOCH
        "$cmake_bin" -S "$src" -B "$dir" -G "${generator:-Ninja}" ${compiler:+"-DCMAKE_CXX_COMPILER=$compiler"} \
            -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF -DLUMASPRUCE_BENCH=OFF -DLUMASPRUCE_TOOLS=OFF \
            -DCMAKE_SKIP_INSTALL_ALL_DEPENDENCY=ON &&
            "$cmake_bin" --build "$dir" --target lumaspruce &&
            "$cmake_bin" --build "$dir" --target package
    ) >"$dir.log" 2>&1 || { tail -n 30 "$dir.log"; return 1; }
    echo "# the build in $dir took $((SECONDS - started)) s" >>"$dir.log"
}
first=$tmp/a
second=$tmp/second-build-folder
check "reproducible: fresh Release build and package of $snapshot in $first" \
    repro_build "$snapshot" "$first" 022 UTC C
check "reproducible: again, later, of $tmp/second-source-tree in $second" \
    repro_build "$tmp/second-source-tree" "$second" 002 XYZ-14 C.UTF-8
grep -h '^# the build' "$first.log" "$second.log" 2>/dev/null
deb_a=$first/lumaspruce_${version}_$arch.deb
deb_b=$second/lumaspruce_${version}_$arch.deb

# On a difference, which members and which files differ.
same_package() {
    cmp "$1" "$2" && return 0
    diff <(dpkg-deb -I "$1") <(dpkg-deb -I "$2")
    diff <(dpkg-deb -I "$1" md5sums) <(dpkg-deb -I "$2" md5sums)
    diff <(dpkg-deb --fsys-tarfile "$1" | tar -tv --full-time) <(dpkg-deb --fsys-tarfile "$2" | tar -tv --full-time)
    return 1
}
check "reproducible: the two packages are the same bytes (cmp)" same_package "$deb_a" "$deb_b"
for dir in "$first" "$second"; do
    check "reproducible: the program built in $dir holds no path of either build or source folder" \
        check_no_paths "$dir/ui/lumaspruce" "$first" "$second" "$snapshot" "$tmp/second-source-tree" "$source_dir"
done
check "reproducible: outside a checkout, the package's files carry the changelog's time $release_epoch" \
    check_members "$deb_a" "$release_epoch"

finish
