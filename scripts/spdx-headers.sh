#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Lumaspruce developers
# SPDX-License-Identifier: MIT
#
# Adds the two SPDX lines (copyright and licence) at the top of every file of the tree that
# lacks them: tracked files and untracked ones git does not ignore. A line is only inserted,
# after a shebang or an XML declaration when there is one; nothing else in the file changes,
# and a file that has both lines already is left alone. The holder and years come from the
# copyright line of LICENSES/MIT.txt.
#
#   scripts/spdx-headers.sh           adds the missing lines, printing each file it changes
#   scripts/spdx-headers.sh --check   changes nothing; lists the files that lack a line, fails if any
#
# Pictures and files that cannot hold a comment are covered by .reuse/dep5 (its Files
# patterns) or by a <file>.license beside them instead, and are skipped here; a file of a kind
# this script does not know is reported, and the script fails, so that it is added below, to
# .reuse/dep5 or given a .license file. `reuse lint` checks the result.
set -euo pipefail
cd "$(dirname "$0")/.."

check_only=0
[[ ${1:-} == --check ]] && check_only=1

holder=$(sed -n 's/^Copyright (c) //p' LICENSES/MIT.txt)
[[ -n $holder ]] || { echo "LICENSES/MIT.txt has no 'Copyright (c) <years> <holder>' line" >&2; exit 2; }
# The tags are named in pieces from here on, so that REUSE tools reading this script do not
# take them for its own.
spdx=SPDX
copyright_key="$spdx-FileCopyrightText:"
license_key="$spdx-License-Identifier:"
copyright_tag="$copyright_key $holder"
license_tag="$license_key MIT"

# The Files patterns of .reuse/dep5, one a line (a field may go on over indented lines).
mapfile -t dep5_patterns < <(awk '
    /^Files:/ { on = 1; sub(/^Files:/, "") } /^[^ \t]/ && !/^Files:/ { on = 0 }
    on { n = split($0, words, /[ \t]+/); for (i = 1; i <= n; i++) if (words[i] != "") print words[i] }' \
    .reuse/dep5 2>/dev/null)

# Whether REUSE takes the file's licence from elsewhere: the licence files themselves,
# .reuse/dep5 or a .license file beside it.
covered_elsewhere() {
    local file=$1 pattern
    case $file in
    LICENSE | LICENSES/* | .reuse/* | *.license) return 0 ;;
    esac
    [[ -f $file.license ]] && return 0
    for pattern in "${dep5_patterns[@]}"; do
        # shellcheck disable=SC2053 # the pattern is a glob; in [[ ]] its * also matches "/", as in dep5
        [[ $file == $pattern ]] && return 0
    done
    return 1
}

# The comment syntax of a file, from its name (and a shebang): "#", "//", "<!--" (a block)
# or '.\"' (roff); empty when unknown.
comment_style() {
    local file=$1 base=${1##*/}
    base=${base%.in} # a template has the syntax of what it makes
    case $base in
    *.cpp | *.h | *.hpp | *.cc | *.c | *.qml | *.js) echo "//" ;;
    *.sh | *.bash | *.py | *.cmake | CMakeLists.txt | *.yml | *.yaml | *.supp | *.desktop | \
        *.toml | *.cfg | *.conf | *.ini | .gitignore | .gitattributes | .clang-format | .clang-tidy | \
        *.dict | *.options) echo "#" ;;
    *.md | *.xml | *.svg | *.html | *.ui | *.qrc) echo "<!--" ;;
    *.[1-9]) echo '.\"' ;;
    *)
        if [[ $(head -c2 "$file") == "#!" ]]; then
            echo "#"
        fi
        ;;
    esac
}

# Inserts <text> (lines) before line <at> of <file> (1 = the top), with sed's in-place insert;
# a file shorter than that gets the text appended.
insert_lines() {
    local file=$1 at=$2 text=$3 line script=""
    if (($(wc -l <"$file") < at)); then
        printf '%s\n' "$text" >>"$file"
        return
    fi
    # The text of sed's i command: backslashes doubled, each line but the last ended by one.
    while IFS= read -r line; do
        script+="${line//\\/\\\\}"$'\\\n'
    done <<<"$text"
    script=${script%$'\\\n'}
    sed -i "${at}i\\"$'\n'"$script" "$file"
}

unknown=()
missing=()
while IFS= read -r -d '' file; do
    [[ -f $file && ! -L $file ]] || continue
    has_copyright=0 has_license=0
    grep -qF "$copyright_key" "$file" && has_copyright=1
    grep -qF "$license_key" "$file" && has_license=1
    ((has_copyright && has_license)) && continue

    covered_elsewhere "$file" && continue
    style=$(comment_style "$file")
    if [[ -z $style ]]; then
        unknown+=("$file")
        continue
    fi
    missing+=("$file")
    ((check_only)) && continue

    tags=()
    ((has_copyright)) || tags+=("$copyright_tag")
    ((has_license)) || tags+=("$license_tag")
    if [[ $style == "<!--" ]]; then
        block="<!--"$'\n'
        for tag in "${tags[@]}"; do block+="$tag"$'\n'; done
        block+="-->"
    else
        block=""
        for tag in "${tags[@]}"; do block+="$style $tag"$'\n'; done
        block=${block%$'\n'}
    fi

    first=$(head -n1 "$file")
    at=1
    if [[ $first == "#!"* || $first == "<?xml"* ]]; then
        at=2
    fi
    # A blank line between the header and code that follows it directly; a comment that
    # follows it continues the header's comment block.
    next=$(sed -n "${at}p" "$file")
    if [[ -n $next && $next != "$style"* && ! ($style == "<!--" && $next == "<!--"*) ]]; then
        block+=$'\n'
    fi
    insert_lines "$file" "$at" "$block"
    echo "added: $file"
done < <(git ls-files -z --cached --others --exclude-standard)

if ((check_only)) && ((${#missing[@]})); then
    printf 'no SPDX lines: %s\n' "${missing[@]}"
fi
if ((${#unknown[@]})); then
    printf 'no comment syntax known (add it to scripts/spdx-headers.sh or .reuse/dep5): %s\n' "${unknown[@]}" >&2
fi
if ((${#unknown[@]})) || ((check_only && ${#missing[@]})); then
    exit 1
fi
