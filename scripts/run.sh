#!/usr/bin/env bash
# scripts/run.sh [project.xvk]
#   Installs what is missing (scripts/deps.sh), builds the release preset's TarvanoViewer and its
#   triangulator when they are not up to date, and starts the program on the project given, or on
#   the sample boat. Without a display it renders the project's picture instead (below), into a
#   new private temporary folder, and prints the picture's path.
# scripts/run.sh --batch <project.xvk> <out-folder>
#   Renders the project's picture in batch mode: writes a request for it into the folder (made
#   with mode 0700), starts "TarvanoViewer batch <out-folder>", waits for the picture, stops the
#   program and prints the path of the PNG.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
usage() {
  echo "usage: scripts/run.sh [project.xvk]" >&2
  echo "       scripts/run.sh --batch <project.xvk> <out-folder>" >&2
  exit 2
}

batch=0
project=
out=
if [ $# -ge 1 ] && [ "$1" = "--batch" ]; then
  [ $# -eq 3 ] || usage
  batch=1
  project=$2
  out=$3
elif [ $# -eq 1 ]; then
  project=$1
elif [ $# -gt 1 ]; then
  usage
fi
if [ -n "$project" ]; then
  if [ ! -f "$project" ]; then
    echo "scripts/run.sh: no such project file: $project" >&2
    exit 1
  fi
  project=$(realpath "$project")
fi

# What installing and building say goes to standard error: standard output is the picture's path
# alone, for a caller that reads it.
cd "$root"
{
  bash "$root/scripts/deps.sh"
  if [ ! -f build/release/CMakeCache.txt ]; then
    cmake --preset release
  fi
  cmake --build --preset release --target TarvanoViewer tv-triangulator
} >&2

program="$root/build/release/bin/TarvanoViewer"
project=${project:-"$root/build/release/bin/samples/sample_boat.xvk"}

# Serves one picture request in batch mode and prints the PNG's path.
render_picture() {
  local project=$1 out=$2
  # What the run writes is for this user alone.
  umask 077
  mkdir -p "$(dirname "$out")"
  mkdir -p -m 700 "$out"
  out=$(realpath "$out")
  local name
  name=$(basename "$project")
  name=${name%.*}
  rm -f "$out/$name.png" "$out/$name.gif"
  printf '%s\n' "$project" > "$out/$name.tnvbatch"
  LIBGL_ALWAYS_SOFTWARE=1 "$program" batch "$out" 2> "$out/TarvanoViewer.err" > /dev/null &
  local pid=$!
  # The program serves the request at once and deletes it once its picture is written, or once
  # the request failed; a request it cannot delete stays, and its log says it gave no picture.
  # Looked at every 50 ms, for two minutes at most.
  local tries=0
  local failed="The request $name.tnvbatch gave no picture."
  while [ -e "$out/$name.tnvbatch" ] && ! grep -qF "$failed" "$out/TarvanoViewer.err" 2> /dev/null &&
    [ "$tries" -lt 2400 ] && kill -0 "$pid" 2> /dev/null; do
    sleep 0.05
    tries=$((tries + 1))
  done
  if kill -0 "$pid" 2> /dev/null; then
    kill "$pid"
    wait "$pid" 2> /dev/null || true
  fi
  if [ ! -f "$out/$name.png" ]; then
    echo "scripts/run.sh: no picture after $((tries / 20)) s; the end of the log:" >&2
    tail -n 20 "$out/batch.log" "$out/TarvanoViewer.err" >&2 2> /dev/null || true
    exit 1
  fi
  echo "$out/$name.png"
}

if [ "$batch" -eq 1 ]; then
  render_picture "$project" "$out"
elif [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  render_picture "$project" "$(mktemp -d)"
else
  exec "$program" "$project"
fi
