#!/usr/bin/env python3
"""The level set's generator: 240 levels in twelve blocks of twenty (docs/level-design.md).

  generate_levels.py design OUT.json                every level with the calibration budget of 60 moves
  generate_levels.py calibrate OUT.json BOT [JOBS [N...]]
                                                    plays them with the bot BOT (gleamora-bot), lightens
                                                    the ones no budget can tune and loads the ones won in
                                                    a tap or two (tools/levels/lighten.json), and
                                                    writes OUT with the tuned budgets; with level
                                                    numbers N, plays only those again
  generate_levels.py tune OUT.json                  writes OUT from the last calibration's results
                                                    (kept beside OUT in calibration.json)
  generate_levels.py coverage FILE                  the first level of every piece kind, cell
                                                    feature and target kind in FILE
  generate_levels.py plans                          every level's plan: kind, board, shape, features
                                                    and the patterns they are laid out in

The designs are the same on every run (one seeded random generator per level). A level is a plan
(its board shape, its colours, its features and their counts) turned into the file's grids; the
hand-made levels are plans too, written out in HAND below. The budget comes from the bots: a game's
course does not depend on its budget, so one run at 60 moves tells, for every budget, which games
would have been won.
"""
import bisect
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
    """The share of games the curve's player wins at the level's budget. In block 1, where every
    player should win, that player is the greedy bot; from block 2 on it is the planning bot, every
    block lower than the one before, falling through each block, each hard level the hardest of its
    five and falling through the set."""
    b, p = divmod(n - 1, BLOCK)
    if b == 0:
        return 0.97 if n in INTRO or p % 5 == 0 else 0.95
    kind = level_kind(n)
    s = b - 1
    if kind in ('intro', 'easy'):
        return max(0.74, 0.95 - 0.02 * s)
    if kind == 'hard':
        return max(PLAN_FLOOR, (0.70, 0.66, 0.62, 0.58)[p // 5] - 0.015 * s)
    # Normal levels fall only eight points through a block but 2.4 a block (budgets() then moves
    # them together so that the block's median comes out as planned): a block's median is
    # its middle normal levels', and keeping them close together keeps a fresh run's median close
    # to the planned one.
    return 0.92 - 0.024 * s - 0.08 * (p - 1) / (BLOCK - 3)


def curve_policy(n):
    return 'greedy' if n <= BLOCK else 'plan'


# The planning bot must win this share of its calibration games on every level, and the greedy bot
# this share from block 2 on (a lower one on hard levels, so that the planning bot can find them
# hard): all well above the report's floors (40%, 15% and 10% on hard levels), so that a fresh run
# of games stays above them.
PLAN_FLOOR = 0.52
GREEDY_FLOOR = 0.22
HARD_GREEDY_FLOOR = 0.15


def greedy_floor(n):
    return HARD_GREEDY_FLOOR if level_kind(n) == 'hard' else GREEDY_FLOOR


# A block's median planning rate in the calibration must sit at least this far under the block
# before's, so that a fresh run of games, a few points off either way, still finds it falling; and
# no higher than the block's planned median (block 2's 88%, 2.5 points lower each block after).
MEDIAN_STEP = 0.025


def block_median(b):
    return 0.88 - 0.025 * (b - 1)
# A level whose greedy wins take a median of this many moves or fewer is too light: most games
# would win it in a tap or two.
TRIVIAL_MOVES = 4

# ---- what each level introduces ---------------------------------------------------------------

# Level number -> the feature it introduces, on an easy level of its own. A feature is used on
# harder levels only after its introduction. From level 61 on the new ideas are compositions: known
# pieces laid out so that a level plays differently (see IDEAS and docs/level-design.md).
INTRO = {
    1: 'color', 3: 'block', 4: 'bubble', 5: 'wire', 6: 'rocket', 7: 'beaker', 8: 'drop',
    9: 'bomb', 11: 'timebomb', 12: 'colorblock', 13: 'circle', 14: 'dish', 15: 'shell',
    16: 'cube', 17: 'kettle', 18: 'chameleon', 19: 'ice', 21: 'carafe', 26: 'purse',
    31: 'fan4', 36: 'fan5', 41: 'diamond', 46: 'idle', 51: 'underwater', 56: 'placedspecial',
    61: 'refillsource', 66: 'stairs', 71: 'cagelanes', 81: 'underdrop', 91: 'icecore',
    101: 'opening', 111: 'dishrow', 121: 'vault', 131: 'bombcage', 141: 'shellstairs',
    151: 'tide', 161: 'diamondmine', 171: 'chameleonlanes', 181: 'underdiamond',
    191: 'cubehunt', 201: 'pursering', 211: 'icefield', 221: 'fortress', 231: 'kettlepocket',
}

FEATURE_WEIGHT = {
    'color': 3, 'block': 3, 'bubble': 3, 'wire': 2, 'rocket': 1, 'beaker': 2, 'drop': 2,
    'bomb': 1, 'timebomb': 2, 'colorblock': 2, 'circle': 2, 'dish': 1, 'shell': 2, 'cube': 1,
    'kettle': 2, 'chameleon': 1, 'ice': 1, 'carafe': 1, 'purse': 1, 'fan4': 1, 'fan5': 1,
    'diamond': 1, 'idle': 1, 'underwater': 1, 'placedspecial': 1, 'refillsource': 1,
}
IDEAS = ['stairs', 'cagelanes', 'underdrop', 'icecore', 'opening', 'dishrow', 'vault', 'bombcage',
         'shellstairs', 'tide', 'diamondmine', 'chameleonlanes', 'underdiamond', 'cubehunt',
         'pursering', 'icefield', 'fortress', 'kettlepocket']
# A composition holds its own board: it is the one feature of the level that may set the water.
WATER_IDEAS = {'underwater', 'underdrop', 'underdiamond', 'tide'}
# Features that bring their own water line or water source and so cannot share a board with drops.
WET = WATER_IDEAS | {'beaker'}

# Symmetric board shapes: a board is mirrored about its middle column.
SHAPES = ['rect', 'rect', 'corners', 'center', 'pillars', 'narrow', 'cross', 'diamond', 'ushape',
          'stripe', 'steps']


def introduced_before(n):
    return [f for k, f in sorted(INTRO.items()) if k < n]


def feature_weight(f, n):
    """New ideas weigh most in the block that brings them, so every block plays its own way."""
    if f in FEATURE_WEIGHT:
        return FEATURE_WEIGHT[f]
    age = (n - 1) // BLOCK - (next(k for k, v in INTRO.items() if v == f) - 1) // BLOCK
    return 6 if age == 0 else (3 if age == 1 else 1)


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
        self.patterns = []  # the patterns already laid out, so the next feature takes another
        self.features = []  # what the level is made of, for the design notes
        self.shape = 'hand-made'

    def hole(self, r, c):
        return self.cells[r][c] == HOLE

    def open_cell(self, r, c, rows):
        return 0 <= r < self.h and 0 <= c < self.w and not self.hole(r, c) and (r, c) not in self.used and r in rows

    def orbit(self, r, c):
        """The cell and its mirror image across the middle column."""
        m = self.w - 1 - c
        return [(r, c)] if m == c else [(r, c), (r, m)]

    def take(self, count, pattern=None, rows=None):
        """Up to `count` free cells laid out in `pattern`, in mirror pairs (so a count may grow by
        one); another pattern fills up what this one cannot hold."""
        rows = set(range(self.h) if rows is None else rows)
        if pattern is None:
            pattern = self.pick_pattern()
        out = []
        for name in [pattern] + [p for p in ('center', 'rows', 'top') if p != pattern]:
            for orb in pattern_order(self, name):
                if len(out) >= count:
                    break
                if all(self.open_cell(r, c, rows) for r, c in orb):
                    out.extend(orb)
                    self.used.update(orb)
            if len(out) >= count:
                break
        self.patterns.append(pattern)
        return out

    def pick_pattern(self, choices=('frame', 'lanes', 'rows', 'pockets', 'stairs', 'center', 'diagonals', 'top')):
        left = [p for p in choices if p not in self.patterns] or list(choices)
        return self.rng.choice(left)

    def mask(self):
        return (1 << self.colors) - 1

    def color(self):
        return self.rng.randint(1, self.colors)

    def target(self, tid, count):
        if count > 0 and len(self.targets) < 4 and tid not in [t for t, _ in self.targets]:
            self.targets.append((tid, count))

    def playable(self):
        return sum(1 for r in range(self.h) for c in range(self.w) if self.cells[r][c] != HOLE)


def pattern_order(plan, pattern):
    """The mirror orbits of a pattern in the order a designer would fill them."""
    h, w = plan.h, plan.w
    cr, cc = (h - 1) / 2, (w - 1) / 2
    half = [(r, c) for r in range(h) for c in range((w + 1) // 2)]
    if pattern == 'frame':  # a ring one cell in from the edge (the edge itself on a small board)
        d = 1 if min(h, w) >= 7 else 0
        cells = [(r, c) for r, c in half if d <= r <= h - 1 - d and c >= d and (r in (d, h - 1 - d) or c == d)]
        key = lambda rc: (-rc[0], rc[1])
    elif pattern == 'lanes':  # two columns from the bottom up, the middle one on an odd board
        lane = 1 if w >= 6 else 0
        cells = [(r, c) for r, c in half if c == lane or (w % 2 == 1 and w <= 7 and c == w // 2)]
        key = lambda rc: (-rc[0], rc[1])
    elif pattern == 'rows':  # full rows from the bottom, from the middle out
        cells = half
        key = lambda rc: (-rc[0], abs(rc[1] - cc))
    elif pattern == 'top':  # full rows from the top, from the middle out
        cells = half
        key = lambda rc: (rc[0], abs(rc[1] - cc))
    elif pattern == 'pockets':  # two by two in the corners, lower corners first
        cells = [(r, c) for r, c in half if c < 2 and (r >= h - 2 or r < 2 or abs(r - cr) < 1)]
        key = lambda rc: (0 if rc[0] >= h - 2 else (1 if rc[0] < 2 else 2), -rc[0], rc[1])
    elif pattern == 'stairs':  # steps that climb from the edges toward the middle
        cells = [(r, c) for r, c in half if h - 1 - r <= c]
        key = lambda rc: (-rc[0], rc[1])
    elif pattern == 'center':  # a diamond around the middle
        cells = half
        key = lambda rc: (abs(rc[0] - cr) + abs(rc[1] - cc), -rc[0])
    elif pattern == 'diagonals':  # an X through the middle
        cells = [(r, c) for r, c in half if abs(abs(r - cr) - abs(c - cc)) < 1]
        key = lambda rc: (abs(rc[0] - cr), -rc[0])
    else:
        raise ValueError(pattern)
    return [plan.orbit(r, c) for r, c in sorted(cells, key=key)]


def make_shape(plan, shape):
    h, w = plan.h, plan.w
    g = plan.cells
    if shape == 'corners':
        k = 1 if min(h, w) < 7 else 2
        for r in range(h):
            for c in range(w):
                if (min(r, h - 1 - r) + min(c, w - 1 - c)) < k:
                    g[r][c] = HOLE
    elif shape == 'center':
        r0, c0 = h // 2 - 1, w // 2 - (1 if w % 2 == 0 else 0)
        for r in (r0, r0 + 1):
            for c in range(c0, c0 + (2 if w % 2 == 0 else 1)):
                g[r][c] = HOLE
    elif shape == 'pillars':  # single holes in mirror pairs
        for r in range(2, h - 1, 3):
            for c in range(1, (w - 1) // 2, 3):
                g[r][c] = g[r][w - 1 - c] = HOLE
    elif shape == 'narrow':
        # columns two wide, with hole columns between them below the top rows
        for c in range(2, w // 2, 3):
            for r in range(2, h):
                g[r][c] = g[r][w - 1 - c] = HOLE
        if w % 2 == 1 and w // 2 >= 4:
            for r in range(2, h):
                g[r][w // 2] = HOLE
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
            for c in range(w // 2 - 1 + (w % 2 == 0), w - (w // 2 - 1 + (w % 2 == 0))):
                if abs(c - (w - 1) / 2) < 1:
                    g[r][c] = HOLE
    elif shape == 'stripe':
        # a row of holes across the middle with gaps: pieces fall across it
        r = h // 2
        for c in range(w):
            if min(c, w - 1 - c) % 3 != 1:
                g[r][c] = HOLE
    elif shape == 'steps':  # the top corners cut in steps
        k = min(3, h - 4)
        for c in range(w):
            for r in range(max(0, k - min(c, w - 1 - c))):
                g[r][c] = HOLE


def exits_below(plan, columns=None):
    """Makes the lowest cell of each column a drop exit."""
    for c in range(plan.w) if columns is None else columns:
        for r in range(plan.h - 1, -1, -1):
            if plan.cells[r][c] != HOLE:
                plan.cells[r][c] = EXIT
                break


def exits_above(plan):
    """Makes the highest cell of each column a drop exit: under water drops rise."""
    for c in range(plan.w):
        for r in range(plan.h):
            if plan.cells[r][c] != HOLE:
                plan.cells[r][c] = EXIT
                break


def submerge(plan):
    """The whole board under water: pieces rise and the refill comes in from below. The water
    stands at the board's height, so the wave shows along its top edge."""
    plan.water = plan.h


# ---- features ---------------------------------------------------------------------------------


def lower(plan):
    return range(plan.h // 3, plan.h)


def add_feature(plan, feature, load):
    """Places one feature with `load` 0..1 (how much of it) and adds its target."""
    rng = plan.rng
    plan.features.append(feature)
    room = plan.playable()
    if feature == 'color':
        c = plan.color()
        while c in [t for t, _ in plan.targets]:
            c = plan.color()
        plan.target(c, int(10 + load * 22))
    elif feature == 'block':
        cells = plan.take(min(room // 5, 3 + round(load * 9)), plan.pick_pattern(('frame', 'rows', 'stairs', 'pockets', 'lanes')),
                          lower(plan))
        strength = 1 + min(4, int(load * 3.5 + rng.random()))
        # a pattern of blocks reads best in layers: the outer cells one hit stronger
        for i, (r, c) in enumerate(cells):
            plan.candies[r][c] = 110 + max(1, strength - (1 if i >= len(cells) // 2 else 0))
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
        plan.target(150, 2 + round(load * 3))
    elif feature == 'bomb':
        plan.target(126, 1 + round(load * 2))
    elif feature == 'cube':
        if room >= 48:
            plan.target(151, 1 + round(load * 0.8))
        else:
            plan.target(150, 2 + round(load * 3))
    elif feature == 'beaker':
        cells = plan.take(2 + round(load * 4), plan.pick_pattern(('top', 'pockets', 'diagonals')), range(0, max(1, plan.h // 2)))
        for r, c in cells:
            plan.candies[r][c] = 50 + plan.color()
        if plan.n in INTRO:
            plan.water = 0  # the introduction shows the water line from the start
        elif plan.water < 0:
            plan.water = rng.choice([-1, 0, 1])
        plan.target(145, len(cells))
    elif feature == 'drop':
        cells = plan.take(1 + round(load * 3), 'top', range(0, min(2, plan.h)))
        kind = rng.choice([131, 132, 133, 134])
        for r, c in cells:
            plan.candies[r][c] = kind
        exits_below(plan)
        plan.target(kind, len(cells))
    elif feature == 'timebomb':
        cells = plan.take(2 + round(load * 2), plan.pick_pattern(('pockets', 'center', 'diagonals')))
        count = 14 + rng.randint(0, 10)
        for r, c in cells:
            plan.candies[r][c] = count * 100000 + 60 + plan.color()
        plan.target(147, len(cells))
    elif feature == 'colorblock':
        cells = plan.take(min(room // 6, 2 + round(load * 6)), plan.pick_pattern(('rows', 'stairs', 'lanes')),
                          range(plan.h // 2, plan.h))
        for r, c in cells:
            plan.candies[r][c] = 80 + plan.color()
        plan.target(146, len(cells))
    elif feature == 'circle':
        cells = plan.take(2 + round(load * 6))
        for r, c in cells:
            plan.candies[r][c] = 129
        plan.target(129, len(cells))
    elif feature == 'dish':
        place_dishes(plan, 1)
    elif feature == 'shell':
        cells = plan.take(2 + round(load * 4))
        for r, c in cells:
            plan.candies[r][c] = 144
        plan.target(144, len(cells))
    elif feature == 'kettle':
        cells = plan.take(2 + round(load * 3), plan.pick_pattern(('pockets', 'rows', 'center')), range(plan.h // 2, plan.h))
        for r, c in cells:
            plan.candies[r][c] = 70 + plan.color()
        plan.target(148, len(cells))
    elif feature == 'chameleon':
        cells = plan.take(3 + round(load * 3))
        for r, c in cells:
            plan.candies[r][c] = 100 + plan.color()
        if plan.source == 0:
            plan.source = 100 + plan.color()
        plan.target(100 + plan.color(), 3 + round(load * 3))
    elif feature == 'ice':
        cells = plan.take(2 + round(load * 3), plan.pick_pattern(('rows', 'pockets', 'center')), range(plan.h // 2, plan.h))
        for r, c in cells:
            plan.candies[r][c] = 130
        plan.target(130, len(cells))  # ice that spreads adds to the target by itself
    elif feature == 'carafe':
        cells = plan.take(2 + round(load * 3))
        kind = rng.choice([139, 140])
        for r, c in cells:
            plan.candies[r][c] = kind
        plan.target(139, len(cells))
    elif feature == 'purse':
        cells = plan.take(1 + round(load), 'center')
        for r, c in cells:
            plan.candies[r][c] = 141
        plan.target(141, 3 + round(load * 6))
    elif feature == 'fan4':
        cells = plan.take(1 + round(load * 2), plan.pick_pattern(('center', 'diagonals', 'pockets')))
        for r, c in cells:
            plan.candies[r][c] = 137
        plan.colors = max(plan.colors, 4)
        plan.target(137, len(cells))
    elif feature == 'fan5':
        cells = plan.take(1, 'center')
        for r, c in cells:
            plan.candies[r][c] = 138
        plan.colors = max(plan.colors, 5)
        plan.target(138, len(cells))
    elif feature == 'diamond':
        cells = plan.take(3 + round(load * 3), plan.pick_pattern(('top', 'pockets', 'diagonals')), range(0, max(1, plan.h // 2)))
        for r, c in cells:
            plan.candies[r][c] = 123
        if plan.source == 0 and rng.random() < 0.5:
            plan.source = 123
        plan.target(121, 2 + round(load * 2))
    elif feature == 'idle':
        cells = plan.take(2 + round(load * 3), plan.pick_pattern(('lanes', 'rows', 'center')))
        kind = 90 + plan.color()
        for r, c in cells:
            plan.candies[r][c] = kind
        plan.target(150, 1 + round(load))  # rockets sweep them away
        plan.target(kind, len(cells))
    elif feature == 'underwater':
        submerge(plan)
        add_feature(plan, rng.choice(['color', 'block', 'bubble', 'circle']), load)
    elif feature == 'placedspecial':
        cells = plan.take(2 + round(load * 2), plan.pick_pattern(('pockets', 'center', 'diagonals')))
        kinds = [124, 125, 126, 40 + plan.color()]
        for i in range(0, len(cells), 2):
            kind = rng.choice(kinds)
            for r, c in cells[i:i + 2]:
                plan.candies[r][c] = kind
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
    elif feature in IDEA:
        IDEA[feature](plan, load)


def place_dishes(plan, count):
    """Dishes on free two-by-two spots from the bottom up, in mirror pairs or one in the middle
    (so the count may grow by one)."""
    def fits(r, c):
        return all(0 <= r + a < plan.h and 0 <= c + b < plan.w and not plan.hole(r + a, c + b)
                   and (r + a, c + b) not in plan.used for a in (0, 1) for b in (0, 1))
    spots = [(r, c) for r in range(plan.h - 1) for c in range(plan.w - 1) if fits(r, c)]
    spots.sort(key=lambda rc: (-rc[0], -abs(rc[1] + 0.5 - (plan.w - 1) / 2)))
    placed = 0
    for r, c in spots:
        if placed >= count:
            break
        m = plan.w - 2 - c
        pair = [(r, c)] if m == c else [(r, c), (r, m)]
        if (m != c and abs(m - c) < 2) or not all(fits(*s) for s in pair):
            continue
        for sr, sc in pair:
            plan.candies[sr][sc] = 135
            plan.used.update({(sr, sc), (sr + 1, sc), (sr, sc + 1), (sr + 1, sc + 1)})
            placed += 1
    if placed:
        plan.target(135, 10 * placed)
    return placed


# ---- compositions: the new ideas of the later blocks ----------------------------------------


def idea_stairs(plan, load):
    """Stairs of bubble covers, three deep at the foot and one at the top step."""
    cells = plan.take(min(plan.playable() // 3, 6 + round(load * 10)), 'stairs')
    foot = max(r for r, _ in cells) if cells else 0
    for r, c in cells:
        plan.candies[r][c] += 3000 * max(1, 3 - (foot - r))
    plan.target(127, len(cells))


def idea_cagelanes(plan, load):
    """Two caged lanes from the bottom up: the jewels in them are freed only from the side."""
    cells = plan.take(4 + round(load * 8), 'lanes')
    for r, c in cells:
        plan.candies[r][c] += 10000
    plan.target(128, len(cells))
    add_feature(plan, 'color', load * 0.5)


def idea_underdrop(plan, load):
    """Drops on an underwater board: they start low and rise to exits along the top."""
    submerge(plan)
    cells = plan.take(2 + round(load * 3), 'rows', range(plan.h - 2, plan.h))
    kind = plan.rng.choice([131, 132, 133, 134])
    for r, c in cells:
        plan.candies[r][c] = kind
    exits_above(plan)
    plan.target(kind, len(cells))


def lay(plan, count, pattern, piece, target, rows=None):
    """`count` pieces in `pattern`, and a target for all of them."""
    cells = plan.take(count, pattern, rows)
    for r, c in cells:
        plan.candies[r][c] = piece
    plan.target(target, len(cells))
    return cells


def idea_icecore(plan, load):
    """A core of ice in the middle that spreads each turn it is left alone."""
    lay(plan, 3 + round(load * 3), 'center', 130, 130)
    add_feature(plan, 'color', load * 0.5)


def idea_opening(plan, load):
    """A wall of strong blocks across the board: the rows under it open up once it breaks."""
    r = plan.h // 2
    cells = [(r, c) for c in range(plan.w) if not plan.hole(r, c) and (r, c) not in plan.used]
    plan.used.update(cells)
    hits = 1 + min(3, round(load * 4))
    for rr, c in cells:
        plan.candies[rr][c] = 110 + (hits if min(c, plan.w - 1 - c) % 2 == 0 else max(1, hits - 1))
    plan.target(111, len(cells))
    below = plan.take(2 + round(load * 4), 'rows', range(r + 1, plan.h))
    for rr, c in below:
        plan.candies[rr][c] += 3000
    plan.target(127, len(below))


def idea_dishrow(plan, load):
    """A row of dishes along the bottom: each takes ten hits."""
    place_dishes(plan, 1 if load < 0.15 else (2 if load < 0.5 or plan.w < 8 else 3))
    add_feature(plan, 'color', load * 0.5)


def idea_vault(plan, load):
    """A frame of blocks round a pocket that holds the real target."""
    inner = plan.rng.choice(['fan4', 'diamond', 'carafe'])
    ring = plan.take(min(plan.playable() // 3, 4 + round(load * 8)), 'frame')
    hits = 1 + min(3, round(load * 2.5))
    for r, c in ring:
        plan.candies[r][c] = 110 + hits
    plan.target(111, len(ring))
    cells = plan.take(2 if inner != 'fan4' else 1, 'center')
    kind = {'fan4': 137, 'diamond': 123, 'carafe': 140}[inner]
    for r, c in cells:
        plan.candies[r][c] = kind
    if inner == 'diamond':
        cells += plan.take(1, 'center')
        for r, c in cells:
            plan.candies[r][c] = 123
        plan.target(121, 1)
    else:
        plan.target(kind if kind != 140 else 139, len(cells))


def idea_bombcage(plan, load):
    """Time bombs in cages: the cage must go before the clock runs out."""
    cells = plan.take(2, 'pockets', lower(plan))
    count = 40 - round(load * 20) + plan.rng.randint(0, 4)
    for r, c in cells:
        plan.candies[r][c] = 10000 + count * 100000 + 60 + plan.color()
    plan.target(147, len(cells))
    plan.target(128, len(cells))
    add_feature(plan, 'color', load * 0.6)


def idea_shellstairs(plan, load):
    """Shells climbing in stairs from both sides."""
    lay(plan, 4 + round(load * 6), 'stairs', 144, 144)
    add_feature(plan, 'color', load * 0.5)


def idea_tide(plan, load):
    """Half the board under water, beakers above it: each one raises the tide a row."""
    plan.water = plan.h // 2
    cells = plan.take(2 + round(load * 3), 'top', range(0, max(1, plan.h // 2)))
    for r, c in cells:
        plan.candies[r][c] = 50 + plan.color()
    plan.target(145, len(cells))
    add_feature(plan, 'color', load * 0.6)


def idea_diamondmine(plan, load):
    """Rough diamonds along the foot of the board, more of them in the refill."""
    cells = plan.take(4 + round(load * 4), 'rows', range(plan.h - 2, plan.h))
    for r, c in cells:
        plan.candies[r][c] = 123
    plan.source = 123
    plan.target(121, 2 + round(load * 2))


def idea_chameleonlanes(plan, load):
    """Chameleons in two lanes: the colour to take changes under the player's hand."""
    cells = plan.take(4 + round(load * 4), 'lanes')
    for r, c in cells:
        plan.candies[r][c] = 100 + plan.color()
    want = 100 + plan.color()
    plan.source = want
    plan.target(want, 4 + round(load * 4))


def idea_underdiamond(plan, load):
    """Diamonds on an underwater board: they rise to the top while the player works on them."""
    submerge(plan)
    cells = plan.take(3 + round(load * 3), 'rows', range(plan.h - 2, plan.h))
    for r, c in cells:
        plan.candies[r][c] = 123
    plan.target(121, 1 + round(load * 2))
    add_feature(plan, 'color', load * 0.4)


def idea_cubehunt(plan, load):
    """Colour cubes to make on a big board of few colours, cages along the edge in the way."""
    plan.h, plan.w = max(plan.h, 9), max(plan.w, 8)
    plan.cells = [[CELL] * COLS for _ in range(ROWS)]
    plan.colors = 4
    plan.target(151, 1 + round(load))
    cells = plan.take(4 + round(load * 4), 'frame')
    for r, c in cells:
        plan.candies[r][c] += 10000
    plan.target(128, len(cells))


def idea_pursering(plan, load):
    """A purse in the middle, ringed with bubbles that must burst for it to pay."""
    cells = plan.take(1, 'center')
    for r, c in cells:
        plan.candies[r][c] = 141
    plan.target(141, 3 + round(load * 4))
    ring = {(r + a, c + b) for r, c in cells for a in (-1, 0, 1) for b in (-1, 0, 1)}
    ring = sorted((r, c) for r, c in ring if plan.open_cell(r, c, range(plan.h)))
    plan.used.update(ring)
    for r, c in ring:
        plan.candies[r][c] += 3000
    plan.target(127, len(ring))


def idea_icefield(plan, load):
    """Ice over the bottom rows behind a line of cages."""
    ice = plan.take(4 + round(load * 4), 'rows', range(plan.h - 2, plan.h))
    for r, c in ice:
        plan.candies[r][c] = 130
    plan.target(130, len(ice))
    cage = plan.take(plan.w // 2 * 2, 'rows', range(plan.h - 3, plan.h - 2))
    for r, c in cage:
        plan.candies[r][c] += 10000
    plan.target(128, len(cage))


def idea_fortress(plan, load):
    """The last block's walls: a frame of the hardest blocks, a core of circles inside."""
    ring = plan.take(min(plan.playable() // 3, 8 + round(load * 8)), 'frame')
    for i, (r, c) in enumerate(ring):
        plan.candies[r][c] = 115 if i % 4 < 2 else 113
    plan.target(111, len(ring))
    core = plan.take(2 + round(load * 2), 'center')
    for r, c in core:
        plan.candies[r][c] = 129
    plan.target(129, len(core))


def idea_kettlepocket(plan, load):
    """Kettles in the lower pockets, colour blocks stacked over them."""
    kettles = plan.take(2 + round(load * 2), 'pockets', range(plan.h - 2, plan.h))
    colour = plan.color()
    for r, c in kettles:
        plan.candies[r][c] = 70 + colour
    plan.target(148, len(kettles))
    over = [(r - 2, c) for r, c in kettles if plan.open_cell(r - 2, c, range(plan.h))]
    plan.used.update(over)
    for r, c in over:
        plan.candies[r][c] = 80 + colour
    plan.target(146, len(over))


IDEA = {name: globals()['idea_' + name] for name in IDEAS}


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
    load = {'intro': 0.2, 'easy': 0.3, 'normal': 0.45, 'hard': 0.65}[kind] + min(0.2, 0.02 * b)
    light = LIGHTEN.get(n, 1.0)
    load *= light
    if light < 0.6:
        plan.colors = max(3, plan.colors - 1)
    shape = 'rect' if kind == 'intro' and b == 0 else rng.choice(SHAPES)
    plan.shape = shape
    make_shape(plan, shape)
    if kind == 'intro':
        feature = INTRO[n]
        add_feature(plan, feature, load)
        # Every introduction but the colour's asks for jewels besides, so that it takes more than
        # a tap or two.
        if feature != 'color' and len(plan.targets) < 3:
            add_feature(plan, 'color', max(0.1, load * 0.6))
    else:
        known = [f for f in introduced_before(n) if f != 'color']
        count = 1 if kind == 'easy' else (2 if kind == 'normal' else 3)
        count = min(count if light >= 0.35 else 1, len(known))
        weights = [feature_weight(f, n) for f in known]
        chosen = []
        while len(chosen) < count:
            f = rng.choices(known, weights)[0]
            # one composition a board: each lays out the board in its own way
            if f not in chosen and not (f in IDEA and any(x in IDEA for x in chosen)):
                chosen.append(f)
        chosen = [REPLACE.get(n, {}).get(f, f) for f in chosen]
        # a composition goes first: it may reshape or flood the board
        chosen.sort(key=lambda f: 0 if f in IDEA else 1)
        for f in chosen:
            # Drops fall to exits at the bottom; water would lift them away from them.
            if f == 'drop' and (plan.water >= 0 or any(x in WET for x in chosen)):
                f = 'circle'
            if f in WET and 'drop' in chosen and chosen.index(f) > chosen.index('drop'):
                continue
            add_feature(plan, f, load)
        if kind != 'hard' or rng.random() < 0.4:
            add_feature(plan, 'color', load * 0.7)
    if not plan.targets:
        add_feature(plan, 'color', load)
    mirror_colours(plan)
    return plan


def mirror_colours(plan):
    """A coloured piece and the same piece in the mirrored cell take one colour (the left one's), so
    a mirrored layout reads as one: two kettles facing each other are the same kettle."""
    for r in range(plan.h):
        for c in range(plan.w // 2):
            m = plan.w - 1 - c
            a, b = plan.candies[r][c], plan.candies[r][m]
            pid_a, pid_b = a % 1000, b % 1000
            if 41 <= pid_a <= 106 and pid_a // 10 == pid_b // 10 and pid_a != pid_b:
                plan.candies[r][m] = b - pid_b + pid_a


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


def hand_20(p):  # the first block's last level: three of what it taught, and one block of three hits
    p.h, p.w, p.colors = 8, 8, 4
    for c in range(8):
        p.candies[7][c] = 3000 + (111 if c % 2 else 0)
    p.candies[4][3] = 113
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

# Moves added by hand to a tuned budget, where fresh games found a level under a floor (level 3's
# greedy win rate under 90%, level 179's under 15%, the planning bot's on 120, 135 and 210 under
# 40%, on 155 at it), or a report's did (185 greedy, 229 planning; mended on other seeds).
EXTRA_MOVES = {3: 2, 120: 3, 135: 3, 155: 2, 179: 4, 185: 2, 210: 3, 229: 2}

# Levels whose generated features the bots could not be tuned to, even lightened: the feature on the
# left is swapped for the one on the right (hand edits after a calibration).
REPLACE = {
    63: {'idle': 'block'},
    70: {'fan5': 'shell'},
    72: {'fan5': 'bubble'},
    73: {'fan5': 'shell'},
    92: {'fan5': 'wire'},
    93: {'icecore': 'ice'},
    98: {'fan5': 'circle'},
    122: {'colorblock': 'bubble'},
    189: {'fan5': 'shell'},
    190: {'fan4': 'block'},
    223: {'shellstairs': 'shell'},
    220: {'timebomb': 'shell'},
}

# ---- tuning -----------------------------------------------------------------------------------


def share(run, m):
    """The share of a calibration run's games won in at most m moves."""
    return bisect.bisect_right(sorted(run['winMoves']), m) / run['games'] if run['games'] else 1


def budget_for(n, result, floor_moves=5, lower=0.0):
    """The smallest budget at which the curve's player wins the level's share (less LOWER) and both
    bots keep their floors; None when the calibration budget cannot."""
    g, pl = result['greedy'], result['plan']
    for m in range(floor_moves, CALIBRATION_MOVES + 1):
        rate = {'greedy': share(g, m), 'plan': share(pl, m)}
        if (rate[curve_policy(n)] >= target_rate(n) - lower and rate['plan'] >= PLAN_FLOOR
                and (n <= BLOCK or rate['greedy'] >= greedy_floor(n))):
            return m
    return None


def budgets(results):
    """Every calibrated level's budget. From block 2 on, a block's easy and normal levels' shares
    move together (levels whose greedy floor binds win more than their share, and 40 games a level
    move in steps of 2.5 points) until the block's median planning rate is as high as it can be
    without passing its planned median or coming within MEDIAN_STEP of the block before's.
    A level the calibration budget cannot bring to its share gets the fewest moves at which it wins
    what it can (and says so)."""
    out = {}
    before = None
    for b in range(LEVELS // BLOCK):
        block = [n for n in range(b * BLOCK + 1, (b + 1) * BLOCK + 1) if n in results]
        # From a little above the plan to well under it, the first shares whose median is under
        # the bound: the highest median the block can have.
        for step in range(-20, 71) if b else (0,):
            lower = step * 0.005
            chosen = {}
            for n in block:
                hard = level_kind(n) == 'hard'
                m = budget_for(n, results[n], lower=0.0 if hard else lower)
                chosen[n] = (m if m is not None else best_budget(n, results[n])) + EXTRA_MOVES.get(n, 0)
            rates = sorted(share(results[n]['plan'], chosen[n]) for n in block)
            median = (rates[(len(rates) - 1) // 2] + rates[len(rates) // 2]) / 2 if rates else 0
            if b == 0 or median <= min(before - MEDIAN_STEP, block_median(b)) + 1e-9:
                break
        for n in block:
            if budget_for(n, results[n], lower=0.0 if level_kind(n) == 'hard' else lower) is None:
                print(f"level {n}: the {curve_policy(n)} bot wins at most "
                      f"{share(results[n][curve_policy(n)], chosen[n]):.2f} (at {chosen[n]} moves), "
                      f"the curve asks {target_rate(n) - lower:.2f}", file=sys.stderr)
        out.update(chosen)
        before = median
    return out


def best_budget(n, result):
    """The fewest moves at which the level wins as many calibration games as it ever does."""
    run = result[curve_policy(n)]
    best = share(run, CALIBRATION_MOVES)
    return next(m for m in range(5, CALIBRATION_MOVES + 1) if share(run, m) >= best)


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


def calibrate(bot, work, jobs, rounds, greedy_games, plan_games, only=None):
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
        plan = run_bot(bot, subset, 'plan', plan_games, 200000, jobs, os.path.join(work, 'calib-plan.jsonl'))
        for g, pl in zip(greedy, plan):
            n = todo[g['level'] - 1]
            results[n] = {'greedy': g, 'plan': pl}
        with open(os.path.join(work, 'calibration.json'), 'w') as f:
            json.dump({str(k): v for k, v in sorted(results.items())}, f)
        failing = [n for n in todo if budget_for(n, results[n]) is None]
        light = [n for n in todo if n not in HAND and too_light(results[n])]
        print(f"round {round_ + 1}: {len(todo)} levels played, {len(failing)} cannot reach the curve, "
              f"{len(light)} are won in a few taps", file=sys.stderr)
        if not (failing or light) or round_ == rounds - 1:
            break
        for n in failing:
            LIGHTEN[n] = round(LIGHTEN.get(n, 1.0) * 0.55, 3)
        for n in light:
            LIGHTEN[n] = round(LIGHTEN.get(n, 1.0) * 1.6, 3)
        todo = sorted(failing + light)
    with open(LIGHTEN_FILE, 'w') as f:
        json.dump({str(k): v for k, v in sorted(LIGHTEN.items())}, f, indent=0)
        f.write('\n')
    return results


def too_light(result):
    """Most greedy games win in a tap or two: the level asks for too little."""
    wins = result['greedy']['winMoves']
    return len(wins) > result['greedy']['games'] // 2 and wins[len(wins) // 2] <= TRIVIAL_MOVES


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


def print_plans():
    """Every level's plan, one line each: kind, board, shape, features and their patterns."""
    for n in range(1, LEVELS + 1):
        p = design(n)
        if (n - 1) % BLOCK == 0:
            print(f'block {(n - 1) // BLOCK + 1}')
        feats = ' '.join(f for f in p.features if f != 'color') or '-'
        print(f'{n:4d} {level_kind(n):6s} {p.h}x{p.w} {p.shape:9s} {feats:32s} {" ".join(p.patterns)}'
              f'{"  water " + str(p.water) if p.water >= 0 else ""}')


def main(argv):
    if len(argv) == 3 and argv[1] == 'coverage':
        coverage(argv[2])
        return 0
    if len(argv) == 2 and argv[1] == 'plans':
        LIGHTEN.update({int(k): v for k, v in load_json(LIGHTEN_FILE, {}).items()})
        print_plans()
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
        calibrate(bot, work, jobs, rounds=4, greedy_games=100, plan_games=80, only=only)
    results = {int(k): v for k, v in load_json(os.path.join(work, 'calibration.json'), {}).items()}
    chosen = budgets(results)
    levels = []
    for n in range(1, LEVELS + 1):
        if n not in results:
            print(f"level {n}: not calibrated, {CALIBRATION_MOVES} moves", file=sys.stderr)
        levels.append(level_json(design(n), chosen.get(n, CALIBRATION_MOVES)))
    write_levels(out, levels)
    return 0


if __name__ == '__main__':
    sys.exit(main(sys.argv))
