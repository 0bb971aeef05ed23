#!/usr/bin/env bash
# A 10-question challenge game to its ranking screen: Enter on the result
# writes the new row into rank.txt at once (the program still runs), and the
# ranking screen shows its heading, the new name in the first row above the
# earlier leader, and yellow sparkles thrown from the new rows.
source "$(dirname "$0")/lib.sh"
e2e_init
e2e_start_xvfb
e2e_copy_program
e2e_use_bank "$(dirname "$0")/fixtures/one_question.txt"

# An earlier leader with a slow speed and a poor accuracy, to be passed.
rank="$E2E_DATA/rank.txt"
e2e_write_earlier_leader "$rank"
e2e_expect_rank_file "$rank"

e2e_start_program
win=$(e2e_wait_window Tavrin)
e2e_wait_title >/dev/null
e2e_play_to_result "$win" 1 hanako 123
e2e_key "$win" Return
e2e_wait_ranking >/dev/null

# Written as soon as the result was entered, while the program runs on.
e2e_program_running || e2e_fail "the program ended on the ranking screen"
e2e_expect_rank_file "$rank"
[[ $(e2e_rank_line "$rank" 2) == "hanako," ]] || e2e_fail "speed row 0 name is \"$(e2e_rank_line "$rank" 2)\""
speed=$(e2e_rank_line "$rank" 3)
[[ "$speed" =~ ^[1-9][0-9]*\.[0-9],$ ]] || e2e_fail "speed row 0 value is \"$speed\", not a speed with one decimal"
[[ $(e2e_rank_line "$rank" 4) == "hanako," ]] || e2e_fail "accuracy row 0 name is \"$(e2e_rank_line "$rank" 4)\""
[[ $(e2e_rank_line "$rank" 5) == "100.00," ]] || e2e_fail "accuracy row 0 value is \"$(e2e_rank_line "$rank" 5)\""
expected_row1=("OLDONE," "1.5," "OLDONE," "10.5," "," "0," "," "0,")
for column in 0 1 2 3 4 5 6 7; do
  got=$(e2e_rank_line "$rank" $((10 + column)))
  [[ "$got" == "${expected_row1[column]}" ]] ||
    e2e_fail "row 1 column $column is \"$got\", expected \"${expected_row1[column]}\" (the old leader moved down)"
done
e2e_expect_no_temporaries "$rank"

# The screen: white heading "ランキング１０問" in size 50, the new name in row 0
# of both tables, the old leader in row 1, and nothing below.
screen=$(e2e_screenshot)
e2e_expect_box 52 30 452 90 "$E2E_WHITE" "white heading" "$screen"
e2e_expect_box 80 180 160 205 "$E2E_WHITE" "speed row 0 name" "$screen"
e2e_expect_box 254 180 330 205 "$E2E_WHITE" "speed row 0 value" "$screen"
e2e_expect_box 380 180 460 205 "$E2E_WHITE" "accuracy row 0 name" "$screen"
e2e_expect_box 80 220 160 245 "$E2E_WHITE" "speed row 1 name" "$screen"
e2e_expect_no_box 80 260 240 400 "$E2E_WHITE" "a name in rows 2 to 4" "$screen"

# Sparkles: (255,255,0) stars losing 5 of red and green a frame, thrown across
# the new rows' names every 30 frames.
sparkle="r == g && b == 0 && r >= 100 && r <= 250 && r % 5 == 0"
hit=$(e2e_wait_box 30 186 300 300 "$sparkle" "yellow sparkle at the speed row" 3)
e2e_log "speed sparkle at $hit"
hit=$(e2e_wait_box 330 186 600 300 "$sparkle" "yellow sparkle at the accuracy row" 3)
e2e_log "accuracy sparkle at $hit"

e2e_key "$win" Escape
e2e_wait_title >/dev/null
e2e_key "$win" Escape
e2e_expect_exit 0
e2e_expect_rank_file "$rank"
[[ $(e2e_rank_line "$rank" 3) == "$speed" ]] || e2e_fail "the speed changed at shut-down"
e2e_log "passed"
