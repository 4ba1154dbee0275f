#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# debian_package_test.sh CPACK BUILD_DIR [HARDENED]
#
# Builds the Debian package with CPack and checks it as Debian would: lintian
# must find no error and no warning. Unpacks it into a fresh directory tree with
# dpkg -x, checks its control fields and where its files land (the game in
# /usr/games, its manual page, the copyright and changelog, as Debian policy
# asks), that the manual page renders, that the program is hardened and
# stripped as Debian's are, then starts the unpacked game on the offscreen
# platform: it must draw its first frame and still be running two seconds
# later, without a crash, a run-time error or a missing font.
set -euo pipefail
cpack_command=$1 build=$2 hardened=${3:-1}

tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

manifests() { find "$build" -maxdepth 1 -name 'install_manifest*.txt' -newer "$tmp/started"; }
touch "$tmp/started"
"$cpack_command" -G DEB --config "$build/CPackConfig.cmake" -B "$tmp/out" >"$tmp/cpack.log" 2>&1 ||
    { cat "$tmp/cpack.log" >&2; fail "cpack -G DEB"; }
[ -z "$(manifests)" ] || fail "cpack wrote into the build folder: $(manifests)"
shopt -s nullglob
debs=("$tmp"/out/murvane_*_"$(dpkg --print-architecture)".deb)
[ ${#debs[@]} -eq 1 ] || fail "expected one murvane_VERSION_ARCH.deb, found: $(ls "$tmp/out")"
deb=${debs[0]}

field() { dpkg-deb -f "$deb" "$1"; }
dpkg-deb -f "$deb"
[ "$(field Package)" = murvane ] || fail "Package is '$(field Package)'"
[ "$(field Section)" = games ] || fail "Section is '$(field Section)'"
[ -n "$(field Maintainer)" ] || fail "no Maintainer"
[ -n "$(field Description)" ] || fail "no Description"
# The package names in Depends, one a line, without versions or alternatives.
depends=$(field Depends | tr ',|' '\n\n' | sed 's/^ *//; s/[ (].*//')
# From dpkg-shlibdeps (the libraries the game links) and by hand (the fonts).
for package in libqt6widgets6 libqt6gui6 libqt6core6 libstdc++6 fonts-noto-core fonts-liberation2; do
    grep -qx "$package" <<<"$depends" || fail "Depends lacks $package: $(field Depends)"
done

# Debian's own checker: errors and warnings fail; what it says is shown either way.
lintian --display-info --fail-on error,warning "$deb" >"$tmp/lintian.log" 2>&1 ||
    { cat "$tmp/lintian.log" >&2; fail "lintian"; }
echo "lintian:"; sed 's/^/  /' "$tmp/lintian.log"

root=$tmp/root
dpkg -x "$deb" "$root"
game=$root/usr/games/murvane
for file in usr/games/murvane usr/share/man/man6/murvane.6.gz usr/share/applications/org.murvane.Murvane.desktop \
            usr/share/metainfo/org.murvane.Murvane.metainfo.xml \
            usr/share/icons/hicolor/{16x16,22x22,24x24,32x32,48x48,64x64,128x128,256x256}/apps/org.murvane.Murvane.png \
            usr/share/doc/murvane/copyright usr/share/doc/murvane/changelog.gz; do
    [ -f "$root/$file" ] || fail "the package lacks /$file"
done
stray=$(cd "$root" && find . -type f ! -path './usr/games/*' ! -path './usr/share/*')
[ -z "$stray" ] || fail "files outside /usr/games and /usr/share: $stray"
writable=$(find "$root" -perm -o+w ! -type l)
[ -z "$writable" ] || fail "world-writable: $writable"
[ "$(stat -c %a "$game")" = 755 ] || fail "usr/games/murvane has mode $(stat -c %a "$game")"
for file in usr/share/doc/murvane/copyright usr/share/doc/murvane/changelog.gz; do
    [ "$(stat -c %a "$root/$file")" = 644 ] || fail "/$file has mode $(stat -c %a "$root/$file")"
done
# Read whole before grep (grep -q would stop reading and fail the pipe).
dynamic=$(readelf -d "$game") segments=$(readelf -lW "$game") sections=$(readelf -SW "$game")
symbols=$(readelf --dyn-syms -W "$game")
if grep -E 'R(UN)?PATH' <<<"$dynamic"; then fail "the installed game carries a run path"; fi
# Hardened and stripped as Debian's programs are (lintian only informs of these),
# when the build uses Debian's flags (a Debug build, the sanitizers', goes without).
if [ "$hardened" = 1 ]; then
    grep -q BIND_NOW <<<"$dynamic" || fail "the game's relocations are not bound at load (-z now)"
    grep -q GNU_RELRO <<<"$segments" || fail "the game has no read-only relocations (-z relro)"
    grep -q ' __stack_chk_fail@' <<<"$symbols" || fail "the game has no stack protector"
    grep -qE ' __[a-z0-9_]+_chk@' <<<"$symbols" || fail "the game uses no fortified function"
fi
if grep -E ' \.comment | \.note ' <<<"$sections"; then fail "the game keeps .comment or .note"; fi

# The desktop entry starts the program where the package puts it, and sits in one
# main category of the menu.
desktop=$root/usr/share/applications/org.murvane.Murvane.desktop
[ "$(sed -n 's/^Exec=//p' "$desktop")" = /usr/games/murvane ] || fail "Exec is '$(sed -n 's/^Exec=//p' "$desktop")'"
report=$(desktop-file-validate "$desktop" 2>&1) || fail "desktop-file-validate: $report"
[ -z "$report" ] || fail "desktop-file-validate: $report"

# The manual page renders without a complaint from man or groff (as lintian reads
# it) and tells the options, the keys and the settings file.
manual=$root/usr/share/man/man6/murvane.6.gz
complaints=$(LC_ALL=C.UTF-8 MANROFFSEQ='' MANWIDTH=80 man --warnings -E UTF-8 -l -Tutf8 -Z "$manual" 2>&1 >/dev/null)
[ -z "$complaints" ] || fail "man -l: $complaints"
LC_ALL=C.UTF-8 MANWIDTH=80 man -l "$manual" >"$tmp/manual.txt" 2>&1 || fail "man -l: $(cat "$tmp/manual.txt")"
for text in 'picture-pairs game' --mute --fullscreen F11 F6 'Shift+Tab' \
            '~/.config/murvane/murvane.ini' 'SCREEN READERS' QT_LINUX_ACCESSIBILITY_ALWAYS_ON; do
    grep -qF -- "$text" "$tmp/manual.txt" || fail "the manual page does not say '$text'"
done

# Start the unpacked game. Qt comes from the system, so LD_LIBRARY_PATH stays
# as it is; the game takes no arguments. It must draw its first frame and still
# be running two seconds later, without a crash or a run-time error.
source "$(dirname "$0")/game_first_frame.sh"
mkdir -m 700 "$tmp/runtime"
cd "$tmp"
game_past_first_frame "$tmp" 2 env XDG_RUNTIME_DIR="$tmp/runtime" QT_QPA_PLATFORM=offscreen \
    "$game" || { cat "$tmp/stdout" "$tmp/stderr"; fail "the installed game did not run"; }
cat "$tmp/stdout" "$tmp/stderr"
if grep -iE 'run-time error|error|fatal|abort|segmentation|not installed' "$tmp/stderr"; then
    fail "the installed game reported an error or a missing font"
fi
echo "package $(basename "$deb") ok"
