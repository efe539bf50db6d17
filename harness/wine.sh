# shellcheck shell=bash
# SPDX-FileCopyrightText: 2026 The Lumaspruce developers
# SPDX-License-Identifier: MIT
#
# Sourced after harness/session.sh by the scripts that run the Windows build under Wine. Each run
# gets a Wine prefix of its own in the session's folder, so nothing depends on ~/.wine.
#
#   wine_start             makes a fresh 64-bit prefix that reports Windows 10 (Qt 6's oldest)
#                          and exports WINEPREFIX; its wineserver is stopped with the session
#   wine_run ARGS...       wine64 ARGS... (a Windows program and its arguments)
#   wine_wait              waits until every program of the prefix has ended
#   wine_hold              keeps the wineserver and the prefix's services running until the
#                          session ends (after it, wine_wait would wait for the session's end)
#   wine_path FILE         FILE's Windows name in the prefix (Z:\...)

wine_dir=/usr/lib/wine
wine_binary=$(command -v wine64 || echo "$wine_dir/wine64")
wineserver_binary=$(command -v wineserver || echo "$wine_dir/wineserver")

wine_run() { "$wine_binary" "$@"; }
wine_wait() { "$wineserver_binary" -w; }
wine_path() { echo "Z:${1//\//\\}"; }

# A Windows program that waits (cmd reading a pipe nobody writes to) keeps the wineserver and the
# prefix's services running, started here with output of their own. Otherwise each program
# started afresh starts them too, seconds each time, and they hold its output open after it has
# ended. Returns once the services are up.
wine_hold() {
    # shellcheck disable=SC2154 # session_dir is harness/session.sh's
    mkfifo "$session_dir/hold"
    exec 3<>"$session_dir/hold"
    "$wine_binary" cmd /k <&3 >/dev/null 2>&1 &
    session_track $!
    "$wine_binary" cmd /c ver >/dev/null 2>&1
}

# The prefix's wineserver outlives its last program by a few seconds; it is ended with the
# session, before the session's folder (and the prefix in it) is removed.
wine_stop() {
    if [[ -n ${WINEPREFIX:-} && -d $WINEPREFIX ]]; then
        "$wineserver_binary" -k 2>/dev/null || true
    fi
    session_stop
}

wine_start() {
    [[ -x $wine_binary ]] || session_fail "wine64 is missing (scripts/deps.sh windows installs it)"
    # shellcheck disable=SC2154 # session_dir is harness/session.sh's
    export WINEPREFIX=$session_dir/wine WINEARCH=win64 WINEDEBUG=${WINEDEBUG:--all}
    # No Mono and no Gecko: the prefix would otherwise offer to download and install them.
    export WINEDLLOVERRIDES="mscoree,mshtml="
    # Windows programs see the Unix environment; session_start's platform name is Linux's.
    unset QT_QPA_PLATFORM
    trap wine_stop EXIT
    wine_run wineboot --init >"$session_dir/wineboot.log" 2>&1 || session_fail "wineboot failed" "$session_dir/wineboot.log"
    wine_run winecfg -v win10 >>"$session_dir/wineboot.log" 2>&1 || session_fail "winecfg failed" "$session_dir/wineboot.log"
    wine_wait
    local version
    version=$(wine_run cmd /c ver 2>/dev/null | tr -d '\r')
    [[ $version == *" 10.0."* ]] || session_fail "the Wine prefix reports \"$version\", not Windows 10"
}
