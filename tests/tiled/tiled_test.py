#!/usr/bin/env python3
"""The level editor's tests, through the real Tiled on the command line (offscreen, with a
configuration of their own): every shipped level read and written back byte for byte, a map drawn
from scratch in TMX that becomes a valid level, and a map with a fault the checker names.

    tiled_test.py BUILD_DIR SOURCE_DIR
"""
import json
import os
import re
import shutil
import subprocess
import sys
import tempfile

BUILD, SOURCE = sys.argv[1], sys.argv[2]
SHIPPED = os.path.join(SOURCE, 'content', 'level', 'levels.json')
CHECKER = os.path.join(BUILD, 'tools', 'levels', 'gleamora-levels')
failures = []


def fail(message):
    failures.append(message)
    print('FAIL: ' + message)


def level_spans(text):
    """The text of every element of "levels", as the file has it (one level a line, as shipped)."""
    decoder = json.JSONDecoder()
    start = text.index('[', text.index('"levels"')) + 1
    spans = []
    i = start
    while True:
        while text[i] in ' \t\r\n,':
            i += 1
        if text[i] == ']':
            return spans
        _, end = decoder.raw_decode(text, i)
        spans.append(text[i:end])
        i = end


def tile_numbers(folder):
    """The tilesets the build cut, numbered as a map that uses them all would number them:
    ({tileset: first number}, [(tileset, number, {property: value})])."""
    import xml.etree.ElementTree as ET
    first, tiles, next_number = {}, [], 1
    for name in ('cells', 'pieces', 'covers', 'water'):
        root = ET.parse(os.path.join(folder, 'gleamora-%s.tsx' % name)).getroot()
        first[name] = next_number
        for tile in root.findall('tile'):
            properties = {p.get('name'): p.get('value') for p in tile.iter('property')}
            tiles.append((name, next_number + int(tile.get('id')), properties))
        next_number += int(root.get('tilecount'))
    return first, tiles


def fill_template(source, target, folder):
    """A fixture map with its tiles named by their properties ("pieces:candy=131",
    "covers:bubbles=1:cage=false") and its tilesets' first numbers in braces, numbered from the
    tilesets in `folder`; a name no tile answers to is a failure of the fixture, not a blank tile."""
    first, tiles = tile_numbers(folder)

    def number(match):
        name, wanted = match.group(1), dict(part.split('=') for part in match.group(2).split(':'))
        for tileset, n, properties in tiles:
            if tileset == name and all(properties.get(k) == v for k, v in wanted.items()):
                return str(n)
        raise ValueError('%s: no tile of gleamora-%s has %s' % (source, name, match.group(0)))
    text = open(source, encoding='utf-8').read()
    text = text.replace('{tilesets}', folder)
    text = re.sub(r'\{(\w+)\}', lambda m: str(first[m.group(1)]), text)
    text = re.sub(r'\b(cells|pieces|covers|water):(\w+=\w+(?::\w+=\w+)*)', number, text)
    with open(target, 'w', encoding='utf-8') as f:
        f.write(text)


def check_tilesets(folder, home):
    """The tilesets hold every piece the game's level reader takes (asked of the checker, which
    names every identifier that is no piece), every cell feature and cover of the level format and
    both water tiles, each tile with its identifiers and a name of its own."""
    _, tiles = tile_numbers(folder)
    by_set = {}
    for tileset, _, properties in tiles:
        by_set.setdefault(tileset, []).append(properties)
    for tileset, found in by_set.items():
        names = [p.get('name') for p in found]
        if None in names or len(set(names)) != len(names):
            fail('gleamora-%s: tiles without a name or with the same name: %s' % (tileset, names))
    probe = os.path.join(home, 'identifiers.json')
    levels = []
    for candy in range(1, 1000):
        candies = [[0] * 9 for _ in range(10)]
        candies[0][0] = candy
        levels.append({'Height': 10, 'Width': 9, 'movecount': 1, 'color': 63, 'cells': [[0] * 9 for _ in range(10)],
                       'candies': candies, 'scores': [1, 2, 3], 'mLevelCandySource': 0, 'mWaterHeight': -1,
                       'targets': [{'target': 1, 'count': 1}] + [{'target': 0, 'count': 0}] * 3})
    with open(probe, 'w') as f:
        json.dump({'levels': levels}, f)
    said = subprocess.run([CHECKER, 'check', probe], capture_output=True, text=True)
    unknown = {int(n) for n in re.findall(r'unknown piece (\d+)', said.stdout + said.stderr)}
    pieces = set(range(1, 1000)) - unknown
    if not unknown or len(pieces) < 50:
        fail('the checker named %d of 999 identifiers as no piece: %s' % (len(unknown), (said.stdout + said.stderr)[:300]))
    candies = {int(p['candy']) for p in by_set.get('pieces', []) if 'candy' in p}
    if candies != pieces:
        fail('gleamora-pieces: missing %s, no piece but a tile: %s' % (sorted(pieces - candies), sorted(candies - pieces)))
    if {p.get('cell') for p in by_set.get('cells', [])} != {'0', '4'}:
        fail('gleamora-cells: the cell values are %s, not an ordinary cell (0) and a drop exit (4)' %
             sorted({p.get('cell') for p in by_set.get('cells', [])}))
    covers = {(p.get('bubbles'), p.get('cage'), p.get('adds')) for p in by_set.get('covers', [])}
    wanted = {(str(b), 'true' if cage else 'false', str(b * 3000 + cage * 10000))
              for b in range(4) for cage in (0, 1) if b or cage}
    if covers != wanted:
        fail('gleamora-covers: %s, expected 1 to 3 bubbles, a cage and both: %s' % (sorted(covers), sorted(wanted)))
    if {p.get('surface') for p in by_set.get('water', []) if p.get('water') == 'true'} != {'true', 'false'}:
        fail('gleamora-water: no water surface and water tiles')


