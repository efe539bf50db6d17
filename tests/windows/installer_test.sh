#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Lumaspruce developers
# SPDX-License-Identifier: MIT
#
# The Windows installer under Wine: installs silently (/S) into a fresh prefix, checks the
# per-user install (program folder, Start menu entry, uninstall entry under HKEY_CURRENT_USER,
# nothing written outside the user's profile), runs the end-to-end checks on the installed
# program (tests/e2e/e2e_test.sh --wine, on an X server of their own), then uninstalls silently
# and checks that no file, shortcut or registry entry of the program is left.
#
# Usage: tests/windows/installer_test.sh SETUP.EXE VERSION PATH/TO/lumaspruce_layout PATH/TO/lamp_probe
#   (the last two are Linux builds of the layout printer and the screen probe)
# Prints one "ok - ..." / "not ok - ..." line per check and "N passed, M failed"; exits non-zero
# when a check failed.
# shellcheck disable=SC2317  # functions called through check() look unreachable to it
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
usage="usage: installer_test.sh SETUP.EXE VERSION PATH/TO/lumaspruce_layout PATH/TO/lamp_probe"
setup=${1:?$usage}
version=${2:?$usage}
layout=${3:?$usage}
probe=${4:?$usage}
setup=$(cd "$(dirname "$setup")" && pwd)/$(basename "$setup")

# shellcheck source=SCRIPTDIR/../../harness/tap.sh
source "$here/../../harness/tap.sh"
# shellcheck source=SCRIPTDIR/../../harness/session.sh
source "$here/../../harness/session.sh"
# shellcheck source=SCRIPTDIR/../../harness/wine.sh
source "$here/../../harness/wine.sh"

session_start --wm openbox
wine_start

uninstall_key='HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\Lumaspruce'
drive_c=$WINEPREFIX/drive_c
# Every file of the prefix's C: drive, one path a line.
c_files() { find "$drive_c" -type f -printf '%P\n' | LC_ALL=C sort; }
# The value of NAME in the uninstall entry (nothing when there is none).
uninstall_value() {
    wine_run reg query "$uninstall_key" /v "$1" 2>/dev/null | tr -d '\r' |
        sed -n "s/^ *$1 *REG_[A-Z]* *//p"
}
has_uninstall_key() { wine_run reg query "$uninstall_key" >/dev/null 2>&1; }

c_files >"$session_dir/before"

started=$(now_ms)
wine_run "$setup" /S
wine_wait
note <<<"silent install: $(($(now_ms) - started)) ms"
c_files >"$session_dir/installed"
LC_ALL=C comm -13 "$session_dir/before" "$session_dir/installed" >"$session_dir/added"

profile=$(wine_run cmd /c 'echo %USERPROFILE%' | tr -d '\r')
local_app_data=$(wine_run cmd /c 'echo %LOCALAPPDATA%' | tr -d '\r')
app_data=$(wine_run cmd /c 'echo %APPDATA%' | tr -d '\r')
# C:\users\NAME\AppData\Local -> users/NAME/AppData/Local (as find prints it)
unix_name() { local name=${1#[Cc]:\\}; echo "${name//\\//}"; }
program_dir=$(unix_name "$local_app_data")/Programs/Lumaspruce
link="$(unix_name "$app_data")/Microsoft/Windows/Start Menu/Programs/Lumaspruce.lnk"

check "install: the program is in %LOCALAPPDATA%\\Programs\\Lumaspruce" grep -qxF "$program_dir/lumaspruce.exe" "$session_dir/added"
check "install: the uninstaller is beside it" grep -qxF "$program_dir/uninstall.exe" "$session_dir/added"
check "install: Qt's windows platform plugin is beside it" grep -qxF "$program_dir/platforms/qwindows.dll" "$session_dir/added"
check "install: the licence is installed" grep -qxF "$program_dir/licenses/Lumaspruce.txt" "$session_dir/added"
check "install: the Start menu entry is the user's" grep -qxF "$link" "$session_dir/added"
outside=$(grep -v "^$(unix_name "$profile")/" "$session_dir/added" || true)
if [[ -z $outside ]]; then
    ok "install: nothing written outside the user's profile"
else
    not_ok "install: nothing written outside the user's profile"
    note <<<"$outside"
fi
check "install: the uninstall entry is under HKEY_CURRENT_USER" has_uninstall_key
check "install: the uninstall entry names Lumaspruce $version" \
    test "$(uninstall_value DisplayName) $(uninstall_value DisplayVersion)" = "Lumaspruce $version"
uninstaller="$(uninstall_value UninstallString)"
check "install: the uninstall entry runs the installed uninstaller (got $uninstaller)" \
    test "$uninstaller" = "\"$local_app_data\\Programs\\Lumaspruce\\uninstall.exe\""

# The program's icon group and version as Windows resources (Explorer and "Apps & features" show them).
resources=$(wrestool --list "$drive_c/$program_dir/lumaspruce.exe" 2>&1 || true)
check "installed program: it carries an icon group" grep -q -- '--type=14' <<<"$resources"
version_text=$(wrestool --extract --raw --type=16 "$drive_c/$program_dir/lumaspruce.exe" 2>/dev/null | tr -d '\0' | tr -cs '[:print:]' ' ' || true)
# (Keys and values lose the zero bytes between them.)
names_version() { [[ $version_text == *"ProductNameLumaspruce"* && $version_text == *"ProductVersion$version"* ]]; }
check "installed program: its version resource says Lumaspruce $version" names_version

# The installed program, as a user starts it: every end-to-end check, in this prefix.
e2e_log=$session_dir/e2e.log
if "$here/../e2e/e2e_test.sh" --wine "$drive_c/$program_dir/lumaspruce.exe" "$layout" "$probe" >"$e2e_log" 2>&1; then
    ok "installed program: the end-to-end checks pass ($(tail -n 1 "$e2e_log"))"
else
    not_ok "installed program: the end-to-end checks pass ($(tail -n 1 "$e2e_log"))"
fi
# Their lines go to this test's output as notes.
note <"$e2e_log"
wine_wait

started=$(now_ms)
wine_run "$drive_c/$program_dir/uninstall.exe" /S
wine_wait
# The uninstaller runs from a copy of itself in %TEMP%, which Windows deletes at the next start;
# wineboot --restart does what that start does.
wine_run wineboot --restart >/dev/null 2>&1
wine_wait
note <<<"silent uninstall: $(($(now_ms) - started)) ms"
c_files >"$session_dir/after"
left=$(LC_ALL=C comm -13 "$session_dir/before" "$session_dir/after")
if [[ -z $left ]]; then
    ok "uninstall: no file is left behind"
else
    not_ok "uninstall: no file is left behind"
    note <<<"$left"
fi
check "uninstall: the program's folder is gone" test ! -e "$drive_c/$program_dir"
check "uninstall: the uninstall entry is gone" eval '! has_uninstall_key'

finish
