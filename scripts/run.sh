#!/usr/bin/env bash
# Starts Vantrix on a program folder inside the build tree that opens on the
# bundled sample replays. Without a display it prints their summaries instead.
set -euo pipefail
cd "$(dirname "$0")/.."
build="${1:-build/dev}"
home="build/run-home"
mkdir -p "$home"
# Shipped files (sounds, mods.ini, map pictures) without overwriting changes.
for item in data/*; do
    [ "$(basename "$item")" = samples ] && continue
    cp -rn "$item" "$home/" 2>/dev/null || true
done
if [ ! -f "$home/Options.ini" ]; then
    printf '[PATH]\nLAST_DIR=%s\n' "$PWD/data/samples" > "$home/Options.ini"
fi
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
    echo "No display found: showing the sample replays as text."
    echo "To see the window without a desktop: xvfb-run -a make run"
    echo
    exec "$build/src/cli/vantrix-cli" info data/samples/*
fi
exec "$build/src/app/vantrix" --home "$home"
