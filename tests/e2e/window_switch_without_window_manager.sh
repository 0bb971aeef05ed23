#!/usr/bin/env bash
# Under a bare X server, where no window manager honours a full-screen
# request: the game covers the desktop by its own geometry, is not kept out
# of the task bar, and F11 and Alt+Enter switch to a 640 x 480 window with the
# screen in it and back, Alt+Enter never reaching the game as Enter. Started
# with --windowed, the game opens in the window.
source "$(dirname "$0")/lib.sh"
e2e_init
e2e_start_xvfb
e2e_copy_program

e2e_start_program
win=$(e2e_wait_window Tavrin)
e2e_wait_title >/dev/null
! e2e_net_wm_state "$win" | grep -q SKIP_TASKBAR || e2e_fail "the window is left out of the task bar"
read -r x y w h < <(e2e_window_geometry "$win")
[[ "$x $y $w $h" == "0 0 1024 768" ]] || e2e_fail "the game covers $w x $h at ($x, $y)"

wait_geometry() {
  local want=$1 deadline=$((SECONDS + 5)) got=""
  until got=$(e2e_window_geometry "$win") && [[ "$got" == "$want" ]]; do
    ((SECONDS < deadline)) || e2e_fail "the window is at \"$got\", expected \"$want\""
    sleep 0.1
  done
}

e2e_key "$win" F11
wait_geometry "192 144 640 480"
e2e_wait_window_box "$win" 200 280 320 310 "$E2E_YELLOW" "yellow menu at its place in the window"

e2e_key "$win" alt+Return
wait_geometry "0 0 1024 768"
e2e_wait_title >/dev/null
e2e_expect_no_box 195 60 400 90 "$E2E_WHITE" "the name prompt: Alt+Enter reached the game as Enter"
e2e_key "$win" Escape
e2e_expect_exit 0

e2e_start_program --windowed
win=$(e2e_wait_window Tavrin)
wait_geometry "192 144 640 480"
e2e_wait_window_box "$win" 200 280 320 310 "$E2E_YELLOW" "yellow menu of a game started in a window"
e2e_key "$win" Escape
e2e_expect_exit 0
e2e_log "passed"
