#!/usr/bin/env python3
"""Writes assets/levels/level_NN.json from the level list below.

A deal is rows of cells separated by "|"; cells by spaces; "." is an empty cell; a card on
a higher stacking layer carries "^n" (n = layer). Numbers scale with the level's start number
(10 x level) where a cell says "{k}" (k percent of the start number, rounded to a nice value).
"""
import json
import os
import sys

LEVELS = [
    # (firstMove, [deals]) -- the first levels teach one card kind each: adding and taking away
    # (1-4), multiply (5), divide (7), percentages (9), stacked cards (11), hidden cards (13),
    # steals (15) and extra moves (17). From level 6 on the numbers come from tune-levels.py,
    # which searches them with `tallyfront solve` so that every level can be won by best play
    # whoever moves first and the share of winning pick sequences falls along the campaign.
    ("PLAYER", ["+5 +10 +3"]),
    ("PLAYER", ["+10 +5 | +20 +2"]),
    ("PLAYER", ["-5 +10 -10 | +20 -15"]),
    ("PLAYER", ["+10 -10 | -5 +20", "+5 -15 +10"]),
    ("PLAYER", ["x2 +10 +5"]),
    ("PLAYER", ["x2 +5 -5", "+10 x2 -10 +20"]),
    ("PLAYER", ["/2 +10 x3 +4"]),
    ("PLAYER", ["/2 -25 | x3 +10", "+10 /3 -10"]),
    ("PLAYER", ["+50% +10 -10 +20%"]),
    ("PLAYER", ["-30% x2 | +15% /3", "+20% -15% +10"]),
    ("PLAYER", ["+20^1 x2^1 +10^1 | +30 -20 +40"]),
    ("PLAYER", ["x3^1 -30^1 | +50 /2 +20", "+40^1 | -10 x2"]),
    ("PLAYER", ["?+20 ?-10 +10 -10"]),
    ("PLAYER", ["?x2^1 ?-20^1 | +30 ?+40 -10 +20", "?/3 +20 ?+40"]),
    ("PLAYER", ["s25 +15 -10 | +10 s40"]),
    ("PLAYER", ["s40% +30 | -25 x2", "s30 +20% -9"]),
    ("PLAYER", ["m2 +20 -30 +5"]),
    ("PLAYER", ["m2 +30 -30 | x2 -30 +10", "m1 +20 /3"]),
    ("RANDOM", ["+{20} x2^1 -{15}^1 | -{20} +{30} s{10} +{35} +{25}", "?+{25} m1 /2 +{10}"]),
    ("AI", ["x2 -{20} | +{40} s{20} x3", "+{25}^1 ?-{30}^1 | -{10} x2 +{35} +{28}"]),
    ("RANDOM", ["+{30} s{20} x2 | -{30} /3 +{13}", "m2 ?x2 -{16} +{49}"]),
    ("PLAYER", ["x2^1 +{50}^1 | +{20} /2 -{40}", "s{25}^1 | +{30} -{20}", "?+{40} ?-{40} x2 /2"]),
    ("AI", ["+50% -{30} | x2 s30%", "m2 -{40} +{20} /2", "+{30} x2 -{44}"]),
    ("RANDOM", ["?s{20} +{40}^1 -{20}^1 | x2 /3 +{19} -{10}", "+30% -25% m1 x2 m1"]),
    ("PLAYER", ["x2^2 | -{30}^1 +{40}^1 | +{20} /2 s{15}", "?+{31} ?-{30} +{10} -{20}"]),
    ("AI", ["s40% +{33} -{30} | x2 m1 /3", "+{60}^1 -{50}^1 | x2 +{20} ?/2 -{63}"]),
    ("RANDOM", ["+{40} -{40} s{20} | x2 /2 m1 -{52}", "?x2^1 ?-{50}^1 | +{30} -{20} +{40}", "+5% s{30}"]),
    ("PLAYER", ["x3 -{60} | /3 +{80}", "m2^1 +{20}^1 | -{40} s{30} x2", "?+{30} ?-{30} ?x3"]),
    ("AI", ["+{50} x2^1 -{40}^1 /2^1 | -{10} +{30} s{20} +{20}", "-50% +50% m1 ?s{25}"]),
    ("RANDOM", ["?+{60}^1 ?-{60}^1 | x2 s{40} /2", "+{30} m2 -{48} x3 x3 x2", "+30% -25% s10%"]),
    ("PLAYER", ["x2^2 | +{50}^1 -{40}^1 | s{30} /2 +{20} -{30}", "m1 ?x2 ?/2 +{40}", "+{70} -{79}"]),
    ("AI", ["s50% x2 -{40} | +{30} /2 m2 m2", "?+{28}^1 x3^1 | s{30} +{20} -{20} -{60}"]),
    ("RANDOM", ["+{60} x2 m1 /2 | s{25} m1 +{28} -{31} -{50} m1 m1", "?s{35} ?x2 ?-{14} ?s{45}", "/3 x3 +30%"]),
    ("PLAYER", ["x2^2 -{42}^2 | +{40}^1 s{30}^1 /2^1 | +{23} -{20} x2 +{22}", "m1 ?+{59} ?-{50} s20%"]),
    ("AI", ["+{80} -{80} | x3 /3 | s{55} m1", "?x2^1 ?/2^1 | +{50} -{40} +{30} +{26}", "s30% +35%"]),
    ("RANDOM", ["x2^1 /2^1 -{50}^1 | +{60} /3 +{37} -{30} s{40}", "m1 ?s{30} ?+{70} x2 /2 m1", "x3 +20% -90% x3 x3"]),
    ("PLAYER", ["?x3^2 | -{70}^1 +{50}^1 s{25}^1 | x2 /2 -{30} +{40} +{40}", "m2 s40% +{60} -{81} +{73}", "?+{80} ?-{80}"]),
    ("AI", ["+{90} -{70} x3 | s40% /2 m1 | ?x3 ?-{39} +{30}", "x2^1 -{111}^1 | s{30} /3 +{34}"]),
    ("RANDOM", ["+{40}^2 /3^2 | s{50}^1 m1^1 -{60}^1 | +{70} -{40} x3 x3 m2", "?s30% ?x2 ?/3 +85% ?x2", "+{99} -{100}"]),
    ("AI", ["?x2^2 ?/2^2 | s{60}^1 -{70}^1 m2^1 | +{80} x3 -{50} /3", "s50% +60% -40% x2", "?s{36} ?-{120} ?s{41} ?+{90}"]),
]


