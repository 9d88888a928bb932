#!/usr/bin/env python3
"""Kills the real game with SIGKILL at random moments while it wins level after level, restarts it on
the same save, and checks after every kill that the save still opens and that no acknowledged win
was lost.

The game (`gleamora --headless --script`) plays a content folder of LEVELS copies of the tour's
one-tap level (scripts/tour-levels, level 1: a red square), winning each and going on with the
result dialog's next button, with a `state` line after every win. A win is acknowledged once its
state line has been read: the game printed it after the save said so. After each kill the save is
opened by SQLite (`PRAGMA integrity_check` must say ok) and then by the game itself, whose first
state line must show at least the acknowledged top level, stars and gold, with nothing on standard
error (no damaged save, no copy still holding it). A start on the map at a multiple of 20 takes the
level's coin bonus first; a kill that leaves that bonus marked taken without its gold is a fault
too. A save that reaches the last levels starts again from a fresh one. Prints kills, wins
acknowledged, restarts and every fault, and keeps the save and script a faulty start found in
build-kill/faults/; exit 1 on a fault.

    scripts/kill-runs.py --game build/gleamora --kills 300 [--jobs 2] [--levels 300] [--seed N]
"""
import argparse
import json
import os
import random
import shutil
import sqlite3
import subprocess
import sys
import tempfile
import threading
import time

HERE = os.path.dirname(os.path.abspath(__file__))


def make_content(folder, levels):
    with open(os.path.join(HERE, "tour-levels", "level", "levels.json")) as f:
        one_tap = json.load(f)["levels"][0]
    os.makedirs(os.path.join(folder, "level"), exist_ok=True)
    with open(os.path.join(folder, "level", "levels.json"), "w") as f:
        json.dump({"levels": [one_tap] * levels}, f)


def script_from(top, levels, coin_bonus):
    """Start scene, map, the level at the top (taking its coin bonus when the map offers one), then
    win and go on to the next up to the last but two (the next button leads on only below the last
    two levels)."""
    lines = ["state", "press btn_play", f"level {top}"]
    if coin_bonus:
        lines += ["press btn_get"]
    lines += ["press btn_play"]
    for _ in range(top, levels - 1):
        lines += ["cell 3 3", "state", "press btn_next", "press btn_play"]
    return "\n".join(lines) + "\n"


