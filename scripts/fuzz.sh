#!/usr/bin/env bash
# Runs each libFuzzer target for a bounded time over its seeds and saved
# regressions, and reports executions and findings per target.
# usage: fuzz.sh BUILD_DIR SECONDS NAME:SEEDS:REGRESSIONS[:MORE_SEEDS]...
# MORE_SEEDS is a further folder of seeds read when it exists (the real replays
# beside the project).
set -uo pipefail
build="$1"
seconds="$2"
shift 2
findings="$build/findings"
mkdir -p "$findings"
status=0
for target in "$@"; do
  IFS=: read -r name seeds regressions more <<< "$target"
  extra=()
  [ -n "${more:-}" ] && [ -d "$more" ] && extra=("$more")
  corpus="$build/corpus-$name"
  mkdir -p "$corpus" "$findings/$name" "fuzz/$regressions"
  log="$build/fuzz-$name.log"
  "$build/fuzz/fuzz_$name" -max_total_time="$seconds" -timeout=5 -rss_limit_mb=2048 \
    -artifact_prefix="$findings/$name/" "$corpus" "fuzz/$seeds" "fuzz/$regressions" "${extra[@]}" > "$log" 2>&1
  rc=$?
  runs=$(grep -oE '^Done [0-9]+ runs' "$log" | grep -oE '[0-9]+' | tail -1)
  [ -z "$runs" ] && runs=$(grep -oE '^#[0-9]+' "$log" | tail -1 | tr -d '#')
  found=$(find "$findings/$name" -type f | wc -l)
  printf 'fuzz %-14s %10s executions, %s findings, exit %s\n' "$name" "${runs:-?}" "$found" "$rc"
  [ "$rc" -ne 0 ] || [ "$found" -ne 0 ] && status=1
done
exit $status
