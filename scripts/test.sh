#!/usr/bin/env bash
# Installs what is missing, checks the layering of the includes, builds the ci preset
# (sanitizers on) and runs every test.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/deps.sh
bash scripts/check-includes.sh
cmake --preset ci
cmake --build --preset ci
jobs=$(nproc)
ctest --test-dir build/ci --output-on-failure -j "$jobs"