def check_project(home):
    """make editor's layout: Tiled opens a project only from its last session, so the session must
    name the project and open a level, keep the maps a designer left open, and Tiled's settings file
    must name that session once while keeping every line Tiled wrote."""
    build = os.path.join(home, 'project-build')
    os.makedirs(os.path.join(build, 'editor'))
    os.symlink(os.path.abspath(os.path.join(BUILD, 'editor', 'extensions')), os.path.join(build, 'editor', 'extensions'))
    editor_py = os.path.join(SOURCE, 'tools', 'tiled', 'editor.py')
    lay_out = lambda: subprocess.run([sys.executable, editor_py, 'project', build, SHIPPED], capture_output=True, text=True)
    run = lay_out()
    session_file = os.path.join(build, 'editor', 'gleamora.tiled-session')
    settings_file = os.path.join(build, 'editor', 'config', 'mapeditor.org', 'tiled.conf')
    if run.returncode != 0 or not os.path.exists(session_file):
        fail('editor.py project: exit %d: %s' % (run.returncode, run.stderr.strip()))
        return
    session = json.load(open(session_file))
    if session.get('project') != 'gleamora.tiled-project' or session.get('openFiles') != ['levels/level-001.gleamora']:
        fail('a new session: %s' % session)
    session['openFiles'] = ['levels/level-007.gleamora', 'levels/level-999.gleamora']
    session['fileStates'] = {'levels/level-007.gleamora': {'scale': 2}}
    json.dump(session, open(session_file, 'w'))
    with open(settings_file, 'w') as f:
        f.write('[General]\naddedDefaultCommands=true\n\n[Project]\nLastSession=/elsewhere.tiled-session\n'
                'RecentProjects=/a.tiled-project\n\n[mainwindow]\nlocked=false\n')
    lay_out()
    session = json.load(open(session_file))
    if session.get('openFiles') != ['levels/level-007.gleamora'] or session.get('fileStates') != {'levels/level-007.gleamora': {'scale': 2}}:
        fail('a session worked in: the maps still there stay open, the rest as it was: %s' % session)
    lines = open(settings_file).read().splitlines()
    expected = ['[General]', 'addedDefaultCommands=true', '', '[Project]', 'LastSession=' + session_file,
                'RecentProjects=/a.tiled-project', '', '[mainwindow]', 'locked=false']
    if lines != expected:
        fail("Tiled's settings after make editor: %s, expected %s" % (lines, expected))


def tiled(home, *args):
    env = dict(os.environ, QT_QPA_PLATFORM='offscreen', XDG_CONFIG_HOME=os.path.join(home, 'config'),
               XDG_RUNTIME_DIR=os.path.join(home, 'runtime'), XDG_DATA_HOME=os.path.join(home, 'data'),
               XDG_CACHE_HOME=os.path.join(home, 'cache'))
    return subprocess.run(['tiled'] + list(args), env=env, capture_output=True, text=True, timeout=120)


