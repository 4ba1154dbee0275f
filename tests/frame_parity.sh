#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The frame the core describes is the same, byte for byte, from the desktop build
# and from the WebAssembly build under Node, state after state.
#   frame_parity.sh DESKTOP_PROGRAM NODE WEB_PROGRAM STATES
set -euo pipefail
desktop="$1" node="$2" web="$3" states="$4"
if [ ! -x "$desktop" ]; then
  echo "no desktop build at $desktop: build the default preset first" >&2
  exit 1
fi
scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT
"$desktop" "$states" > "$scratch/desktop.json"
"$node" "$web" "$states" > "$scratch/web.json"
if ! cmp "$scratch/desktop.json" "$scratch/web.json"; then
  diff <(tr ',' '\n' < "$scratch/desktop.json") <(tr ',' '\n' < "$scratch/web.json") | head -20 >&2
  exit 1
fi
lines=$(wc -l < "$scratch/desktop.json")
[ "$lines" -gt 0 ] || { echo "no frame described" >&2; exit 1; }
echo "$lines frames alike"
