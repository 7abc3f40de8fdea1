#!/usr/bin/env bash
# The browser build's test: installs the web packages (emscripten, chromium), builds the web front end
# (the web preset's kestrune_web) and plays it in headless chromium in real time (scripts/web_driver.py):
# the start menu, Play, a purchase and a shot, the debug win key, a reload, the frame times, and the
# page's messages without WebGL2 and without its data file. Screenshots go to build/web/test-shots.
# Usage: scripts/web-test.sh   (KESTRUNE_JOBS=N caps the build's parallel jobs)
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh web kestrune_web
python3 scripts/web_driver.py build/web/site build/web/test-shots
