#!/usr/bin/env bash
# Draws the world map of the world position window once, from the low-resolution GSHHG coastlines
# (LGPL-3+, Debian package gmt-gshhg-low) with GMT (Debian package gmt): an equirectangular map,
# longitude -180 at the left edge to 180 at the right, latitude 90 on the top row to -90 on the
# bottom row, 2048 x 1024 pixels, land and sea in two colours. The picture is committed beside the
# window's sources; run this only to draw it again (apt-get install gmt gmt-gshhg-low).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# GMT's modern mode keeps its session per calling shell: the commands run in this one.
cd "$work"
# 20.47 inches at 100 dots per inch: GMT's crop to the map's bounding box then gives 2048 px.
gmt begin worldmap jpg E100
gmt coast -R-180/180/-90/90 -JX20.47i/10.24i -Dl -A2000 -G200/190/150 -S150/185/215
gmt end
cp "$work/worldmap.jpg" "$root/src/view/windows/jpg_worldmap.jpg"
