#!/usr/bin/env python3
"""Soak of the board rules: random levels with every piece kind and cell feature (and some values out
of contract) played with random taps through the sanitizer build of gleamora-sim, in parallel. Every
line is checked against the contract of docs/sim.md; a share of the games is played twice to check
that the same seed and taps give the same output. Prints games played, crashes, hangs, stuck runs and
contract breaks; keeps the level file and command of every failure under the output folder.

    scripts/soak.py --sim build-asan/tools/sim/gleamora-sim [--minutes 10] [--jobs 4] [--games N]
"""
import argparse
import json
import os
import random
import shutil
import subprocess
import sys
import tempfile
import threading
import time

# Every identifier that names a piece, and the covers and features a candy value can add.
PIECES = ([c + base for base in range(0, 110, 10) for c in range(1, 7)] + list(range(111, 116)) +
          list(range(121, 145)))
OUT_OF_CONTRACT = [-1, -7, 7, 10, 99, 116, 145, 149, 150, 151, 152, 999]
TARGETS = [1, 2, 3, 4, 5, 6, 13, 41, 111, 121, 122, 123, 129, 130, 131, 135, 137, 138, 139, 141, 143,
           145, 146, 147, 148, 150, 151]
SOURCES = [0, 0, 0, 51, 61, 101, 121, 124, 126, 129, 131, 147, 111, 139, 999, -3]
STATES = {"Initial", "Exploding", "Settling", "TimeOut", "Shuffling", "Idle", "SurfaceChange",
          "BonusTime", "BoosterMode"}
KEYS = ["step", "tap", "accepted", "state", "movesLeft", "score", "stars", "labels", "targets",
        "failed", "success", "ended", "waterHeight", "grid", "wired", "bubbles", "timebombs",
        "sounds", "boosters", "bonusTime", "host", "dialog", "gold", "paused", "frames"]
BOOSTERS = ["hammer", "shuffler", "row", "column", "cube"]
# What may differ between two lines after the game has ended.
PER_STEP = {"step", "tap", "accepted", "labels", "sounds", "host", "frames"}
# Taps after the end land on the result dialog and may press its buttons (replay, the map, the
# map's dialogs): the screens change, the board they leave does not.
AFTER_END = {"dialog", "paused", "gold"}  # the map's daily bonus pays gold
LEVEL_START = "OpenLevelDialog"
ICE = 130
TIMEOUT = 120  # wall seconds for one run under the sanitizers


def candy_value(rng):
    r = rng.random()
    if r < 0.35:
        piece = 0
    elif r < 0.97:
        piece = rng.choice(PIECES)
    else:
        return rng.choice(OUT_OF_CONTRACT)
    value = piece
    if rng.random() < 0.12:
        value += 3000 * rng.randint(1, 3)
    if rng.random() < 0.10:
        value += 10000
    if 61 <= piece <= 66 and rng.random() < 0.5:
        value += 100000 * rng.randint(1, 40)
    return value


def random_level(rng):
    height = rng.randint(1, 10) if rng.random() > 0.02 else rng.choice([11, 14])
    width = rng.randint(1, 9) if rng.random() > 0.02 else rng.choice([10, 12])
    cells = [[0] * 9 for _ in range(10)]
    candies = [[0] * 9 for _ in range(10)]
    hole_rate = rng.choice([0, 0.05, 0.15, 0.3])
    for r in range(10):
        for c in range(9):
            x = rng.random()
            cells[r][c] = 1 if x < hole_rate else (4 if x < hole_rate + 0.05 else rng.choice([0, 0, 0, 3, 11, 1023]))
            candies[r][c] = candy_value(rng)
    targets = []
    for _ in range(4):
        if rng.random() < 0.6:
            targets.append({"target": rng.choice(TARGETS), "count": rng.randint(-1, 25)})
        else:
            targets.append({"target": 0, "count": 0})
    color = rng.randint(1, 63) if rng.random() > 0.03 else rng.choice([0, 64, 128])
    level = {"Height": height, "Width": width, "movecount": rng.randint(1, 40), "color": color,
             "cells": cells, "candies": candies,
             "scores": sorted(rng.randint(0, 5000) for _ in range(3)), "targets": targets,
             "mLevelCandySource": rng.choice(SOURCES),
             "mWaterHeight": rng.randint(-3, min(height, 10) + 2)}
    return level


