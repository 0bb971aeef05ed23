#!/usr/bin/env bash
# The general dialog as the game draws it, with no X core fonts: with go.wav
# missing it comes up over the game window, a dialog transient for it and
# centred on it, captioned "作者が予期しないエラー". With no window manager
# the caption is drawn in a bar across its top; under it the warning sign,
# the message "エラーしちゃいました。ごめんなさい。" and the OK button. Return,
# a click on OK and the window's close request each end the program with
# status 1, as the general trap always did.
source "$(dirname "$0")/lib.sh"
e2e_init
e2e_start_xvfb
e2e_copy_program
rm "$E2E_DATA/go.wav"

caption="作者が予期しないエラー"
SIGN_BODY="255 204 0"
BUTTON_OUTLINE="0 120 215"
BUTTON_PRESSED="204 228 247"
INK="r < 96 && g < 96 && b < 96"   # the black text, its smoothed edges included
WHITE_INK="r > 160 && g > 160 && b > 160"

# ---- Pixels of the dialog's window, in its own coordinates ----------------

# window_image ID: the window's picture as a file; prints its name.
window_image() {
  local file="$E2E_TMP/dialog-$(date +%s%N).png"
  import -window "$1" "$file"
  echo "$file"
}

# image_find FILE X0 Y0 X1 Y1 TEST: prints "X Y R G B" of the first pixel of
# the box (both corners included) that passes the colour test; status 1 when
# none does.
image_find() {
  local file=$1 x0=$2 y0=$3 x1=$4 y1=$5 test
  test=$(e2e_colour_test "$6")
  convert "$file" -crop "$((x1 - x0 + 1))x$((y1 - y0 + 1))+${x0}+${y0}" +repage -depth 8 rgb:- |
    od -An -v -tu1 -w3 |
    awk -v w=$((x1 - x0 + 1)) -v x0="$x0" -v y0="$y0" "
      !found { r = \$1; g = \$2; b = \$3
               if ($test) { print x0 + (NR - 1) % w, y0 + int((NR - 1) / w), r, g, b; found = 1 } }
      END { exit !found }"
}

expect_image() {
  image_find "$@" >/dev/null || e2e_fail "no $7 in the dialog's box ($2,$3)-($4,$5)"
}
expect_no_image() {
  local hit
  if hit=$(image_find "$@"); then e2e_fail "$7 in the dialog's box ($2,$3)-($4,$5): $hit"; fi
}

# image_bounds FILE TEST: "X0 Y0 X1 Y1", the bounds of the pixels passing the test.
image_bounds() {
  local test
  test=$(e2e_colour_test "$2")
  convert "$1" -depth 8 rgb:- | od -An -v -tu1 -w3 |
    awk -v w="$(identify -format %w "$1")" "
      { r = \$1; g = \$2; b = \$3; x = (NR - 1) % w; y = int((NR - 1) / w)
        if ($test) { if (!n++) { x0 = x1 = x; y0 = y1 = y }
                     if (x < x0) x0 = x; if (x > x1) x1 = x; if (y < y0) y0 = y; if (y > y1) y1 = y } }
      END { if (!n) exit 1; print x0, y0, x1, y1 }"
}

# wait_drawn ID: waits until the dialog shows its sign; prints the picture.
wait_drawn() {
  local deadline=$((SECONDS + 10)) file
  while ((SECONDS < deadline)); do
    file=$(window_image "$1")
    if image_find "$file" 0 0 60 100 "$SIGN_BODY" >/dev/null; then
      echo "$file"
      return 0
    fi
    sleep 0.05
  done
  e2e_fail "the dialog was not drawn within 10 s"
}

# open_dialog: starts the program and waits for the dialog over the game
# window; sets BOX and GAME.
open_dialog() {
  e2e_start_program
  BOX=$(e2e_wait_dialog "$caption")
  GAME=$(e2e_windows Tavrin)
  [[ -n "$GAME" ]] || e2e_fail "no game window behind the dialog"
}

# ---- Return, and what the dialog looks like ------------------------------------

open_dialog
[[ $(xprop -id "$BOX" _NET_WM_NAME) == "_NET_WM_NAME(UTF8_STRING) = \"$caption\"" ]] ||
  e2e_fail "the dialog's name is $(xprop -id "$BOX" _NET_WM_NAME)"
