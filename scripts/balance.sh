#!/usr/bin/env bash
# Measures the level balance: the greedy bot plays levels 1 to 10 once for each seed 1 to 20 (one
# data folder per seed, so money carries from level to level as for a player), and the idle player
# (--bot none) plays level 1 for the same seeds. Prints the table of docs/levels.md.
# Usage: scripts/balance.sh [preset]   (the preset's build must exist; default dev)
set -euo pipefail
cd "$(dirname "$0")/.."
preset="${1:-dev}"
kestrune="build/$preset/app/kestrune"
[[ -x "$kestrune" ]] || { echo "error: $kestrune is not built (cmake --build --preset $preset)" >&2; exit 2; }
out="$(mktemp -d)"
trap 'rm -rf "$out"' EXIT
seeds=$(seq 1 20)
printf '%s\n' $seeds | xargs -P "$(nproc)" -I{} sh -c \
  "'$kestrune' sim --level 1 --levels 10 --seed {} --quiet > '$out/greedy-{}.jsonl'"
printf '%s\n' $seeds | xargs -P "$(nproc)" -I{} sh -c \
  "'$kestrune' sim --level 1 --levels 1 --bot none --seed {} --quiet > '$out/none-{}.jsonl'"
python3 - "$out" <<'PY'
import glob, json, os, sys
out = sys.argv[1]
rows = {}
for path in glob.glob(os.path.join(out, "greedy-*.jsonl")):
    for line in open(path):
        d = json.loads(line)
        if "summary" in d:
            continue
        r = rows.setdefault(d["level"], {"runs": 0, "wins": 0, "waves": 0, "kills": 0, "purchases": 0,
                                         "merges": 0, "seconds": 0.0, "money": 0})
        r["runs"] += 1
        r["wins"] += d["result"] == "Win"
        for k in ("waves", "kills", "purchases", "merges", "money"):
            r[k] += d[k]
        r["seconds"] += d["sim_seconds"]
print("| level | greedy wins of 20 | mean waves cleared | mean kills | mean purchases | mean merges | mean game seconds | mean money after |")
print("|---|---|---|---|---|---|---|---|")
for level in sorted(rows):
    r = rows[level]
    n = r["runs"]
    print("| %d | %d | %.1f | %.1f | %.1f | %.1f | %.0f | %.0f |" % (
        level, r["wins"], r["waves"] / n, r["kills"] / n, r["purchases"] / n, r["merges"] / n,
        r["seconds"] / n, r["money"] / n))
losses = 0
runs = 0
for path in glob.glob(os.path.join(out, "none-*.jsonl")):
    for line in open(path):
        d = json.loads(line)
        if "summary" in d:
            continue
        runs += 1
        losses += d["result"] == "Lose"
print()
print("--bot none on level 1: %d losses of %d runs" % (losses, runs))
PY