def nice(v):
    """Round to a number that reads well on a card."""
    if v < 10:
        return max(1, round(v))
    if v < 50:
        return int(round(v / 5.0) * 5)
    if v < 200:
        return int(round(v / 10.0) * 10)
    return int(round(v / 50.0) * 50)


def expand(token, start):
    out = ""
    i = 0
    while i < len(token):
        if token[i] == "{":
            j = token.index("}", i)
            out += str(nice(start * int(token[i + 1:j]) / 100.0))
            i = j + 1
        else:
            out += token[i]
            i += 1
    return out


def deal(text, start):
    rows = [r.split() for r in text.split("|")]
    width = max(len(r) for r in rows)
    cells = []
    for r in rows:
        r = r + ["."] * (width - len(r))
        for c in r:
            if c == ".":
                cells.append({"cardOperation": ""})
                continue
            depth = 0
            if "^" in c:
                c, d = c.split("^")
                depth = int(d)
            cells.append({"cardOperation": expand(c, start), "depth": depth, "scale": 1})
    stacked = any(c.get("depth", 0) > 0 for c in cells)
    # Rows of a stacked deal close up so that upper cards overlap the row below, unless two
    # cards of one layer would then lie on each other in a column (cards are 10 long).
    def layer(x, y):
        c = cells[y * width + x]
        return c.get("depth") if c["cardOperation"] else None
    same_layer_column = any(layer(x, y) is not None and layer(x, y) == layer(x, y + 1)
                            for y in range(len(rows) - 1) for x in range(width))
    return {
        "sizeX": width,
        "sizeY": len(rows),
        "cellSizeX": 10 if not stacked else 9,
        "cellSizeY": 12 if not stacked else (11 if same_layer_column else 8),
        "cardsData": cells,
    }


def main():
    out_dir = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "assets", "levels")
    os.makedirs(out_dir, exist_ok=True)
    for n, (first, deals) in enumerate(LEVELS, start=1):
        start = min(1000, 10 * n)
        record = {"startNumber": start, "firstMove": first, "deals": [deal(d, start) for d in deals]}
        with open(os.path.join(out_dir, "level_%02d.json" % n), "w") as f:
            json.dump(record, f, indent=2)
            f.write("\n")
    print("wrote %d levels to %s" % (len(LEVELS), out_dir))


if __name__ == "__main__":
    main()
