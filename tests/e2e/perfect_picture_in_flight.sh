#!/usr/bin/env bash
# The Perfect! picture of a 10-question game, caught on the screen just after
# the key that completes a line typed without a miss: orange (255,127,63) stars
# losing 5 of each component a frame, spread over the band the word takes
# (x 66..580, y 100..220) from its "P" to its "!". A line with a miss in it
# shows no picture.
source "$(dirname "$0")/lib.sh"
e2e_init
e2e_start_xvfb
e2e_copy_program
e2e_use_bank "$(dirname "$0")/fixtures/one_question.txt"

# The colour of a Perfect! star after n frames of fading: (255,127,63) less
# 5n in each component, a component stopping once it is below 5 (green at 2,
# blue at 3). Star glyphs are large enough to show it exactly inside.
perfect="r % 5 == 0 && r >= 100 && g == (r - 128 > 2 ? r - 128 : 2) && b == (g - 64 > 3 ? g - 64 : 3)"

# catch_picture: the band taken from the screen again and again for up to a
# second; the first look showing Perfect! stars is checked for stars at both
# ends of the word. Fails (status 1) when none shows them.
catch_picture() {
  local deadline=$(($(e2e_now_ms) + 1000)) shot
  while (($(e2e_now_ms) < deadline)); do
    shot=$(e2e_grab 56 100 590 220)
    if e2e_box_find 66 100 580 220 "$perfect" "$shot" >/dev/null; then
      e2e_expect_box 60 100 84 220 "$perfect" "Perfect! star of the \"P\"" "$shot"
      e2e_expect_box 558 100 586 220 "$perfect" "Perfect! star of the \"!\"" "$shot"
      return 0
    fi
  done
  return 1
}

e2e_start_program
win=$(e2e_wait_window Tavrin)
e2e_wait_title >/dev/null
e2e_choose_menu "$win" 1
e2e_enter_name "$win" perfect

caught=0
for question in 1 2 3 4 5 6 7 8 9 10; do
  e2e_wait_typing >/dev/null
  e2e_log "question $question"
  typed=$(e2e_now_ms)
  if ((question == 2)); then
    # A miss first: the completed line throws no picture.
    e2e_type "$win" "x123"
    if hit=$(e2e_poll_box 66 100 580 220 "$perfect" 0.7); then
      e2e_fail "a Perfect! star after a line with a miss: $hit"
    fi
  else
    e2e_type "$win" "123"
    if catch_picture; then
      caught=$((caught + 1))
    else
      e2e_log "question $question: the picture was not caught in time"
    fi
  fi
  e2e_wait_line_taken >/dev/null
  ((question == 10)) || e2e_sleep_until "$(e2e_next_line_due "$typed")"
done
e2e_wait_result >/dev/null
((caught > 0)) || e2e_fail "no Perfect! picture was seen after any of the nine lines typed without a miss"
e2e_log "the picture was caught after $caught of 9 lines"

e2e_close_window "$win"
e2e_expect_exit 0
e2e_log "passed"
