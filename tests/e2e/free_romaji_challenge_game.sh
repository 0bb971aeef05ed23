#!/usr/bin/env bash
# Free romaji on the real program: `--romaji=free` plays a 10-question
# challenge game typed in other spellings than the bank's line
# (shinkansenn typed sinkansexn: し as si, ん as xn), every line is taken, and
# the result lands in rank-free.txt while rank.txt is untouched, byte for byte
# and in its modification time. Then the game's own judgement, chosen on the
# command line over a settings file that asks for free romaji, still takes
# the same spellings as misses.
source "$(dirname "$0")/lib.sh"
e2e_init
e2e_start_xvfb
e2e_copy_program
e2e_use_bank "$(dirname "$0")/fixtures/several_spellings.txt"

rank="$E2E_DATA/rank.txt"
free="$E2E_DATA/rank-free.txt"
e2e_write_earlier_leader "$rank"
rank_bytes=$(sha256sum <"$rank")
rank_mtime=$(e2e_mtime "$rank")
[[ ! -e "$free" ]] || e2e_fail "the program folder already has a rank-free.txt"

expect_rank_untouched() {
  [[ $(sha256sum <"$rank") == "$rank_bytes" ]] || e2e_fail "rank.txt changed $1"
  [[ $(e2e_mtime "$rank") == "$rank_mtime" ]] || e2e_fail "rank.txt was written $1"
}

# ---- Free romaji ---------------------------------------------------------------
e2e_start_program --romaji=free
win=$(e2e_wait_window Tavrin)
e2e_wait_title >/dev/null
e2e_play_to_result "$win" 1 free sinkansexn
e2e_key "$win" Return
e2e_wait_ranking >/dev/null
e2e_program_running || e2e_fail "the program ended on the ranking screen"

[[ -e "$free" ]] || e2e_fail "no rank-free.txt after the free game"
e2e_expect_rank_file "$free"
[[ $(e2e_rank_line "$free" 2) == "free," ]] || e2e_fail "free speed row 0 name is \"$(e2e_rank_line "$free" 2)\""
speed=$(e2e_rank_line "$free" 3)
[[ "$speed" =~ ^[1-9][0-9]*\.[0-9],$ ]] || e2e_fail "free speed row 0 value is \"$speed\""
[[ $(e2e_rank_line "$free" 5) == "100.00," ]] ||
  e2e_fail "free accuracy row 0 value is \"$(e2e_rank_line "$free" 5)\": a key was taken as a miss"
[[ $(e2e_rank_line "$free" 10) == "," ]] || e2e_fail "rank-free.txt holds a second row: $(e2e_rank_line "$free" 10)"
expect_rank_untouched "by the free game"
# The free tables on the screen: the new name alone, not rank.txt's leader.
screen=$(e2e_screenshot)
e2e_expect_box 80 180 160 205 "$E2E_WHITE" "speed row 0 name" "$screen"
e2e_expect_no_box 80 220 240 400 "$E2E_WHITE" "a name in rows 1 to 4 of the free table" "$screen"

e2e_key "$win" Escape
e2e_wait_title >/dev/null
e2e_key "$win" Escape
e2e_expect_exit 0
expect_rank_untouched "at the free game's shut-down"
e2e_expect_rank_file "$free"
free_bytes=$(sha256sum <"$free")

# ---- The game's own judgement ------------------------------------------------------
mkdir -p "$XDG_CONFIG_HOME/tavrin"
printf 'romaji=free\n' >"$XDG_CONFIG_HOME/tavrin/settings.ini"
e2e_start_program --romaji=standard
win=$(e2e_wait_window Tavrin)
e2e_wait_title >/dev/null
e2e_choose_menu "$win" 1
e2e_enter_name "$win" std
e2e_wait_typing >/dev/null
e2e_type "$win" sinkansexn
# s is the line's own; the rest meet the h it still expects, and the line
# stays with its first character alone typed in red. The line of 11
# characters starts at x 269; a character at size 12 is 8 pixels wide.
sleep 1
e2e_wait_typing 1 >/dev/null
red="r >= 128 && g < 64 && b < 64"
screen=$(e2e_screenshot)
e2e_expect_box 269 222 276 234 "$red" "the red s typed" "$screen"
e2e_expect_no_box 278 218 400 238 "$red" "a red character after the s" "$screen"
e2e_type "$win" hinkansenn
e2e_wait_line_taken >/dev/null
e2e_key "$win" Escape  # finds the next question before it is typed: no effect
e2e_wait_typing >/dev/null
e2e_key "$win" Escape
e2e_wait_title >/dev/null
e2e_key "$win" Escape
e2e_expect_exit 0
[[ $(sha256sum <"$free") == "$free_bytes" ]] || e2e_fail "the standard game changed rank-free.txt"
[[ $(e2e_rank_line "$rank" 2) == "OLDONE," ]] || e2e_fail "rank.txt lost its leader"
[[ $(e2e_stderr_count 'settings') == 0 ]] || e2e_fail "the settings file was complained about"
e2e_log "passed"
