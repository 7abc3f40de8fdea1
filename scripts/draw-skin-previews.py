#!/usr/bin/env python3
"""Draws the shop's cannon skin previews, assets/images/skins/NAME.svg.

Each preview is a cannon on its wheel in the skin's colours, on the icons' 64 grid with the ink
outline (docs/art.md), plus the skin's own mark: rivets, a gem at the muzzle, facets, seams.
Run from the repository's root after changing a skin; the build only reads the files.
"""
import os

INK = "#2B2D42"

# name: (main, highlight, dark, mark)
SKINS = {
    "classic": ("#8EA0D8", "#C3CDEE", "#5C6BA6", None),
    "bronze": ("#CD8A4B", "#EDB983", "#8E5628", None),
    "copper": ("#D9764A", "#F2A47E", "#3FA98A", "seams"),
    "iron": ("#8B8F99", "#B9BCC4", "#5C606B", None),
    "steel": ("#6F8DB3", "#A5BCD8", "#435C7D", "rivets"),
    "jade": ("#4FBF8F", "#9BE3C2", "#2E8A63", "facets"),
    "ruby": ("#C9CCD6", "#F0F1F5", "#8B8F99", "gem:#FF4F6D"),
    "sapphire": ("#3F6FE0", "#8FB0FF", "#24449A", "facets"),
    "emerald": ("#2FBF71", "#8AF0B5", "#1C7F49", "gem:#2FBF71"),
    "obsidian": ("#3A3550", "#6D6690", "#1E1A2E", "facets"),
    "gold": ("#FFC93C", "#FFE9A3", "#C98500", "rivets"),
    "crystal": ("#9FE9F0", "#E6FCFF", "#5CB8C4", "facets"),
}


def preview(main, light, dark, mark):
    stroke = f'stroke="{INK}" stroke-width="4" stroke-linejoin="round" stroke-linecap="round"'
    parts = [
        '<svg xmlns="http://www.w3.org/2000/svg" width="64" height="64" viewBox="0 0 64 64">',
        # The barrel, raised toward the top right, then the body and the wheel over it.
        f'  <g transform="rotate(-35 26 40)"><rect x="22" y="30" width="36" height="16" rx="6" fill="{main}" {stroke}/>'
        f'<rect x="52" y="28" width="8" height="20" rx="3" fill="{dark}" {stroke}/>'
        f'<path d="M27 34 H48" stroke="{light}" stroke-width="3" stroke-linecap="round"/></g>',
        f'  <path d="M8 50 Q8 34 24 34 H32 Q40 34 40 46 V52 Q40 56 36 56 H12 Q8 56 8 52 Z" fill="{main}" {stroke}/>',
        f'  <circle cx="22" cy="50" r="8" fill="{dark}" {stroke}/>',
        f'  <circle cx="22" cy="50" r="2.5" fill="{light}"/>',
        f'  <path d="M13 42 Q15 37 22 37" fill="none" stroke="{light}" stroke-width="3" stroke-linecap="round"/>',
    ]
    if mark == "rivets":
        parts += [f'  <circle cx="{x}" cy="40" r="1.8" fill="{dark}"/>' for x in (30, 35)]
    elif mark == "seams":
        parts.append(f'  <path d="M32 36 V55" stroke="{dark}" stroke-width="2.5"/>')
    elif mark == "facets":
        parts.append(f'  <path d="M10 46 L18 38 L28 44 L38 38" fill="none" stroke="{light}" stroke-width="2" stroke-linejoin="round"/>')
    elif mark and mark.startswith("gem:"):
        gem = mark[4:]
        parts.append(f'  <path d="M50 6 L57 12 L50 20 L43 12 Z" fill="{gem}" stroke="{INK}" stroke-width="3" stroke-linejoin="round"/>')
    parts.append("</svg>")
    return "\n".join(parts) + "\n"


def main():
    folder = os.path.join("assets", "images", "skins")
    os.makedirs(folder, exist_ok=True)
    for name, colours in SKINS.items():
        with open(os.path.join(folder, name + ".svg"), "w") as out:
            out.write(preview(*colours))


if __name__ == "__main__":
    main()
