#!/usr/bin/env python3
"""The level editor's two halves outside Tiled (docs/level-editor.md).

    editor.py project BUILD LEVELS [--open]   lays out BUILD/editor: a Tiled configuration of its own
                                              with the extension, a project whose commands play,
                                              check and bot-test the open level, and one
                                              level-NNN.gleamora reference per level of LEVELS;
                                              with --open, starts Tiled on it
    editor.py play|check|bots BUILD MAPFILE   what the project's commands run on the open map
"""
import json
import os
import shutil
import subprocess
import sys


def fail(message):
    print('gleamora editor: ' + message, file=sys.stderr)
    return 2


def locate(map_file):
    """(level file, level number) of a .gleamora file: a reference, or a level file of its own."""
    with open(map_file, encoding='utf-8') as f:
        value = json.load(f)
    if isinstance(value, dict) and isinstance(value.get('file'), str):
        return os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(map_file)), value['file'])), int(value['level'])
    return os.path.abspath(map_file), 1


def project(build, levels, open_tiled):
    build, levels = os.path.abspath(build), os.path.abspath(levels)
    editor = os.path.join(build, 'editor')
    extensions = os.path.join(editor, 'extensions')
    if not os.path.exists(os.path.join(extensions, 'tilesets', 'gleamora-pieces.tsx')):
        return fail('no tilesets in %s: build first (make editor does)' % extensions)
    try:
        with open(levels, encoding='utf-8') as f:
            count = len(json.load(f)['levels'])
    except (OSError, ValueError, KeyError, TypeError) as e:
        return fail('%s is not a level file: %s' % (levels, e))
    # The configuration is the project's own: Tiled reads and writes its settings there, never in
    # the user's, and loads the extension from it.
    config = os.path.join(editor, 'config', 'tiled')
    os.makedirs(config, exist_ok=True)
    installed = os.path.join(config, 'extensions')
    if os.path.islink(installed) or os.path.exists(installed):
        shutil.rmtree(installed) if not os.path.islink(installed) else os.remove(installed)
    os.symlink(extensions, installed)
    # One reference per level, in a folder named after the level file; old ones of levels since
    # removed go, so the project lists what the file holds.
    folder = os.path.join(editor, os.path.splitext(os.path.basename(levels))[0])
    os.makedirs(folder, exist_ok=True)
    for name in os.listdir(folder):
        if name.endswith('.gleamora'):
            os.remove(os.path.join(folder, name))
    for n in range(1, count + 1):
        with open(os.path.join(folder, 'level-%03d.gleamora' % n), 'w') as f:
            json.dump({'file': os.path.relpath(levels, folder), 'level': n}, f)
            f.write('\n')
    me = os.path.abspath(__file__)

    def command(name, verb, shortcut):
        return {'name': name, 'command': sys.executable, 'arguments': '"%s" %s "%s" "%%mapfile"' % (me, verb, build),
                'workingDirectory': editor, 'enabled': True, 'saveBeforeExecute': True, 'showOutput': True,
                'shortcut': shortcut}
    tiled_project = {
        'automappingRulesFile': '', 'extensionsPath': 'extensions', 'folders': [os.path.basename(folder)],
        'objectTypesFile': '', 'propertyTypes': [],
        'commands': [command('Play in Gleamora', 'play', 'F5'), command('Check the level file', 'check', 'F6'),
                     command('Bot win rates', 'bots', 'F7')]}
    project_file = os.path.join(editor, 'gleamora.tiled-project')
    with open(project_file, 'w') as f:
        json.dump(tiled_project, f, indent=4)
        f.write('\n')
    print('gleamora editor: %d levels of %s in %s' % (count, levels, folder))
    if not open_tiled:
        return 0
    env = dict(os.environ, XDG_CONFIG_HOME=os.path.join(editor, 'config'))
    first = os.path.join(folder, 'level-001.gleamora')
    return subprocess.call(['tiled', project_file, first] if count else ['tiled', project_file], env=env)


def run_command(verb, build, map_file):
    try:
        levels, number = locate(map_file)
    except (OSError, ValueError, KeyError, TypeError) as e:
        return fail('%s is not a Gleamora level (%s): open a .gleamora file of the project' % (map_file, e))
    build = os.path.abspath(build)
    if verb == 'play':
        # A save of the editor's own, so play-testing never touches a player's progress.
        args = [os.path.join(build, 'gleamora'), '--levels', levels, '--level', str(number),
                '--save', os.path.join(build, 'editor', 'play-save.db')]
        print('playing level %d of %s' % (number, levels), flush=True)
        return subprocess.call(args)
    if verb == 'check':
        run = subprocess.run([os.path.join(build, 'tools', 'levels', 'gleamora-levels'), 'check', levels],
                             capture_output=True, text=True)
        lines = (run.stdout + run.stderr).splitlines()
        mine = [l for l in lines if l.startswith('level %d:' % number) or l.startswith('level %d,' % number)]
        print('level %d: %s' % (number, 'no problems' if not mine else '%d problem%s' % (len(mine), 's' if len(mine) > 1 else '')))
        for line in mine:
            print('  ' + line)
        print('the whole file: ' + (lines[-1] if lines else '(no answer)'))
        return run.returncode
    if verb == 'bots':
        print('playing level %d of %s: 100 greedy and 20 lookahead games...' % (number, levels), flush=True)
        code = 0
        for policy, games in (('greedy', 100), ('lookahead', 20)):
            code = subprocess.call([os.path.join(build, 'tools', 'levels', 'gleamora-bot'), '--levels', levels,
                                    '--level', str(number), '--policy', policy, '--games', str(games), '--jobs', '2']) or code
        return code
    return fail('unknown command "%s" (play, check, bots)' % verb)


def main(argv):
    if len(argv) >= 3 and argv[0] == 'project':
        return project(argv[1], argv[2], '--open' in argv[3:])
    if len(argv) == 3 and argv[0] in ('play', 'check', 'bots'):
        return run_command(argv[0], argv[1], argv[2])
    print(__doc__, file=sys.stderr)
    return 2


sys.exit(main(sys.argv[1:]))
