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
#   TAVRIN_BUILD_DIR    the build folder, to install or package from
#   E2E_KEEP_FAILED     optional: a folder where a failing scenario keeps its screen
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
E2E_XVFB_PIDS=()  # every Xvfb started, the last one E2E_XVFB_PID
E2E_APP_PID=""
E2E_DESKTOP_PIDS=()  # the desktop's own programs: window manager, input method
E2E_PROGRAM=""
E2E_DATA=""
E2E_MOUNTED=""
E2E_PREFIX=""
E2E_SCREEN_W=1024
E2E_SCREEN_H=768

# Window names hold Japanese text: the X tools need a UTF-8 locale.
export LC_ALL=C.UTF-8

e2e_log() { echo "e2e: $*" >&2; }

source "$(dirname "${BASH_SOURCE[0]}")/../support/checks.sh"

# What a failing scenario shows besides its message: the program's standard
# error, and with E2E_KEEP_FAILED=FOLDER the screen at the failure, kept
# there for a look later.
e2e_failure_details() {
  if [[ -n "${E2E_KEEP_FAILED:-}" && -n "${DISPLAY:-}" ]]; then
    local kept
    kept="$E2E_KEEP_FAILED/$(basename "$0" .sh)-$(date +%s%N).png"
    import -window root "$kept" 2>/dev/null && echo "screen kept in $kept" >&2
  fi
  if [[ -n "$E2E_TMP" && -f "$E2E_TMP/program.err" ]]; then
    echo "--- program's standard error:" >&2
    tail -n 40 "$E2E_TMP/program.err" >&2
  fi
}
FAIL_DETAILS=e2e_failure_details

# Fails the scenario (tests/support/checks.sh), showing what the program wrote.
e2e_fail() { fail "$@"; }

# e2e_require_tools TOOL...: each tool is installed, or the scenario is
# skipped (require_tools, tests/support/checks.sh).
e2e_require_tools() { require_tools "$@"; }

e2e_init() {
  e2e_require_tools Xvfb xdotool xwininfo xprop import convert
  [[ -n "${TAVRIN_PROGRAM_DIR:-}" ]] || e2e_fail "TAVRIN_PROGRAM_DIR is not set"
  [[ -x "${TAVRIN_E2E_CLOSE:-}" ]] || e2e_fail "TAVRIN_E2E_CLOSE is not an executable"
  E2E_TMP=$(mktemp -d "${TMPDIR:-/tmp}/tavrin-e2e-XXXXXX")
  trap e2e_cleanup EXIT
  # The player's settings of this machine are not the scenario's.
  export XDG_CONFIG_HOME="$E2E_TMP/config"
}

e2e_cleanup() {
  local status=$? pid
  if [[ -n "$E2E_APP_PID" ]] && kill -0 "$E2E_APP_PID" 2>/dev/null; then
    kill "$E2E_APP_PID" 2>/dev/null || true
    sleep 0.2
    kill -9 "$E2E_APP_PID" 2>/dev/null || true
  fi
  for pid in "${E2E_DESKTOP_PIDS[@]}"; do
    kill "$pid" 2>/dev/null || true
  done
  # The message box runs in a child of the program; it dies with the display.
  for pid in "${E2E_XVFB_PIDS[@]}"; do
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
  done
  if [[ -n "$E2E_MOUNTED" ]]; then
    umount "$E2E_MOUNTED" 2>/dev/null || umount -l "$E2E_MOUNTED" 2>/dev/null || true
  fi
  [[ -n "$E2E_TMP" ]] && rm -rf "$E2E_TMP"
  exit "$status"
}

