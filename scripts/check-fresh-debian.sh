#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Lumaspruce developers
# SPDX-License-Identifier: MIT
#
# Shows that the README's test command works on a fresh, minimal Debian 12: makes a
# `debootstrap --variant=minbase bookworm` root, puts a clean clone of one commit of this
# repository into it and runs ./test.sh there as root, which installs everything it needs.
# Prints the time taken and the end of the log; exits with test.sh's status.
#
#   scripts/check-fresh-debian.sh [--keep] [--dir DIR] [--log FILE] [--command CMD] [COMMIT]
#
#   COMMIT         a commit-ish of this repository (default HEAD); uncommitted changes are not in it
#   --dir DIR      where to make the root (default: a new directory under /var/tmp); must not exist
#   --log FILE     the whole log (default: next to the root, DIR.log)
#   --keep         leave the root in place afterwards (it is removed otherwise)
#   --command CMD  run CMD (a bash command line) in the clone instead of ./test.sh
#
# Needs root (debootstrap, mount, chroot) and the Debian mirror that the host's apt sources name;
# installs debootstrap when it is missing. Takes 20 to 30 minutes.
set -euo pipefail

# Everything runs from functions, which bash has read whole before they start: a checkout or an
# edit of this file during the half hour it runs does not change what it does.

# The Debian mirrors the host's apt uses, as "URI SUITE COMPONENTS" lines, from one-line
# (sources.list, *.list) and deb822 (*.sources) files; only bookworm and its -updates and
# -security suites are taken, so other vendors' repositories stay out of the root.
host_debian_sources() {
    local file
    for file in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
        [[ -f $file ]] || continue
        awk '$1 == "deb" {
                 i = 2
                 if ($i ~ /^\[/) { while ($i !~ /\]$/) i++; i++ }
                 uri = $i; suite = $(i + 1); comps = ""
                 for (j = i + 2; j <= NF && $j !~ /^#/; j++) comps = comps " " $j
                 print uri, suite comps
             }' "$file"
    done
    for file in /etc/apt/sources.list.d/*.sources; do
        [[ -f $file ]] || continue
        awk 'function flush(  u, s, nu, ns, a, b) {
                 if (types ~ /(^| )deb( |$)/ && enabled != "no") {
                     nu = split(uris, a, " "); ns = split(suites, b, " ")
                     for (u = 1; u <= nu; u++) for (s = 1; s <= ns; s++) print a[u], b[s], comps
                 }
                 types = uris = suites = comps = ""; enabled = "yes"
             }
             BEGIN { enabled = "yes" }
             /^[ \t]*#/ { next }
             /^[ \t]*$/ { flush(); next }
             { key = tolower($1); sub(/^[^:]*:[ \t]*/, "") }
             key == "types:" { types = $0 } key == "uris:" { uris = $0 }
             key == "suites:" { suites = $0 } key == "components:" { comps = $0 }
             key == "enabled:" { enabled = tolower($0) }
             END { flush() }' "$file"
    done | awk '$2 ~ /^bookworm(-updates|-security)?$/' | sort -u
}

