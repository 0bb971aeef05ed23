# Shell library for end-to-end scenarios: the real program on a private Xvfb
# with real X key events. A scenario script sources this file and then, for
# example:
#
#   e2e_init                        # temp folder, clean-up trap, tools check
#   e2e_start_xvfb                  # a free display, 1024x768x24
#   e2e_copy_program                # build's program folder -> temp copy
#   e2e_start_program
#   win=$(e2e_wait_window Tavrin)
#   e2e_key "$win" Down Return      # xdotool key names
#   e2e_type "$win" "taro"
#   e2e_expect_pixel 320 240 "0 0 0"  # a pixel of the 640x480 screen
#   e2e_close_window "$win"
#   e2e_expect_exit 0
#
# Environment (set by tests/e2e/CMakeLists.txt for ctest):
#   TAVRIN_PROGRAM_DIR  the built program folder (the program and its data/)
#   TAVRIN_E2E_CLOSE    the helper that asks a window to close
#
# Functions that print (window ids, pixels) are meant for $(...); a failure
# inside one ends the scenario through set -e. Every scenario runs on copies
# in its own temp folder, so nothing touches the build's rank.txt. Whatever
# happens, the program and Xvfb are ended and the temp folder removed on exit.
# A scenario exits 77 (skipped) when the X tools are missing.

set -euo pipefail

E2E_SKIP=77
E2E_EXIT_STATUS=""
E2E_TMP=""
E2E_XVFB_PID=""
E2E_APP_PID=""
E2E_PROGRAM=""
E2E_DATA=""
E2E_SCREEN_W=1024
E2E_SCREEN_H=768

# Window names hold Japanese text: the X tools need a UTF-8 locale.
export LC_ALL=C.UTF-8

e2e_log() { echo "e2e: $*" >&2; }

# Fails the scenario, showing what the program wrote.
e2e_fail() {
  echo "FAIL: $*" >&2
  if [[ -n "$E2E_TMP" && -f "$E2E_TMP/program.err" ]]; then
    echo "--- program's standard error:" >&2
    tail -n 40 "$E2E_TMP/program.err" >&2
  fi
  exit 1
}

e2e_init() {
  local tool
  for tool in Xvfb xdotool xwininfo xprop import convert; do
    if ! command -v "$tool" >/dev/null 2>&1; then
      e2e_log "skipped: $tool is not installed (scripts/install-deps.sh installs it)"
      exit "$E2E_SKIP"
    fi
  done
  [[ -n "${TAVRIN_PROGRAM_DIR:-}" ]] || e2e_fail "TAVRIN_PROGRAM_DIR is not set"
  [[ -x "${TAVRIN_E2E_CLOSE:-}" ]] || e2e_fail "TAVRIN_E2E_CLOSE is not an executable"
  E2E_TMP=$(mktemp -d "${TMPDIR:-/tmp}/tavrin-e2e-XXXXXX")
  trap e2e_cleanup EXIT
}

e2e_cleanup() {
  local status=$?
  if [[ -n "$E2E_APP_PID" ]] && kill -0 "$E2E_APP_PID" 2>/dev/null; then
    kill "$E2E_APP_PID" 2>/dev/null || true
    sleep 0.2
    kill -9 "$E2E_APP_PID" 2>/dev/null || true
  fi
  # The message box runs in a child of the program; it dies with the display.
  if [[ -n "$E2E_XVFB_PID" ]]; then
    kill "$E2E_XVFB_PID" 2>/dev/null || true
    wait "$E2E_XVFB_PID" 2>/dev/null || true
  fi
  [[ -n "$E2E_TMP" ]] && rm -rf "$E2E_TMP"
  exit "$status"
}

