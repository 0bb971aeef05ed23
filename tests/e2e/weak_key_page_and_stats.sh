#!/usr/bin/env bash
# The player's progress on the real program. A 10-question game with one
# miss (a q for the h of hujisan): Tab on the result shows the weak-key page,
# Tab takes the player back to the result, and Enter ranks the game as ever.
# Then `tavrin --stats` without a display names the h with the q typed
# instead and shows the game's accuracy as the ranking holds it. The last
# record is torn as a crash would leave it; a practice game after that is
# kept all the same, on a line of its own, and --stats still answers.
source "$(dirname "$0")/lib.sh"
e2e_init
e2e_start_xvfb
e2e_copy_program
e2e_use_bank "$(dirname "$0")/fixtures/hujisan.txt"
history="$E2E_DATA/history.jsonl"
rank="$E2E_DATA/rank.txt"
[[ ! -e "$history" ]] || e2e_fail "the program folder already has a history"

# The grey of a key the lines never ask for, on the page's first keyboard
# (the key 1 at (24, 64)); the result screen and the sparks of a 10-question
# game never show it.
unasked="48 48 48"

stats() {
  env -u DISPLAY -u WAYLAND_DISPLAY "$E2E_PROGRAM" --stats >"$E2E_TMP/stats.out" 2>"$E2E_TMP/stats.err" ||
    e2e_fail "--stats ended with status $?: $(cat "$E2E_TMP/stats.err")"
}

# ---- A 10-question game with one miss ------------------------------------------
e2e_start_program
win=$(e2e_wait_window Tavrin)
e2e_wait_title >/dev/null
e2e_choose_menu "$win" 1
e2e_enter_name "$win" taro
e2e_wait_typing >/dev/null
typed=$(e2e_now_ms)
e2e_type "$win" qhujisan
e2e_wait_line_taken >/dev/null
e2e_sleep_until "$(e2e_next_line_due "$typed")"
e2e_play_lines "$win" 9 hujisan
e2e_wait_result >/dev/null
result=$(e2e_screenshot)
e2e_expect_no_box 24 64 45 85 "$unasked" "the page's grey key" "$result"

e2e_key "$win" Tab
e2e_wait_box 24 64 45 85 "$unasked" "the weak-key page's keyboard" >/dev/null
page=$(e2e_screenshot)
e2e_expect_box 16 6 80 38 "$E2E_YELLOW" "the page's heading \"苦手キー\"" "$page"
e2e_expect_no_box 310 222 338 262 "$E2E_WHITE" "the result's \"FINISH!\"" "$page"
[[ $(convert "$result" rgb:- | sha256sum) != $(convert "$page" rgb:- | sha256sum) ]] ||
  e2e_fail "the weak-key page looks like the result screen"

e2e_key "$win" Tab
e2e_wait_box_gone 24 64 45 85 "$unasked" "the weak-key page's keyboard" >/dev/null
e2e_wait_result >/dev/null
e2e_key "$win" Return
e2e_wait_ranking >/dev/null
[[ $(e2e_rank_line "$rank" 2) == "taro," ]] || e2e_fail "speed row 0 is \"$(e2e_rank_line "$rank" 2)\", not taro's"
accuracy=$(e2e_rank_line "$rank" 5)
accuracy=${accuracy%,}
[[ "$accuracy" =~ ^9[0-9]\.[0-9][0-9]$ ]] || e2e_fail "the accuracy ranked is \"$accuracy\""
e2e_key "$win" Escape
e2e_wait_title >/dev/null
e2e_key "$win" Escape
e2e_expect_exit 0
[[ $(wc -l <"$history") == 1 ]] || e2e_fail "the history holds $(wc -l <"$history") lines after one game"

stats
grep -qx "taro: 1 game" "$E2E_TMP/stats.out" || e2e_fail "--stats shows no game of taro: $(cat "$E2E_TMP/stats.out")"
grep -q "^    h     1 missed of 11 asked (9.1%), most often typed instead: q (1 time)$" "$E2E_TMP/stats.out" ||
  e2e_fail "--stats does not name the h with the q typed instead: $(cat "$E2E_TMP/stats.out")"
grep -qE "  10 questions  standard  speed [0-9.]+ +accuracy $accuracy$" "$E2E_TMP/stats.out" ||
  e2e_fail "--stats does not show the accuracy $accuracy: $(cat "$E2E_TMP/stats.out")"
[[ ! -s "$E2E_TMP/stats.err" ]] || e2e_fail "--stats complained: $(cat "$E2E_TMP/stats.err")"

# ---- The last record torn, then a practice game ---------------------------------
truncate -s -40 "$history"
e2e_start_program
win=$(e2e_wait_window Tavrin)
e2e_wait_title >/dev/null
e2e_play_to_result "$win" 0 taro hujisan
e2e_key "$win" Return
e2e_wait_title >/dev/null
e2e_key "$win" Escape
e2e_expect_exit 0
e2e_expect_stderr "^tavrin: .*/history\.jsonl: the record at byte 0 is skipped: torn" 1
[[ $(wc -l <"$history") == 2 ]] || e2e_fail "the history holds $(wc -l <"$history") lines, not the torn one and the new"

stats
grep -qx "taro: 1 game" "$E2E_TMP/stats.out" || e2e_fail "--stats after the torn record: $(cat "$E2E_TMP/stats.out")"
grep -qx "    practice      standard 1, free 0" "$E2E_TMP/stats.out" ||
  e2e_fail "--stats does not count the practice game: $(cat "$E2E_TMP/stats.out")"
grep -q "history\.jsonl:1: the record is skipped: torn" "$E2E_TMP/stats.err" ||
  e2e_fail "--stats does not tell the torn record: $(cat "$E2E_TMP/stats.err")"
e2e_log "passed"