def random_taps(rng, rows, cols):
    taps = []
    for _ in range(rng.randint(1, 25)):
        if rng.random() < 0.93:
            taps.append((rng.randrange(max(rows, 1)), rng.randrange(max(cols, 1))))
        else:
            taps.append((rng.randint(-3, 12), rng.randint(-3, 11)))
    return taps


class Break(Exception):
    pass


def check_grid(name, value, rows, cols, cell_ok):
    if not isinstance(value, list) or len(value) != rows:
        raise Break(f"{name} has {len(value) if isinstance(value, list) else value} rows, not {rows}")
    for r, row in enumerate(value):
        if not isinstance(row, list) or len(row) != cols:
            raise Break(f"{name} row {r} does not have {cols} columns")
        for c, v in enumerate(row):
            if not isinstance(v, int) or isinstance(v, bool) or not cell_ok(r, c, v):
                raise Break(f"{name}[{r}][{c}] = {v!r}")


def is_int(v):
    return isinstance(v, int) and not isinstance(v, bool)


def line_dialog(text):
    try:
        return json.loads(text).get("dialog")
    except (ValueError, AttributeError):
        return None


def check_boosters(i, previous, line, paid):
    """A step uses at most one booster once: a tap on its button below the board chooses it (the
    state goes to BoosterMode) and the next tap on a cell uses it; the shuffle is used at once.
    A stock goes up only when bought with gold."""
    used = [b for b in BOOSTERS if line["boosters"][b] < previous["boosters"][b]]
    bought = [b for b in BOOSTERS if line["boosters"][b] > previous["boosters"][b]]
    if len(used) > 1 or any(previous["boosters"][b] - line["boosters"][b] != 1 for b in used):
        raise Break(f"line {i}: booster stocks {previous['boosters']} -> {line['boosters']} in one tap")
    if used and used[0] != "shuffler" and previous["state"] != "BoosterMode":
        raise Break(f"line {i}: the {used[0]} was used without being chosen")
    if bought and not paid:
        raise Break(f"line {i}: booster stocks went up without gold paid")


