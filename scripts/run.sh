#!/usr/bin/env bash
# scripts/run.sh [project.xvk]
# Installs what is missing (scripts/deps.sh), builds the release preset's TarvanoViewer and its
# triangulator when they are not up to date, and starts the program on the project given, or on
# the sample boat.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
bash "$root/scripts/deps.sh"

if [ $# -gt 1 ]; then
  echo "usage: scripts/run.sh [project.xvk]" >&2
  exit 2
fi
if [ $# -eq 1 ]; then
  if [ ! -f "$1" ]; then
    echo "scripts/run.sh: no such project file: $1" >&2
    exit 1
  fi
  project=$(realpath "$1")
fi

cd "$root"
if [ ! -f build/release/CMakeCache.txt ]; then
  cmake --preset release
fi
cmake --build --preset release --target TarvanoViewer tv-triangulator

program="$root/build/release/bin/TarvanoViewer"
project=${project:-"$root/build/release/bin/samples/sample_boat.xvk"}

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  # Without a display the program can only render in batch mode.
  exec "$program" batch
fi
exec "$program" "$project"