# e2e_start_xvfb [WIDTHxHEIGHTxDEPTH]: starts Xvfb on a display nobody uses
# (Xvfb picks it and reports it) and exports DISPLAY. The root is white, so
# any black on the screen is the game's.
e2e_start_xvfb() {
  local screen=${1:-1024x768x24}
  E2E_SCREEN_W=${screen%%x*}
  local rest=${screen#*x}
  E2E_SCREEN_H=${rest%%x*}
  local fifo="$E2E_TMP/displayfd"
  mkfifo "$fifo"
  Xvfb -displayfd 9 -screen 0 "$screen" -wr -nolisten tcp -noreset 9>"$fifo" 2>"$E2E_TMP/xvfb.log" &
  E2E_XVFB_PID=$!
  local number=""
  read -r -t 10 number <"$fifo" || true
  [[ -n "$number" ]] || e2e_fail "Xvfb did not start: $(cat "$E2E_TMP/xvfb.log")"
  export DISPLAY=":$number"
  e2e_log "Xvfb on $DISPLAY ($screen)"
}

# e2e_copy_program [PROGRAM]: copies the program folder into the temp
# folder; sets E2E_PROGRAM and E2E_DATA (the copy's data folder).
e2e_copy_program() {
  local name=${1:-tavrin}
  mkdir -p "$E2E_TMP/program"
  cp -a "$TAVRIN_PROGRAM_DIR/." "$E2E_TMP/program/"
  E2E_PROGRAM="$E2E_TMP/program/$name"
  E2E_DATA="$E2E_TMP/program/data"
  [[ -x "$E2E_PROGRAM" ]] || e2e_fail "no program at $E2E_PROGRAM"
}

# Starts the copied program in the background with silent sound.
e2e_start_program() {
  SDL_AUDIODRIVER=dummy "$E2E_PROGRAM" >"$E2E_TMP/program.out" 2>"$E2E_TMP/program.err" &
  E2E_APP_PID=$!
}

e2e_program_running() { kill -0 "$E2E_APP_PID" 2>/dev/null; }

# e2e_windows NAME: ids of the top-level windows named exactly NAME (there is
# no window manager, so they are the root's children). xwininfo is used as it
# reads every kind of UTF-8 name, including SDL's message boxes', which
# xdotool's search does not.
e2e_windows() {
  local name=$1
  xwininfo -root -children 2>/dev/null |
    awk -v want="\"$name\":" '$1 ~ /^0x/ && $2 == want { print $1 }'
}

# e2e_wait_window NAME [SECONDS]: waits until a window named NAME exists and
# is mapped; prints its id. Fails when the program ends first.
e2e_wait_window() {
  local name=$1 limit=${2:-20}
  local deadline=$((SECONDS + limit)) id
  while ((SECONDS < deadline)); do
    for id in $(e2e_windows "$name"); do
      if xwininfo -id "$id" 2>/dev/null | grep -q "Map State: IsViewable"; then
        echo "$id"
        return 0
      fi
    done
    if [[ -n "$E2E_APP_PID" ]] && ! e2e_program_running; then
      e2e_fail "the program ended before a window named \"$name\" came up"
    fi
    sleep 0.05
  done
  e2e_fail "no window named \"$name\" within $limit s"
}

# e2e_window_type ID: NORMAL for a game window, DIALOG for a message box.
e2e_window_type() {
  xprop -id "$1" _NET_WM_WINDOW_TYPE 2>/dev/null | sed -n 's/.*_NET_WM_WINDOW_TYPE_\([A-Z_]*\).*/\1/p'
}

# e2e_window_geometry ID: "X Y WIDTH HEIGHT".
e2e_window_geometry() {
  xwininfo -id "$1" | awk '/Absolute upper-left X/ {x=$NF} /Absolute upper-left Y/ {y=$NF}
                           /Width:/ {w=$NF} /Height:/ {h=$NF} END {print x, y, w, h}'
}

# e2e_key ID KEY...: focuses the window and presses keys (xdotool key names:
# Return, Escape, Up, Down, BackSpace, a, b ...).
e2e_key() {
  local id=$1
  shift
  xdotool windowfocus "$id" 2>/dev/null || true
  xdotool key --delay 40 "$@"
}

# e2e_type ID TEXT: focuses the window and types the text. ASCII only: a bare
# Xvfb has no input method, so other characters give no text to the program.
e2e_type() {
  xdotool windowfocus "$1" 2>/dev/null || true
  xdotool type --delay 40 -- "$2"
}

# e2e_screenshot [FILE]: the whole screen as PNG; prints the file name.
e2e_screenshot() {
  local file=${1:-"$E2E_TMP/screen-$(date +%s%N).png"}
  import -window root "$file"
  echo "$file"
}

# e2e_screen_point X Y: the screen pixel in the middle of the 640x480 game
# pixel (X, Y), for the game scaled up and letterboxed on the whole screen.
e2e_screen_point() {
  awk -v x="$1" -v y="$2" -v w="$E2E_SCREEN_W" -v h="$E2E_SCREEN_H" 'BEGIN {
    s = (w / 640 < h / 480) ? w / 640 : h / 480
    ox = int((w - 640 * s) / 2); oy = int((h - 480 * s) / 2)
    printf "%d %d\n", ox + (x + 0.5) * s, oy + (y + 0.5) * s }'
}