# e2e_start_xvfb [WIDTHxHEIGHTxDEPTH]: starts Xvfb on a display nobody uses
# (Xvfb picks it and reports it) and exports DISPLAY. The root is white, so
# any black on the screen is the game's. A scenario may start several, one
# for each copy of the game it runs, all of one size.
e2e_start_xvfb() {
  local screen=${1:-1024x768x24}
  E2E_SCREEN_W=${screen%%x*}
  local rest=${screen#*x}
  E2E_SCREEN_H=${rest%%x*}
  local fifo="$E2E_TMP/displayfd.${#E2E_XVFB_PIDS[@]}"
  mkfifo "$fifo"
  Xvfb -displayfd 9 -screen 0 "$screen" -wr -nolisten tcp -noreset 9>"$fifo" 2>"$E2E_TMP/xvfb.log" &
  E2E_XVFB_PID=$!
  E2E_XVFB_PIDS+=("$E2E_XVFB_PID")
  local number=""
  read -r -t 10 number <"$fifo" || true
  [[ -n "$number" ]] || e2e_fail "Xvfb did not start: $(cat "$E2E_TMP/xvfb.log")"
  export DISPLAY=":$number"
  e2e_log "Xvfb on $DISPLAY ($screen)"
}

# e2e_start_window_manager: a real window manager (openbox) on the display,
# as a player's desktop has; waits until it has claimed the screen.
e2e_start_window_manager() {
  e2e_require_tools openbox
  openbox --sm-disable >"$E2E_TMP/openbox.log" 2>&1 &
  E2E_DESKTOP_PIDS+=($!)
  local deadline=$((SECONDS + 10))
  until xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; do
    ((SECONDS < deadline)) || e2e_fail "openbox did not start: $(cat "$E2E_TMP/openbox.log")"
    sleep 0.1
  done
}

# e2e_start_input_method ENGINE: IBus with the engine on the display, the way
# a Japanese desktop runs it (XMODIFIERS, the candidate panel, the XIM
# bridge), on a keyboard with a Japanese layout. Needs a session bus: the
# scenario runs itself under dbus-run-session (e2e_in_session_bus). Its files
# go to a HOME of the scenario's own.
e2e_start_input_method() {
  e2e_require_tools ibus-daemon ibus setxkbmap
  setxkbmap -model jp106 -layout jp || e2e_fail "cannot set the Japanese keyboard layout"
  export HOME="$E2E_TMP/home" XMODIFIERS=@im=ibus
  mkdir -p "$HOME"
  # The engines are Python programs of Debian's own python3.
  PATH=/usr/bin:$PATH ibus-daemon --xim --replace >"$E2E_TMP/ibus.log" 2>&1 &
  E2E_DESKTOP_PIDS+=($!)
  local deadline=$((SECONDS + 20))
  until ibus engine >/dev/null 2>&1; do
    ((SECONDS < deadline)) || e2e_fail "ibus-daemon did not start: $(cat "$E2E_TMP/ibus.log")"
    sleep 0.2
  done
  # The engine list is read a moment after the daemon answers.
  until PATH=/usr/bin:$PATH ibus engine "$1" >/dev/null 2>&1; [[ $(ibus engine 2>/dev/null) == "$1" ]]; do
    ((SECONDS < deadline)) || e2e_fail "IBus has no engine $1 (it runs $(ibus engine 2>&1))"
    sleep 0.2
  done
}

# e2e_in_session_bus "$@": at the top of a scenario that needs a D-Bus
# session bus of its own, runs the scenario again inside one.
e2e_in_session_bus() {
  [[ -n "${E2E_SESSION_BUS:-}" ]] && return 0
  command -v dbus-run-session >/dev/null 2>&1 || e2e_require_tools dbus-run-session
  E2E_SESSION_BUS=1 exec dbus-run-session -- bash "$0" "$@"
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

# e2e_fill_data_folder: puts the copy's data folder, as it stands, on a small
# file system of its own (a tmpfs) and takes every byte left on it, so that
# any write of a file there fails with "No space left on device", as on a full
# disk; files are still made, and read as before. Mounting needs root (CI runs
# as root); elsewhere the scenario is skipped. Unmounted when the scenario ends.
e2e_fill_data_folder() {
  local held="$E2E_TMP/data.held"
  mv "$E2E_DATA" "$held"
  mkdir "$E2E_DATA"
  if ! mount -t tmpfs -o size=1m,mode=0755 tavrin-e2e-full "$E2E_DATA" 2>"$E2E_TMP/mount.err"; then
    [[ -n "${CI:-}" ]] && e2e_fail "cannot mount a small file system: $(cat "$E2E_TMP/mount.err")"
    e2e_log "skipped: cannot mount a small file system to fill (needs root): $(cat "$E2E_TMP/mount.err")"
    exit "$E2E_SKIP"
  fi
  E2E_MOUNTED="$E2E_DATA"
  cp -a "$held/." "$E2E_DATA/" || e2e_fail "the data folder does not fit its small file system"
  dd if=/dev/zero of="$E2E_DATA/filler" bs=4096 2>/dev/null || true
  if printf x 2>/dev/null >"$E2E_DATA/probe"; then
    e2e_fail "the data folder's file system still takes writes after filling it"
  fi
  rm -f "$E2E_DATA/probe"
}

# e2e_install [FOLDER]: installs the build (cmake --install) into a prefix
# folder inside the temp folder; sets E2E_PREFIX. The program then is
# $E2E_PREFIX/games/tavrin, its data $E2E_PREFIX/share/games/tavrin.
e2e_install() {
  [[ -n "${TAVRIN_BUILD_DIR:-}" ]] || e2e_fail "TAVRIN_BUILD_DIR is not set"
  E2E_PREFIX=${1:-"$E2E_TMP/prefix"}
  cmake --install "$TAVRIN_BUILD_DIR" --prefix "$E2E_PREFIX" >"$E2E_TMP/install.log" 2>&1 ||
    e2e_fail "cmake --install failed: $(tail -n 5 "$E2E_TMP/install.log")"
}

# e2e_snapshot FOLDER: every file and folder under FOLDER with its mode,
# owner, size and modification time, then every file's checksum, one a line:
# two equal snapshots mean nothing there was made, removed or changed (a file
# made and removed again changes its folder's time).
e2e_snapshot() {
  (
    cd "$1"
    find . -printf '%p %M %u:%g %s %T@\n' | LC_ALL=C sort
    find . -type f -print0 | LC_ALL=C sort -z | xargs -0 -r sha256sum
  )
}

# e2e_start_program [ARGUMENT...]: starts the copied program in the
# background with silent sound.
e2e_start_program() {
  SDL_AUDIODRIVER=dummy "$E2E_PROGRAM" "$@" >"$E2E_TMP/program.out" 2>"$E2E_TMP/program.err" &
  E2E_APP_PID=$!
}

e2e_program_running() { kill -0 "$E2E_APP_PID" 2>/dev/null; }

# e2e_windows NAME: ids of the windows named exactly NAME. xwininfo is used as it
# reads every kind of UTF-8 name, including SDL's message boxes', which
# xdotool's search does not.
e2e_windows() {
  local name=$1
  # The whole tree: under a window manager the named windows sit in its frames.
  xwininfo -root -tree 2>/dev/null |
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

# e2e_net_wm_state ID: the window's _NET_WM_STATE atoms, one a line.
e2e_net_wm_state() {
  xprop -id "$1" _NET_WM_STATE 2>/dev/null | sed -n 's/.*= *//p' | tr ',' '\n' | tr -d ' ' | grep -v '^$' || true
}

# e2e_window_box_found ID X0 Y0 X1 Y1 TEST: whether some pixel of the box, in
# the window's own coordinates, passes the colour test (see the box functions
# below).
e2e_window_box_found() {
  local test
  test=$(e2e_colour_test "$6")
  import -window "$1" -crop "$(($4 - $2 + 1))x$(($5 - $3 + 1))+$2+$3" -depth 8 rgb:- 2>/dev/null |
    od -An -v -tu1 -w3 | awk "{ r = \$1; g = \$2; b = \$3; if ($test) found = 1 } END { exit !found }"
}

# e2e_wait_window_box ID X0 Y0 X1 Y1 TEST WHAT [SECONDS]: waits until the
# window shows such a pixel in the box.
e2e_wait_window_box() {
  local deadline=$((SECONDS + ${8:-10}))
  until e2e_window_box_found "$1" "$2" "$3" "$4" "$5" "$6"; do
    ((SECONDS < deadline)) || e2e_fail "no $7 in the box ($2,$3)-($4,$5) of window $1 within ${8:-10} s"
    sleep 0.1
  done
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

# ---- Boxes of pixels ----------------------------------------------------------
# A colour test is either "R G B" (that exact colour) or an awk expression in
# r, g and b, such as "r == g && b == 0". Large text shows its colour exactly
# inside its strokes (the game scales without smoothing) and darker at the
# edges, so a test looks for one pixel of the colour somewhere in a small box.
# Without a screenshot, the box alone is taken from the screen at once, which
# is much quicker than a whole screenshot: polling loops do that.

e2e_colour_test() {
  if [[ "$1" =~ ^([0-9]+)\ ([0-9]+)\ ([0-9]+)$ ]]; then
    echo "r == ${BASH_REMATCH[1]} && g == ${BASH_REMATCH[2]} && b == ${BASH_REMATCH[3]}"
  else
    echo "$1"
  fi
}

# e2e_box_rgb X0 Y0 X1 Y1 [SCREENSHOT]: the screen pixels over the game box
# from (X0, Y0) to (X1, Y1), one "GX GY R G B" line each, GX GY in game pixels;
# from the screenshot, or from the screen now.
e2e_box_rgb() {
  local x0=$1 y0=$2 x1=$3 y1=$4 file=${5:-} sx0 sy0 sx1 sy1
  read -r sx0 sy0 < <(e2e_screen_point "$x0" "$y0")
  read -r sx1 sy1 < <(e2e_screen_point "$x1" "$y1")
  local w=$((sx1 - sx0 + 1)) h=$((sy1 - sy0 + 1))
  {
    if [[ -n "$file" ]]; then
      convert "$file" -crop "${w}x${h}+${sx0}+${sy0}" +repage -depth 8 rgb:-
    else
      import -window root -crop "${w}x${h}+${sx0}+${sy0}" -depth 8 rgb:-
    fi
  } | od -An -v -tu1 -w3 |
    awk -v w="$w" -v sx0="$sx0" -v sy0="$sy0" -v sw="$E2E_SCREEN_W" -v sh="$E2E_SCREEN_H" '
      BEGIN { s = (sw / 640 < sh / 480) ? sw / 640 : sh / 480
              ox = int((sw - 640 * s) / 2); oy = int((sh - 480 * s) / 2) }
      { i = NR - 1
        printf "%d %d %s %s %s\n", int((sx0 + i % w - ox) / s), int((sy0 + int(i / w) - oy) / s), $1, $2, $3 }'
}

# e2e_grab X0 Y0 X1 Y1 [FILE]: takes only the game box from the screen, into
# a file that keeps the box's place on the screen: the box functions read it
# as a screenshot for boxes inside it. Much quicker than e2e_screenshot.
# Prints the file name.
e2e_grab() {
  local file=${5:-"$E2E_TMP/grab-$(date +%s%N).miff"} sx0 sy0 sx1 sy1
  read -r sx0 sy0 < <(e2e_screen_point "$1" "$2")
  read -r sx1 sy1 < <(e2e_screen_point "$3" "$4")
  import -window root -crop "$((sx1 - sx0 + 1))x$((sy1 - sy0 + 1))+${sx0}+${sy0}" "$file"
  echo "$file"
}

# e2e_box_find X0 Y0 X1 Y1 TEST [SCREENSHOT]: prints "GX GY R G B" of the first
# pixel of the box that passes the colour test; fails (status 1, no output)
# when none does. Meant for if and $(...).
e2e_box_find() {
  local test
  test=$(e2e_colour_test "$5")
  # awk reads to the end: stopping early would break the pipe.
  e2e_box_rgb "$1" "$2" "$3" "$4" "${6:-}" |
    awk "!found { r = \$3; g = \$4; b = \$5; if ($test) { print; found = 1 } } END { exit !found }"
}

# e2e_box_colours X0 Y0 X1 Y1 [SCREENSHOT]: the box's five commonest colours
# with their pixel counts, for failure messages.
e2e_box_colours() {
  e2e_box_rgb "$@" | awk '{ n[$3 " " $4 " " $5]++ } END { for (c in n) print n[c], c }' |
    sort -rn | head -n 5 | awk '{ printf "%s(%s,%s,%s)x%s", sep, $2, $3, $4, $1; sep = " " }'
}

# e2e_expect_box X0 Y0 X1 Y1 TEST WHAT [SCREENSHOT]: some pixel of the box
# passes the test.
e2e_expect_box() {
  e2e_box_find "$1" "$2" "$3" "$4" "$5" "${7:-}" >/dev/null ||
    e2e_fail "no $6 in the box ($1,$2)-($3,$4); its commonest colours: $(e2e_box_colours "$1" "$2" "$3" "$4" "${7:-}")"
}

# e2e_expect_no_box X0 Y0 X1 Y1 TEST WHAT [SCREENSHOT]: no pixel of the box
# passes the test.
e2e_expect_no_box() {
  local hit
  if hit=$(e2e_box_find "$1" "$2" "$3" "$4" "$5" "${7:-}"); then
    e2e_fail "$6 in the box ($1,$2)-($3,$4): game pixel and colour $hit"
  fi
}

e2e_now_ms() { date +%s%3N; }

# e2e_sleep_until MS: sleeps until the e2e_now_ms clock reads MS.
e2e_sleep_until() {
  local left=$(($1 - $(e2e_now_ms)))
  ((left <= 0)) || sleep "$(awk -v ms="$left" 'BEGIN { printf "%.3f", ms / 1000 }')"
}

# e2e_poll_box X0 Y0 X1 Y1 TEST SECONDS [gone]: looks at the box on the screen
# again and again until a pixel passes the test (with "gone": until none
# does); prints the pixel found ("GX GY R G B"; nothing for "gone"). Status 1
# when the time runs out, 2 when the program has ended. SECONDS may be
# fractional; the box is looked at at least once.
e2e_poll_box() {
  local want=found hit
  [[ "${7:-}" == gone ]] && want=gone
  local deadline=$(($(e2e_now_ms) + $(awk -v s="$6" 'BEGIN { printf "%d", s * 1000 }')))
  while :; do
    if [[ -n "$E2E_APP_PID" ]] && ! e2e_program_running; then return 2; fi
    if hit=$(e2e_box_find "$1" "$2" "$3" "$4" "$5"); then
      [[ $want == found ]] && { echo "$hit"; return 0; }
    else
      [[ $want == gone ]] && return 0
    fi
    (($(e2e_now_ms) < deadline)) || return 1
    sleep 0.05
  done
}

# e2e_wait_box X0 Y0 X1 Y1 TEST WHAT [SECONDS]: waits until the screen shows a
# pixel passing the test in the box; prints it ("GX GY R G B").
e2e_wait_box() {
  local limit=${7:-10} hit status=0
  hit=$(e2e_poll_box "$1" "$2" "$3" "$4" "$5" "$limit") || status=$?
  ((status == 0)) && { echo "$hit"; return 0; }
  ((status == 2)) && e2e_fail "the program ended while waiting for $6"
  e2e_fail "no $6 in the box ($1,$2)-($3,$4) within $limit s; its commonest colours now: $(e2e_box_colours "$1" "$2" "$3" "$4")"
}

# e2e_wait_box_gone X0 Y0 X1 Y1 TEST WHAT [SECONDS]: waits until no pixel of
# the box passes the test.
e2e_wait_box_gone() {
  local limit=${7:-10} status=0
  e2e_poll_box "$1" "$2" "$3" "$4" "$5" "$limit" gone || status=$?
  ((status == 0)) && return 0
  ((status == 2)) && e2e_fail "the program ended while waiting for $6 to go"
  e2e_fail "$6 still in the box ($1,$2)-($3,$4) after $limit s"
}

# ---- Message boxes, standard error, signals, banks ----------------------------

# e2e_wait_dialog NAME [SECONDS]: waits for a mapped message box (a window of
# type DIALOG) named NAME, such as the error box captioned like the game
# window; prints its id.
e2e_wait_dialog() {
  local name=$1 limit=${2:-20}
  local deadline=$((SECONDS + limit)) id
  while ((SECONDS < deadline)); do
    for id in $(e2e_windows "$name"); do
      if [[ $(e2e_window_type "$id") == DIALOG ]] &&
        xwininfo -id "$id" 2>/dev/null | grep -q "Map State: IsViewable"; then
        echo "$id"
        return 0
      fi
    done
    if [[ -n "$E2E_APP_PID" ]] && ! e2e_program_running; then
      e2e_fail "the program ended before a message box named \"$name\" came up"
    fi
    sleep 0.05
  done
  e2e_fail "no message box named \"$name\" within $limit s"
}

# e2e_wait_window_gone ID [SECONDS]
e2e_wait_window_gone() {
  local limit=${2:-10}
  local deadline=$((SECONDS + limit))
  while xwininfo -id "$1" >/dev/null 2>&1; do
    ((SECONDS < deadline)) || e2e_fail "window $1 is still there after $limit s"
    sleep 0.05
  done
}

# e2e_stderr_count PATTERN: how many lines of the program's standard error so
# far match the extended regular expression.
e2e_stderr_count() {
  grep -cE -- "$1" "$E2E_TMP/program.err" || true
}

# e2e_expect_stderr PATTERN [COUNT]: the program's standard error has a line
# matching the pattern (exactly COUNT such lines when given).
e2e_expect_stderr() {
  local got
  got=$(e2e_stderr_count "$1")
  if [[ -n "${2:-}" ]]; then
    [[ "$got" == "$2" ]] || e2e_fail "standard error has $got lines matching \"$1\", expected $2"
  else
    ((got > 0)) || e2e_fail "standard error has no line matching \"$1\""
  fi
}

# e2e_kill_program SIGNAL: sends the signal and collects the exit status into
# E2E_EXIT_STATUS (128 + the signal's number for a killed program). Not in $(...).
e2e_kill_program() {
  kill -s "$1" "$E2E_APP_PID" || e2e_fail "the program was not running to receive $1"
  E2E_EXIT_STATUS=0
  wait "$E2E_APP_PID" || E2E_EXIT_STATUS=$?
  E2E_APP_PID=""
}

# e2e_use_bank FILE: the question bank written as UTF-8 with LF line ends,
# stored in the copy's data folder as the game reads it: CP932 with CR LF.
e2e_use_bank() {
  sed 's/$/\r/' "$1" | iconv -f UTF-8 -t CP932 >"$E2E_DATA/mondai.txt" ||
    e2e_fail "cannot convert the bank $1 to CP932"
}

# ---- Playing ------------------------------------------------------------------
# Places of the 640x480 screen that tell the game's states apart. Text sizes
# are points at 96 dpi, so a size-24 line is 32 pixels high.

E2E_WHITE="255 255 255"
E2E_YELLOW="255 255 0"

# e2e_wait_title [SECONDS]: the title's menu, yellow "練習モード" at (200, 280).
e2e_wait_title() {
  e2e_wait_box 200 280 320 310 "$E2E_YELLOW" "the title's yellow menu" "${1:-20}"
}

# e2e_choose_menu WIN ENTRY: on the title with the cursor on the first entry
# (as at start-up), moves it to ENTRY (0 practice, 1 ten questions,
# 2 twenty questions, 3 rankings), sees the white arrow there, presses Enter.
e2e_choose_menu() {
  local win=$1 entry=$2 i y
  for ((i = 0; i < entry; i++)); do e2e_key "$win" Down; done
  y=$((280 + 40 * entry))
  e2e_wait_box 160 "$y" 190 $((y + 30)) "$E2E_WHITE" "the menu arrow at entry $entry" 5 >/dev/null
  e2e_key "$win" Return
}

# e2e_enter_name WIN NAME: on name entry (with no name from an earlier game),
# types the name, sees it at (240, 140) and confirms it with Enter; returns
# once the game intro has replaced the prompt "Type your name !".
e2e_enter_name() {
  local win=$1 name=$2
  e2e_wait_box 195 60 400 90 "$E2E_WHITE" "the name prompt" >/dev/null
  e2e_type "$win" "$name"
  e2e_wait_box 240 140 $((240 + 16 * ${#name})) 170 "$E2E_WHITE" "the typed name" 5 >/dev/null
  e2e_key "$win" Return
  e2e_wait_box_gone 195 60 400 90 "$E2E_WHITE" "the name prompt" 5 >/dev/null
}

# e2e_wait_typing [SECONDS]: waits until a line is open for typing: the
# question-number label "問題番号" at (0, 36) is drawn in Typing frames only.
e2e_wait_typing() {
  e2e_wait_box 0 40 100 64 "$E2E_WHITE" "the question-number label of the typing screen" "${1:-10}"
}

# e2e_wait_line_taken [SECONDS]: waits until the typing screen has gone (the
# completed line led to the next question or to the game's end).
e2e_wait_line_taken() {
  e2e_wait_box_gone 0 40 100 64 "$E2E_WHITE" "the question-number label" "${1:-5}"
}

# e2e_next_line_due MS: for a line whose typing began at MS, a time before
# which the next line cannot open: it opens more than 2 s after the completing
# key (the genre and the question show for more than a second each), and
# looking at the screen before then would only load the machine.
e2e_next_line_due() { echo $(($1 + 1800)); }

# e2e_play_lines WIN COUNT LINE: types LINE at each of the next COUNT questions.
e2e_play_lines() {
  local i typed
  for ((i = 1; i <= $2; i++)); do
    e2e_wait_typing >/dev/null
    typed=$(e2e_now_ms)
    e2e_type "$1" "$3"
    e2e_wait_line_taken >/dev/null
    ((i == $2)) || e2e_sleep_until "$(e2e_next_line_due "$typed")"
  done
}

# e2e_wait_result [SECONDS]: the result screen, white "FINISH!" at (210, 200)
# in size 50.
e2e_wait_result() {
  e2e_wait_box 210 200 420 260 "$E2E_WHITE" "the result's white \"FINISH!\"" "${1:-10}"
}

# e2e_wait_ranking [SECONDS]: a ranking screen, its white heading at (52, 30)
# in size 50.
e2e_wait_ranking() {
  e2e_wait_box 52 30 452 90 "$E2E_WHITE" "the ranking's white heading" "${1:-10}"
}

# e2e_play_to_result WIN ENTRY NAME LINE: from the title at start-up, plays the
# game of the menu entry (0 practice, 1 ten, 2 twenty questions) under NAME,
# typing LINE at every question (a bank whose every romaji line is LINE), and
# waits for the result screen.
e2e_play_to_result() {
  local lengths=(5 10 20)
  e2e_choose_menu "$1" "$2"
  e2e_enter_name "$1" "$3"
  e2e_play_lines "$1" "${lengths[$2]}" "$4"
  e2e_wait_result >/dev/null
}

# ---- The ranking file ---------------------------------------------------------

# e2e_write_earlier_leader FILE: a ranking whose only rows are an earlier
# leader, OLDONE, with a slow speed (1.5) and a poor accuracy (10.5) in the
# 10-question tables, for a new result to pass.
e2e_write_earlier_leader() {
  local i
  {
    printf 'B\r\nOLDONE,\r\n1.5,\r\nOLDONE,\r\n10.5,\r\n,\r\n0,\r\n,\r\n0,\r\n'
    for ((i = 0; i < 16; i++)); do printf ',\r\n0,\r\n'; done
  } >"$1"
}

# e2e_expect_rank_file FILE: the file has the ranking file's shape: 41 lines,
# each ending in CR LF, the first "B", 40 commas, and CP932 text.
e2e_expect_rank_file() {
  local file=$1 lines crlf commas
  lines=$(wc -l <"$file")
  crlf=$(grep -c $'\r$' "$file" || true)
  commas=$(tr -cd ',' <"$file" | wc -c)
  [[ $lines == 41 && $crlf == 41 ]] || e2e_fail "$file has $lines lines, $crlf ending in CR LF; expected 41 and 41"
  [[ $(tail -c 2 "$file" | od -An -c | tr -d ' ') == '\r\n' ]] || e2e_fail "$file does not end in CR LF"
  [[ $commas == 40 ]] || e2e_fail "$file has $commas commas, expected 40"
  [[ $(head -n 1 "$file") == $'B\r' ]] || e2e_fail "the first line of $file is not B"
  iconv -f CP932 -t UTF-8 "$file" >/dev/null 2>&1 || e2e_fail "$file is not CP932 text"
}

# e2e_rank_line FILE N: line N of the ranking file, decoded, without its CR.
e2e_rank_line() {
  iconv -f CP932 -t UTF-8 "$1" | sed -n "${2}p" | tr -d '\r'
}

# e2e_rank_rows FILE TABLE: the rows of one table of the ranking file, one
# "NAME VALUE" a line, row 0 first, empty rows left out; TABLE 0 is the
# 10-question speed table, 1 its accuracy, 2 and 3 those of 20 questions.
e2e_rank_rows() {
  iconv -f CP932 -t UTF-8 "$1" | tr -d '\r' | sed -n '2,41p' |
    awk -v t="$2" '{ sub(/,$/, "") } (NR - 1) % 8 == 2 * t { name = $0 }
                   (NR - 1) % 8 == 2 * t + 1 && name != "" { print name, $0 }'
}

# e2e_expect_no_temporaries FILE: no temporary of the file's writes
# (FILE.new-XXXXXX) was left beside it.
e2e_expect_no_temporaries() {
  local left
  left=$(find "$(dirname "$1")" -maxdepth 1 -name "$(basename "$1").new*" -printf '%f ')
  [[ -z "$left" ]] || e2e_fail "temporaries of $(basename "$1") were left behind: $left"
}
