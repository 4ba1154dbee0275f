# SPDX-License-Identifier: GPL-3.0-or-later
# Sourced by the tests that start the game as a person would (bash).
#
# game_past_first_frame FOLDER SECONDS COMMAND...
# Starts COMMAND (the game, or env VAR=... GAME) with standard output and error
# to FOLDER/stdout and FOLDER/stderr, waits for its first frame (the game creates
# FOLDER/first-frame then: MURVANE_FIRST_FRAME_FILE), lets it run SECONDS more
# and stops it. Returns 0 when the game drew its first frame and was still
# running after; else says why on stderr and returns 1. A game that hangs before
# its first frame is stopped after a minute, a bound for a loaded machine only.
game_past_first_frame() {
    local folder=$1 seconds=$2
    shift 2
    local mark=$folder/first-frame status=0 tenths=0
    rm -f "$mark"
    MURVANE_FIRST_FRAME_FILE=$mark "$@" >"$folder/stdout" 2>"$folder/stderr" &
    local game=$!
    while [ ! -e "$mark" ] && kill -0 "$game" 2>/dev/null && [ $tenths -lt 600 ]; do
        sleep 0.1
        tenths=$((tenths + 1))
    done
    if [ ! -e "$mark" ]; then
        if kill -0 "$game" 2>/dev/null; then
            kill "$game"
            wait "$game" || true
            echo "the game drew no first frame within a minute" >&2
        else
            wait "$game" || status=$?
            echo "the game ended with status $status before its first frame" >&2
        fi
        return 1
    fi
    sleep "$seconds"
    if ! kill -0 "$game" 2>/dev/null; then
        wait "$game" || status=$?
        echo "the game ended by itself with status $status after its first frame" >&2
        return 1
    fi
    kill "$game"
    wait "$game" || true
}
