#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# module_folder_test.sh NODE DRIVER FIRST_FRAME
#
# The build's scripts for Node are CommonJS and end in .cjs, so that they run in a
# build under a folder whose package.json says "type": "module" (where Node takes
# every .js file for an ES module): the scenario driver plays a script and the
# first frame's program describes the frame, from such a folder. The same driver
# named .js there fails, which shows the folder is one that would catch it.
set -uo pipefail
node=$1 driver=$2 first_frame=$3
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
mkdir -p "$tmp/build"
echo '{ "type": "module" }' > "$tmp/package.json"
cp "$driver" "$tmp/build/murvane-script.cjs"
cp "$driver" "$tmp/build/murvane-script.js"
cp "$first_frame" "$tmp/build/murvane-first-frame.cjs"
cd "$tmp" || exit 1
failures=0

printf 'click Image1(1)\nprint Image1(1).Picture\n' > play.script
out=$("$node" build/murvane-script.cjs play.script 2>err.txt)
status=$?
if [ $status -ne 0 ] || [ -z "$out" ]; then
  echo "FAIL: the driver .cjs under a module package: status $status, output '$out'" >&2
  cat err.txt >&2
  failures=$((failures + 1))
fi
if "$node" build/murvane-script.js play.script >/dev/null 2>&1; then
  echo "FAIL: the driver named .js ran under a module package: the fixture catches nothing" >&2
  failures=$((failures + 1))
fi
frame=$("$node" build/murvane-first-frame.cjs 2>err.txt)
status=$?
if [ $status -ne 0 ] || ! grep -q '"state":"running"' <<<"$frame"; then
  echo "FAIL: the first frame's program under a module package: status $status" >&2
  cat err.txt >&2
  failures=$((failures + 1))
fi
exit $((failures > 0))