def check_run(lines, taps, level):
    """Checks every line of one run; raises Break with the first fault found."""
    rows, cols = min(level["Height"], 10), min(level["Width"], 9)
    holes = {(r, c) for r in range(rows) for c in range(cols) if level["cells"][r][c] % 10 == 1}
    previous = None
    ended_line = None
    for i, text in enumerate(lines):
        if previous is not None and previous["dialog"] == LEVEL_START and line_dialog(text) != LEVEL_START:
            # The level-start dialog's play button starts the level again in a new play scene
            # (its close button leads to the map, and the lines stay those of the level left).
            previous = ended_line = None
        try:
            line = json.loads(text)
        except ValueError as e:
            raise Break(f"line {i} is not JSON: {e}")
        if previous is None and i > 0:
            # A level picked on the map is the game's own, not the soak's: the new scene's first
            # grid gives the shape the lines after it keep.
            grid = line.get("grid")
            if not isinstance(grid, list) or not all(isinstance(row, list) for row in grid):
                raise Break(f"line {i}: grid {grid!r}")
            rows, cols = len(grid), len(grid[0]) if grid else 0
            holes = {(r, c) for r in range(rows) for c, v in enumerate(grid[r]) if v == -1}
        stuck = line.pop("stuck", None)
        if stuck is not None and stuck is not True:
            raise Break(f"line {i}: stuck is {stuck!r}; only true may appear")
        if list(line.keys()) != KEYS:
            raise Break(f"line {i}: keys {list(line.keys())}")
        if line["step"] != i:
            raise Break(f"line {i}: step {line['step']}")
        if i == 0:
            if line["tap"] is not None or line["accepted"] is not None:
                raise Break("step 0 has a tap or an accepted value")
        else:
            if line["tap"] != list(taps[i - 1]):
                raise Break(f"line {i}: tap {line['tap']} is not {taps[i - 1]}")
            if not isinstance(line["accepted"], bool):
                raise Break(f"line {i}: accepted {line['accepted']!r}")
        if line["state"] not in STATES:
            raise Break(f"line {i}: state {line['state']!r}")
        for key in ("movesLeft", "score", "stars", "waterHeight", "frames"):
            if not is_int(line[key]):
                raise Break(f"line {i}: {key} {line[key]!r}")
        if line["score"] < 0 or not 0 <= line["stars"] <= 3 or line["frames"] < 0 or line["movesLeft"] < 0:
            raise Break(f"line {i}: score/stars/frames/moves out of range")
        for key in ("failed", "success", "ended", "paused"):
            if not isinstance(line[key], bool):
                raise Break(f"line {i}: {key} {line[key]!r}")
        if line["failed"] and not line["ended"]:
            raise Break(f"line {i}: failed but not ended")
        if line["ended"] and not line["paused"]:
            raise Break(f"line {i}: ended but not paused")
        if not (line["dialog"] is None or (isinstance(line["dialog"], str) and line["dialog"])):
            raise Break(f"line {i}: dialog {line['dialog']!r}")
        if not is_int(line["gold"]) or line["gold"] < 0:
            raise Break(f"line {i}: gold {line['gold']!r}")
        if (not all(is_int(x) for x in line["labels"]) or not all(isinstance(s, str) for s in line["sounds"]) or
                not all(isinstance(h, str) for h in line["host"])):
            raise Break(f"line {i}: labels, sounds or host calls of the wrong type")
        if list(line["boosters"].keys()) != BOOSTERS or not all(is_int(v) and v >= 0 for v in line["boosters"].values()):
            raise Break(f"line {i}: booster stocks {line['boosters']}")
        if not isinstance(line["bonusTime"], bool):
            raise Break(f"line {i}: bonusTime {line['bonusTime']!r}")
        for t in line["targets"]:
            if list(t.keys()) != ["id", "count", "remaining"] or not all(is_int(v) for v in t.values()):
                raise Break(f"line {i}: target {t}")
            # New ice raises the count still to clear of an ice target (130) by one each.
            if t["remaining"] < 0 or (t["remaining"] > t["count"] and t["id"] != ICE):
                raise Break(f"line {i}: target {t} remaining out of 0..count")
        check_grid("grid", line["grid"], rows, cols,
                   lambda r, c, v: (v == -1) == ((r, c) in holes) and (v == -1 or 0 <= v <= 144))
        check_grid("wired", line["wired"], rows, cols, lambda r, c, v: v in (0, 1))
        check_grid("bubbles", line["bubbles"], rows, cols, lambda r, c, v: 0 <= v <= 3)
        for bomb in line["timebombs"]:
            if (len(bomb) != 3 or not all(is_int(v) for v in bomb) or not 0 <= bomb[0] < rows or
                    not 0 <= bomb[1] < cols or not 61 <= line["grid"][bomb[0]][bomb[1]] <= 66):
                raise Break(f"line {i}: time bomb {bomb}")
        if stuck:
            if i != len(lines) - 1:
                raise Break(f"line {i} is stuck but the run went on")
        if previous is not None:
            paid = line["gold"] < previous["gold"]
            # Moves come back only as bought (five for gold on the out-of-moves offer).
            if line["movesLeft"] > previous["movesLeft"] and not paid:
                raise Break(f"line {i}: moves went up {previous['movesLeft']} -> {line['movesLeft']}")
            if line["score"] < previous["score"] or line["stars"] < previous["stars"]:
                raise Break(f"line {i}: score or stars went down")
            if line["accepted"] and line["movesLeft"] >= previous["movesLeft"]:
                raise Break(f"line {i}: an accepted tap spent no move")
            if (not line["accepted"] and not line["ended"] and not paid and
                    line["movesLeft"] != previous["movesLeft"]):
                raise Break(f"line {i}: a refused tap changed the moves")
            for a, b in zip(previous["targets"], line["targets"]):
                if (b["remaining"] > a["remaining"] and a["id"] != ICE) or a["id"] != b["id"] or a["count"] != b["count"]:
                    raise Break(f"line {i}: target {a} -> {b}")
            if previous["ended"] and not line["ended"] and not paid:
                raise Break(f"line {i}: the game ended and started again")
            if previous["bonusTime"] and not line["bonusTime"]:
                raise Break(f"line {i}: the bonus phase was undone")
            check_boosters(i, previous, line, paid)
            if paid and line["movesLeft"] <= previous["movesLeft"] and not any(
                    line["boosters"][b] > previous["boosters"][b] for b in BOOSTERS):
                raise Break(f"line {i}: gold went down {previous['gold']} -> {line['gold']} and nothing was bought")
        if previous is not None and line["gold"] < previous["gold"]:
            ended_line = None  # five more moves bought on the out-of-moves offer: the game goes on
        if ended_line is not None:
            if line["accepted"] or line["labels"]:
                raise Break(f"line {i}: a tap after the end was accepted or scored")
            for key in KEYS:
                if key not in PER_STEP and key not in AFTER_END and line[key] != ended_line[key]:
                    raise Break(f"line {i}: {key} changed after the end")
        if line["ended"] and ended_line is None and not stuck:
            ended_line = line
        previous = line


