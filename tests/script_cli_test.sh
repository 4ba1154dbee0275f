#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# script_cli_test.sh PICTURES_DIR DRAWS DRIVER [ARGS...]
#
# The scenario driver as a process: what it does with its command line, with a
# script it cannot read, with output it cannot write, with the blanks of a script
# file and with a file name holding a NUL byte. No failure may end with status 0,
# and none may end by a signal; every build's driver (`node murvane-script.cjs` for
# the browser build's) gives the same message for each. DRAWS is 1 for a driver
# with shot and save, whose pictures are then compared with those in PICTURES_DIR.
set -uo pipefail
pictures=$(realpath "$1") draws=$2
shift 2
driver=("$(realpath "$1")")
if [ $# -gt 1 ]; then driver=("$1" "$(realpath "$2")" "${@:3}"); fi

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
    printf "$script" | "${driver[@]}" "$@" >out.txt 2>err.txt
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
printf 'print GameWindow.ClientWidth\n' | QT_QPA_PLATFORM=foo "${driver[@]}" >out.txt 2>err.txt
status=$?
expect "QT_QPA_PLATFORM=foo" 0 ""

# A script that cannot be read is an error, not an empty script.
mkdir folder
run '' folder
expect "a folder as the script" 2 "cannot read folder: Is a directory"
run '' missing.script
expect "a missing script" 2 "cannot read missing.script"

# Scripts that cannot be read, each with one answer on every build: a link to
# itself, a file whose reads fail, a name too long for the file system, a name
# that is not UTF-8, a device that gives an endless line.
ln -s loop loop
long_name=$(printf 'n%.0s' $(seq 300))
for case in "loop|Too many levels of symbolic links|cannot read loop: Too many levels of symbolic links" \
    "/proc/self/mem|Input/output error|cannot read /proc/self/mem: Input/output error" \
    "$long_name|a 300-byte name|cannot read $long_name: File name too long" \
    "$(printf 'x\xffy')|a byte 0xff in the name|cannot read $(printf 'x\xef\xbf\xbdy'): the name is not UTF-8 text" \
    "/dev/full|an endless line|line 1: a line may hold at most 16777216 bytes"; do
    IFS='|' read -r name what text <<<"$case"
    "${driver[@]}" "$name" >out.txt 2>err.txt
    status=$?
    expect "script $what" 2 "$text"
done

# Lines up to 16 MiB (16777216 bytes) are read whole; a longer one is the script's
# error, never read into memory to its end.
caption=$(head -c $((16777216 - 19)) /dev/zero | tr '\0' c)
printf 'set Label1.Caption %s\nprint Label1.Caption\n' "$caption" >longest.script
"${driver[@]}" longest.script >out.txt 2>err.txt
status=$?
expect "a line of 16 MiB" 0 ""
if [ "$(cat out.txt)" != "$caption" ]; then
    echo "FAIL: a line of 16 MiB: printed $(wc -c <out.txt) bytes" >&2
    failures=$((failures + 1))
fi
printf 'print Label1.Caption\nset Label1.Caption c%s\n' "$caption" >longer.script
"${driver[@]}" longer.script >out.txt 2>err.txt
status=$?
expect "a line of 16 MiB and a byte" 2 "line 2: a line may hold at most 16777216 bytes"

# Output that cannot be written: a full device, closed, a pipe closed after ten
# bytes. Output to /dev/null is written.
printf 'print GameWindow.ClientWidth\n' >print.script
"${driver[@]}" print.script >/dev/full 2>err.txt
status=$?
expect "standard output full" 3 "cannot write standard output: No space left on device"
"${driver[@]}" print.script >&- 2>err.txt
status=$?
expect "standard output closed" 3 "standard output is closed"
"${driver[@]}" print.script >/dev/null 2>err.txt
status=$?
expect "standard output to /dev/null" 0 ""
yes 'print GameWindow.ClientWidth' | head -n 100000 >many.script
"${driver[@]}" many.script 2>err.txt | head -c 10 >/dev/null
status=${PIPESTATUS[0]}
expect "standard output closed by its reader" 3 "cannot write standard output: Broken pipe"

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

# A NUL byte inside a word is shown in the message, not the end of it.
run 'key sp\0ace\n'
expect "NUL in a key name" 2 'line 1: unknown key "sp\0ace"'

if [ "$draws" = 1 ]; then
    # A file name is the bytes given: not read as UTF-8, nor a leading ':' as one
    # of Qt's resources.
    run 'shot x\xffy.png\nsave GameWindow.Icon :x.ico\n'
    expect "file names of any bytes" 0 ""
    if [ ! -s "$(printf 'x\xffy.png')" ] || ! cmp -s ./:x.ico "$pictures/icon.ico"; then
        echo "FAIL: the files were not written at the names given: $(ls)" >&2
        failures=$((failures + 1))
    fi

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
