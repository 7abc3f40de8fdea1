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
    (1.0, 1.0, [["GRG", "G.G"], ["RRR", "GGG"], ["GBG", "R.R"], ["BGB", "RGR"]]),
    (1.1, 1.0, [["GGG", "RRR"], ["GBG", "GGG"], ["RRR", "RRR", "G.G"], ["BGB", "GRG", "RRR"]]),
    (1.2, 1.0, [["GGG", "GRG"], ["BRB", "GGG"], ["RRR", "GBG", "RRR"], ["BBB", "GGG", "RRR"]]),
    (1.3, 1.05, [["GGG", "RRR"], ["GBG", "RGR", "GGG"], ["RRR", "RRR", "BGB"], ["BGB", "GBG", "RRR"],
                 ["BBB", "RRR", "GGG"]]),
    (1.4, 1.1, [["GRG", "RGR", "GGG"], ["BGB", "RRR", "GBG"], ["RRR", "GGG", "RRR", "GGG"],
                ["BBB", "GRG", "BRB"], ["BGB", "BBB", "RRR", "GGG"]]),
    (1.5, 1.15, [["GGG", "GGG", "RRR"], ["BRB", "GBG", "RRR"], ["RRR", "BBB", "GGG", "RRR"],
                 ["BGB", "RBR", "GGG", "BGB"], ["BBB", "BBB", "RRR", "GGG"]]),
    (1.6, 1.2, [["GRG", "GGG", "RGR"], ["BGB", "RRR", "BGB"], ["RRR", "GGG", "BBB", "RRR"],
                ["BRB", "GBG", "RRR", "GBG"], ["BBB", "GGG", "BBB", "RRR"], ["BBB", "BBB", "GGG", "RRR"]]),
    (1.75, 1.25, [["GGG", "RRR", "GGG"], ["BGB", "GBG", "RRR"], ["RRR", "BBB", "RRR", "GGG"],
                  ["BRB", "BGB", "GBG", "RRR"], ["BBB", "RRR", "BBB", "GGG"], ["BBB", "BBB", "BBB", "RRR"]]),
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
                                                 "healthGrowth": 0.15, "rewardGrowth": 0.1}})


if __name__ == "__main__":
    main()
