#!/usr/bin/env bash
# A result entered into the rankings is on disk at once: the program killed
# with SIGKILL right after its ranking screen came up (no shut-down runs)
# leaves a well-formed rank.txt that holds the new row.
source "$(dirname "$0")/lib.sh"
e2e_init
e2e_start_xvfb
e2e_copy_program
e2e_use_bank "$(dirname "$0")/fixtures/one_question.txt"
rank="$E2E_DATA/rank.txt"
touch -d '2001-02-03 04:05:06' "$rank"
before=$(e2e_mtime "$rank")

e2e_start_program
win=$(e2e_wait_window Tavrin)
e2e_wait_title >/dev/null
e2e_play_to_result "$win" 1 killed 123
[[ $(e2e_mtime "$rank") == "$before" ]] || e2e_fail "rank.txt was written before the result was entered"

start=$(e2e_now_ms)
e2e_key "$win" Return
e2e_wait_ranking 5 >/dev/null
e2e_kill_program KILL
e2e_log "killed $(($(e2e_now_ms) - start)) ms after the Enter"
[[ $E2E_EXIT_STATUS == 137 ]] || e2e_fail "the program ended with status $E2E_EXIT_STATUS, not by SIGKILL"

e2e_expect_rank_file "$rank"
e2e_expect_no_temporaries "$rank"
name=$(e2e_rank_line "$rank" 2)
speed=$(e2e_rank_line "$rank" 3)
[[ "$name" == "killed," ]] || e2e_fail "speed row 0 name is \"$name\", expected \"killed,\""
[[ "$speed" =~ ^[1-9][0-9]*\.[0-9],$ ]] || e2e_fail "speed row 0 value is \"$speed\", not a speed with one decimal"
[[ $(e2e_rank_line "$rank" 4) == "killed," ]] || e2e_fail "accuracy row 0 name is \"$(e2e_rank_line "$rank" 4)\""
[[ $(e2e_rank_line "$rank" 5) == "100.00," ]] || e2e_fail "accuracy row 0 value is \"$(e2e_rank_line "$rank" 5)\""
e2e_log "passed"