def main():
    if not shutil.which('tiled'):
        print('FAIL: no tiled on PATH (scripts/deps.sh installs it)')
        return 1
    home = tempfile.mkdtemp(prefix='gleamora-tiled-')
    try:
        os.makedirs(os.path.join(home, 'runtime'), mode=0o700)
        extensions = os.path.join(home, 'config', 'tiled', 'extensions')
        shutil.copytree(os.path.join(BUILD, 'editor', 'extensions'), extensions)
        shutil.copy(os.path.join(SOURCE, 'tests', 'tiled', 'roundtrip.js'), extensions)

        # Every level of whatever file is shipped now, through references into a copy of it.
        shipped = open(SHIPPED, encoding='utf-8').read()
        levels_copy = os.path.join(home, 'levels.json')
        shutil.copy(SHIPPED, levels_copy)
        spans = level_spans(shipped)
        job = {'levels': [], 'result': os.path.join(home, 'roundtrip-result.json')}
        for n in range(1, len(spans) + 1):
            reference = os.path.join(home, 'level-%03d.gleamora' % n)
            with open(reference, 'w') as f:
                json.dump({'file': 'levels.json', 'level': n}, f)
            job['levels'].append({'reference': reference, 'fresh': os.path.join(home, 'fresh-%03d.gleamora' % n)})
        # And a file of our own with what the shipped one lacks: unknown fields (one with a letter
        # outside ASCII), keys in another order, values the tiles only approximate, values outside
        # the board, a hand-formatted level, a board with no rows and a number key that is not one.
        odd = open(os.path.join(SOURCE, 'tests', 'tiled', 'odd-levels.json'), encoding='utf-8').read()
        odd_copy = os.path.join(home, 'odd-levels.json')
        shutil.copy(os.path.join(SOURCE, 'tests', 'tiled', 'odd-levels.json'), odd_copy)
        for n in range(1, len(level_spans(odd)) + 1):
            reference = os.path.join(home, 'odd-%d.gleamora' % n)
            with open(reference, 'w') as f:
                json.dump({'file': odd_copy, 'level': n}, f)
            job['levels'].append({'reference': reference, 'fresh': os.path.join(home, 'odd-fresh-%d.gleamora' % n)})
        # Water: levels whose water the map must draw, round trips of them, and maps where a designer
        # paints water or sets the property, written into a copy of their own.
        water_file = os.path.join(SOURCE, 'tests', 'tiled', 'water-levels.json')
        water = open(water_file, encoding='utf-8').read()
        water_copy, water_edits = os.path.join(home, 'water-levels.json'), os.path.join(home, 'water-edits.json')
        shutil.copy(water_file, water_copy)
        shutil.copy(water_file, water_edits)
        job['water'] = []
        water_cases = [  # (level, the rows the map draws from the top, edit, water height written)
            (1, ['surface', 'water', 'water'], {'paint': 4}, 4),       # 3 of 5 rows; painted up to 4
            (2, ['water'] * 4, {'property': 1}, 1),                    # above the board: no crest
            (3, [], {'paint': 1}, 1)]                                  # -2: no water drawn
        for n, _, edit, _ in water_cases:
            for file_name, change in ((water_copy, {}), (water_edits, edit)):
                reference = os.path.join(home, 'water-%s-%d.gleamora' % ('edit' if change else 'read', n))
                with open(reference, 'w') as f:
                    json.dump({'file': file_name, 'level': n}, f)
                job['water'].append(dict(change, reference=reference))
            job['levels'].append({'reference': os.path.join(home, 'water-read-%d.gleamora' % n),
                                  'fresh': os.path.join(home, 'water-fresh-%d.gleamora' % n)})
        with open(os.path.join(extensions, 'roundtrip-job.json'), 'w') as f:
            json.dump(job, f)

        # One Tiled start: the job above runs as Tiled loads its extensions, then the command line
        # exports the map drawn from scratch.
        tilesets = os.path.join(extensions, 'tilesets')
        check_tilesets(tilesets, home)
        check_project(home)
        for name in ('scratch-level.tmx', 'fault-level.tmx', 'water-level.tmx'):
            fill_template(os.path.join(SOURCE, 'tests', 'tiled', name + '.in'), os.path.join(home, name), tilesets)
        scratch_out = os.path.join(home, 'scratch.gleamora')
        run = tiled(home, '--export-map', 'gleamora', os.path.join(home, 'scratch-level.tmx'), scratch_out)
        if run.returncode != 0:
            fail('tiled --export-map of the scratch map: exit %d: %s' % (run.returncode, run.stderr.strip()))
        os.remove(os.path.join(extensions, 'roundtrip-job.json'))

        result = json.load(open(job['result'])) if os.path.exists(job['result']) else None
        if not result:
            fail('the round trip did not run in Tiled: ' + run.stderr.strip())
        else:
            for message in result['failures']:
                fail(message)
            if result['done'] != len(job['levels']):
                fail('round trip: %d of %d levels' % (result['done'], len(job['levels'])))
        written = open(levels_copy, encoding='utf-8').read()
        if written != shipped:
            fail('the level file changed after reading and writing back every level')
        for n, span in enumerate(spans, 1):
            fresh = os.path.join(home, 'fresh-%03d.gleamora' % n)
            if not os.path.exists(fresh):
                fail('level %d: no file written' % n)
                continue
            got = level_spans(open(fresh, encoding='utf-8').read())
            if got != [span]:
                fail('level %d written anew differs from the shipped text:\n  shipped %s\n  written %s' %
                     (n, span[:200], (got[0] if got else '(nothing)')[:200]))
        print('round trip: %d levels of %s' % (len(spans), SHIPPED))
        if open(odd_copy, encoding='utf-8').read() != odd:
            fail('tests/tiled/odd-levels.json changed after reading and writing back every level')
        for n, span in enumerate(level_spans(odd), 1):
            fresh = os.path.join(home, 'odd-fresh-%d.gleamora' % n)
            got = json.loads(level_spans(open(fresh, encoding='utf-8').read())[0]) if os.path.exists(fresh) else None
            if got != json.loads(span):
                fail('odd level %d written anew reads differently: %s' %
                     (n, {k: (got or {}).get(k) for k in json.loads(span) if (got or {}).get(k) != json.loads(span)[k]}))

        if open(water_copy, encoding='utf-8').read() != water:
            fail('tests/tiled/water-levels.json changed after reading and writing back every level')
        drawn = {os.path.basename(w['reference']): w['rows'] for w in (result or {}).get('water', [])}
        edited = json.load(open(water_edits, encoding='utf-8'))['levels']
        for n, rows, edit, height in water_cases:
            if drawn.get('water-read-%d.gleamora' % n) != rows:
                fail('water level %d: the map draws the rows %s, expected %s' % (n, drawn.get('water-read-%d.gleamora' % n), rows))
            level, before = edited[n - 1], json.loads(level_spans(water)[n - 1])
            if level.get('mWaterHeight') != height or dict(level, mWaterHeight=0) != dict(before, mWaterHeight=0):
                fail('water level %d after %s: mWaterHeight %s, expected %d, the rest as it was' %
                     (n, edit, level.get('mWaterHeight'), height))

        # The map with water painted and none in its property.
        water_out = os.path.join(home, 'water.gleamora')
        run = tiled(home, '--export-map', 'gleamora', os.path.join(home, 'water-level.tmx'), water_out)
        height = json.load(open(water_out))['levels'][0].get('mWaterHeight') if os.path.exists(water_out) else None
        if run.returncode != 0 or height != 2:
            fail('water map: mWaterHeight %s, expected 2 (exit %d: %s)' % (height, run.returncode, run.stderr.strip()))

        # The scratch map: the level it becomes, value by value, and the checker's word on it.
        if os.path.exists(scratch_out):
            level = json.load(open(scratch_out))['levels'][0]
            expected = json.load(open(os.path.join(SOURCE, 'tests', 'tiled', 'scratch-level.json')))
            for key, value in expected.items():
                if level.get(key) != value:
                    fail('scratch map: "%s" is %s, expected %s' % (key, json.dumps(level.get(key)), json.dumps(value)))
            check = subprocess.run([CHECKER, 'check', scratch_out], capture_output=True, text=True)
            if check.returncode != 0:
                fail('scratch map: gleamora-levels check says: ' + (check.stdout + check.stderr).strip())
            print('scratch map: ' + check.stderr.strip())

        # The faulty map: a dish in the last column, whose square runs off the board.
        fault_out = os.path.join(home, 'fault.gleamora')
        run = tiled(home, '--export-map', 'gleamora', os.path.join(home, 'fault-level.tmx'), fault_out)
        if run.returncode != 0 or not os.path.exists(fault_out):
            fail('tiled --export-map of the fault map: exit %d: %s' % (run.returncode, run.stderr.strip()))
        else:
            check = subprocess.run([CHECKER, 'check', fault_out], capture_output=True, text=True)
            said = check.stdout + check.stderr
            if check.returncode == 0 or 'dish square 1,4 to 2,5 does not fit on cells of the board' not in said:
                fail('fault map: the checker did not name the dish: exit %d: %s' % (check.returncode, said.strip()))
            print('fault map: ' + said.strip().splitlines()[0])
    finally:
        shutil.rmtree(home, ignore_errors=True)
    return 1 if failures else 0


sys.exit(main())
