#!/usr/bin/env bash
# Runs clang-tidy with the checks of .clang-tidy over the sources of the ci build's compile
# database, in parallel; any finding fails. Run it before resolving an issue. Arguments, when
# given, are regular expressions that select files (scripts/lint.sh src/curves/ tests/curves/).
# TV_LINT_JOBS sets how many files are checked at once (all processors by default).
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/deps.sh
# The compile database needs only the configuration, not a build. Files that the build generates
# (Qt's moc output) are not ours and do not exist before a build: they are left out.
cmake --preset ci >/dev/null
db=$(mktemp -d)
trap 'rm -rf "$db"' EXIT
python3 - build/ci/compile_commands.json "$db/compile_commands.json" <<'PY'
import json, sys
entries = json.load(open(sys.argv[1]))
json.dump([e for e in entries if "_autogen/" not in e["file"]], open(sys.argv[2], "w"))
PY
# Compiler warnings are the build's business (GCC, with -Werror in the ci preset): clang's own,
# which the build's -W options would turn on, are no finding here.
# Left out of the output: the command line of each file with findings and clang's count of the
# warnings it kept quiet (in system headers); the findings name their files.
status=0
run-clang-tidy -p "$db" -j "${TV_LINT_JOBS:-$(nproc)}" -quiet -extra-arg=-Wno-everything "$@" 2>&1 |
    { grep -v -E '^clang-tidy(-[0-9]+)? | warnings? generated\.$' || true; } || status=$?
exit "$status"
