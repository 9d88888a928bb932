#!/usr/bin/env bash
# Runs every libFuzzer target of tests/fuzz/ (built in BUILD by `make fuzz`) for SECONDS each, up
# to JOBS targets at a time, starting from the seed corpus in the tree. New inputs go to
# BUILD/fuzz-corpus/<target>/; crashes, leaks, timeouts and out-of-memory inputs are kept in
# tests/fuzz/crashes/<target>/, where `make test` replays them from then on.
# With FUZZ_RUNS set, each target runs that many inputs instead of for a time; FUZZ_TARGETS
# ("level layout") picks some of the targets.
#   scripts/fuzz.sh build-fuzz 60 1
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build-fuzz}
seconds=${2:-60}
jobs=${3:-1}
read -r -a targets <<<"${FUZZ_TARGETS:-level layout plist bmfont png_header sim_arguments}"

run_target() {
  local t=$1 bin="$build/tests/fuzz/fuzz_$1" work="$build/fuzz-corpus/$1" crashes="tests/fuzz/crashes/$1"
  mkdir -p "$work" "$crashes"
  local limit=(-max_total_time="$seconds")
  [[ -n "${FUZZ_RUNS:-}" ]] && limit=(-runs="$FUZZ_RUNS")
  local before after start end status=0
  before=$(find "$crashes" -type f ! -name '.*' | wc -l)
  start=$(date +%s)
  "$bin" "$work" "tests/fuzz/corpus/$t" "${limit[@]}" -artifact_prefix="$crashes/" -timeout=30 \
    -rss_limit_mb=2048 -max_len=16384 -print_final_stats=1 >"$build/fuzz-$t.log" 2>&1 || status=$?
  end=$(date +%s)
  after=$(find "$crashes" -type f ! -name '.*' | wc -l)
  local runs
  runs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$build/fuzz-$t.log" | grep -o '[0-9]*$' | tail -1)
  echo "fuzz $t: ${runs:-?} inputs in $((end - start)) s, $((after - before)) new crash file(s), exit $status" \
       "(log: $build/fuzz-$t.log)"
  if [[ $after -eq $before && $status -eq 0 ]]; then echo ok >"$build/fuzz-$t.result"; else echo failed >"$build/fuzz-$t.result"; fi
}

for t in "${targets[@]}"; do
  if [[ ! -x "$build/tests/fuzz/fuzz_$t" ]]; then
    echo "fuzz: $build/tests/fuzz/fuzz_$t is missing (run make fuzz)" >&2
    exit 2
  fi
  rm -f "$build/fuzz-$t.result"
done
for t in "${targets[@]}"; do
  run_target "$t" &
  while [[ $(jobs -rp | wc -l) -ge $jobs ]]; do sleep 1; done
done
wait
failed=0
for t in "${targets[@]}"; do
  [[ "$(cat "$build/fuzz-$t.result" 2>/dev/null)" == ok ]] || failed=1
done
[[ $failed -eq 0 ]] && echo "fuzz: no crashes" || echo "fuzz: crashes kept in tests/fuzz/crashes/ (replayed by make test)"
exit $failed