class Job:
    def __init__(self, args, index, work, content, totals, rng):
        self.args, self.index, self.work, self.content = args, index, work, content
        self.totals, self.rng = totals, rng
        self.save = os.path.join(work, f"job{index}-save.db")
        self.before = os.path.join(work, f"job{index}-before")
        self.round = 0
        self.fresh_save()

    def fresh_save(self):
        for suffix in ("", "-wal", "-shm", ".lock"):
            if os.path.exists(self.save + suffix):
                os.remove(self.save + suffix)
        subprocess.run([self.args.save_tool, self.save, "dailyBonusDlgShowed=true", "rateok=true"], check=True)
        self.acked = {"topLevel": 1, "stars": 0, "gold": 0}
        self.round += 1

    def fault(self, what):
        with self.totals["lock"]:
            self.totals["faults"].append(f"job {self.index}, round {self.round}: {what}")
            kept = os.path.join(self.args.out, f"fault-{len(self.totals['faults'])}")
        # The save as the failing start found it, its script and command, to run it again by hand.
        shutil.copytree(self.before, kept)
        with open(os.path.join(kept, "what.txt"), "w") as f:
            f.write(what + "\n" + " ".join(self.command) + "\n")
        print(f"kill-runs: FAULT job {self.index}: {what} (kept in {kept})", flush=True)

    def saved(self, key):
        """A value of the save as SQLite reads it, or None."""
        try:
            db = sqlite3.connect(self.save)
            row = db.execute("SELECT value FROM store WHERE key = ?", (key,)).fetchone()
            db.close()
            return row[0] if row else None
        except sqlite3.Error:
            return None

    def integrity(self):
        try:
            db = sqlite3.connect(self.save)
            result = db.execute("PRAGMA integrity_check").fetchone()[0]
            db.close()
            return result
        except sqlite3.Error as e:
            return f"sqlite error: {e}"

    def run_once(self, kill_after):
        """One start of the game; returns (killed, state lines read, stderr)."""
        shutil.rmtree(self.before, ignore_errors=True)
        os.makedirs(self.before)
        for suffix in ("", "-wal"):
            if os.path.exists(self.save + suffix):
                shutil.copy(self.save + suffix, os.path.join(self.before, "save.db" + suffix))
        script = os.path.join(self.before, "run.script")
        top = self.acked["topLevel"]
        # The map pays a coin bonus the first time a level of a multiple of 20 is chosen: the gold
        # must come with the mark that it was taken.
        self.bonus = top if top % 20 == 0 and not self.saved(f"CoinBonus{top}") else 0
        self.gold_before = self.saved("TotalGold") or 0
        with open(script, "w") as f:
            f.write(script_from(top, self.args.levels, self.bonus))
        env = dict(os.environ, SDL_VIDEODRIVER="dummy", SDL_AUDIODRIVER="dummy")
        errfile = tempfile.TemporaryFile()
        self.command = [self.args.game, "--headless", "--seed", str(self.rng.randrange(1 << 30)),
                        "--save", self.save, "--content", self.content, "--script", script]
        proc = subprocess.Popen(self.command, stdout=subprocess.PIPE, stderr=errfile, env=env, text=True)
        states = []

        def read():
            for line in proc.stdout:
                if line.startswith("{"):
                    states.append(json.loads(line))
        reader = threading.Thread(target=read)
        reader.start()
        killed = False
        try:
            proc.wait(timeout=kill_after)
        except subprocess.TimeoutExpired:
            proc.kill()  # SIGKILL
            proc.wait()
            killed = True
        reader.join()
        errfile.seek(0)
        err = errfile.read().decode(errors="replace")
        if not killed and proc.returncode != 0:
            self.fault(f"exit status {proc.returncode} without a kill: {err.strip()[:300]}")
        return killed, states, err

    def check_opened(self, states, err):
        if err.strip():
            self.fault(f"standard error after a kill: {err.strip()[:300]}")
        if not states:
            return
        first = states[0]
        for key, value in self.acked.items():
            if first.get(key, -1) < value:
                self.fault(f"{key} {first.get(key)} after a kill, {value} acknowledged before it")

    def loop(self):
        checking = False  # the first start after a kill must show the acknowledged progress
        while True:
            with self.totals["lock"]:
                if self.totals["kills"] >= self.args.kills or self.totals["faults"] and not self.args.keep_going:
                    return
            kill_after = self.rng.uniform(self.args.min_seconds, self.args.max_seconds)
            killed, states, err = self.run_once(kill_after)
            if checking:
                self.check_opened(states, err)
                with self.totals["lock"]:
                    self.totals["checked"] += 1 if states else 0
            wins = 0
            for s in states[1:]:
                if s.get("scene") == "GamePlayScene" and s.get("topLevel", 0) > self.acked["topLevel"]:
                    wins += 1
                for key in self.acked:
                    self.acked[key] = max(self.acked[key], s.get(key, 0))
            with self.totals["lock"]:
                self.totals["starts"] += 1
                self.totals["wins"] += wins
                if killed:
                    self.totals["kills"] += 1
                    self.totals["early"] += 0 if states else 1
            if killed:
                result = self.integrity()
                if result != "ok":
                    self.fault(f"integrity_check after a kill: {result}")
                if self.bonus and self.saved(f"CoinBonus{self.bonus}") and \
                        (self.saved("TotalGold") or 0) < self.gold_before + 20:
                    self.fault(f"the coin bonus of level {self.bonus} is marked taken, but the gold is "
                               f"{self.saved('TotalGold')}, {self.gold_before} before it")
                checking = True
            else:
                checking = False
                with self.totals["lock"]:
                    self.totals["rounds"] += 1
                self.fresh_save()


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--game", default="build/gleamora")
    parser.add_argument("--save-tool", default=None, help="gleamora-save (default: beside the game)")
    parser.add_argument("--kills", type=int, default=300)
    parser.add_argument("--jobs", type=int, default=2)
    parser.add_argument("--levels", type=int, default=300)
    parser.add_argument("--min-seconds", type=float, default=0.005, help="earliest kill after a start")
    parser.add_argument("--max-seconds", type=float, default=1.0, help="latest kill after a start")
    parser.add_argument("--seed", type=int, default=int(time.time()))
    parser.add_argument("--keep-going", action="store_true", help="go on after a fault")
    parser.add_argument("--out", default="build-kill/faults", help="where the save and script of a fault are kept")
    args = parser.parse_args()
    shutil.rmtree(args.out, ignore_errors=True)
    os.makedirs(args.out)
    if args.save_tool is None:
        args.save_tool = os.path.join(os.path.dirname(args.game), "tools", "save", "gleamora-save")
    totals = {"lock": threading.Lock(), "kills": 0, "starts": 0, "wins": 0, "checked": 0, "rounds": 0,
              "early": 0, "faults": []}
    start = time.time()
    with tempfile.TemporaryDirectory(prefix="kill-runs-") as work:
        content = os.path.join(work, "content")
        make_content(content, args.levels)
        rng = random.Random(args.seed)
        jobs = [Job(args, i, work, content, totals, random.Random(rng.randrange(1 << 62))) for i in range(args.jobs)]
        threads = [threading.Thread(target=j.loop) for j in jobs]
        for t in threads:
            t.start()
        for t in threads:
            t.join()
        top = [j.acked["topLevel"] for j in jobs]
    minutes = (time.time() - start) / 60
    print(f"kill-runs (seed {args.seed}): {totals['kills']} kills in {totals['starts']} starts "
          f"({totals['early']} kills before the first state line), "
          f"{minutes:.1f} min with {args.jobs} jobs: {totals['wins']} wins acknowledged, "
          f"{totals['checked']} restarts checked, {totals['rounds']} runs to the end of the levels, "
          f"top levels at the end {top}; {len(totals['faults'])} faults")
    for f in totals["faults"]:
        print(f"  {f}")
    return 1 if totals["faults"] else 0


if __name__ == "__main__":
    sys.exit(main())
