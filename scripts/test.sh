#!/usr/bin/env bash
# Builds a preset (dev by default) and runs every test; ends with ctest's summary line.
set -euo pipefail
cd "$(dirname "$0")/.."
preset="${1:-dev}"
scripts/setup.sh "$preset"
ctest --preset "$preset" -j "$(nproc)"
