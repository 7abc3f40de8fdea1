#!/usr/bin/env bash
# The WebAssembly build: installs what the web preset needs (scripts/setup.sh web), configures and
# builds the engine, framework and game libraries with emscripten, then runs the check program (the
# engine's unit tests that need no SDL, GL or SQLite) under node.
# Usage: scripts/web.sh [GTEST_FILTER]
set -euo pipefail
cd "$(dirname "$0")/.."
# emcc's own scripts find their node modules here whichever node runs them.
export NODE_PATH=/usr/share/nodejs

# Installs the web packages when missing, configures and builds everything of the preset
# (KESTRUNE_JOBS caps the parallel jobs).
bash scripts/setup.sh web

node build/web/web/web_check.js --gtest_filter="${1:-*}" --gtest_brief=1
