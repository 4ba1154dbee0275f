#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# script_cli_test.sh DRIVER PICTURES_DIR DRAWS
#
# The scenario driver as a process: what it does with its command line, with a
# script it cannot read, with output it cannot write, with the blanks of a script
# file and with a file name holding a NUL byte. No failure may end with status 0,
# and none may end by a signal. DRAWS is 1 for a driver with shot and save, whose
# pictures are then compared with those in PICTURES_DIR.
set -uo pipefail
driver=$(realpath "$1") pictures=$(realpath "$2") draws=$3

tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
cd "$tmp" || exit 1
export QT_QPA_PLATFORM=offscreen
failures=0

# expect NAME STATUS TEXT: the last run ended with STATUS and its standard error
# holds TEXT (empty: anything).
expect() {
    local name=$1 want=$2 text=$3
    if [ "$status" != "$want" ] || { [ -n "$text" ] && ! grep -qF -- "$text" err.txt; }; then
        echo "FAIL: $name: status $status (expected $want), standard error:" >&2
        sed 's/^/    /' err.txt >&2
        [ -n "$text" ] && echo "    (expected it to hold \"$text\")" >&2
        failures=$((failures + 1))
    fi
}

# run SCRIPT_BYTES [ARGS...]: the driver reads the script (printf format) on standard input.
run() {
    local script=$1
    shift
    printf "$script" | "$driver" "$@" >out.txt 2>err.txt
    status=$?
}

# The driver's own arguments are never read by Qt: -platform and -style make a
# usage error, not an abort.
for args in "-platform foo" "-style x" "-platform offscreen extra"; do
    # shellcheck disable=SC2086 # the words are the arguments
    run '' $args
    expect "arguments $args" 2 "usage: murvane-script [FILE]"
done

# Nor does the environment choose Qt's platform for the driver: it is headless.
printf 'print GameWindow.ClientWidth\n' | QT_QPA_PLATFORM=foo "$driver" >out.txt 2>err.txt
status=$?
expect "QT_QPA_PLATFORM=foo" 0 ""

# A script that cannot be read is an error, not an empty script.
mkdir folder
run '' folder
expect "a folder as the script" 2 "cannot read folder: Is a directory"
run '' missing.script
expect "a missing script" 2 "cannot read missing.script"

# Output that cannot be written.
printf 'print GameWindow.ClientWidth\n' >print.script
"$driver" print.script >/dev/full 2>err.txt
status=$?
expect "standard output full" 3 "cannot write standard output: No space left on device"
"$driver" print.script >&- 2>err.txt
status=$?
expect "standard output closed" 3 "standard output is closed"

# A byte-order mark, CR LF line ends, tabs and blanks at either end of lines.
run '\xEF\xBB\xBFprint\tGameWindow.ClientWidth \r\n \t# a comment\r\n\tprint  GameWindow.ClientHeight\t\r\n'
expect "blanks" 0 ""
if [ "$(cat out.txt)" != "$(printf '14310\n9105')" ]; then
    echo "FAIL: blanks: printed $(cat out.txt)" >&2
    failures=$((failures + 1))
fi

# A file name with a NUL byte is refused, never cut short at the NUL.
run 'save Image3(2).Picture cut\0.jpg\n'
expect "NUL in a save file name" 2 "line 1: a file name cannot hold a NUL byte"
run 'shot cut\0.png\n'
expect "NUL in a shot file name" 2 "line 1: a file name cannot hold a NUL byte"
if ls cut* >/dev/null 2>&1; then
    echo "FAIL: a file was written at the name cut at its NUL" >&2
    failures=$((failures + 1))
fi

if [ "$draws" = 1 ]; then
    # Picture files that cannot be written.
    run 'save Image3(2).Picture /dev/full\n'
    expect "save to a full device" 2 "line 1: cannot write /dev/full"
    run 'shot /dev/full\n'
    expect "shot to a full device" 2 "line 1: cannot write /dev/full"
    run 'save GameWindow.Icon folder\n'
    expect "save onto a folder" 2 "line 1: cannot write folder"
    run 'set GameWindow.ClientWidth 0\nshot empty.png\n'
    expect "shot of a window of no width" 2 "line 2: the window's client area is empty"
    if grep -q QPainter err.txt; then
        echo "FAIL: drawing a window of no width warned: $(cat err.txt)" >&2
        failures=$((failures + 1))
    fi

    # The window's own pictures, byte for byte.
    run 'save GameWindow.Picture background.gif\nsave GameWindow.Icon icon.ico\n'
    expect "save the window's pictures" 0 ""
    for file in background.gif icon.ico; do
        if ! cmp -s "$file" "$pictures/$file"; then
            echo "FAIL: $file differs from $pictures/$file" >&2
            failures=$((failures + 1))
        fi
    done
fi

[ "$failures" = 0 ] || exit 1
echo "passed"
