#!/usr/bin/env python3
"""Writes the authored levels: one wave template per wave and one LevelWaves asset per level, plus the
catalogue. Edit LEVELS and run it again; the files it writes are committed.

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

# (health factor, reward factor, waves). Level 1 plays the battle's own three waves.
LEVELS = [
    (1.0, 1.0, None),
    (1.0, 1.0, [["GGG"], ["RGR", "G.G"], ["RBR", "GGG"]]),
    (1.0, 1.2, [["GGG"], ["RGR", "G.G"], ["GRG", "RGR"], ["RBR", "GGG"]]),
    (1.05, 1.4, [["GGG"], ["RGR", "GGG"], ["GBG", "R.R"], ["RBR", "GGG"]]),
    (1.1, 1.5, [["GRG"], ["GGG", "RRR"], ["GBG", "RGR"], ["BRB", "GGG"]]),
    (1.1, 1.6, [["GGG"], ["RGR", "G.G"], ["GBG", "RRR"], ["RBR", "GGG"], ["BGB", "GRG"]]),
    (1.15, 1.7, [["GRG"], ["GGG", "RRR"], ["BGB", "RGR"], ["RBR", "GGG"], ["BBB", "GRG"]]),
    (1.2, 1.8, [["GGG"], ["RGR", "GGG"], ["GBG", "RRR"], ["BRB", "GBG"], ["BBB", "RGR"]]),
    (1.2, 1.9, [["GGG"], ["RGR", "GGG"], ["GBG", "RRR"], ["BRB", "GGG"], ["BGB", "RBR"], ["BBB", "GGG"]]),
    (1.25, 2.0, [["GRG"], ["GGG", "RRR"], ["BGB", "RGR"], ["BRB", "GBG"], ["BBB", "RRR"],
                 ["BBB", "GBG", "R.R"]]),
]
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
    for number, (health, reward, waves) in enumerate(LEVELS, start=1):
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
                                      "fields": {"levels": levels, "repeatLast": 5,
                                                 "healthGrowth": 0.06, "rewardGrowth": 0.06}})


if __name__ == "__main__":
    main()
