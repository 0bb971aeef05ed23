#!/usr/bin/env bash
# Free romaji on a bank written by hand for the game's own judgement, which
# spells ん before に as a single n (富士山に登る as hujisanninoboru, where an
# input method reads nn as ん and the i after it as い). A player typing the
# input method's way (fujisannninoboru) plays a 10-question challenge game
# with one deliberate miss: the accuracy in rank-free.txt is within that one
# miss of 100, and rank.txt is untouched, byte for byte and in its
# modification time.
source "$(dirname "$0")/lib.sh"
e2e_init
e2e_start_xvfb
e2e_copy_program
e2e_use_bank "$(dirname "$0")/fixtures/written_by_hand.txt"

rank="$E2E_DATA/rank.txt"
free="$E2E_DATA/rank-free.txt"
e2e_write_earlier_leader "$rank"
rank_bytes=$(sha256sum <"$rank")
rank_mtime=$(e2e_mtime "$rank")

e2e_start_program --romaji=free
win=$(e2e_wait_window Tavrin)
e2e_wait_title >/dev/null
e2e_choose_menu "$win" 1
e2e_enter_name "$win" hand
for ((i = 1; i <= 10; i++)); do
  e2e_wait_typing >/dev/null
  typed=$(e2e_now_ms)
  # The one miss: q begins no spelling of ふ.
  ((i == 1)) && e2e_type "$win" q
  e2e_type "$win" fujisannninoboru
  e2e_wait_line_taken >/dev/null || e2e_fail "question $i typed fujisannninoboru was not taken"
  ((i == 10)) || e2e_sleep_until "$(e2e_next_line_due "$typed")"
done
e2e_wait_result >/dev/null
e2e_key "$win" Return
e2e_wait_ranking >/dev/null
e2e_key "$win" Escape
e2e_wait_title >/dev/null
e2e_key "$win" Escape
e2e_expect_exit 0

[[ -e "$free" ]] || e2e_fail "no rank-free.txt after the free game"
e2e_expect_rank_file "$free"
[[ $(e2e_rank_line "$free" 4) == "hand," ]] || e2e_fail "free accuracy row 0 name is \"$(e2e_rank_line "$free" 4)\""
accuracy=$(e2e_rank_line "$free" 5)
# 160 keys and one miss: 99.38. A miss on every line would leave about 93,
# and none at all 100.00.
awk -v a="${accuracy%,}" 'BEGIN { exit !(a > 99 && a < 100) }' ||
  e2e_fail "free accuracy row 0 value is \"$accuracy\", not within one miss of 100"
[[ $(sha256sum <"$rank") == "$rank_bytes" ]] || e2e_fail "rank.txt changed"
[[ $(e2e_mtime "$rank") == "$rank_mtime" ]] || e2e_fail "rank.txt was written"
e2e_log "passed: accuracy $accuracy"
