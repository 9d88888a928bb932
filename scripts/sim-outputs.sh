#!/usr/bin/env bash
# Records what gleamora-sim prints for every shipped level and every test level, under several
# seeds, tap lists and bonus choices: per run its stdout then its exit code (.out) and its stderr
# (.err), so two builds can be compared byte for byte:
#   scripts/sim-outputs.sh OLD/gleamora-sim /tmp/before
#   scripts/sim-outputs.sh build/tools/sim/gleamora-sim /tmp/after
#   diff -r /tmp/before /tmp/after && echo identical
# or in one go: scripts/sim-outputs.sh --compare OLD/gleamora-sim build/tools/sim/gleamora-sim
# Both binaries read the level files of this checkout (content/level/levels.json and
# tests/fixtures/levels/*.json), so a change of the shipped levels never shows up as a difference.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)

if [[ ${1:-} == --compare ]]; then
  [[ $# -eq 3 ]] || { echo "usage: $0 --compare OLD_SIM NEW_SIM" >&2; exit 2; }
  work=$(mktemp -d)
  trap 'rm -rf "$work"' EXIT
  "$0" "$2" "$work/old"
  "$0" "$3" "$work/new"
  if diff -r "$work/old" "$work/new" >"$work/diff"; then
    echo "identical: $(ls "$work/old" | grep -c '\.out$') runs, stdout, exit codes and stderr"
    exit 0
  fi
  head -c 4000 "$work/diff"
  echo "DIFFERENT: $(grep -c '^diff' "$work/diff" || true) files of $(ls "$work/old" | wc -l)" >&2
  exit 1
fi

[[ $# -eq 2 ]] || { echo "usage: $0 SIM OUTDIR | $0 --compare OLD_SIM NEW_SIM" >&2; exit 2; }
sim=$(realpath "$1")
out=$2
mkdir -p "$out"

# Tap lists: pseudo-random cells of the largest board, a sweep of the lower rows, and taps on and
# beyond the edges (rejected, or taken by the nearest row or column).
random_taps() {
  local state=$1 taps="" i
  for ((i = 0; i < 40; ++i)); do
    state=$(((state * 1103515245 + 12345) % 2147483648))
    taps+="$(((state / 65536) % 10)),$(((state / 16) % 9)) "
  done
  echo "$taps"
}
sweep=""
for r in 9 8 7 6 5 4; do for c in 0 2 4 6 8; do sweep+="$r,$c "; done; done
tap_lists=("$(random_taps 1)" "$(random_taps 99)" "$sweep" "-1,0 0,-1 -2,3 3,-2 12,3 3,10 0,0 4,4 2,2")

level_count() {
  python3 -c 'import json,sys
try: print(len(json.load(open(sys.argv[1]))["levels"]))
except Exception: print(0)' "$1"
}

jobs=()
for file in "$root/content/level/levels.json" "$root"/tests/fixtures/levels/*.json; do
  count=$(level_count "$file")
  # A file that does not parse is played once, so its error message and exit code are compared.
  [[ $count -gt 0 ]] || count=1
  name=$(basename "$(dirname "$file")")-$(basename "$file" .json)
  for ((level = 1; level <= count; ++level)); do
    for seed in 1 7 12345; do
      for t in "${!tap_lists[@]}"; do
        jobs+=("$file|$level|$seed|${tap_lists[$t]}||$name-$level-s$seed-t$t")
      done
    done
    jobs+=("$file|$level|3|${tap_lists[0]}|rocket,bomb,cube|$name-$level-s3-bonus")
  done
done

run_one() {
  IFS='|' read -r file level seed taps bonus tag <<<"$1"
  local args=(--levels "$file" --level "$level" --seed "$seed" --taps "$taps")
  [[ -n $bonus ]] && args+=(--bonus "$bonus")
  local code=0
  "$SIM" "${args[@]}" >"$OUT/$tag.out" 2>"$OUT/$tag.err" || code=$?
  echo "exit $code" >>"$OUT/$tag.out"
}
export -f run_one
export SIM=$sim OUT=$out
printf '%s\n' "${jobs[@]}" | xargs -P 4 -I{} bash -c 'run_one "$1"' _ {}
