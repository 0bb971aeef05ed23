#!/usr/bin/env bash
# The game on a desktop with a window manager (openbox): full screen is the
# window manager's full-screen state, the window is one the desktop lists
# (never skipped by the task bar, so Alt+Tab finds it), F11 gives a framed
# window the player can resize with the screen inside, Alt+Enter goes back
# without the game seeing an Enter, and a game put away comes back when the
# desktop chooses it again.
source "$(dirname "$0")/lib.sh"
e2e_init
e2e_start_xvfb
e2e_start_window_manager
e2e_copy_program

e2e_start_program
win=$(e2e_wait_window Tavrin)
e2e_wait_title >/dev/null
deadline=$((SECONDS + 5))
until e2e_net_wm_state "$win" | grep -qx _NET_WM_STATE_FULLSCREEN; do
  ((SECONDS < deadline)) || e2e_fail "the window is not full screen: state \"$(e2e_net_wm_state "$win")\""
  sleep 0.1
done
! e2e_net_wm_state "$win" | grep -q SKIP_TASKBAR || e2e_fail "the window is left out of the task bar"
xprop -root _NET_CLIENT_LIST | grep -qi "$win" || e2e_fail "the window manager does not list the game window"
read -r x y w h < <(e2e_window_geometry "$win")
[[ "$x $y $w $h" == "0 0 1024 768" ]] || e2e_fail "full screen covers $w x $h at ($x, $y)"

e2e_key "$win" F11
deadline=$((SECONDS + 5))
until read -r x y w h < <(e2e_window_geometry "$win") && [[ "$w $h" == "640 480" ]]; do
  ((SECONDS < deadline)) || e2e_fail "F11 left the window at $w x $h"
  sleep 0.1
done
state=$(e2e_net_wm_state "$win")
! grep -q FULLSCREEN <<<"$state" || e2e_fail "still full screen after F11"
xprop -id "$win" _NET_FRAME_EXTENTS | grep -q '= [1-9]' || e2e_fail "the window has no frame to move it by"
xprop -id "$win" _NET_WM_ALLOWED_ACTIONS | grep -q _NET_WM_ACTION_RESIZE || e2e_fail "the window cannot be resized"
e2e_wait_window_box "$win" 200 280 320 310 "$E2E_YELLOW" "yellow menu at its place in the window"

e2e_key "$win" alt+Return
deadline=$((SECONDS + 5))
until e2e_net_wm_state "$win" | grep -qx _NET_WM_STATE_FULLSCREEN; do
  ((SECONDS < deadline)) || e2e_fail "Alt+Enter did not make the window full screen again"
  sleep 0.1
done
e2e_wait_title >/dev/null
e2e_expect_no_box 195 60 400 90 "$E2E_WHITE" "the name prompt: Alt+Enter reached the game as Enter"

# Put away (as when another program is chosen) and chosen again the way a
# task bar and Alt+Tab choose a window (_NET_ACTIVE_WINDOW), the game comes
# back full screen and drawn.
xdotool windowminimize --sync "$win" || e2e_fail "the window manager could not put the game away"
xprop -id "$win" WM_STATE | grep -q Iconic || e2e_fail "the game was not put away"
xdotool windowactivate --sync "$win" || e2e_fail "the game could not be chosen again"
xprop -id "$win" WM_STATE | grep -q Normal || e2e_fail "the game did not come back"
[[ $(($(xprop -root _NET_ACTIVE_WINDOW | awk '{print $NF}'))) == $((win)) ]] || e2e_fail "the game is not the active window"
deadline=$((SECONDS + 5))
until e2e_net_wm_state "$win" | grep -qx _NET_WM_STATE_FULLSCREEN; do
  ((SECONDS < deadline)) || e2e_fail "the game came back not full screen: state \"$(e2e_net_wm_state "$win")\""
  sleep 0.1
done
e2e_wait_title >/dev/null

e2e_key "$win" Escape
e2e_expect_exit 0
e2e_log "passed"
