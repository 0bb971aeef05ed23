#!/usr/bin/env bash
# Two copies of the game on one data folder, each on a display of its own,
# started together. Copy B plays a 10-question game without a miss and
# quits; then copy A, which read the ranking before B's game, plays one with
# a miss at every question and quits. Both rows are in rank.txt, each table
# in its order (B's 100.00 above A's accuracy), and A's ranking screen after
# its game already showed B's row beside its own.
source "$(dirname "$0")/lib.sh"
e2e_init
e2e_copy_program
e2e_use_bank "$(dirname "$0")/fixtures/one_question.txt"
rank="$E2E_DATA/rank.txt"

# Each copy: its display, its process, its standard error. The lib's
# functions follow the copy chosen with use_copy.
declare -A display pid
start_copy() {
  e2e_start_xvfb
  display[$1]=$DISPLAY
  SDL_AUDIODRIVER=dummy "$E2E_PROGRAM" >"$E2E_TMP/$1.out" 2>"$E2E_TMP/$1.err" &
  pid[$1]=$!
}
use_copy() {
  export DISPLAY=${display[$1]}
  E2E_APP_PID=${pid[$1]}
  cp "$E2E_TMP/$1.err" "$E2E_TMP/program.err" 2>/dev/null || true
}
# The copy not in use is ended too, whatever ends the scenario.
trap 'status=$?; for p in "${pid[@]}"; do kill "$p" 2>/dev/null || true; done; (exit $status); e2e_cleanup' EXIT

start_copy A
start_copy B
use_copy A
win_a=$(e2e_wait_window Tavrin)
e2e_wait_title >/dev/null
use_copy B
win_b=$(e2e_wait_window Tavrin)
e2e_wait_title >/dev/null

# From a ranking screen: back to the title, and quit.
quit_copy() {
  e2e_key "$1" Escape
  e2e_wait_title >/dev/null
  e2e_key "$1" Escape
  e2e_expect_exit 0
  pid[$2]=""
}

e2e_play_to_result "$win_b" 1 bravo 123
e2e_key "$win_b" Return
e2e_wait_ranking >/dev/null
quit_copy "$win_b" B
[[ ! -s "$E2E_TMP/B.err" ]] || e2e_fail "copy B wrote to standard error: $(cat "$E2E_TMP/B.err")"
[[ $(e2e_rank_rows "$rank" 1) == "bravo 100.00" ]] || e2e_fail "B's row is not in rank.txt: $(e2e_rank_rows "$rank" 1)"

use_copy A
e2e_play_to_result "$win_a" 1 alpha 1x23
e2e_key "$win_a" Return
e2e_wait_ranking >/dev/null
# Rows 0 and 1 of both tables hold names: B's row came in with A's.
screen=$(e2e_screenshot)
for box in "80 180 160 205 speed row 0" "80 220 160 245 speed row 1" \
  "380 180 460 205 accuracy row 0" "380 220 460 245 accuracy row 1"; do
  read -r x0 y0 x1 y1 what <<<"$box"
  e2e_expect_box "$x0" "$y0" "$x1" "$y1" "$E2E_WHITE" "name in $what on A's ranking screen" "$screen"
done
quit_copy "$win_a" A
[[ ! -s "$E2E_TMP/A.err" ]] || e2e_fail "copy A wrote to standard error: $(cat "$E2E_TMP/A.err")"

e2e_expect_rank_file "$rank"
e2e_expect_no_temporaries "$rank"
speed=$(e2e_rank_rows "$rank" 0)
accuracy=$(e2e_rank_rows "$rank" 1)
e2e_log "10-question speed: $(echo $speed); accuracy: $(echo $accuracy)"
[[ $(wc -l <<<"$speed") == 2 && $(wc -l <<<"$accuracy") == 2 ]] ||
  e2e_fail "rank.txt does not hold the two rows: speed [$speed], accuracy [$accuracy]"
sort -k2,2 -g -r -s <<<"$speed" | cmp -s - <(echo "$speed") || e2e_fail "the speed table is out of order: $speed"
[[ $(sed -n 1p <<<"$accuracy") == "bravo 100.00" ]] || e2e_fail "accuracy row 0 is not B's: $accuracy"
[[ $(sed -n 2p <<<"$accuracy") =~ ^alpha\ [0-9]+\.[0-9]{2}$ ]] || e2e_fail "accuracy row 1 is not A's: $accuracy"
grep -q '^bravo ' <<<"$speed" && grep -q '^alpha ' <<<"$speed" || e2e_fail "a speed row is missing: $speed"
e2e_log "passed"