def self_test(sim):
    """The checker must catch what it claims to: one real run passes, and each fault put into its
    lines is reported. Runs before every soak, so a checker that cannot fail never counts games."""
    level = {"Height": 8, "Width": 4, "movecount": 20, "color": 7, "cells": [[0] * 9 for _ in range(10)],
             "candies": [[0] * 9 for _ in range(10)], "scores": [100, 200, 300],
             "targets": [{"target": 1, "count": 30}] + [{"target": 0, "count": 0}] * 3,
             "mLevelCandySource": 0, "mWaterHeight": -1}
    level["cells"][0][0] = 1
    level["candies"][3][3] = 61
    scratch = tempfile.mkdtemp(prefix="gleamora-soak-check-")
    try:
        path = os.path.join(scratch, "level.json")
        with open(path, "w") as f:
            json.dump({"levels": [level]}, f)
        # Below the board: the hammer's button, then a cell for it, then the shuffle's button;
        # then every cell twice, the later taps landing on the dialogs after the end.
        taps = [(9, 0), (2, 2), (9, 1)] + [(r, c) for r in range(8) for c in range(4)] * 2
        done = subprocess.run([sim, "--levels", path, "--level", "1", "--seed", "5", "--taps",
                               " ".join(f"{r},{c}" for r, c in taps)], capture_output=True, text=True,
                              timeout=TIMEOUT)
    finally:
        shutil.rmtree(scratch, ignore_errors=True)
    lines = done.stdout.splitlines()
    check_run(lines, taps, level)
    parsed = [json.loads(t) for t in lines]
    if not any(line["ended"] for line in parsed[:-1]):
        raise SystemExit("soak: the check game did not end before its last tap; not soaking")
    if parsed[1]["state"] != "BoosterMode" or parsed[2]["boosters"]["hammer"] != 2:
        raise SystemExit("soak: the check game's taps below the board chose no hammer; not soaking")
    if len({line["dialog"] for line in parsed if line["ended"]}) < 2:
        raise SystemExit("soak: the check game's taps after the end pressed no dialog button; not soaking")
    accepted = next(i for i, line in enumerate(parsed) if line["accepted"])

    def edit(i, change):
        copy = list(lines)
        line = json.loads(copy[i])
        change(line)
        copy[i] = json.dumps(line)
        return copy

    faults = {
        "an extra key": edit(1, lambda l: l.update(extra=1)),
        "a missing key": edit(1, lambda l: l.pop("sounds")),
        "a stock below zero": edit(1, lambda l: l["boosters"].update(hammer=-1)),
        "a wrong step": edit(2, lambda l: l.update(step=5)),
        "an unknown state": edit(1, lambda l: l.update(state="Dancing")),
        "the score going down": edit(accepted, lambda l: l.update(score=-50)),
        "moves going up": edit(1, lambda l: l.update(movesLeft=l["movesLeft"] + 1)),
        "an accepted tap without a move": edit(accepted, lambda l: l.update(movesLeft=l["movesLeft"] + 1)),
        "a short grid row": edit(1, lambda l: l["grid"][1].pop()),
        "a hole that is not -1": edit(1, lambda l: l["grid"][0].__setitem__(0, 2)),
        "a time bomb in no time-bomb cell": edit(0, lambda l: l["timebombs"].append([0, 1, 9])),
        "a remaining count going up": edit(accepted, lambda l: l["targets"][0].update(remaining=31)),
        "stuck false": edit(1, lambda l: l.update(stuck=False)),
        "a change after the end": edit(len(lines) - 1, lambda l: l.update(score=l["score"] + 50)),
        "a booster used without being chosen": edit(4, lambda l: l["boosters"].update(row=2)),
        "two boosters used in one tap": edit(2, lambda l: l["boosters"].update(cube=2)),
        "a stock bought without gold": edit(1, lambda l: l["boosters"].update(cube=4)),
        "gold spent on nothing": edit(0, lambda l: l.update(gold=25)),
        "negative gold": edit(1, lambda l: l.update(gold=-1)),
        "an ended game not paused": edit(len(lines) - 1, lambda l: l.update(paused=False)),
        "a dialog that is not a name": edit(1, lambda l: l.update(dialog=7)),
    }
    for name, faulty in faults.items():
        try:
            check_run(faulty, taps, level)
        except Break:
            continue
        raise SystemExit(f"soak: the checker missed {name}; not soaking")


