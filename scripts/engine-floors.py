#!/usr/bin/env python3
# Lists every quoted include in engine/ that runs up a floor or sideways between floors:
#   python3 scripts/engine-floors.py [REPO_DIR]      (prints the count last; exit 1 when not 0)
# Floors, bottom to top; a file may include its own floor and the floors below. scene/ and actions/
# are one floor (a node runs actions, an action moves a node); render/ and audio/ stand side by side
# and know nothing of each other.
import os, re, sys

FLOORS = [['base'], ['render', 'audio'], ['scene', 'actions'], ['runtime'], ['ui'], ['layout'], ['platform']]
SHARED = {('scene', 'actions'), ('actions', 'scene')}
rank = {f: i for i, floor in enumerate(FLOORS) for f in floor}
include = re.compile(r'^\s*#\s*include\s*"(engine/[^"]+)"')

repo = sys.argv[1] if len(sys.argv) > 1 else '.'
bad = 0
for folder, _, files in os.walk(os.path.join(repo, 'engine')):
    for name in sorted(files):
        if not name.endswith(('.h', '.cpp')):
            continue
        path = os.path.relpath(os.path.join(folder, name), repo)
        source = path.split('/')[1]
        for number, line in enumerate(open(os.path.join(repo, path), errors='ignore'), 1):
            m = include.match(line)
            if not m:
                continue
            target = m.group(1).split('/')[1]
            if source not in rank or target not in rank:
                print(f'{path}:{number}: {m.group(1)} (a folder that is on no floor)')
                bad += 1
            elif rank[target] > rank[source] or (
                    rank[target] == rank[source] and source != target and (source, target) not in SHARED):
                print(f'{path}:{number}: {m.group(1)} ({source} reaches {target})')
                bad += 1
print(f'{bad} includes run up a floor')
sys.exit(1 if bad else 0)
