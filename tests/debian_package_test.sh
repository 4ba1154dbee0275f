#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# debian_package_test.sh CPACK BUILD_DIR
#
# Builds the Debian package with CPack, unpacks it into a fresh directory tree
# with dpkg -x, checks its control fields and where its files land (the
# copyright and changelog too, as Debian policy asks), then starts the unpacked
# game on the offscreen platform: it must draw its first frame and still be
# running two seconds later, without a crash or a run-time error.
set -euo pipefail
cpack_command=$1 build=$2

tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

"$cpack_command" -G DEB --config "$build/CPackConfig.cmake" -B "$tmp/out" >"$tmp/cpack.log" 2>&1 ||
    { cat "$tmp/cpack.log" >&2; fail "cpack -G DEB"; }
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

root=$tmp/root
dpkg -x "$deb" "$root"
for file in usr/bin/murvane usr/share/applications/org.murvane.Murvane.desktop \
            usr/share/metainfo/org.murvane.Murvane.metainfo.xml \
            usr/share/icons/hicolor/{16x16,22x22,24x24,32x32,48x48,64x64,128x128,256x256}/apps/org.murvane.Murvane.png \
            usr/share/doc/murvane/copyright usr/share/doc/murvane/changelog.gz; do
    [ -f "$root/$file" ] || fail "the package lacks /$file"
done
stray=$(cd "$root" && find . -type f ! -path './usr/bin/*' ! -path './usr/share/*')
[ -z "$stray" ] || fail "files outside /usr/bin and /usr/share: $stray"
writable=$(find "$root" -perm -o+w ! -type l)
[ -z "$writable" ] || fail "world-writable: $writable"
[ "$(stat -c %a "$root/usr/bin/murvane")" = 755 ] || fail "usr/bin/murvane has mode $(stat -c %a "$root/usr/bin/murvane")"
for file in usr/share/doc/murvane/copyright usr/share/doc/murvane/changelog.gz; do
    [ "$(stat -c %a "$root/$file")" = 644 ] || fail "/$file has mode $(stat -c %a "$root/$file")"
done
if readelf -d "$root/usr/bin/murvane" | grep -E 'R(UN)?PATH'; then fail "the installed game carries a run path"; fi

# Start the unpacked game. Qt comes from the system, so LD_LIBRARY_PATH stays
# as it is; the game takes no arguments. It must draw its first frame and still
# be running two seconds later, without a crash or a run-time error.
source "$(dirname "$0")/game_first_frame.sh"
mkdir -m 700 "$tmp/runtime"
cd "$tmp"
game_past_first_frame "$tmp" 2 env XDG_RUNTIME_DIR="$tmp/runtime" QT_QPA_PLATFORM=offscreen \
    "$root/usr/bin/murvane" || { cat "$tmp/stdout" "$tmp/stderr"; fail "the installed game did not run"; }
cat "$tmp/stdout" "$tmp/stderr"
if grep -iE 'run-time error|error|fatal|abort|segmentation' "$tmp/stderr"; then
    fail "the installed game reported an error"
fi
echo "package $(basename "$deb") ok"