class Totals:
    def __init__(self):
        self.lock = threading.Lock()
        self.games = self.taps = self.crashes = self.hangs = self.stuck = self.breaks = 0
        self.reruns = self.differ = self.refused = 0
        self.failures = 0


def keep_failure(out_dir, kind, level_path, cmd, detail, totals):
    with totals.lock:
        totals.failures += 1
        n = totals.failures
    folder = os.path.join(out_dir, f"{kind}-{n}")
    os.makedirs(folder, exist_ok=True)
    shutil.copy(level_path, os.path.join(folder, "level.json"))
    with open(os.path.join(folder, "command.txt"), "w") as f:
        # The first line says what went wrong; the run's output after it may be long.
        reason, _, output = detail.partition("\n")
        f.write(" ".join(cmd) + "\n\n" + reason + "\n" + output[-20000:])


def play(sim, level_path, level, rng, env, scratch):
    rows, cols = min(level["Height"], 10), min(level["Width"], 9)
    taps = random_taps(rng, rows, cols)
    cmd = [sim, "--levels", level_path, "--level", "1", "--seed", str(rng.randrange(1 << 31)),
           "--taps", " ".join(f"{r},{c}" for r, c in taps)]
    if rng.random() < 0.3:
        cmd += ["--bonus", ",".join(rng.sample(["rocket", "bomb", "cube"], rng.randint(1, 3)))]
    if rng.random() < 0.1:
        cmd += ["--save", os.path.join(scratch, "save.db")]
    # Gold and empty stocks reach the purchases: five more moves, a booster bought, the store.
    if rng.random() < 0.2:
        cmd += ["--gold", str(rng.choice([0, 24, 25, 60, 1000]))]
    if rng.random() < 0.2:
        cmd += ["--boosters", ",".join(f"{b}={rng.randint(0, 2)}" for b in BOOSTERS)]
    try:
        done = subprocess.run(cmd, capture_output=True, text=True, timeout=TIMEOUT, env=env)
    except subprocess.TimeoutExpired:
        return cmd, taps, None
    return cmd, taps, done


def remove_save(scratch):
    for suffix in ("", "-wal", "-shm"):
        try:
            os.remove(os.path.join(scratch, "save.db" + suffix))
        except FileNotFoundError:
            pass


