#!/usr/bin/env bash
# The screenshot tour: plays the real game from scripts and writes build/tour/NN-name.png, one
# picture per scene, map position and dialog, for review. Each stop starts from a save of its own
# prepared with gleamora-save, so a tour never touches the player's progress.
set -euo pipefail
build=${1:-build}
out="$build/tour"
game="$build/gleamora"
save_tool="$build/tools/save/gleamora-save"
rm -rf "$out"
mkdir -p "$out"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy

# stop NAME "KEY=VALUE ..." SCRIPT [CONTENT]: runs SCRIPT on a fresh save holding those keys, with
# the content folder CONTENT searched before the game's own when it is given.
stop() {
  local name=$1 keys=$2 script=$3 content=${4:-}
  local save="$work/$name.db"
  local extra=()
  [[ -z "$content" ]] || extra=(--content "$content")
  # shellcheck disable=SC2086
  [[ -z "$keys" ]] || "$save_tool" "$save" $keys
  printf '%s\n' "$script" | sed "s#@OUT@#$out#g" >"$work/$name.script"
  if ! "$game" --headless --seed 1 --save "$save" "${extra[@]}" --script "$work/$name.script" >"$work/$name.log"; then
    echo "tour: the stop \"$name\" failed:" >&2
    cat "$work/$name.log" >&2
    exit 1
  fi
}

stop first-run "" "
screenshot @OUT@/01-start.png
press btn_play
screenshot @OUT@/02-map-bottom.png
press btn_setting
screenshot @OUT@/05-settings.png
back
press btn_plus
screenshot @OUT@/06-store.png
back
press btn_dailyBonus
screenshot @OUT@/07-daily-first-run.png
press btn_collect
wait 1
screenshot @OUT@/08-daily-collected.png
back
screenshot @OUT@/09-map-daily-countdown.png
back
screenshot @OUT@/13-exit.png"

stop map-stars "toplevel=4 star1=3 star2=2 star3=1 dailyBonusDlgShowed=true" "
press btn_play
screenshot @OUT@/03-map-stars.png"

stop map-locked-block "toplevel=15 dailyBonusDlgShowed=true" "
press btn_play
screenshot @OUT@/04-map-locked-block.png"

stop map-end "toplevel=235 dailyBonusDlgShowed=true rateok=true" "
press btn_play
screenshot @OUT@/10-map-coming-soon.png"

stop rating "toplevel=25 dailyBonusDlgShowed=true" "
press btn_play
screenshot @OUT@/11-rating.png"

# A level from its start to a win, and the next one to the offer of moves and a loss, on two tour
# levels of scripts/tour-levels (a red square that wins in one tap; one move for a target of 30; the
# first again, since the next-level button leads on only below the last two levels).
levels="$(dirname "$0")/tour-levels"
stop level-win "dailyBonusDlgShowed=true" "
press btn_play
level 1
screenshot @OUT@/14-level-start.png
press btn_play
screenshot @OUT@/15-play.png
back
screenshot @OUT@/16-pause.png
press btn_resume
tap 188 100
screenshot @OUT@/17-booster-aimed.png
tap 188 100
cell 3 3
wait 2
screenshot @OUT@/18-win.png
press btn_next
press btn_play
cell 2 2
screenshot @OUT@/19-out-of-moves.png
press btn_close
screenshot @OUT@/20-lose.png" "$levels"

stop booster-purchase "dailyBonusDlgShowed=true boosterHammer=0 TotalGold=34" "
press btn_play
level 1
press btn_play
tap 188 100
screenshot @OUT@/21-booster-purchase.png
press btn_buy
screenshot @OUT@/22-store-over-purchase.png" "$levels"

stop coin-bonus "toplevel=21 dailyBonusDlgShowed=true rateok=true" "
press btn_play
level 20
screenshot @OUT@/12-coin-bonus.png"

count=$(find "$out" -name '*.png' | wc -l)
echo "tour: $count pictures in $out"
