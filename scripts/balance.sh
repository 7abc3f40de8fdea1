#!/usr/bin/env bash
# Measures the difficulty curve: the human-paced bot (--bot human) and the greedy bot each play every
# level 1 to 20 once for each seed 1 to 20, every run on a fresh data folder (a player who opens that
# level from the levels menu with the starting money); the idle player (--bot none) plays level 1 for
# the same seeds; and the greedy bot plays levels 1 to 100 in one run (money carried from level to
# level). Runs go to parallel processes, one per core (-j N to change), with a progress line.
# Writes the table to docs/levels.md (between its balance markers) and the plot docs/levels-curve.svg.
# Usage: scripts/balance.sh [-j N] [preset]   (the preset's build must exist; default dev)
set -euo pipefail
cd "$(dirname "$0")/.."
jobs="$(nproc)"
if [[ "${1:-}" == "-j" ]]; then
  jobs="${2:?-j needs a number}"
  shift 2
fi
preset="${1:-dev}"
kestrune="build/$preset/app/kestrune"
[[ -x "$kestrune" ]] || { echo "error: $kestrune is not built (cmake --build --preset $preset)" >&2; exit 2; }
exec python3 - "$kestrune" "$jobs" <<'PY'
import concurrent.futures, json, subprocess, sys

kestrune, jobs = sys.argv[1], int(sys.argv[2])
LEVELS, SEEDS, LONG_RUN = range(1, 21), range(1, 21), 100
BANDS = [(1, 3, 19, 20), (4, 6, 15, 19), (7, 10, 8, 15), (11, 20, 4, 12)]  # levels, human wins of 20


def sim(args):
    out = subprocess.run([kestrune, "sim", "--quiet"] + args, capture_output=True, text=True)
    if out.returncode != 0:
        raise SystemExit("error: kestrune sim %s failed: %s" % (" ".join(args), out.stderr.strip()))
    return [json.loads(line) for line in out.stdout.splitlines() if line.startswith("{")]


runs = [("long", ["--level", "1", "--levels", str(LONG_RUN), "--seed", "1"])]
runs += [(("none", 1, s), ["--level", "1", "--bot", "none", "--seed", str(s)]) for s in SEEDS]
runs += [((bot, l, s), ["--level", str(l), "--bot", bot, "--seed", str(s)])
         for bot in ("human", "greedy") for l in LEVELS for s in SEEDS]
results = {}
with concurrent.futures.ThreadPoolExecutor(max_workers=jobs) as pool:
    futures = {pool.submit(sim, args): key for key, args in runs}
    for done, future in enumerate(concurrent.futures.as_completed(futures), start=1):
        results[futures[future]] = future.result()
        if done == len(runs) or done * 100 // len(runs) != (done - 1) * 100 // len(runs):
            sys.stderr.write("\rbalance: %d of %d runs played (%d processes)" % (done, len(runs), jobs))
            sys.stderr.flush()
sys.stderr.write("\n")

def won(bot, level, seed):
    return results[(bot, level, seed)][0]["result"] == "Win"

def mean(bot, level, field):
    return sum(results[(bot, level, s)][0][field] for s in SEEDS) / len(SEEDS)

wins = {bot: [sum(won(bot, l, s) for s in SEEDS) for l in LEVELS] for bot in ("human", "greedy")}
lines = ["| level | human wins of 20 | band | human mean waves | human mean kills | human mean purchases "
         "| greedy wins of 20 | greedy mean purchases | greedy mean merges | greedy mean game seconds |",
         "|---|---|---|---|---|---|---|---|---|---|"]
for i, l in enumerate(LEVELS):
    band = next("%d-%d" % (lo, hi) for a, b, lo, hi in BANDS if a <= l <= b)
    lines.append("| %d | %d | %s | %.1f | %.1f | %.1f | %d | %.1f | %.1f | %.0f |" % (
        l, wins["human"][i], band, mean("human", l, "waves"), mean("human", l, "kills"),
        mean("human", l, "purchases"), wins["greedy"][i], mean("greedy", l, "purchases"),
        mean("greedy", l, "merges"), mean("greedy", l, "sim_seconds")))
