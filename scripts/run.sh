#!/usr/bin/env bash
# Starts Vantrix on a program folder inside the build tree that opens on the
# bundled sample replays. Without a display it prints their summaries instead.
# The demo's program folder says the association is done, so trying the
# program never writes file types or defaults into the desktop of whoever
# runs it.
set -euo pipefail
cd "$(dirname "$0")/.."
build="${1:-build/dev}"
home="$build/run-home"
mkdir -p "$home/maps"
# The sample maps' previews (drawn by make samples); a preview already in the
# demo's maps folder is kept.
cp -rn data/maps/. "$home/maps/"
if [ ! -f "$home/Options.ini" ]; then
    version="$("$build/bin/vantrix" --version | sed 's/^vantrix //')"
    printf '[PATH]\nLAST_DIR=%s\n[Form5]\nAssociatedWithRepFiles=1\n[Statistics]\nINIVersion=%s\n' \
        "$PWD/data/samples" "$version" > "$home/Options.ini"
fi
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
    echo "No display found: showing the sample replays as text."
    echo "To see the window without a desktop: xvfb-run -a make run"
    echo
    exec "$build/bin/vantrix-cli" info data/samples/*
fi
exec "$build/bin/vantrix" --home "$home"
