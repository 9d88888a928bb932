#!/usr/bin/env python3
"""The level editor's tests, through the real Tiled on the command line (offscreen, with a
configuration of their own): every shipped level read and written back byte for byte, a map drawn
from scratch in TMX that becomes a valid level, and a map with a fault the checker names.

    tiled_test.py BUILD_DIR SOURCE_DIR
"""
import json
import os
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
        with open(os.path.join(extensions, 'roundtrip-job.json'), 'w') as f:
            json.dump(job, f)

        # One Tiled start: the job above runs as Tiled loads its extensions, then the command line
        # exports the map drawn from scratch.
        for name in ('scratch-level.tmx', 'fault-level.tmx'):
            shutil.copy(os.path.join(SOURCE, 'tests', 'tiled', name), home)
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
