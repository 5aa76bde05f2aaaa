#!/usr/bin/env python3
"""Proposes numbers for levels of scripts/make-levels.py, searched with `tallyfront solve`.

    scripts/tune-levels.py [--program build/release/app/tallyfront] FIRST LAST

For each level from FIRST to LAST (from 6 on; the first five are left as written) it tries
small changes of the level's own cards -- numbers moved, two cards swapped between their
places, from level 19 on a card of a kind the level already holds added -- and keeps those that
bring the share of winning pick sequences nearer a target that falls from 72 % at level 6 to
26 % at level 40. A change counts only if best play wins whoever moves first, more than one
line in five hundred wins, and preferably the greedy bot still wins. The kinds of cards a level
holds never change, so the level that first teaches a kind still does. It prints the proposed
LEVELS entries; paste them into make-levels.py and run it. The search is seeded per level, so
the same program and list give the same proposal.
"""
import argparse
import importlib.util
import json
import os
import random
import re
import shutil
import subprocess
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
found = importlib.util.spec_from_file_location("make_levels", os.path.join(HERE, "make-levels.py"))
make_levels = importlib.util.module_from_spec(found)
found.loader.exec_module(make_levels)

TOKEN = re.compile(r"^(\??)([+\-xX/sm])(\{?)(\d+)(\}?)(%?)(\^\d+)?$")


def target(level):
    return 0.72 - (level - 6) * (0.72 - 0.26) / 34


def evaluate(program, work, level, candidates):
    """Solves every candidate (firstMove, deals) at `level` in one run of the program."""
    shutil.rmtree(work, ignore_errors=True)
    os.makedirs(work)
    start = min(1000, 10 * level)
    paths = []
    for i, (first, deals) in enumerate(candidates):
        record = {"startNumber": start, "firstMove": first, "deals": [make_levels.deal(d, start) for d in deals]}
        path = os.path.join(work, "candidate_%04d.json" % i)
        with open(path, "w") as f:
            json.dump(record, f)
        paths.append(path)
    out = os.path.join(work, "report.json")
    run = subprocess.run([program, "solve", *paths, "--level", str(level), "--json", out],
                         capture_output=True, text=True)
    if run.returncode != 0:
        raise SystemExit(run.stderr)
    with open(out) as f:
        return json.load(f)["levels"]


def changed_token(token, rng):
    m = TOKEN.match(token)
    if not m:
        return token
    hidden, op, open_brace, number, close_brace, percent, layer = m.groups()
    number = int(number)
    if op in "xX/":
        number = max(2, min(3, number + rng.choice([-1, 1])))
    elif op == "m":
        number = max(1, min(2, number + rng.choice([-1, 1])))
    else:
        step = max(1, int(number * rng.uniform(0.1, 0.4)))
        number = max(1, number + rng.choice([-step, step]))
        if percent:
            number = max(5, min(90, 5 * round(number / 5)))
        elif not open_brace:
            number = make_levels.nice(number)
    return "%s%s%s%d%s%s%s" % (hidden, op, open_brace, number, close_brace, percent, layer or "")


def changed(deals, rng, may_add):
    deals = list(deals)
    k = rng.randrange(len(deals))
    rows = [r.split() for r in deals[k].split("|")]
    cells = [(i, j) for i, r in enumerate(rows) for j, c in enumerate(r) if c != "."]
    roll = rng.random()
    if roll < 0.6 or (not may_add and roll >= 0.8):
        i, j = rng.choice(cells)
        rows[i][j] = changed_token(rows[i][j], rng)
    elif roll < 0.8 and len(cells) > 1:
        (i1, j1), (i2, j2) = rng.sample(cells, 2)
        text1, _, layer1 = rows[i1][j1].partition("^")
        text2, _, layer2 = rows[i2][j2].partition("^")
        rows[i1][j1] = text2 + ("^" + layer1 if layer1 else "")
        rows[i2][j2] = text1 + ("^" + layer2 if layer2 else "")
    elif may_add:
        i, j = rng.choice(cells)
        rows[-1].append(changed_token(rows[i][j].partition("^")[0], rng))
    deals[k] = " | ".join(" ".join(r) for r in rows)
    return deals


def cost(report, goal):
    if not report["winnable"] or report["winShare"] < 0.002:
        return float("inf")
    return abs(report["winShare"] - goal) + (0.03 if report["greedyWinChance"] < 0.5 else 0.0)


def tune(program, work, level, rounds=40, per_round=60):
    rng = random.Random(1000 + level)
    first, deals = make_levels.LEVELS[level - 1]
    best = (first, list(deals))
    report = evaluate(program, work, level, [best])[0]
    best_cost = cost(report, target(level))
    for _ in range(rounds):
        if best_cost < 0.015:
            break
        candidates = []
        for _ in range(per_round):
            d = best[1]
            for _ in range(rng.randint(1, 3)):
                d = changed(d, rng, level > 18)
            candidates.append((first, d))
        for candidate, r in zip(candidates, evaluate(program, work, level, candidates)):
            c = cost(r, target(level))
            if c < best_cost - 1e-9:
                best, report, best_cost = candidate, r, c
    return best, report


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--program", default=os.path.join(HERE, "..", "build", "release", "app", "tallyfront"))
    parser.add_argument("first", type=int)
    parser.add_argument("last", type=int)
    args = parser.parse_args()
    work = tempfile.mkdtemp(prefix="tune-levels-")
    try:
        for level in range(max(6, args.first), min(args.last, len(make_levels.LEVELS)) + 1):
            (first, deals), r = tune(args.program, work, level)
            print("    (%s, [%s]),  # level %d: %.1f %% of pick sequences win (aim %.1f %%), greedy bot %.0f %%"
                  % (json.dumps(first), ", ".join(json.dumps(d) for d in deals), level, 100 * r["winShare"],
                     100 * target(level), 100 * r["greedyWinChance"]), flush=True)
    finally:
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    main()
