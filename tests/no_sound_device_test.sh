#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# no_sound_device_test.sh GAME
#
# Starts the game offscreen where no sound server can be reached, waits for its
# first frame (after which the player connects), lets it run two seconds more,
# and checks that it kept running and wrote nothing at all on stderr: no sound
# device is the normal case of many machines and must go unnoticed.
set -euo pipefail
game=$1
source "$(dirname "$0")/game_first_frame.sh"

tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
game_past_first_frame "$tmp" 2 env QT_QPA_PLATFORM=offscreen XDG_CONFIG_HOME="$tmp/config" \
    XDG_RUNTIME_DIR="$tmp/runtime" PULSE_SERVER="unix:$tmp/no-such-socket" "$game" ||
    { echo "FAIL: see above; its stderr:" >&2; cat "$tmp/stderr" >&2; exit 1; }
# The offscreen platform itself warns when the placed window is resized to fit its
# frame (a real window system takes the size hints); that line is Qt's, not ours.
grep -v '^This plugin does not support propagateSizeHints()$' "$tmp/stderr" >"$tmp/ours" || true
[ ! -s "$tmp/ours" ] || { echo "FAIL: the game wrote on stderr:" >&2; cat "$tmp/ours" >&2; exit 1; }
