#!/usr/bin/env python3
"""Writes the authored levels: one wave template per wave and one LevelWaves asset per level, plus the
catalogue. Edit WAVES and FACTORS and run it again; the files it writes are committed.

A wave is a list of rows from the front (nearest the wall) to the back, each row three lanes
(x = -1, 0, 1): G a Grunt, R a Runner, B a Brute, . nobody. Rows are ROW_SPACING apart along z.
"""
import json
import os

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "assets")
ROW_SPACING = 1.5
KINDS = {"G": "Grunt", "R": "Runner", "B": "Brute"}
LANES = (-1, 0, 1)
LANE_NAMES = ("Left", "Middle", "Right")

# Waves of the levels, by level; level 1 plays the battle's own three waves. Levels 11 to 20 take up the
# waves of levels 6 to 10 again, with an extra wave each, at their own factors.
WAVES = [
    None,
    [["GGG"], ["RGR", "G.G"], ["RBR", "GGG"]],
    [["GGG"], ["RGR", "G.G"], ["GRG", "RGR"], ["RBR", "GGG"]],
    [["GGG"], ["RGR", "GGG"], ["GBG", "RRR"], ["RBR", "GGG"]],
    [["GRG"], ["GGG", "RRR"], ["GBG", "RGR"], ["BRB", "GGG"]],
    [["GGG"], ["RGR", "G.G"], ["GBG", "RRR"], ["RBR", "GGG"], ["BGB", "GRG"]],
    [["GRG"], ["GGG", "RRR"], ["BGB", "RGR"], ["RBR", "GGG"], ["BBB", "GRG"]],
    [["GGG"], ["RGR", "GGG"], ["GBG", "RRR"], ["BRB", "GBG"], ["BBB", "RGR"]],
    [["GGG"], ["RGR", "GGG"], ["GBG", "RRR"], ["BRB", "GGG"], ["BGB", "RBR"], ["BBB", "GGG"]],
    [["GRG"], ["GGG", "RRR"], ["BGB", "RGR"], ["BRB", "GBG"], ["BBB", "RRR"], ["BBB", "GBG", "R.R"]],
]
WAVES += [w + [["RRR", "GBG"]] for w in WAVES[5:10]]
WAVES += [w + [["BRB", "RGR"]] for w in WAVES[5:10]]
# (health factor, reward factor) by level, tuned so that the human-paced bot meets the curve of
# docs/levels.md (scripts/balance.sh measures it).
FACTORS = [
    (0.3, 1.0), (0.3, 1.0), (0.3, 3.0), (0.3, 3.4), (0.25, 4.05),
    (0.34, 3.25), (0.2, 4.0), (0.29, 2.1), (0.29, 2.4), (0.34, 3.6),
    (0.34, 2.5), (0.29, 2.7), (0.34, 3.0), (0.34, 2.4), (0.25, 6.0),
    (0.34, 2.5), (0.2, 2.4), (0.34, 3.0), (0.34, 2.4), (0.3, 6.0),
]
# Levels past the authored ones cycle through the last REPEAT_LAST of them at the same factors, so
# they stay in the curve's last band.
REPEAT_LAST = 10
OWN_WAVES = ["templates/battle/waves/Wave1.json", "templates/battle/waves/Wave2.json",
             "templates/battle/waves/Wave3.json"]


def write(path, data):
    full = os.path.join(ROOT, path)
    os.makedirs(os.path.dirname(full), exist_ok=True)
    with open(full, "w") as f:
        json.dump(data, f, indent=2)
        f.write("\n")


def wave_template(name, rows):
    children = []
    for r, row in enumerate(rows):
        assert len(row) == 3, row
        for lane, kind in enumerate(row):
            if kind == ".":
                continue
            children.append({
                "template": "templates/battle/enemies/%s.json" % KINDS[kind],
                "name": "%s%s%d" % (KINDS[kind], LANE_NAMES[lane], r),
                "transform": {"position": [LANES[lane], 0, r * ROW_SPACING]},
            })
    return {"root": {"name": name, "components": [{"type": "Wave"}], "children": children}}


def main():
    levels = []
    for number, ((health, reward), waves) in enumerate(zip(FACTORS, WAVES), start=1):
        paths = OWN_WAVES
        if waves is not None:
            paths = []
            for w, rows in enumerate(waves, start=1):
                path = "templates/battle/waves/levels/Level%02dWave%d.json" % (number, w)
                write(path, wave_template("Wave%d" % w, rows))
                paths.append(path)
        asset = "data/levels/Level%02d.json" % number
        write(asset, {"type": "LevelWaves",
                      "fields": {"waves": paths, "healthScale": health, "rewardScale": reward}})
        levels.append(asset)
    write("data/levels/Levels.json", {"type": "LevelCatalogue",
                                      "fields": {"levels": levels, "repeatLast": REPEAT_LAST,
                                                 "healthGrowth": 0.0, "rewardGrowth": 0.0}})


if __name__ == "__main__":
    main()
