#!/usr/bin/env bash
# Installs what is missing, checks the layering of the includes and the format, builds the ci
# preset (sanitizers on), builds the tree once more optimised with warnings as errors (some
# warnings, of null dereferences or uninitialised values, come only from the optimiser, which the
# ci preset does not run), builds the fuzz programs with clang (so that a changed reader cannot
# leave them unbuilt; running them is a separate, long job) and runs every test.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/deps.sh
bash scripts/check-includes.sh
find src tools tests bench fuzz \( -name '*.h' -o -name '*.cpp' \) -print0 | xargs -0 clang-format --dry-run --Werror
cmake --preset ci
cmake --build --preset ci
# Before the tests, so that their summary closes the output.
cmake --preset optimised
cmake --build --preset optimised
cmake --preset fuzz
cmake --build --preset fuzz --target tv_fuzz
jobs=$(nproc)
ctest --test-dir build/ci --output-on-failure -j "$jobs"