mounted=()
# Ends what still runs inside the root (a test's X server, say), by process id, then unmounts
# in reverse order; the root is removed only when nothing is mounted in it any more.
cleanup() {
    local status=$? pid i
    trap - EXIT INT TERM
    for pid in /proc/[0-9]*; do
        [[ $(readlink "$pid/root" 2>/dev/null) == "$root" ]] && kill -KILL "${pid#/proc/}" 2>/dev/null
    done
    for ((i = ${#mounted[@]} - 1; i >= 0; i--)); do
        umount "${mounted[i]}" 2>/dev/null || umount -l "${mounted[i]}" ||
            echo "could not unmount ${mounted[i]}" >&2
    done
    if ((keep)); then
        echo "The root stays in $root"
    elif awk -v r="$root/" 'index($2 "/", r) == 1 { found = 1 } END { exit !found }' /proc/self/mounts; then
        echo "Something is still mounted under $root; it is left in place" >&2
    else
        echo "Removing $root"
        rm -rf --one-file-system "$root"
    fi
    exit "$status"
}

mount_in_root() { # mount_in_root <target inside root> <mount arguments...>
    local target=$root$1
    shift
    mkdir -p "$target"
    mount "$@" "$target"
    mounted+=("$target")
}

elapsed() { # since <start>, as 12m34s
    local s=$(($(date +%s) - $1))
    printf '%dm%02ds' $((s / 60)) $((s % 60))
}

main() {
    repo=$(cd "$(dirname "$0")/.." && pwd)
    keep=0
    root=
    log=
    command=./test.sh
    commitish=HEAD
    while (($#)); do
        case $1 in
        --keep) keep=1 ;;
        --dir) root=${2:?--dir needs a directory}; shift ;;
        --log) log=${2:?--log needs a file}; shift ;;
        --command) command=${2:?--command needs a command line}; shift ;;
        -h | --help) sed -n '/^# Shows/,/^set -euo/{/^set -euo/d;s/^# \{0,1\}//p}' "$0"; exit 0 ;;
        -*) echo "unknown option $1" >&2; exit 2 ;;
        *) commitish=$1 ;;
        esac
        shift
    done

    if [[ $(id -u) -ne 0 ]]; then
        echo "check-fresh-debian.sh needs root (debootstrap, mount and chroot)" >&2
        exit 2
    fi
    commit=$(git -C "$repo" rev-parse --verify --quiet "$commitish^{commit}") ||
        { echo "$commitish is no commit of $repo" >&2; exit 2; }

    mapfile -t sources < <(host_debian_sources)
    local mirror="" entry uri suite
    for entry in "${sources[@]}"; do
        read -r uri suite _ <<<"$entry"
        [[ $suite == bookworm ]] && { mirror=$uri; break; }
    done
    if [[ -z $mirror ]]; then
        echo "the host's apt sources name no Debian 12 (bookworm) mirror" >&2
        exit 2
    fi

    if ! command -v debootstrap >/dev/null; then
        echo "Installing debootstrap"
        apt-get update -qq
        DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends debootstrap
    fi

    if [[ -z $root ]]; then
        root=$(mktemp -d /var/tmp/lumaspruce-fresh.XXXXXX)
        chmod 755 "$root" # it becomes /, which every user (apt's _apt too) must be able to enter
    else
        mkdir "$root"
    fi
    root=$(cd "$root" && pwd)
    log=${log:-$root.log}
    : >"$log"
    trap cleanup EXIT
    trap 'exit 130' INT
    trap 'exit 143' TERM

    local started
    started=$(date +%s)
    echo "Commit $commit ($(git -C "$repo" log -1 --format=%s "$commit"))"
    echo "Making a minimal Debian 12 root in $root from $mirror; log in $log"
    debootstrap --variant=minbase bookworm "$root" "$mirror" >>"$log" 2>&1 ||
        { echo "debootstrap failed after $(elapsed "$started"):"; tail -n 30 "$log"; exit 1; }
    printf 'deb %s\n' "${sources[@]}" >"$root/etc/apt/sources.list"
    # As in Debian's container images: packages do not start services inside the root.
    printf '#!/bin/sh\nexit 101\n' >"$root/usr/sbin/policy-rc.d"
    chmod 755 "$root/usr/sbin/policy-rc.d"
    echo "Root made after $(elapsed "$started")"

    # What the machine's network needs goes in as its apt sources do: certificate authorities
    # the host adds to Debian's own (a proxy's, say), for ca-certificates to take up once a
    # package brings it in, and for Node.js, which keeps its own list, the bundle that the
    # host's NODE_EXTRA_CA_CERTS names. None of it is something the project installs.
    local node_ca=()
    if compgen -G "/usr/local/share/ca-certificates/*.crt" >/dev/null; then
        mkdir -p "$root/usr/local/share/ca-certificates"
        cp /usr/local/share/ca-certificates/*.crt "$root/usr/local/share/ca-certificates/"
    fi
    if [[ -n ${NODE_EXTRA_CA_CERTS:-} && -f $NODE_EXTRA_CA_CERTS ]]; then
        mkdir -p "$root/etc/ssl"
        cp "$NODE_EXTRA_CA_CERTS" "$root/etc/ssl/host-ca-certificates.crt"
        node_ca=(NODE_EXTRA_CA_CERTS=/etc/ssl/host-ca-certificates.crt)
    fi

    mount_in_root /proc -t proc proc
    mount_in_root /dev --bind /dev
    mount_in_root /dev/shm -t tmpfs -o mode=1777,nosuid,nodev shm
    mount_in_root /tmp -t tmpfs -o mode=1777,nosuid,nodev tmpfs

    # The clone is made here, so the fresh system needs no git before test.sh installs it.
    local clone=$root/root/lumaspruce
    git clone --quiet --no-hardlinks "$repo" "$clone"
    git -C "$clone" -c advice.detachedHead=false checkout --quiet --detach "$commit"
    git -C "$clone" remote remove origin

    echo "Running $command in the root"
    local run_started status=0
    run_started=$(date +%s)
    # Started in the background and waited for, so that a signal to this script is acted on at
    # once (cleanup ends what runs in the root) rather than when the command ends.
    chroot "$root" /usr/bin/env -i HOME=/root TERM=dumb "${node_ca[@]}" \
        PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin \
        /bin/bash -c "cd /root/lumaspruce && $command" >>"$log" 2>&1 </dev/null &
    wait $! || status=$?

    echo "----- last lines of $log -----"
    tail -n 40 "$log"
    echo "-----"
    echo "$command exited with status $status after $(elapsed "$run_started") ($(elapsed "$started") in all)"
    exit "$status"
}

main "$@"