# e2e_pixel X Y [SCREENSHOT]: "R G B" of the game pixel (X, Y), from the given
# screenshot or a fresh one.
e2e_pixel() {
  local file=${3:-}
  [[ -n "$file" ]] || file=$(e2e_screenshot)
  local sx sy
  read -r sx sy < <(e2e_screen_point "$1" "$2")
  convert "$file" -crop "1x1+$sx+$sy" +repage -depth 8 rgb:- | od -An -tu1 | awk '{print $1, $2, $3}'
}

# e2e_expect_pixel X Y "R G B" [SCREENSHOT]
e2e_expect_pixel() {
  local got
  got=$(e2e_pixel "$1" "$2" "${4:-}")
  [[ "$got" == "$3" ]] || e2e_fail "pixel ($1, $2) is $got, expected $3"
}

# e2e_wait_pixel X Y "R G B" [SECONDS]: waits until the game pixel shows the
# colour (the first frames take a moment to reach the screen).
e2e_wait_pixel() {
  local limit=${4:-10}
  local deadline=$((SECONDS + limit)) got=""
  while ((SECONDS < deadline)); do
    got=$(e2e_pixel "$1" "$2")
    [[ "$got" == "$3" ]] && return 0
    sleep 0.1
  done
  e2e_fail "pixel ($1, $2) stayed $got, expected $3 within $limit s"
}

# e2e_close_window ID: asks the window to close, as a window manager's close
# button does (WM_DELETE_WINDOW).
e2e_close_window() {
  "$TAVRIN_E2E_CLOSE" "$1" || e2e_fail "could not ask window $1 to close"
}

# e2e_wait_exit [SECONDS]: waits for the program to end and sets
# E2E_EXIT_STATUS. Not in $(...): only this shell can collect the status.
e2e_wait_exit() {
  local limit=${1:-20}
  local deadline=$((SECONDS + limit))
  while e2e_program_running; do
    ((SECONDS < deadline)) || e2e_fail "the program did not end within $limit s"
    sleep 0.05
  done
  E2E_EXIT_STATUS=0
  wait "$E2E_APP_PID" || E2E_EXIT_STATUS=$?
  E2E_APP_PID=""
}

# e2e_expect_exit STATUS|nonzero [SECONDS]
e2e_expect_exit() {
  local want=$1 got
  e2e_wait_exit "${2:-20}"
  got=$E2E_EXIT_STATUS
  if [[ "$want" == nonzero ]]; then
    [[ "$got" != 0 ]] || e2e_fail "the program ended with status 0, expected a failure"
  else
    [[ "$got" == "$want" ]] || e2e_fail "the program ended with status $got, expected $want"
  fi
}

# e2e_mtime FILE: modification time in nanoseconds.
e2e_mtime() { stat -c '%.9Y' "$1" | tr -d '.'; }
