#!/usr/bin/env bash
# Runs the best thing the build can show: the game, else the board player, else the engine example,
# else a headless demo.
set -euo pipefail
build=${1:-build}
for program in "$build/gleamora" "$build/tools/boardplay/gleamora-board" "$build/engine/engine-example"; do
  if [[ -x "$program" ]]; then exec "$program"; fi
done
echo "Nothing playable is built yet; running the headless engine demo instead."
exec "$build/tools/demo/gleamora-demo"
