#!/usr/bin/env bash
# Plays every shipped level and every level of tests/fixtures/levels/*.json through two gleamora-sim
# binaries with several seeds, tap lists and bonus choices, and compares what they print (stdout,
# stderr and the exit code) byte for byte. A change of structure must leave them all identical.
#
#   scripts/sim-compare.sh BASELINE_SIM [NEW_SIM]
#   scripts/sim-compare.sh --record SIM OUTDIR
#
# NEW_SIM defaults to build/tools/sim/gleamora-sim of this checkout. Each binary reads the content
# folders it was built with. Exit 0 when every run matches; 1 with the first differences otherwise.
# --record plays the same runs through one binary and keeps what each printed in OUTDIR (N.out,
# N.err, N.rc for run N), for when the two programs are not at hand together: record before and
# after, then `diff -r BEFORE AFTER`.
set -u

here="$(cd "$(dirname "$0")/.." && pwd)"
usage="usage: scripts/sim-compare.sh BASELINE_SIM [NEW_SIM] | scripts/sim-compare.sh --record SIM OUTDIR"
record=""
if [ "${1:-}" = --record ]; then
    [ $# -eq 3 ] || { echo "$usage" >&2; exit 2; }
    base="$2" new="$2" record="$3"
    mkdir -p "$record" || exit 2
else
    base="${1:?$usage}"
    new="${2:-$here/build/tools/sim/gleamora-sim}"
fi
for bin in "$base" "$new"; do
    [ -x "$bin" ] || { echo "sim-compare: \"$bin\" is not an executable" >&2; exit 2; }
done

# Boosters are played only when both binaries know them (--boosters and booster taps).
boosters=0
"$base" --help 2>/dev/null | grep -q -- --boosters && "$new" --help 2>/dev/null | grep -q -- --boosters && boosters=1

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

# Level counts and sizes ("height width" a line) of a level file; nothing for a file that is not
# valid JSON (it is still run once, for its message).
sizes() {
    python3 - "$1" <<'EOF' 2>/dev/null
import json, sys
try:
    levels = json.load(open(sys.argv[1])).get("levels", [])
except Exception:
    levels = []
for level in levels if isinstance(levels, list) else []:
    h = level.get("Height", 0) if isinstance(level, dict) else 0
    w = level.get("Width", 0) if isinstance(level, dict) else 0
    print(max(int(h) if isinstance(h, int) else 0, 1), max(int(w) if isinstance(w, int) else 0, 1))
EOF
}

# Tap lists for a board of h rows and w columns: none, the diagonal, every cell row by row, a
# pseudo-random 40 taps (fixed by `salt`), taps off the board, and 40 pseudo-random taps anywhere
# on the largest board (10 x 9, so beyond a smaller one) followed by taps far off every edge.
taplists() {
    local h=$1 w=$2 salt=$3
    echo ""
    awk -v h="$h" -v w="$w" 'BEGIN { n = h < w ? h : w; s = ""; for (i = 0; i < n; i++) s = s i "," i " "; print s }'
    awk -v h="$h" -v w="$w" 'BEGIN { s = ""; for (r = 0; r < h; r++) for (c = 0; c < w; c++) s = s r "," c " "; print s }'
    awk -v h="$h" -v w="$w" -v salt="$salt" 'BEGIN { srand(salt); s = "";
        for (i = 0; i < 40; i++) s = s int(rand() * h) "," int(rand() * w) " "; print s }'
    echo "-1,0 0,-1 $h,0 0,$w 0,0"
    awk -v salt="$salt" 'BEGIN { srand(salt + 1); s = "";
        for (i = 0; i < 40; i++) s = s int(rand() * 10) "," int(rand() * 9) " ";
        print s "-2,3 3,-2 12,3 3,10 0,0 4,4 2,2" }'
}

