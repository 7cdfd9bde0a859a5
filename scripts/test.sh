#!/usr/bin/env bash
# Installs what is missing, checks the layering of the includes and the format, builds the ci
# preset once (the program at -O1 so that the optimiser's warnings of null dereferences and
# uninitialised values stop the build, the test code at -O0 -g0; with the sanitizers and the fuzz
# programs' plain driver) and runs every test, the fuzz programs' seed replays among them.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/deps.sh
bash scripts/check-includes.sh
bash scripts/check-name-case.sh
find src tools tests bench fuzz \( -name '*.h' -o -name '*.cpp' \) -print0 | xargs -0 clang-format --dry-run --Werror
cmake --preset ci
cmake --build --preset ci
ctest --test-dir build/ci --output-on-failure -j "$(nproc)"
