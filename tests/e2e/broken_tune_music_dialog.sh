#!/usr/bin/env bash
# BGM2.MID with a good header over a body cut short: the music start-up reads
# every tune whole, so the music dialog comes up at start-up, before any game
# window, though that tune is first played at question 11 of a 20-question
# game. Once it is closed the program ends with a failure status without
# writing the ranking file.
source "$(dirname "$0")/lib.sh"
e2e_init
e2e_start_xvfb
e2e_copy_program
head -c 100 "$E2E_DATA/BGM2.MID" >"$E2E_TMP/broken.mid"
mv "$E2E_TMP/broken.mid" "$E2E_DATA/BGM2.MID"
rank="$E2E_DATA/rank.txt"
touch -d '2001-02-03 04:05:06' "$rank"
before=$(e2e_mtime "$rank")

e2e_start_program
box=$(e2e_wait_dialog "DirectMusicの読み込みに失敗したんだと思います。")
[[ -z "$(e2e_windows Tavrin)" ]] || e2e_fail "the game window came up before the music start-up failed"

sleep 0.3  # the box draws itself before it reads keys
e2e_key "$box" Return
e2e_expect_exit nonzero

e2e_expect_stderr "BGM2.MID"
[[ $(e2e_mtime "$rank") == "$before" ]] || e2e_fail "rank.txt was written after the music dialog"
e2e_log "passed"
