#!/usr/bin/env bash
# Closing the game window from outside is the unload event: the program shows
# its screen over the whole display, writes the ranking file again and ends
# with status 0.
source "$(dirname "$0")/lib.sh"
e2e_init
e2e_start_xvfb
e2e_copy_program

# A ranking with results in every table; what was read is what is written.
rank="$E2E_DATA/rank.txt"
{
  printf 'B\r\n'
  for row in 0 1 2 3 4; do
    printf 'SPEED%d,\r\n%d,\r\n' "$row" $((400 - row * 50))
    printf 'ACC%d,\r\n%d.5,\r\n' "$row" $((99 - row))
    printf 'LONG%d,\r\n%d,\r\n' "$row" $((350 - row * 40))
    printf 'SURE%d,\r\n%d,\r\n' "$row" $((98 - row * 2))
  done
} >"$rank"
cp "$rank" "$E2E_TMP/rank.expected"
touch -d '2001-02-03 04:05:06' "$rank"
before=$(e2e_mtime "$rank")

e2e_start_program
win=$(e2e_wait_window Tavrin)
[[ $(e2e_window_type "$win") == NORMAL ]] || e2e_fail "the Tavrin window is not a normal window"

# The frames reach the screen: black over the whole display (the bare
# screen is white).
for point in "0 0" "639 0" "0 479" "639 479" "320 240"; do
  e2e_wait_pixel $point "0 0 0"
done
geometry=$(e2e_window_geometry "$win")
[[ "$geometry" == "0 0 $E2E_SCREEN_W $E2E_SCREEN_H" ]] ||
  e2e_fail "the switched display covers $geometry, not the whole screen"

e2e_close_window "$win"
e2e_expect_exit 0

after=$(e2e_mtime "$rank")
((after > before)) || e2e_fail "rank.txt was not written"
cmp -s "$rank" "$E2E_TMP/rank.expected" ||
  e2e_fail "rank.txt changed: $(od -c "$rank" | head -5)"
e2e_log "passed"
