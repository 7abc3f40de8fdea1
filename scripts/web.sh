#!/usr/bin/env bash
# The WebAssembly build: installs what the web preset needs (scripts/setup.sh web), configures and
# builds the engine, framework and game libraries with emscripten, then runs the check program (the
# engine's unit tests that need no SDL, GL or SQLite) under node and, when Chromium is installed, the
# OpenAL sound back end's check in a headless browser.
# Usage: scripts/web.sh [GTEST_FILTER]
set -euo pipefail
cd "$(dirname "$0")/.."
# emcc's own scripts find their node modules here whichever node runs them.
export NODE_PATH=/usr/share/nodejs

# Installs the web packages when missing, configures and builds everything of the preset
# (KESTRUNE_JOBS caps the parallel jobs).
bash scripts/setup.sh web

node build/web/web/web_check.js --gtest_filter="${1:-*}" --gtest_brief=1

# The sound back end in a real browser, when Chromium is installed (the front end's test installs it):
# the audio check's page served on 127.0.0.1, opened headless for at most 30 s, its verdict read from
# the console.
browser=$(command -v chromium || true)
if [[ -z "$browser" ]]; then
  echo "web: no chromium; the audio check in a browser is skipped"
  exit 0
fi
work=$(mktemp -d)
python3 -m http.server 0 --bind 127.0.0.1 --directory build/web/web/audio-check >"$work/server.log" 2>&1 &
server=$!
trap 'kill "$server" 2>/dev/null || true; rm -rf "$work"' EXIT
port=""
for _ in $(seq 50); do
  port=$(sed -n 's/.*port \([0-9]*\).*/\1/p' "$work/server.log" | head -1)
  [[ -n "$port" ]] && break
  sleep 0.1
done
[[ -n "$port" ]] || { echo "web: the audio check's server did not start"; exit 1; }
timeout 30 "$browser" --headless=new --no-sandbox --disable-gpu --no-first-run \
  --autoplay-policy=no-user-gesture-required --user-data-dir="$work/profile" \
  --enable-logging=stderr --v=0 "http://127.0.0.1:$port/index.html" >"$work/browser.log" 2>&1 &
browser_run=$!
for _ in $(seq 300); do
  grep -q 'audio check: ' "$work/browser.log" && break
  kill -0 "$browser_run" 2>/dev/null || break
  sleep 0.1
done
# timeout passes the signal on to the browser.
kill "$browser_run" 2>/dev/null || true
wait "$browser_run" 2>/dev/null || true
verdict=$(grep -o -m1 'audio check: [^"]*' "$work/browser.log" || true)
echo "web: ${verdict:-audio check: failed: no verdict within 30 s}"
[[ "$verdict" == "audio check: passed"* ]]
