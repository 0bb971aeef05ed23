#!/usr/bin/env bash
# A whole practice game on the real program: the title's colours, name entry,
# five questions of the one-question bank typed through, the result screen
# with its review list, and Enter back to the title. A practice game enters
# no ranking, and closing the window ends the program with status 0.
source "$(dirname "$0")/lib.sh"
e2e_init
e2e_start_xvfb
e2e_copy_program
e2e_use_bank "$(dirname "$0")/fixtures/one_question.txt"

e2e_start_program
win=$(e2e_wait_window Tavrin)
e2e_wait_title >/dev/null
title=$(e2e_screenshot)
e2e_expect_box 200 280 320 310 "$E2E_YELLOW" "yellow menu text \"練習モード\"" "$title"
e2e_expect_box 160 280 190 310 "$E2E_WHITE" "white arrow \"→\" at the first entry" "$title"
e2e_expect_no_box 160 320 190 430 "r > 0" "arrow at another entry" "$title"
for entry in 1 2 3; do
  y=$((280 + 40 * entry))
  e2e_expect_box 200 "$y" 320 $((y + 30)) "$E2E_YELLOW" "yellow menu entry $entry" "$title"
done
# The heading and the question count pulse through four blues, the bank's
# title through three reds.
blues="b == 255 && r == g && (r == 0 || r == 63 || r == 127 || r == 191)"
e2e_expect_box 10 10 120 40 "$blues" "blue heading \"タイピング\"" "$title"
e2e_expect_box 480 130 560 160 "$blues" "blue question count \"1問登録！\"" "$title"
e2e_expect_box 40 50 600 110 "(r == 190 && g == 0 && b == 0) || (r == 255 && g == b && (g == 85 || g == 190))" \
  "red bank title" "$title"
for point in "20 300" "100 440" "620 300" "630 470" "320 250"; do
  e2e_expect_pixel $point "0 0 0" "$title"
done

e2e_choose_menu "$win" 0
e2e_enter_name "$win" taro
e2e_play_lines "$win" 5 123
e2e_wait_result >/dev/null
result=$(e2e_screenshot)
e2e_expect_box 210 200 420 260 "$E2E_WHITE" "white \"FINISH!\"" "$result"
e2e_expect_box 297 20 345 34 "0 127 0" "review green \"REVIEW\"" "$result"
# Five review lines of the bank's one question, at y 40, 60 ... 120, and no
# sixth. Small text is antialiased, so its green may be a little darker.
green="r == 0 && b == 0 && g >= 100 && g <= 127"
for row in 0 1 2 3 4; do
  y=$((40 + 20 * row))
  e2e_expect_box 280 "$y" 360 $((y + 15)) "$green" "review line $((row + 1)) in green" "$result"
done
e2e_expect_no_box 0 140 639 190 "$green" "a sixth review line" "$result"

e2e_key "$win" Return
e2e_wait_title >/dev/null

e2e_close_window "$win"
e2e_expect_exit 0
# Closing wrote the ranking file again; a practice game is never recorded.
ranking=$(iconv -f CP932 -t UTF-8 "$E2E_DATA/rank.txt")
[[ "$ranking" != *taro* ]] || e2e_fail "the practice game entered the rankings"
e2e_log "passed"
