#!/usr/bin/env python3
"""The level set's generator: 240 levels in twelve blocks of twenty (docs/level-design.md).

  generate_levels.py design OUT.json                every level with the calibration budget of 60 moves
  generate_levels.py calibrate OUT.json BOT [JOBS [N...]]
                                                    plays them with the bot BOT (gleamora-bot), lightens
                                                    the ones no budget can tune (tools/levels/lighten.json),
                                                    and writes OUT with the tuned budgets; with level
                                                    numbers N, plays only those again
  generate_levels.py tune OUT.json                  writes OUT from the last calibration's results
                                                    (kept beside OUT in calibration.json)
  generate_levels.py coverage FILE                  the first level of every piece kind, cell
                                                    feature and target kind in FILE

The designs are the same on every run (one seeded random generator per level). A level is a plan
(its board shape, its colours, its features and their counts) turned into the file's grids; the
hand-made levels are plans too, written out in HAND below. The budget comes from the bots: a game's
course does not depend on its budget, so one run at 60 moves tells, for every budget, which games
would have been won.
"""
import json
import os
import random
import subprocess
import sys

ROWS, COLS = 10, 9
BLOCK = 20
LEVELS = 240
LIGHTEN_FILE = os.path.join(os.path.dirname(os.path.abspath(__file__)), 'lighten.json')
CALIBRATION_MOVES = 60
HOLE, CELL, EXIT = 1, 0, 4

# ---- the curve --------------------------------------------------------------------------------


def level_kind(n):
    """'intro', 'easy', 'normal' or 'hard' for level n (1-based)."""
    p = (n - 1) % BLOCK
    if n in INTRO:
        return 'intro'
    if p % 5 == 4:
        return 'hard'
    if p % 5 == 0:
        return 'easy'
    return 'normal'