xprop -id "$BOX" _NET_WM_STATE | grep -q _NET_WM_STATE_MODAL || e2e_fail "the dialog is not modal"
transient=$(xprop -id "$BOX" WM_TRANSIENT_FOR | awk '{print $NF}')
((transient == GAME)) || e2e_fail "the dialog is transient for $transient, not the game window $GAME"

read -r x y w h < <(e2e_window_geometry "$BOX")
((x == (E2E_SCREEN_W - w) / 2 && y == (E2E_SCREEN_H - h) / 2)) ||
  e2e_fail "the dialog at $x,$y (${w}x$h) is not centred over the game window"
# On top of the full-screen game window: the screen shows the dialog's
# background inside its bottom-right corner.
screen=$(e2e_screenshot)
[[ $(convert "$screen" -crop "1x1+$((x + w - 4))+$((y + h - 4))" +repage -depth 8 rgb:- | od -An -tu1 |
  awk '{print $1, $2, $3}') == "240 240 240" ]] || e2e_fail "the game window lies over the dialog"

picture=$(wait_drawn "$BOX")
# The caption bar: the eleven full-width characters of the caption in white,
# one in each 16-pixel cell from x 8, nothing after them.
expect_image "$picture" 1 1 $((w - 2)) 22 "40 64 112" "caption bar"
for ((k = 0; k < 11; k++)); do
  expect_image "$picture" $((8 + 16 * k)) 3 $((8 + 16 * k + 15)) 20 "$WHITE_INK" "caption character $((k + 1))"
done
expect_no_image "$picture" $((8 + 16 * 11)) 1 $((w - 2)) 22 "$WHITE_INK" "caption text past its end"
# The sign at the left, level with the message.
expect_image "$picture" 16 40 47 71 "$SIGN_BODY" "warning sign"
# The message: eighteen full-width characters in black on one line from x 60.
for ((k = 0; k < 18; k++)); do
  expect_image "$picture" $((60 + 16 * k)) 46 $((60 + 16 * k + 15)) 65 "$INK" "message character $((k + 1))"
done
expect_no_image "$picture" $((60 + 16 * 18)) 30 $((w - 2)) 80 "$INK" "message text past its end"
# The OK button, centred under the message, its label in black.
read -r bx0 by0 bx1 by1 < <(image_bounds "$picture" "$BUTTON_OUTLINE") || e2e_fail "no OK button"
((bx0 + bx1 + 1 == w && by0 > 72 && by1 < h - 1)) ||
  e2e_fail "the OK button at ($bx0,$by0)-($bx1,$by1) is not centred below the message"
expect_image "$picture" $((bx0 + 2)) $((by0 + 2)) $((bx1 - 2)) $((by1 - 2)) "$INK" "OK label"

e2e_key "$BOX" Return
e2e_expect_exit 1
grep -q "go.wav" "$E2E_TMP/program.err" || e2e_fail "the failure does not name go.wav"

# ---- A click on OK; a click beside it does nothing -------------------------------

open_dialog
picture=$(wait_drawn "$BOX")
read -r bx0 by0 bx1 by1 < <(image_bounds "$picture" "$BUTTON_OUTLINE") || e2e_fail "no OK button"
xdotool mousemove --window "$BOX" 100 60 click 1
# Held down on OK the button shows pressed: so the click beside it was read
# and left the dialog up.
xdotool mousemove --window "$BOX" $(((bx0 + bx1) / 2)) $(((by0 + by1) / 2)) mousedown 1
deadline=$((SECONDS + 10))
until image_find "$(window_image "$BOX")" $((bx0 + 3)) $((by0 + 3)) $((bx0 + 8)) $((by0 + 8)) "$BUTTON_PRESSED" >/dev/null; do
  e2e_program_running || e2e_fail "the program ended before OK was clicked"
  ((SECONDS < deadline)) || e2e_fail "OK did not show pressed"
  sleep 0.05
done
xdotool mouseup 1
e2e_expect_exit 1

# ---- The window's close request ----------------------------------------------------

open_dialog
wait_drawn "$BOX" >/dev/null
e2e_close_window "$BOX"
e2e_expect_exit 1
e2e_log "passed"
