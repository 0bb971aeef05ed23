#!/usr/bin/env bash
# With mondai.txt missing, the error box comes up before any game window is
# shown, and closing it ends the program with a failure status.
source "$(dirname "$0")/lib.sh"
e2e_init
e2e_start_xvfb
e2e_copy_program
rm "$E2E_DATA/mondai.txt"

e2e_start_program
# The error box is captioned "Tavrin" too; it is told apart by its type.
box=$(e2e_wait_window Tavrin)
[[ $(e2e_window_type "$box") == DIALOG ]] || e2e_fail "the first window is not the error box"
for id in $(e2e_windows Tavrin); do
  [[ $(e2e_window_type "$id") != NORMAL ]] || e2e_fail "a game window is shown with the error box"
done
grep -q "mondai.txt" "$E2E_TMP/program.err" || e2e_fail "the failure does not name mondai.txt"
# With no game window yet, the box is centred on the screen.
read -r x y w h < <(e2e_window_geometry "$box")
((x == (E2E_SCREEN_W - w) / 2 && y == (E2E_SCREEN_H - h) / 2)) ||
  e2e_fail "the error box at $x,$y (${w}x$h) is not centred on the screen"

sleep 0.3  # the box draws itself before it reads keys
e2e_key "$box" Return
e2e_expect_exit nonzero
e2e_log "passed"
