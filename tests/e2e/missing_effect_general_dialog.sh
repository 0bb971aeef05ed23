#!/usr/bin/env bash
# With go.wav missing, the failure comes after the display was switched: the
# general dialog comes up over the game's screen, and once it is closed the
# program ends with a failure status without writing the ranking file.
source "$(dirname "$0")/lib.sh"
e2e_init
e2e_start_xvfb
e2e_copy_program
rm "$E2E_DATA/go.wav"
rank="$E2E_DATA/rank.txt"
touch -d '2001-02-03 04:05:06' "$rank"
before=$(e2e_mtime "$rank")

e2e_start_program
box=$(e2e_wait_window "作者が予期しないエラー")
[[ $(e2e_window_type "$box") == DIALOG ]] || e2e_fail "the general dialog is not a dialog"

game=$(e2e_windows Tavrin)
[[ -n "$game" ]] || e2e_fail "no game window behind the dialog"
geometry=$(e2e_window_geometry "$game")
[[ "$geometry" == "0 0 $E2E_SCREEN_W $E2E_SCREEN_H" ]] ||
  e2e_fail "the display was not switched before the failure: the window covers $geometry"

sleep 0.3  # the box draws itself before it reads keys
e2e_key "$box" Return
e2e_expect_exit nonzero

grep -q "go.wav" "$E2E_TMP/program.err" || e2e_fail "the failure does not name go.wav"
[[ $(e2e_mtime "$rank") == "$before" ]] || e2e_fail "rank.txt was written after the general dialog"
e2e_log "passed"
