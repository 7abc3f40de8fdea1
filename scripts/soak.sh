#!/usr/bin/env bash
# Soak: the greedy bot plays LEVELS levels (100 by default) in one process; prints the live scene
# objects and the peak memory after the first and the last levels and fails when either grew beyond
# what a level holds (levels 11-20 and the last ten play the same repeated content). Usage: scripts/soak.sh [levels] [preset]
set -euo pipefail
cd "$(dirname "$0")/.."
levels="${1:-100}"
preset="${2:-dev}"
kestrune="build/$preset/app/kestrune"
[[ -x "$kestrune" ]] || { echo "error: $kestrune is not built (cmake --build --preset $preset)" >&2; exit 2; }
if [[ "$preset" == asan ]]; then
  # The default quarantine of freed blocks (256 MB) fills over many levels and reads as growing peak
  # memory; a small one still catches use after free, and the peak then shows the game's own memory.
  export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}quarantine_size_mb=2"
fi
"$kestrune" sim --level 1 --levels "$levels" --seed 1 --stats --quiet | python3 -c '
import json, sys
rows = [json.loads(l) for l in sys.stdin]
summary = rows[-1]
levels = [r for r in rows if "summary" not in r]
# Past the authored levels the same five repeat: levels 11-20 and the last ten hold the same content.
first, last = levels[10:20] or levels[:10], levels[-10:]
objects_first = max(r["objects"] for r in first)
objects_last = max(r["objects"] for r in last)
print("levels %d, won %d, %.0f game seconds in %.1f s (%.0f game seconds a second)" % (
    len(levels), summary["wins"], summary["sim_seconds"], summary["wall_seconds"],
    summary["sim_seconds"] / summary["wall_seconds"]))
print("live scene objects after level 1: %d, most over levels 11-20: %d, over the last 10: %d, after the last: %d" % (
    levels[0]["objects"], objects_first, objects_last, levels[-1]["objects"]))
print("peak memory after level 1: %.1f MB, after the last: %.1f MB" % (levels[0]["peak_mb"], levels[-1]["peak_mb"]))
grew = objects_last > objects_first * 1.1 or levels[-1]["peak_mb"] > levels[0]["peak_mb"] + 10
if grew:
    print("error: the objects or the memory grew from level to level", file=sys.stderr)
sys.exit(1 if grew else 0)
'
