#!/usr/bin/env bash
# A Japanese desktop: IBus with Anthy on a Japanese keyboard. In name entry
# the input method is switched to kana with Zenkaku_Hankaku; "kaori" is its
# composition, shown in its candidate window at the name field, not yet the
# game's; the Enter that commits it is the input method's own, and the name
# becomes かおり. Then a 10-question challenge is typed with the input method
# still in kana mode, a line of lower and upper case letters and shifted
# signs: the keys reach the game as the layout and Shift make them, and every
# key scores.
source "$(dirname "$0")/lib.sh"
e2e_in_session_bus "$@"
e2e_init
e2e_start_xvfb
e2e_start_input_method anthy
e2e_copy_program
e2e_use_bank "$(dirname "$0")/fixtures/shifted_line.txt"
rank="$E2E_DATA/rank.txt"
e2e_write_earlier_leader "$rank"

e2e_start_program
win=$(e2e_wait_window Tavrin)
e2e_wait_title >/dev/null
e2e_choose_menu "$win" 1
e2e_wait_box 195 60 400 90 "$E2E_WHITE" "the name prompt" >/dev/null

e2e_key "$win" Zenkaku_Hankaku
sleep 0.3
e2e_type "$win" kaori

# The composition is shown by the input method, in its window just below the
# name field (240, 140)-(560, 192) of the game's screen.
deadline=$((SECONDS + 5)) panel=""
while ((SECONDS < deadline)) && [[ -z "$panel" ]]; do
  panel=$(xwininfo -root -children | awk '$2 == "\"ibus-ui-gtk3\":" && $0 !~ / 10x10\+/ && $0 !~ / 1x1\+/ {print $1; exit}')
  sleep 0.1
done
[[ -n "$panel" ]] || e2e_fail "no candidate window of the input method came up"
read -r px py _ _ < <(e2e_window_geometry "$panel")
read -r fx fy < <(e2e_screen_point 240 192)
((px >= fx - 8 && px <= fx + 8 && py >= fy - 8 && py <= fy + 40)) ||
  e2e_fail "the candidate window is at ($px, $py), not by the name field's lower left ($fx, $fy)"
e2e_expect_no_box 240 140 560 170 "$E2E_WHITE" "a name before the input method committed it"

# The Enter that commits is the input method's: the name appears, and the
# game stays on name entry.
e2e_key "$win" Return
e2e_wait_box 240 140 336 170 "$E2E_WHITE" "the committed name" 5 >/dev/null
sleep 0.3
e2e_expect_box 195 60 400 90 "$E2E_WHITE" "the name prompt after the committing Enter"

e2e_key "$win" Return
e2e_wait_box_gone 195 60 400 90 "$E2E_WHITE" "the name prompt" 5
e2e_play_lines "$win" 10 "kaori? OK!"
e2e_wait_result >/dev/null
e2e_key "$win" Return
e2e_wait_ranking >/dev/null

[[ $(e2e_rank_line "$rank" 2) == "かおり," ]] || e2e_fail "the speed row's name is \"$(e2e_rank_line "$rank" 2)\", not かおり"
[[ $(e2e_rank_line "$rank" 4) == "かおり," ]] || e2e_fail "the accuracy row's name is \"$(e2e_rank_line "$rank" 4)\""
[[ $(e2e_rank_line "$rank" 5) == "100.00," ]] ||
  e2e_fail "accuracy $(e2e_rank_line "$rank" 5): not every key of the game scored"
[[ $(ibus engine) == anthy ]] || e2e_fail "the input method left Anthy during the game"

e2e_key "$win" Escape
e2e_wait_title >/dev/null
e2e_key "$win" Escape
e2e_expect_exit 0
e2e_log "passed"