def worker(args, totals, deadline, stop, wid):
    rng = random.Random(args.seed * 1000 + wid)
    env = dict(os.environ, ASAN_OPTIONS="detect_leaks=1:abort_on_error=0:exitcode=86",
               UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1:exitcode=86")
    scratch = tempfile.mkdtemp(prefix=f"gleamora-soak-{wid}-")
    level_path = os.path.join(scratch, "level.json")
    try:
        while time.time() < deadline and not stop.is_set():
            level = random_level(rng)
            with open(level_path, "w") as f:
                json.dump({"levels": [level]}, f)
            remove_save(scratch)
            cmd, taps, done = play(args.sim, level_path, level, rng, env, scratch)
            kind, detail = None, ""
            if done is None:
                kind = "hang"
            elif (done.returncode not in (0, 2, 3) or "Sanitizer" in done.stderr or
                  "runtime error" in done.stderr):
                kind, detail = "crash", f"exit {done.returncode}\n{done.stderr}"
            else:
                lines = done.stdout.splitlines()
                try:
                    if done.returncode == 2:
                        raise Break("refused a level the soak made (exit 2): " + done.stderr[-500:])
                    check_run(lines, taps, level)
                    if done.returncode == 3 and '"stuck":true' not in lines[-1]:
                        raise Break("exit 3 without a stuck line")
                    if done.returncode == 0 and (len(lines) != len(taps) + 1 or '"stuck"' in done.stdout):
                        raise Break(f"exit 0 with {len(lines)} lines for {len(taps)} taps")
                except Break as e:
                    kind, detail = "break", f"{e}\n\n{done.stdout[-20000:]}\n{done.stderr[-3000:]}"
                if kind is None and rng.random() < args.rerun:
                    remove_save(scratch)  # the first run's progress would change the second
                    again = subprocess.run(cmd, capture_output=True, text=True, timeout=TIMEOUT, env=env)
                    with totals.lock:
                        totals.reruns += 1
                    if again.stdout != done.stdout:
                        kind, detail = "differ", f"first:\n{done.stdout}\nsecond:\n{again.stdout}"
            with totals.lock:
                totals.games += 1
                totals.taps += len(taps)
                if done is not None and done.returncode == 3:
                    totals.stuck += 1
                if kind == "hang":
                    totals.hangs += 1
                elif kind == "crash":
                    totals.crashes += 1
                elif kind == "break":
                    totals.breaks += 1
                elif kind == "differ":
                    totals.differ += 1
                if args.games and totals.games >= args.games:
                    stop.set()
            if kind:
                keep_failure(args.out, kind, level_path, cmd, detail, totals)
            if done is not None and done.returncode == 3:
                keep_failure(args.out, "stuck", level_path, cmd, done.stdout[-5000:], totals)
    finally:
        shutil.rmtree(scratch, ignore_errors=True)


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--sim", required=True)
    parser.add_argument("--minutes", type=float, default=float(os.environ.get("SOAK_MINUTES", 10)))
    parser.add_argument("--jobs", type=int, default=4)
    parser.add_argument("--games", type=int, default=0, help="stop after this many games (0: no limit)")
    parser.add_argument("--seed", type=int, default=int(time.time()))
    parser.add_argument("--rerun", type=float, default=0.05, help="share of games played twice")
    parser.add_argument("--out", default="build-soak/failures")
    args = parser.parse_args()
    os.makedirs(args.out, exist_ok=True)
    self_test(args.sim)
    totals = Totals()
    stop = threading.Event()
    start = time.time()
    deadline = start + args.minutes * 60
    threads = [threading.Thread(target=worker, args=(args, totals, deadline, stop, i)) for i in range(args.jobs)]
    for t in threads:
        t.start()
    try:
        last = time.time()
        while any(t.is_alive() for t in threads):
            time.sleep(1)
            if time.time() - last < 30:
                continue
            last = time.time()
            with totals.lock:
                print(f"soak: {totals.games} games so far, {totals.crashes} crashes, {totals.hangs} hangs, "
                      f"{totals.breaks} contract breaks, {totals.stuck} stuck", flush=True)
    except KeyboardInterrupt:
        stop.set()
    for t in threads:
        t.join()
    minutes = (time.time() - start) / 60
    print(f"soak (seed {args.seed}): {totals.games} games, {totals.taps} taps in {minutes:.1f} min with "
          f"{args.jobs} jobs: {totals.crashes} crashes, {totals.hangs} hangs, {totals.stuck} stuck runs, "
          f"{totals.breaks} contract breaks, {totals.reruns} replays of which {totals.differ} differed")
    if totals.failures:
        print(f"soak: failures kept in {args.out}/")
    return 1 if totals.crashes or totals.hangs or totals.breaks or totals.differ else 0


if __name__ == "__main__":
    sys.exit(main())
