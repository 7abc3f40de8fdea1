#!/usr/bin/env bash
# Builds the game and starts it: `scripts/play.sh [kestrune play options]`.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh dev kestrune
exec build/dev/app/kestrune play "$@"