cases="$work/cases"
: >"$cases"
add_file() {  # file (empty: the shipped levels)
    local file=$1 arg="" n=0
    [ -n "$file" ] && arg="--levels $file"
    local list
    if [ -n "$file" ]; then list="$(sizes "$file")"; else list="$(sizes "$here/content/level/levels.json")"; fi
    if [ -z "$list" ]; then
        printf '%s\x1f%s\x1f%s\x1f%s\x1f%s\n' "$arg" 1 1 "" "" >>"$cases"
        return
    fi
    while read -r h w; do
        n=$((n + 1))
        for seed in 1 2 7 4242; do
            local k=0
            while IFS= read -r taps; do
                k=$((k + 1))
                printf '%s\x1f%s\x1f%s\x1f%s\x1f%s\n' "$arg" "$n" "$seed" "$taps" "" >>"$cases"
                # The bonus boosters on the first seed only: they place pieces before the first step.
                [ "$seed" = 1 ] && [ $k -le 2 ] &&
                    printf '%s\x1f%s\x1f%s\x1f%s\x1f%s\n' "$arg" "$n" "$seed" "$taps" "rocket,bomb,cube" >>"$cases"
            done < <(taplists "$h" "$w" "$((n * 131 + seed))")
        done
    done <<<"$list"
    # Every booster once, then plain taps, with stocks to spend.
    if [ $boosters = 1 ]; then
        n=0
        while read -r h w; do
            n=$((n + 1))
            local r1=$((h > 1 ? 1 : 0)) c1=$((w > 1 ? 1 : 0)) r2=$((h - 1)) c2=$((w - 1))
            for seed in 1 7; do
                printf '%s\x1f%s\x1f%s\x1f%s\x1f%s\n' "$arg" "$n" "$seed" \
                    "hammer@0,0 row@$r1,$c1 column@$r2,$c2 cube@$r1,0 shuffler 0,0 $r1,$c1 $r2,$c2 0,$c2" "!boosters" >>"$cases"
            done
        done <<<"$list"
    fi
    # One level past the end, for the message.
    printf '%s\x1f%s\x1f%s\x1f%s\x1f%s\n' "$arg" "$((n + 1))" 1 "" "" >>"$cases"
}
add_file ""
for f in "$here"/tests/fixtures/levels/*.json; do add_file "$f"; done

run_one() {  # index; reads its case from the cases file
    local i=$1 arg level seed taps bonus line
    line="$(sed -n "${i}p" "$cases")"
    # The unit separator, not a tab: a tab is white space to read, so the empty first field of a
    # shipped level's case would vanish and every field after it move up one.
    IFS=$'\x1f' read -r arg level seed taps bonus <<<"$line"
    local extra=()
    if [ "$bonus" = "!boosters" ]; then
        extra=(--boosters "hammer=3,shuffler=3,row=3,column=3,cube=3")
        bonus=""
    elif [ -n "$bonus" ]; then
        extra=(--bonus "$bonus")
    fi
    if [ -n "$record" ]; then
        # shellcheck disable=SC2086
        "$new" $arg --level "$level" --seed "$seed" --taps "$taps" "${extra[@]}" >"$record/$i.out" 2>"$record/$i.err"
        echo $? >"$record/$i.rc"
        return
    fi
    for side in base new; do
        local bin=$base
        [ $side = new ] && bin=$new
        # shellcheck disable=SC2086
        "$bin" $arg --level "$level" --seed "$seed" --taps "$taps" "${extra[@]}" \
            >"$work/$i.$side.out" 2>"$work/$i.$side.err"
        echo $? >"$work/$i.$side.rc"
    done
    for part in out err rc; do
        if ! cmp -s "$work/$i.base.$part" "$work/$i.new.$part"; then
            echo "DIFF ($part): $arg --level $level --seed $seed --taps \"$taps\" ${extra[*]}"
            diff "$work/$i.base.$part" "$work/$i.new.$part" | head -6
        fi
    done
    rm -f "$work/$i".*
}
export -f run_one
export base new work cases record

total=$(wc -l <"$cases")
report="$work/report"
seq 1 "$total" | xargs -P 4 -I{} bash -c 'run_one {}' >"$report"
if [ -n "$record" ]; then
    echo "sim-compare: $total runs recorded in $record"
    exit 0
fi
if [ -s "$report" ]; then
    echo "sim-compare: $(grep -c '^DIFF' "$report") differences in $total runs"
    head -60 "$report"
    exit 1
fi
echo "sim-compare: $total runs, all identical (stdout, stderr, exit code)"
