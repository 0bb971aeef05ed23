#!/usr/bin/env bash
# A full disk while the rankings are written: the data folder lies on a small
# file system with no byte left, so writing the new rank.txt fails with "No space
# left on device". Entering the result reports the failure in an error box and
# the game goes on to its ranking screen with the new row in memory; quitting
# tries the write again, reports it again and ends with a failure status.
# rank.txt keeps its earlier rankings byte for byte throughout, and no
# temporary of it is left behind.
#
# A read-only data folder is not tried: these tests run as root, whose writes
# go through the folder's permissions.
source "$(dirname "$0")/lib.sh"
e2e_init
e2e_start_xvfb
e2e_copy_program
e2e_use_bank "$(dirname "$0")/fixtures/one_question.txt"

rank="$E2E_DATA/rank.txt"
e2e_write_earlier_leader "$rank"
cp "$rank" "$E2E_TMP/rank.before"
e2e_fill_data_folder

e2e_start_program
win=$(e2e_wait_window Tavrin)
e2e_wait_title >/dev/null
e2e_play_to_result "$win" 1 diskfull 123

failure='rank\.txt: cannot write \(No space left on device\)'
e2e_key "$win" Return
box=$(e2e_wait_dialog Tavrin 10)
e2e_expect_stderr "$failure" 1
sleep 0.3  # the box draws itself before it reads keys
# Escape closes the box and must go no further: on the ranking screen it
# would return to the title before the ranking was ever shown.
e2e_key "$box" Escape
e2e_wait_window_gone "$box"

# The ranking screen shows the new row over the old leader, who moved down.
e2e_wait_ranking >/dev/null
screen=$(e2e_screenshot)
e2e_expect_box 80 180 160 205 "$E2E_WHITE" "speed row 0 name" "$screen"
e2e_expect_box 80 220 160 245 "$E2E_WHITE" "speed row 1 name (the old leader moved down)" "$screen"
# The game painted again what the box had covered in the middle of the
# screen: none of the box's caption bar or button is left.
e2e_expect_no_box 160 160 480 320 "(r == 40 && g == 64 && b == 112) || (r == 0 && g == 120 && b == 215)" \
  "what the error box left" "$screen"
cmp -s "$rank" "$E2E_TMP/rank.before" || e2e_fail "rank.txt changed after the failed write"

# The game removed its unfinished temporary file; the disk is still full for
# the write at shut-down.
e2e_expect_no_temporaries "$rank"

e2e_key "$win" Escape
e2e_wait_title >/dev/null
e2e_key "$win" Escape
box=$(e2e_wait_dialog Tavrin 10)
e2e_expect_stderr "$failure" 2
sleep 0.3
e2e_key "$box" Return
e2e_wait_exit
((E2E_EXIT_STATUS > 0 && E2E_EXIT_STATUS < 128)) ||
  e2e_fail "the program ended with status $E2E_EXIT_STATUS, expected its own failure status"
cmp -s "$rank" "$E2E_TMP/rank.before" || e2e_fail "rank.txt changed after the failed write at shut-down"
e2e_expect_no_temporaries "$rank"
e2e_log "passed"