none_losses = sum(results[("none", 1, s)][0]["result"] == "Lose" for s in SEEDS)
long_levels = [d for d in results["long"] if "summary" not in d]
long_lost = [d["level"] for d in long_levels if d["result"] != "Win"]
lines.append("")
lines.append("--bot none on level 1: %d losses of %d runs." % (none_losses, len(SEEDS)))
lines.append("The greedy bot in one run of levels 1 to %d (seed 1): %d won of %d%s." % (
    LONG_RUN, len(long_levels) - len(long_lost), len(long_levels),
    "; lost " + ", ".join(map(str, long_lost)) if long_lost else ""))
outside = [l for i, l in enumerate(LEVELS) for a, b, lo, hi in BANDS
           if a <= l <= b and not lo <= wins["human"][i] <= hi]
lines.append("Levels whose human wins are outside their band: %s." % (
    ", ".join(map(str, outside)) if outside else "none"))
table = "\n".join(lines)

# The plot: the share of seeds won per level, both bots, with the human bands shaded.
W, H, L, R, T, B = 640, 320, 56, 16, 36, 44
def x(level): return L + (level - 1) * (W - L - R) / (len(LEVELS) - 1)
def y(share): return T + (1 - share) * (H - T - B)
svg = ['<svg xmlns="http://www.w3.org/2000/svg" width="%d" height="%d" viewBox="0 0 %d %d" '
       'font-family="sans-serif" font-size="12">' % (W, H, W, H),
       '<rect width="%d" height="%d" fill="#ffffff"/>' % (W, H),
       '<text x="%d" y="20" font-size="14">Share of seeds 1-20 won per level</text>' % L]
for a, b, lo, hi in BANDS:
    svg.append('<rect x="%.1f" y="%.1f" width="%.1f" height="%.1f" fill="#f2c46d" fill-opacity="0.35"/>' % (
        x(a - 0.4 if a > 1 else a), y(hi / 20), x(b + 0.4 if b < 20 else b) - x(a - 0.4 if a > 1 else a),
        y(lo / 20) - y(hi / 20)))
for share in (0, 0.25, 0.5, 0.75, 1):
    svg.append('<line x1="%d" x2="%d" y1="%.1f" y2="%.1f" stroke="#cccccc"/>' % (L, W - R, y(share), y(share)))
    svg.append('<text x="%d" y="%.1f" text-anchor="end">%d%%</text>' % (L - 6, y(share) + 4, share * 100))
for l in LEVELS:
    svg.append('<text x="%.1f" y="%d" text-anchor="middle">%d</text>' % (x(l), H - B + 16, l))
svg.append('<text x="%.1f" y="%d" text-anchor="middle">level</text>' % ((L + W - R) / 2, H - 6))
for bot, colour in (("greedy", "#3c6fb4"), ("human", "#c0392b")):
    points = " ".join("%.1f,%.1f" % (x(l), y(w / 20)) for l, w in zip(LEVELS, wins[bot]))
    svg.append('<polyline points="%s" fill="none" stroke="%s" stroke-width="2"/>' % (points, colour))
    for l, w in zip(LEVELS, wins[bot]):
        svg.append('<circle cx="%.1f" cy="%.1f" r="3" fill="%s"/>' % (x(l), y(w / 20), colour))
# The legend, in the empty bottom of the plot.
ly = y(0.08)
for i, (label, colour, height) in enumerate((("greedy bot", "#3c6fb4", 3), ("human-paced bot", "#c0392b", 3),
                                              ("human bands", "#f2c46d", 10))):
    lx = L + 12 + i * 150
    svg.append('<rect x="%d" y="%.1f" width="14" height="%d" fill="%s"/><text x="%d" y="%.1f">%s</text>' % (
        lx, ly - height / 2, height, colour, lx + 20, ly + 4, label))
svg.append('</svg>')
with open("docs/levels-curve.svg", "w") as f:
    f.write("\n".join(svg) + "\n")

doc = open("docs/levels.md").read()
begin, end = "<!-- balance table: scripts/balance.sh -->", "<!-- end of balance table -->"
if begin in doc and end in doc:
    doc = doc[:doc.index(begin) + len(begin)] + "\n" + table + "\n" + doc[doc.index(end):]
    open("docs/levels.md", "w").write(doc)
else:
    sys.stderr.write("warning: docs/levels.md has no balance markers; the table is printed only\n")
print(table)
PY
