#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# atspi_test.sh GAME TEST.py
#
# Runs the game as a screen reader meets it: on a virtual X display (Xvfb), with a
# private session bus and its own accessibility bus, Qt's AT-SPI bridge on; then
# TEST.py, an AT-SPI client, starts the game, reads it and plays it. Everything
# started here is stopped when it ends, whichever way it ends.
set -euo pipefail
game=$1 test=$2

missing=()
for tool in xvfb-run dbus-run-session openbox /usr/libexec/at-spi-bus-launcher /usr/bin/python3; do
    command -v "$tool" >/dev/null || missing+=("$tool")
done
if [ ${#missing[@]} -eq 0 ] && ! /usr/bin/python3 -c 'import pyatspi' 2>/dev/null; then
    missing+=(python3-pyatspi)
fi
if [ ${#missing[@]} -gt 0 ]; then
    echo "SKIP: the AT-SPI test needs ${missing[*]} (scripts/setup installs them)" >&2
    exit 77
fi

if [ -z "${MURVANE_ATSPI_INSIDE:-}" ]; then
    export MURVANE_ATSPI_INSIDE=1
    # Xvfb and the session bus end with the command they run.
    exec timeout -k 5 80 xvfb-run -a -s '-screen 0 1280x800x24' dbus-run-session -- "$0" "$game" "$test"
fi

launcher_pid= openbox_pid=
cleanup() {
    [ -z "$openbox_pid" ] || kill "$openbox_pid" 2>/dev/null || true
    if [ -n "$launcher_pid" ]; then
        # The launcher's own accessibility bus goes with it.
        bus_pids=$(pgrep -P "$launcher_pid" || true)
        kill "$launcher_pid" $bus_pids 2>/dev/null || true
        wait "$launcher_pid" 2>/dev/null || true
    fi
}
trap cleanup EXIT

# A window manager activates the window as a desktop does, so that it takes the focus.
openbox --sm-disable >/dev/null 2>&1 &
openbox_pid=$!
/usr/libexec/at-spi-bus-launcher --launch-immediately &
launcher_pid=$!
# The bridge joins the bus whether or not a screen reader has asked for it.
export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
unset QT_QPA_PLATFORM
# On a loaded machine the window manager may still be starting when the game's
# window shows, and then gives it the keyboard late or not at all: a run that
# fails is run once more, with the window manager surely up.
/usr/bin/python3 "$test" "$game" || {
    echo "atspi_test: the first run failed; running once more" >&2
    /usr/bin/python3 "$test" "$game"
}
