#!/usr/bin/env bash
# Installs what building and testing need (when missing: the play packages and the test toolchain),
# builds a preset and runs every test; ends with ctest's summary line. By default the asan preset:
# every test under AddressSanitizer, UndefinedBehaviorSanitizer and LeakSanitizer (clang). `dev` runs
# them on the optimised gcc build instead.
set -euo pipefail
cd "$(dirname "$0")/.."
preset="${1:-asan}"
scripts/setup.sh "$preset"
ctest --preset "$preset" -j "$(nproc)"
