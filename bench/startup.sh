#!/usr/bin/env bash
# Start-up benchmark of the program: time from the process start to a main
# window that takes events, and to the player databases being loaded, with
# 200,000-row UID databases of two games (Zero Hour, Generals) in the
# program folder and with none. Runs under a virtual X server.
# usage: bench/startup.sh [BUILD_DIR] [RUNS]
set -euo pipefail
build="${1:-build/release}"
runs="${2:-5}"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

# A UID database of 200,000 names in 100,000 identities (a head and an alias each).
make_db() {
    python3 - "$1" <<'PY'
import sys
out = ['<?xml version="1.0" encoding="UTF-8"?><UID>']
for i in range(1, 100001):
    out.append('<ID%d>%08X<Plr1>Player%d</Plr1><Plr2>Alias%d</Plr2></ID%d>' % (i, 0x0A000000 + i, i, i, i))
out.append('</UID>')
open(sys.argv[1], 'w').write(''.join(out))
PY
}

run_case() {
    local name="$1" home="$2"
    local windows=() databases=()
    for _ in $(seq "$runs"); do
        local out
        out="$(HOME="$work/user" XDG_DATA_HOME="$work/user/share" XDG_CONFIG_HOME="$work/user/config" \
            XDG_RUNTIME_DIR="$work/run" WINEPREFIX="$work/no-wine" \
            xvfb-run -a "$build/bin/vantrix" --home "$home" --startup-time /noplugins 2>/dev/null)"
        windows+=("$(sed -n 's/^window \([0-9]*\) ms$/\1/p' <<< "$out")")
        databases+=("$(sed -n 's/^databases \([0-9]*\) ms$/\1/p' <<< "$out")")
    done
    median() { printf '%s\n' "$@" | sort -n | sed -n "$(( ($# + 1) / 2 ))p"; }
    printf '%-28s window %5s ms   databases loaded %5s ms   (median of %s)\n' \
        "$name" "$(median "${windows[@]}")" "$(median "${databases[@]}")" "$runs"
}

mkdir -p "$work/run" && chmod 700 "$work/run"
for home in empty full; do
    mkdir -p "$work/$home"
    version="$("$build/bin/vantrix" --version | sed 's/^vantrix //')"
    printf '[Form5]\nAssociatedWithRepFiles=1\n[Statistics]\nINIVersion=%s\n[Global]\nZH_DatabaseInUse=1\nCCG_DatabaseInUse=1\n' \
        "$version" > "$work/$home/Options.ini"
done
for code in ZH CCG; do
    mkdir -p "$work/full/Databases/$code"
    make_db "$work/full/Databases/$code/UID.xml"
done
run_case "no databases" "$work/empty"
run_case "two 200,000-row databases" "$work/full"
