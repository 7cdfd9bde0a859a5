#!/usr/bin/env bash
# Runs clang-tidy with the checks of .clang-tidy over the sources of the ci build's compile
# database, in parallel; any finding fails. Run it before resolving an issue. Arguments, when
# given, are regular expressions that select files (scripts/lint.sh src/curves/ tests/curves/).
# The ci build compiles its sources in batches (unity/*.cpp), which name none of the sources: the
# database comes from a configuration of its own in build/lint, the ci preset without batches.
# TV_LINT_JOBS sets how many files are checked at once (all processors by default).
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/deps.sh
# The compile database needs only the configuration, not a build: no source includes a file the
# build generates. Files that the build generates (Qt's moc output) are not ours and do not exist
# before a build: they are left out.
cmake --preset ci -B build/lint -DTV_UNITY=OFF >/dev/null
db=$(mktemp -d)
trap 'rm -rf "$db"' EXIT
python3 - build/lint/compile_commands.json "$db/compile_commands.json" "$@" <<'PY'
import json, re, sys
entries = json.load(open(sys.argv[1]))
kept = [e for e in entries if "_autogen/" not in e["file"]]
# A batch in the database would mean that the configuration above did not take.
if any("/unity/" in e["file"] for e in kept):
    sys.exit("lint: the compile database lists batched sources (unity/*.cpp)")
# Expressions that select no file would check nothing and pass: a typo must not look clean.
for pattern in sys.argv[3:]:
    if not any(re.search(pattern, e["file"]) for e in kept):
        sys.exit("lint: no source matches " + repr(pattern))
json.dump(kept, open(sys.argv[2], "w"))
PY
# Compiler warnings are the build's business (GCC, with -Werror in the ci preset): clang's own,
# which the build's -W options would turn on, are no finding here.
# Left out of the output: the command line of each file with findings and clang's count of the
# warnings it kept quiet (in system headers); the findings name their files.
status=0
run-clang-tidy -p "$db" -j "${TV_LINT_JOBS:-$(nproc)}" -quiet -extra-arg=-Wno-everything "$@" 2>&1 |
    { grep -v -E '^clang-tidy(-[0-9]+)? | warnings? generated\.$' || true; } || status=$?
exit "$status"
