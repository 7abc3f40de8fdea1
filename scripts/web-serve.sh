#!/usr/bin/env bash
# Serves the browser build (build/web/site: index.html, kestrune_web.js, .wasm and .data) on 127.0.0.1
# for a local play; builds it first when it is not there.
# Usage: scripts/web-serve.sh [PORT]   (8000 by default; open http://127.0.0.1:PORT/, add ?debug for
# the debug keys and panel, ?stats for the frame times in the browser's console)
set -euo pipefail
cd "$(dirname "$0")/.."
port="${1:-8000}"
site=build/web/site
if [[ ! -f "$site/kestrune_web.wasm" ]]; then
  bash scripts/setup.sh web kestrune_web
fi
echo "web-serve: play at http://127.0.0.1:$port/ (Ctrl+C stops)"
exec python3 -m http.server --bind 127.0.0.1 --directory "$site" "$port"
