#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# install_tree_test.sh CMAKE BUILD_DIR
#
# `cmake --install` into an empty prefix, then checks that the game, its
# desktop entry, its icons, its AppStream metainfo, its manual page, its
# copyright and its changelog are each in their standard place, agree with one another, and pass
# desktop-file-validate, appstreamcli validate (no network) and
# dpkg-parsechangelog.
set -euo pipefail
cmake_command=$1 build=$2

tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
prefix=$tmp/prefix
"$cmake_command" --install "$build" --prefix "$prefix" >/dev/null

fail() { echo "FAIL: $*" >&2; exit 1; }

id=org.murvane.Murvane
desktop=$prefix/share/applications/$id.desktop
metainfo=$prefix/share/metainfo/$id.metainfo.xml

[ -x "$prefix/bin/murvane" ] || fail "bin/murvane is missing or not executable"
# /usr/games is the Debian package's alone: a plain install puts the game on the PATH.
[ ! -e "$prefix/games" ] || fail "a plain install made games/: $(ls "$prefix/games")"
gzip -t "$prefix/share/man/man6/murvane.6.gz" 2>/dev/null || fail "no gzipped manual page share/man/man6/murvane.6.gz"
[ -f "$desktop" ] || fail "no desktop entry at share/applications/$id.desktop"
[ -f "$metainfo" ] || fail "no metainfo at share/metainfo/$id.metainfo.xml"

# The width and height a PNG file's header declares.
png_size() {
    local b
    read -r -a b < <(od -An -tu1 -j16 -N8 "$1")
    echo "$(( (b[0] << 24) | (b[1] << 16) | (b[2] << 8) | b[3] ))x$(( (b[4] << 24) | (b[5] << 16) | (b[6] << 8) | b[7] ))"
}
for size in 16 22 24 32 48 64 128 256; do
    icon=$prefix/share/icons/hicolor/${size}x${size}/apps/$id.png
    [ -f "$icon" ] || fail "no ${size}x${size} icon"
    [ "$(head -c 8 "$icon" | od -An -tx1 | tr -d ' \n')" = 89504e470d0a1a0a ] || fail "${size}x${size} icon is not a PNG"
    [ "$(png_size "$icon")" = "${size}x${size}" ] || fail "${size}x${size} icon is $(png_size "$icon")"
done

# The entry starts the installed program by name and names the installed icon.
entry() { sed -n "s/^$1=//p" "$desktop"; }
[ "$(entry Exec)" = murvane ] || fail "Exec is '$(entry Exec)'"
[ "$(entry Icon)" = "$id" ] || fail "Icon is '$(entry Icon)'"
[ "$(entry Type)" = Application ] || fail "Type is '$(entry Type)'"
[ "$(entry Terminal)" = false ] || fail "Terminal is '$(entry Terminal)'"
[ -n "$(entry 'Name\[ar\]')" ] || fail "no Arabic name"
[ -n "$(entry 'Comment\[ar\]')" ] || fail "no Arabic comment"
for category in Game KidsGame; do
    [[ ";$(entry Categories)" == *";$category;"* ]] || fail "Categories lacks $category"
done
grep -q "<launchable type=\"desktop-id\">$id.desktop</launchable>" "$metainfo" || fail "metainfo does not launch $id.desktop"
grep -q '<binary>murvane</binary>' "$metainfo" || fail "metainfo does not provide the murvane binary"
grep -q '<content_rating type="oars-1.1"' "$metainfo" || fail "metainfo has no OARS content rating"
grep -q '<summary xml:lang="ar">' "$metainfo" || fail "metainfo has no Arabic summary"
if grep -q '@[A-Z_]*@' "$metainfo"; then fail "metainfo has an unconfigured @VARIABLE@"; fi

# The licence: named in the metainfo, and in the machine-readable copyright file
# beside a changelog compressed as Debian policy asks.
grep -q '<project_license>GPL-3.0-or-later</project_license>' "$metainfo" || fail "metainfo has no project_license"
doc=$prefix/share/doc/murvane
[ -f "$doc/copyright" ] || fail "no share/doc/murvane/copyright"
head -1 "$doc/copyright" | grep -qx 'Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' ||
    fail "copyright is not in the machine-readable format"
for license in GPL-3+ OFL-1.1; do
    grep -qx "License: $license" "$doc/copyright" || fail "copyright has no stand-alone $license paragraph"
done
gzip -t "$doc/changelog.gz" 2>/dev/null || fail "changelog.gz is not gzip"
first=$(gzip -dc "$doc/changelog.gz" | head -1)
[[ $first =~ ^murvane\ \([0-9.]+\)\ [a-z]+\;\ urgency= ]] || fail "changelog starts '$first'"
gzip -dc "$doc/changelog.gz" >"$tmp/changelog"
dpkg-parsechangelog -l "$tmp/changelog" >"$tmp/parsed" || fail "dpkg-parsechangelog cannot read the changelog"
grep -qx 'Source: murvane' "$tmp/parsed" || fail "the changelog is not murvane's: $(cat "$tmp/parsed")"

# The validators: errors and warnings fail, and for the desktop entry hints too
# (two main categories would show the game twice in some menus).
report=$(desktop-file-validate "$desktop" 2>&1) || fail "desktop-file-validate: $report"
[ -z "$report" ] || fail "desktop-file-validate: $report"
appstreamcli validate --no-net "$metainfo" || fail "appstreamcli validate"
appstreamcli validate-tree --no-net "$prefix" || fail "appstreamcli validate-tree"
echo "install tree ok"
