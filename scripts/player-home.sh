#!/usr/bin/env bash
# Runs a command with an empty /home/player of its own (a private mount
# namespace over a memory file system), so that pictures taken by it show
# the folders a player has rather than the build's; VX_SCREENSHOT_HOME names
# that home. Where the system allows no such namespace, the command runs as
# it is (and the pictures use a folder of the test run).
# usage: scripts/player-home.sh COMMAND [ARGS...]
set -euo pipefail
if unshare -rm sh -c 'mount -t tmpfs tmpfs /home' 2>/dev/null; then
    exec unshare -rm bash -c 'mount -t tmpfs tmpfs /home && mkdir -p /home/player &&
        VX_SCREENSHOT_HOME=/home/player exec "$@"' bash "$@"
fi
exec "$@"
