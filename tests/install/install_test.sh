#!/usr/bin/env bash
# Installs a built tree into a scratch prefix and checks what the desktop gets from it
# (program, menu entry, AppStream metainfo, icons), then builds the Debian package,
# unpacks it, checks its control fields and files, and starts the packaged program on
# Qt's offscreen platform.
#
#   install_test.sh <build-dir>
#
# Needs cmake/cpack, dpkg-deb and dpkg-shlibdeps (dpkg-dev), desktop-file-validate
# (desktop-file-utils); appstreamcli (appstream) is used when present.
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
        local version
        version=$(sed -n 's/^project([A-Za-z]* VERSION \([0-9.]*\).*/\1/p' "$source_dir/CMakeLists.txt")
        check "$label: metainfo lists release $version" grep -q "<release version=\"$version\"" "$metainfo"
        if command -v appstreamcli >/dev/null; then
            check "$label: appstreamcli validate --no-net" appstreamcli validate --no-net "$metainfo"
        else
            echo "# skipped: appstreamcli not found (Debian package appstream); metainfo not validated"
        fi
    fi
}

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

version=$(sed -n 's/^project([A-Za-z]* VERSION \([0-9.]*\).*/\1/p' "$source_dir/CMakeLists.txt")
arch=$(dpkg --print-architecture)
deb=$debdir/lumaspruce_${version}_$arch.deb
check "package file is lumaspruce_${version}_$arch.deb" test -f "$deb"
[[ -f $deb ]] || { ls -l "$debdir" | sed 's/^/#   /'; finish; }

info=$(dpkg-deb -I "$deb")
field() { dpkg-deb -f "$deb" "$1"; }
check "control: Package is lumaspruce" test "$(field Package)" = lumaspruce
check "control: Version is $version" test "$(field Version)" = "$version"
check "control: Architecture is $arch" test "$(field Architecture)" = "$arch"
check "control: Maintainer is set" grep -q '^ Maintainer: .*<.*@.*>' <<<"$info"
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

finish
