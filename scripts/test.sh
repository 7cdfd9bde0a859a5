#!/usr/bin/env bash
# Installs what is missing, checks the layering of the includes and the format, builds the ci
# preset (sanitizers on) and runs every test.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/deps.sh
bash scripts/check-includes.sh
find src tools tests bench \( -name '*.h' -o -name '*.cpp' \) -print0 | xargs -0 clang-format --dry-run --Werror
cmake --preset ci
cmake --build --preset ci
jobs=$(nproc)
ctest --test-dir build/ci --output-on-failure -j "$jobs"
