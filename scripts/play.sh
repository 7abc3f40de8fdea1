#!/usr/bin/env bash
# Installs what building and playing need (when missing), builds the game and starts it:
# `scripts/play.sh [kestrune play options]` (kestrune play --help lists them).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh play kestrune
exec build/play/app/kestrune play "$@"