def target_rate(n):
    """The greedy bot's win rate the budget is tuned to."""
    b, p = divmod(n - 1, BLOCK)
    if b == 0:
        return 0.97 if n in INTRO or p % 5 == 0 else 0.95
    kind = level_kind(n)
    shift = 0.015 * (b - 1)  # later blocks start and end a little lower
    if kind in ('intro', 'easy'):
        return max(0.70, 0.88 - shift)
    if kind == 'hard':
        return max(0.27, 0.52 - 0.06 * (p // 5) - shift)
    # normal levels fall from 0.80 to 0.45 through the block
    return max(0.33, 0.80 - 0.35 * p / (BLOCK - 1) - shift)


LOOKAHEAD_FLOOR = 0.55  # tuned above the 40% floor so that a fresh run of games stays above it

# ---- what each level introduces ---------------------------------------------------------------

# Level number -> the feature it introduces, on an easy level of its own. A feature is used on
# harder levels only after its introduction.
INTRO = {
    1: 'color', 3: 'block', 4: 'bubble', 5: 'wire', 6: 'rocket', 7: 'beaker', 8: 'drop',
    9: 'bomb', 11: 'timebomb', 12: 'colorblock', 13: 'circle', 14: 'dish', 15: 'shell',
    16: 'cube', 17: 'kettle', 18: 'chameleon', 19: 'ice', 21: 'carafe', 26: 'purse',
    31: 'fan4', 36: 'fan5', 41: 'diamond', 46: 'idle', 51: 'underwater', 56: 'placedspecial',
    61: 'refillsource',
}

FEATURE_WEIGHT = {
    'color': 3, 'block': 3, 'bubble': 3, 'wire': 2, 'rocket': 2, 'beaker': 2, 'drop': 2,
    'bomb': 1, 'timebomb': 2, 'colorblock': 2, 'circle': 2, 'dish': 1, 'shell': 2, 'cube': 1,
    'kettle': 2, 'chameleon': 1, 'ice': 1, 'carafe': 1, 'purse': 1, 'fan4': 1, 'fan5': 1,
    'diamond': 1, 'idle': 1, 'underwater': 1, 'placedspecial': 1, 'refillsource': 1,
}

SHAPES = ['rect', 'rect', 'corners', 'center', 'pillars', 'narrow', 'cross', 'diamond', 'ushape',
          'stripe', 'steps']


def introduced_before(n):
    return [f for k, f in sorted(INTRO.items()) if k < n]


# ---- boards -----------------------------------------------------------------------------------


class Plan:
    def __init__(self, n, rng):
        self.n = n
        self.rng = rng
        self.h, self.w = 6, 6
        self.cells = [[CELL] * COLS for _ in range(ROWS)]
        self.candies = [[0] * COLS for _ in range(ROWS)]
        self.colors = 4
        self.targets = []
        self.source = 0
        self.water = -1
        self.used = set()

    # The cells pieces may go in: on the board, not holes, not taken.
    def free(self, rows=None):
        out = []
        for r in range(self.h) if rows is None else rows:
            for c in range(self.w):
                if self.cells[r][c] != HOLE and (r, c) not in self.used:
                    out.append((r, c))
        return out

    def take(self, count, rows=None):
        cells = self.free(rows)
        self.rng.shuffle(cells)
        cells = cells[:count]
        self.used.update(cells)
        return cells

    def mask(self):
        return (1 << self.colors) - 1

    def color(self):
        return self.rng.randint(1, self.colors)

    def target(self, tid, count):
        if count > 0 and len(self.targets) < 4 and tid not in [t for t, _ in self.targets]:
            self.targets.append((tid, count))

    def playable(self):
        return sum(1 for r in range(self.h) for c in range(self.w) if self.cells[r][c] != HOLE)


def make_shape(plan, shape):
    h, w = plan.h, plan.w
    g = plan.cells
    rng = plan.rng
    if shape == 'corners':
        k = 1 if min(h, w) < 7 else 2
        for r in range(h):
            for c in range(w):
                if (r < k or r >= h - k) and (c < k or c >= w - k) and (min(r, h - 1 - r) + min(c, w - 1 - c)) < k:
                    g[r][c] = HOLE
    elif shape == 'center':
        r0, c0 = h // 2 - 1, w // 2 - (1 if w % 2 == 0 else 0)
        for r in (r0, r0 + 1):
            for c in range(c0, c0 + (2 if w % 2 == 0 else 1)):
                g[r][c] = HOLE
    elif shape == 'pillars':
        for r in range(2, h - 1, 3):
            for c in range(1, w - 1, 3):
                g[r][c] = HOLE
    elif shape == 'narrow':
        # columns two wide, with single hole columns between them below the top rows
        for c in range(2, w - 1, 3):
            for r in range(2, h):
                g[r][c] = HOLE
    elif shape == 'cross':
        k = max(1, min(h, w) // 4)
        for r in range(h):
            for c in range(w):
                if (r < k or r >= h - k) and (c < k or c >= w - k):
                    g[r][c] = HOLE
    elif shape == 'diamond':
        cr, cc = (h - 1) / 2, (w - 1) / 2
        lim = (h + w) / 2 * 0.62
        for r in range(h):
            for c in range(w):
                if abs(r - cr) + abs(c - cc) > lim:
                    g[r][c] = HOLE
    elif shape == 'ushape':
        for r in range(0, h - 3):
            for c in range(w // 2 - 1, w // 2 + 1 + (w % 2)):
                g[r][c] = HOLE
    elif shape == 'stripe':
        # a row of holes across the middle with gaps: pieces fall across it
        r = h // 2
        for c in range(w):
            if c % 3 != 1:
                g[r][c] = HOLE
    elif shape == 'steps':
        for c in range(w):
            for r in range(min(h - 3, max(0, c - 1))):
                g[r][c] = HOLE


def exits_below(plan, columns=None):
    """Makes the lowest cell of each column a drop exit."""
    for c in range(plan.w) if columns is None else columns:
        for r in range(plan.h - 1, -1, -1):
            if plan.cells[r][c] != HOLE:
                plan.cells[r][c] = EXIT
                break


# ---- features ---------------------------------------------------------------------------------


def add_feature(plan, feature, load):
    """Places one feature with `load` 0..1 (how much of it) and adds its target."""
    rng = plan.rng
    room = plan.playable()
    few = max(1, round(load * 6))
    if feature == 'color':
        c = plan.color()
        while c in [t for t, _ in plan.targets]:
            c = plan.color()
        plan.target(c, int(8 + load * 22))
    elif feature == 'block':
        cells = plan.take(min(room // 5, 3 + round(load * 9)), range(plan.h // 3, plan.h))
        strength = 1 + min(4, int(load * 3.5 + rng.random()))
        for r, c in cells:
            plan.candies[r][c] = 110 + rng.randint(1, strength)
        plan.target(111, len(cells))
    elif feature == 'bubble':
        cells = plan.take(min(room // 4, 4 + round(load * 10)))
        for r, c in cells:
            plan.candies[r][c] += 3000
        plan.target(127, len(cells))
    elif feature == 'wire':
        cells = plan.take(min(room // 5, 3 + round(load * 7)))
        for r, c in cells:
            plan.candies[r][c] += 10000
        plan.target(128, len(cells))
    elif feature == 'rocket':
        plan.target(150, 1 + round(load * 3))
    elif feature == 'bomb':
        plan.target(126, 1 + round(load * 2))
    elif feature == 'cube':
        if room >= 48:
            plan.target(151, 1 + round(load * 0.8))
        else:
            plan.target(150, 1 + round(load * 3))
    elif feature == 'beaker':
        cells = plan.take(2 + round(load * 4), range(0, max(1, plan.h // 2)))
        for r, c in cells:
            plan.candies[r][c] = 50 + plan.color()
        if plan.n in INTRO:
            plan.water = 0  # the introduction shows the water line from the start
        elif plan.water < 0:
            plan.water = rng.choice([-1, 0, 1])
        plan.target(145, len(cells))
    elif feature == 'drop':
        cells = plan.take(1 + round(load * 3), range(0, min(2, plan.h)))
        kind = rng.choice([131, 132, 133, 134])
        for r, c in cells:
            plan.candies[r][c] = kind
        exits_below(plan)
        plan.target(kind, len(cells))
    elif feature == 'timebomb':
        cells = plan.take(1 + round(load * 2))
        for r, c in cells:
            plan.candies[r][c] = (14 + rng.randint(0, 10)) * 100000 + 60 + plan.color()
        plan.target(147, len(cells))
    elif feature == 'colorblock':
        cells = plan.take(min(room // 6, 2 + round(load * 6)), range(plan.h // 2, plan.h))
        for r, c in cells:
            plan.candies[r][c] = 80 + plan.color()
        plan.target(146, len(cells))
    elif feature == 'circle':
        cells = plan.take(2 + round(load * 6))
        for r, c in cells:
            plan.candies[r][c] = 129
        plan.target(129, len(cells))
    elif feature == 'dish':
        spots = [(r, c) for r in range(plan.h - 1) for c in range(plan.w - 1)
                 if all(plan.cells[r + a][c + b] != HOLE and (r + a, c + b) not in plan.used
                        for a in (0, 1) for b in (0, 1))]
        if spots:
            r, c = rng.choice(spots)
            plan.candies[r][c] = 135
            plan.used.update({(r, c), (r + 1, c), (r, c + 1), (r + 1, c + 1)})
            plan.target(135, 10)
    elif feature == 'shell':
        cells = plan.take(2 + round(load * 4))
        for r, c in cells:
            plan.candies[r][c] = 144
        plan.target(144, len(cells))
    elif feature == 'kettle':
        cells = plan.take(1 + round(load * 3), range(plan.h // 2, plan.h))
        for r, c in cells:
            plan.candies[r][c] = 70 + plan.color()
        plan.target(148, len(cells))
    elif feature == 'chameleon':
        cells = plan.take(3 + round(load * 3))
        for r, c in cells:
            plan.candies[r][c] = 100 + plan.color()
        if plan.source == 0:
            plan.source = 100 + plan.color()
        plan.target(100 + plan.color(), 2 + round(load * 3))
    elif feature == 'ice':
        cells = plan.take(2 + round(load * 3), range(plan.h // 2, plan.h))
        for r, c in cells:
            plan.candies[r][c] = 130
        plan.target(130, len(cells))  # ice that spreads adds to the target by itself
    elif feature == 'carafe':
        cells = plan.take(1 + round(load * 3))
        for r, c in cells:
            plan.candies[r][c] = rng.choice([139, 140])
        plan.target(139, len(cells))
    elif feature == 'purse':
        cells = plan.take(1 + round(load))
        for r, c in cells:
            plan.candies[r][c] = 141
        plan.target(141, 3 + round(load * 6))
    elif feature == 'fan4':
        cells = plan.take(1 + round(load * 2))
        for r, c in cells:
            plan.candies[r][c] = 137
        plan.colors = max(plan.colors, 4)
        plan.target(137, len(cells))
    elif feature == 'fan5':
        cells = plan.take(1)
        for r, c in cells:
            plan.candies[r][c] = 138
        plan.colors = max(plan.colors, 5)
        plan.target(138, len(cells))
    elif feature == 'diamond':
        cells = plan.take(3 + round(load * 3), range(0, max(1, plan.h // 2)))
        for r, c in cells:
            plan.candies[r][c] = 123
        if plan.source == 0 and rng.random() < 0.5:
            plan.source = 123
        plan.target(121, 2 + round(load * 2))
    elif feature == 'idle':
        cells = plan.take(2 + round(load * 3))
        kind = 90 + plan.color()
        for r, c in cells:
            plan.candies[r][c] = kind
        plan.target(150, 1 + round(load))  # rockets sweep them away
        plan.target(kind, len(cells))
    elif feature == 'underwater':
        # the whole board under water: pieces rise and the refill comes in from below
        plan.water = plan.h + 1
        add_feature(plan, rng.choice(['color', 'block', 'bubble', 'circle']), load)
    elif feature == 'placedspecial':
        cells = plan.take(2 + round(load * 2))
        for r, c in cells:
            plan.candies[r][c] = rng.choice([124, 125, 126, 40 + plan.color()])
        add_feature(plan, rng.choice(['block', 'bubble', 'circle', 'colorblock']), load)
    elif feature == 'refillsource' and plan.source != 0:
        add_feature(plan, 'color', load)
    elif feature == 'refillsource':
        plan.source = rng.choice([51, 61, 71, 129, 139, 81])
        if plan.source == 51:
            plan.source = 50 + plan.color()
            plan.target(145, 3 + round(load * 5))
        elif plan.source == 61:
            plan.source = 147
            plan.target(147, 2 + round(load * 3))
        elif plan.source == 71:
            plan.source = 70 + plan.color()
            plan.target(148, 3 + round(load * 4))
        elif plan.source == 81:
            plan.source = 80 + plan.color()
            plan.target(146, 4 + round(load * 6))
        else:
            plan.target(plan.source, 3 + round(load * 5))


# ---- a level's plan ---------------------------------------------------------------------------


def design(n):
    rng = random.Random(1000 + n)
    plan = Plan(n, rng)
    if n in HAND:
        HAND[n](plan)
        return plan
    kind = level_kind(n)
    b = (n - 1) // BLOCK
    # Board size grows through the first blocks; later levels take any size.
    if b == 0:
        plan.h, plan.w = rng.choice([(6, 6), (7, 6), (7, 7), (8, 7)])
    else:
        plan.h = rng.randint(7, 10)
        plan.w = rng.randint(6, 9)
    plan.colors = 3 if kind == 'intro' and b == 0 else (4 if kind in ('intro', 'easy') or b < 2 else rng.choice([4, 4, 5]))
    load = {'intro': 0.15, 'easy': 0.25, 'normal': 0.45, 'hard': 0.7}[kind] + min(0.2, 0.02 * b)
    light = LIGHTEN.get(n, 1.0)
    load *= light
    if light < 0.6:
        plan.colors = max(3, plan.colors - 1)
    shape = 'rect' if kind == 'intro' and b == 0 else rng.choice(SHAPES)
    make_shape(plan, shape)
    if kind == 'intro':
        feature = INTRO[n]
        add_feature(plan, feature, load)
        if feature in ('rocket', 'bomb', 'cube', 'color') or len(plan.targets) == 0:
            pass
        elif rng.random() < 0.5:
            add_feature(plan, 'color', 0.1)
    else:
        known = [f for f in introduced_before(n) if f != 'color']
        count = 1 if kind == 'easy' else (2 if kind == 'normal' else 3)
        count = min(count if light >= 0.35 else 1, len(known))
        weights = [FEATURE_WEIGHT[f] for f in known]
        chosen = []
        while len(chosen) < count:
            f = rng.choices(known, weights)[0]
            if f not in chosen:
                chosen.append(f)
        chosen = [REPLACE.get(n, {}).get(f, f) for f in chosen]
        for f in chosen:
            # Drops fall to exits at the bottom; water would lift them away from them.
            if f == 'drop' and (plan.water >= 0 or any(x in chosen for x in ('beaker', 'underwater'))):
                f = 'circle'
            add_feature(plan, f, load)
        if kind != 'hard' or rng.random() < 0.4:
            add_feature(plan, 'color', load * 0.7)
    if not plan.targets:
        add_feature(plan, 'color', load)
    return plan


def level_json(plan, moves):
    cells = [[plan.cells[r][c] if r < plan.h and c < plan.w else 0 for c in range(COLS)] for r in range(ROWS)]
    candies = [[plan.candies[r][c] if r < plan.h and c < plan.w and plan.cells[r][c] != HOLE else 0
                for c in range(COLS)] for r in range(ROWS)]
    targets = [{"target": t, "count": n} for t, n in plan.targets][:4]
    targets += [{"target": 0, "count": 0}] * (4 - len(targets))
    step = 50
    s1 = max(step, round(moves * 110 / step) * step)
    return {
        "Height": plan.h, "Width": plan.w, "movecount": moves, "color": plan.mask(),
        "cells": cells, "candies": candies,
        "scores": [s1, s1 * 2, s1 * 3],
        "targets": targets, "mLevelCandySource": plan.source, "mWaterHeight": plan.water,
    }


# ---- hand-made levels -------------------------------------------------------------------------


def hand_1(p):  # the first level: one colour to clear on a small square
    p.h, p.w, p.colors = 5, 5, 3
    p.target(1, 10)


def hand_2(p):  # two colours at once
    p.h, p.w, p.colors = 6, 6, 4
    p.target(3, 12)
    p.target(4, 12)


def hand_3(p):  # blocks, on a board with its corners cut
    p.h, p.w, p.colors = 6, 7, 4
    for r, c in [(0, 0), (0, 6), (5, 0), (5, 6)]:
        p.cells[r][c] = HOLE
    for c in (2, 3, 4):
        p.candies[2][c] = 112
        p.candies[3][c] = 111
    p.target(111, 6)
    p.target(2, 10)


def hand_10(p):  # a breather: a big square and a colour
    p.h, p.w, p.colors = 7, 7, 3
    p.target(2, 20)


def hand_20(p):  # the first block's last level: three of what it taught, and one block of five hits
    p.h, p.w, p.colors = 8, 8, 4
    for c in range(8):
        p.candies[7][c] = 3000 + (111 if c % 2 else 0)
    p.candies[4][3] = 115
    p.target(127, 8)
    p.target(111, 5)
    p.target(150, 1)


# Levels the calibration found too hard even with the whole calibration budget: their load is
# multiplied by this. Read from and written to lighten.json beside this script by `calibrate`.
LIGHTEN = {}

def hand_31(p):  # the four-leaf fan, alone in the middle of a small board of four colours
    p.h, p.w, p.colors = 5, 5, 4
    p.candies[2][2] = 137
    p.target(137, 1)


def hand_36(p):  # the five-leaf fan, the same way with five colours
    p.h, p.w, p.colors = 5, 5, 5
    p.candies[2][2] = 138
    p.target(138, 1)


HAND = {1: hand_1, 2: hand_2, 3: hand_3, 10: hand_10, 20: hand_20, 31: hand_31, 36: hand_36}

# Moves added by hand to a tuned budget, where a report's fresh games found a level under a floor
# (level 3's greedy win rate under 90%, the others' lookahead win rate under 40%). Level 208 got
# another feature instead: its lookahead losses were not for want of moves. Levels 218 and 225
# (both ask for circles) win hardly more often with more moves, so they needed many to stay clear
# of the lookahead floor once the floor of the calibration came down to 55%; level 217, which did
# not clear it even so, was lightened instead (tools/levels/lighten.json).
EXTRA_MOVES = {3: 2, 65: 4, 205: 4, 218: 19, 225: 11, 239: 4}

# Levels whose generated features the bots could not be tuned to, even lightened: the feature on the
# left is swapped for the one on the right (hand edits after a calibration).
REPLACE = {
    42: {'fan4': 'shell'},
    63: {'idle': 'block'},
    102: {'diamond': 'circle'},
    103: {'fan5': 'bubble'},
    114: {'fan4': 'bubble'},
    122: {'drop': 'block'},
    146: {'fan4': 'circle'},
    162: {'fan5': 'wire'},
    169: {'fan5': 'colorblock'},
    179: {'diamond': 'circle'},
    182: {'fan5': 'block'},
    202: {'fan5': 'bubble'},
    208: {'fan4': 'circle'},
}

# ---- tuning -----------------------------------------------------------------------------------


def budget_for(rate, wins_greedy, games_greedy, wins_look, games_look, floor_moves=5):
    """The smallest budget whose share of greedy wins reaches `rate` and whose lookahead share
    reaches the floor; None when the calibration budget cannot."""
    for m in range(floor_moves, CALIBRATION_MOVES + 1):
        g = sum(1 for x in wins_greedy if x <= m) / games_greedy
        la = sum(1 for x in wins_look if x <= m) / games_look if games_look else 1
        if g >= rate and la >= LOOKAHEAD_FLOOR:
            return m
    return None


def read_calibration(paths):
    runs = {}
    for path in paths:
        with open(path) as f:
            for line in f:
                s = json.loads(line)
                runs[(s["level"], s["policy"])] = s
    return runs


def write_levels(path, levels):
    with open(path, 'w') as f:
        f.write('{"levels": [\n')
        f.write(',\n'.join(json.dumps(l, separators=(',', ':')) for l in levels))
        f.write('\n]}\n')


def run_bot(bot, levels_file, policy, games, seed, jobs, out):
    subprocess.run([bot, '--levels', levels_file, '--policy', policy, '--games', str(games), '--seed', str(seed),
                    '--jobs', str(jobs), '--json', out], check=False, stdout=subprocess.DEVNULL)
    return [json.loads(line) for line in open(out)]


def calibrate(bot, work, jobs, rounds, greedy_games, lookahead_games, only=None):
    """Plays every level at the calibration budget, lightens the levels no budget can tune, and
    plays those again; keeps the results per level in WORK/calibration.json."""
    lighten = {int(k): v for k, v in load_json(LIGHTEN_FILE, {}).items()}
    LIGHTEN.clear()
    LIGHTEN.update(lighten)
    results = {}
    todo = list(range(1, LEVELS + 1))
    if only:
        results = {int(k): v for k, v in load_json(os.path.join(work, 'calibration.json'), {}).items()}
        todo = only
    for round_ in range(rounds):
        plans = [design(n) for n in todo]
        subset = os.path.join(work, 'calibration-levels.json')
        write_levels(subset, [level_json(p, CALIBRATION_MOVES) for p in plans])
        greedy = run_bot(bot, subset, 'greedy', greedy_games, 100000, jobs, os.path.join(work, 'calib-greedy.jsonl'))
        look = run_bot(bot, subset, 'lookahead', lookahead_games, 200000, jobs,
                       os.path.join(work, 'calib-lookahead.jsonl'))
        for g, la in zip(greedy, look):
            n = todo[g['level'] - 1]
            results[n] = {'greedy': g, 'lookahead': la}
        with open(os.path.join(work, 'calibration.json'), 'w') as f:
            json.dump({str(k): v for k, v in sorted(results.items())}, f)
        failing = [n for n in todo if tuned_budget(n, results[n]) is None]
        print(f"round {round_ + 1}: {len(todo)} levels played, {len(failing)} cannot reach the curve", file=sys.stderr)
        if not failing or round_ == rounds - 1:
            break
        for n in failing:
            LIGHTEN[n] = round(LIGHTEN.get(n, 1.0) * 0.55, 3)
        todo = failing
    with open(LIGHTEN_FILE, 'w') as f:
        json.dump({str(k): v for k, v in sorted(LIGHTEN.items())}, f, indent=0)
        f.write('\n')
    return results


def tuned_budget(n, result):
    g, la = result['greedy'], result['lookahead']
    return budget_for(target_rate(n), g['winMoves'], g['games'], la['winMoves'], la['games'])


def load_json(path, default):
    try:
        with open(path) as f:
            return json.load(f)
    except OSError:
        return default


def piece_family(pid):
    names = {0: 'plain jewel', 1: 'group-5 jewel', 2: 'group-7 jewel', 3: 'group-9 jewel', 4: 'colour cube',
             5: 'beaker', 6: 'time bomb', 7: 'kettle', 8: 'colour block', 9: 'idle jewel', 10: 'chameleon'}
    if 1 <= pid <= 106:
        return names[pid // 10]
    single = {124: 'row rocket', 125: 'column rocket', 126: 'bomb', 127: 'bubble', 128: 'wire', 129: 'circle',
              130: 'ice', 135: 'dish', 137: 'four-leaf fan', 138: 'five-leaf fan', 141: 'purse'}
    if 111 <= pid <= 115:
        return 'block %d' % (pid - 110)
    if 121 <= pid <= 123:
        return 'diamond'
    if 131 <= pid <= 134:
        return 'drop'
    if pid in (139, 140):
        return 'carafe'
    if pid in (143, 144):
        return 'shell'
    return single.get(pid, str(pid))


def coverage(path):
    """The first level each piece kind, cell feature and target appears in."""
    first = {}
    levels = json.load(open(path))['levels']
    for n, lv in enumerate(levels, 1):
        seen = set()
        h, w = lv['Height'], lv['Width']
        for r in range(h):
            for c in range(w):
                cell, candy = lv['cells'][r][c], lv['candies'][r][c]
                if cell == 1:
                    seen.add('cell: hole')
                    continue
                if cell == 4:
                    seen.add('cell: drop exit')
                pid = candy % 1000
                if pid:
                    seen.add('piece: ' + piece_family(pid))
                if (candy % 10000) // 3000:
                    seen.add('piece: bubble')
                if (candy % 100000) > 9999:
                    seen.add('piece: wire')
        if lv['mWaterHeight'] > h:
            seen.add('board: wholly under water (refill from below)')
        elif lv['mWaterHeight'] >= 0:
            seen.add('board: water line')
        if lv['mLevelCandySource']:
            seen.add('refill source: ' + piece_family(lv['mLevelCandySource'] if lv['mLevelCandySource'] != 147 else 61))
        for t in lv['targets']:
            if t['count'] > 0:
                tid = t['target']
                seen.add('target: ' + ('colour' if tid <= 36 else str(tid) if tid >= 145 else piece_family(tid)))
        for k in seen:
            first.setdefault(k, n)
    for k, n in sorted(first.items(), key=lambda x: (x[0].split(':')[0], x[1])):
        print(f'{n:4d}  {k}')


def main(argv):
    if len(argv) == 3 and argv[1] == 'coverage':
        coverage(argv[2])
        return 0
    if len(argv) < 3 or argv[1] not in ('design', 'calibrate', 'tune'):
        print(__doc__)
        return 2
    out = argv[2]
    LIGHTEN.update({int(k): v for k, v in load_json(LIGHTEN_FILE, {}).items()})
    work = os.path.dirname(os.path.abspath(out))
    if argv[1] == 'design':
        write_levels(out, [level_json(design(n), CALIBRATION_MOVES) for n in range(1, LEVELS + 1)])
        return 0
    if argv[1] == 'calibrate':
        bot = argv[3]
        jobs = int(argv[4]) if len(argv) > 4 else 6
        only = [int(n) for n in argv[5:]]
        calibrate(bot, work, jobs, rounds=4, greedy_games=100, lookahead_games=30, only=only)
    results = {int(k): v for k, v in load_json(os.path.join(work, 'calibration.json'), {}).items()}
    levels = []
    for n in range(1, LEVELS + 1):
        plan = design(n)
        m = tuned_budget(n, results[n]) if n in results else None
        if m is None:
            g = results.get(n, {}).get('greedy', {'winRate': 0})
            print(f"level {n}: greedy wins {g['winRate']:.2f} at {CALIBRATION_MOVES} moves, "
                  f"the curve asks {target_rate(n):.2f}", file=sys.stderr)
            m = CALIBRATION_MOVES
        levels.append(level_json(plan, m + EXTRA_MOVES.get(n, 0)))
    write_levels(out, levels)
    return 0


if __name__ == '__main__':
    sys.exit(main(sys.argv))
