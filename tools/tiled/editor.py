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
        return {'name': name, 'command': sys.executable, 'arguments': '"%s" %s "%s" %%mapfile' % (me, verb, build),
                'workingDirectory': editor, 'enabled': True, 'saveBeforeExecute': True, 'showOutput': True,
                'shortcut': shortcut}
    # Tiled puts %mapfile in quotes itself. The extension loads from the configuration above; a
    # project extensions folder that exists would have Tiled ask whether to trust it, so the
    # project's names none there is.
    tiled_project = {
        'automappingRulesFile': '', 'extensionsPath': 'no-project-extensions', 'folders': [os.path.basename(folder)],
        'objectTypesFile': '', 'propertyTypes': [],
        'commands': [command('Play in Gleamora', 'play', 'F5'), command('Check the level file', 'check', 'F6'),
                     command('Bot win rates', 'bots', 'F7')]}
    project_file = os.path.join(editor, 'gleamora.tiled-project')
    with open(project_file, 'w') as f:
        json.dump(tiled_project, f, indent=4)
        f.write('\n')
    first = os.path.join(folder, 'level-001.gleamora') if count else None
    open_session(editor, project_file, first)
    print('gleamora editor: %d levels of %s in %s' % (count, levels, folder))
    if not open_tiled:
        return 0
    # No file on the command line: Tiled 1.8 takes a project only from its last session, and the
    # session opens the level.
    env = dict(os.environ, XDG_CONFIG_HOME=os.path.join(editor, 'config'))
    return subprocess.call(['tiled'], env=env)


def open_session(editor, project_file, first):
    """Makes Tiled start in the project: Tiled 1.8 opens no project named on its command line (it
    tries it as a map and gives up), only the one its last session names. So the project gets a
    session (gleamora.tiled-session beside it) and Tiled's settings in the project's own
    configuration name that session as the last one. A session the designer has worked in keeps its
    open maps; a new one opens the first level."""
    session_file = os.path.splitext(project_file)[0] + '.tiled-session'
    session = {}
    try:
        with open(session_file, encoding='utf-8') as f:
            session = json.load(f)
    except (OSError, ValueError):
        pass
    if not isinstance(session, dict):
        session = {}
    session['project'] = os.path.basename(project_file)
    folder = os.path.dirname(session_file)
    still_there = [name for name in session.get('openFiles', []) if isinstance(name, str)
                   and os.path.exists(os.path.join(folder, name))]
    if not still_there and first:
        still_there = [os.path.relpath(first, folder)]
        session['activeFile'] = still_there[0]
        session['expandedProjectPaths'] = [os.path.dirname(still_there[0])]
    session['openFiles'] = still_there
    with open(session_file, 'w') as f:
        json.dump(session, f, indent=4)
        f.write('\n')
    # Tiled's settings file (a Qt settings file): only the last session's line is ours, every other
    # line of it stays as Tiled wrote it.
    settings = os.path.join(editor, 'config', 'mapeditor.org', 'tiled.conf')
    os.makedirs(os.path.dirname(settings), exist_ok=True)
    try:
        with open(settings, encoding='utf-8') as f:
            lines = f.read().splitlines()
    except OSError:
        lines = []
    wanted = 'LastSession=' + session_file
    section, placed, out = None, False, []
    for line in lines:
        if line.startswith('['):
            if section == '[Project]' and not placed:
                out.append(wanted)
                placed = True
            section = line.strip()
        elif section == '[Project]' and line.startswith('LastSession='):
            if not placed:
                out.append(wanted)
                placed = True
            continue
        out.append(line)
    if not placed:
        if section != '[Project]':
            if out and out[-1] != '':
                out.append('')
            out.append('[Project]')
        out.append(wanted)
    with open(settings, 'w', encoding='utf-8') as f:
        f.write('\n'.join(out) + '\n')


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
            # The bot's progress line goes to stderr, which Tiled's console counts as an error.
            code = subprocess.call([os.path.join(build, 'tools', 'levels', 'gleamora-bot'), '--levels', levels,
                                    '--level', str(number), '--policy', policy, '--games', str(games), '--jobs', '2'],
                                   stderr=subprocess.STDOUT) or code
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
