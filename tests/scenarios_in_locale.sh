#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# scenarios_in_locale.sh RUNNER DRIVER SCRIPT...
#
# Every scenario script run once more under a German locale, made here in a folder
# of this run's own, where the decimal point is a comma: the driver must print the
# very bytes it prints in the "C" locale (Qt takes the user's locale at its start,
# and printf and std::to_string follow it). Skips (status 77) where no such locale
# can be made.
set -uo pipefail
runner=$(realpath "$1") driver=$(realpath "$2")
shift 2

tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
if ! localedef -i de_DE -f UTF-8 "$tmp/de_DE.UTF-8" >/dev/null 2>&1 \
    || [ "$(LOCPATH=$tmp LC_ALL=de_DE.UTF-8 locale decimal_point 2>/dev/null)" != "," ]; then
    echo "no German locale can be made here (localedef and the locale sources are needed)"
    exit 77
fi
export LOCPATH=$tmp
export LANG=de_DE.UTF-8 LC_ALL=de_DE.UTF-8 QT_QPA_PLATFORM=offscreen
cd "$tmp" || exit 1

failures=0
for script in "$@"; do
    if ! "$runner" "$script" -- "$driver"; then
        echo "FAIL: $(basename "$script") under $LC_ALL" >&2
        failures=$((failures + 1))
    fi
done
[ "$failures" = 0 ] || exit 1
echo "passed: $# scripts under $LC_ALL"
