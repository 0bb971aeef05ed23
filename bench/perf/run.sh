#!/usr/bin/env bash
# Tavrin's performance beside a peer, Tux Typing (Debian package tuxtype, a
# full-screen SDL typing game), in one run on a private Xvfb with silent sound.
# Reports figures and ratios; asserts nothing.
#
#   bash bench/perf/run.sh [BUILD-DIR]        (default: build)
#
# Measures, for the real programs: spawn to the window mapped and to the first
# frame on the screen (perf_first_frame); CPU over an idle stretch on the title
# (for Tavrin also once the title tune is over, and while typing; with the
# audio thread's share) from /proc/PID/stat; peak resident memory
# (VmHWM) after those. Tavrin runs twice: as it is (without a GPU it draws
# on the CPU and sends only the changed rows to the window) and forced onto
# SDL's OpenGL renderer (SDL_RENDER_DRIVER=opengl), which without a GPU is
# Mesa's software rasteriser. The floor under those idle figures: a bare SDL
# loop at 60 frames a second in a window made as Tavrin's (perf_loop_floor). In process (bench_perf): start-up by device step and CPU
# per frame in each screen state on the SDL and recording backends; with
# valgrind, instructions per frame of each state.
#
# Environment: PERF_RUNS start-ups of each program (10), PERF_FRAMES frames a
# state (120), PERF_IDLE_S seconds of each CPU stretch (10), PERF_CG_FRAMES
# frames a state under callgrind (10), PERF_CALLGRIND=0 leaves callgrind out
# (its two SDL runs take some minutes), PERF_PEER=0 leaves the peer out,
# PERF_AFTER_TUNE=0 leaves out the title in silence (waiting for the title
# tune to end takes 45 s a run of Tavrin).
# Every RESULT line goes to BUILD-DIR/perf-results.txt as well.
#
# Tux Typing is installed with apt-get when missing (as root, or with sudo).
# It runs with a temporary HOME, since it writes its settings there.

set -euo pipefail
cd "$(dirname "$0")/../.."
BUILD=$(realpath "${1:-build}")
RUNS=${PERF_RUNS:-10}
FRAMES=${PERF_FRAMES:-120}
IDLE_S=${PERF_IDLE_S:-10}
CG_FRAMES=${PERF_CG_FRAMES:-10}
PEER=/usr/games/tuxtype
export LC_ALL=C.UTF-8 SDL_AUDIODRIVER=dummy

log() { echo "perf: $*" >&2; }

# ---- Build, peer, display -----------------------------------------------------

[[ -f "$BUILD/CMakeCache.txt" ]] || cmake -S . -B "$BUILD" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$BUILD" -j2 --target tavrin bench_perf perf_first_frame perf_loop_floor >/dev/null
BENCH="$BUILD/bench/perf/bench_perf"
FLOOR="$BUILD/bench/perf/perf_loop_floor"
WATCH="$BUILD/bench/perf/perf_first_frame"

if [[ "${PERF_PEER:-1}" != 0 && ! -x "$PEER" ]]; then
  log "installing tuxtype for the comparison"
  SUDO=""
  [[ $(id -u) -ne 0 ]] && SUDO="sudo"
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends tuxtype >/dev/null ||
    log "tuxtype could not be installed: the peer is left out"
fi
HAVE_PEER=0
[[ "${PERF_PEER:-1}" != 0 && -x "$PEER" ]] && HAVE_PEER=1

TMP=$(mktemp -d "${TMPDIR:-/tmp}/tavrin-perf-XXXXXX")
XVFB_PID=""
APP_PID=""
TYPIST_PID=""
cleanup() {
  local status=$?
  for pid in "$TYPIST_PID" "$APP_PID"; do
    [[ -n "$pid" ]] && kill "$pid" 2>/dev/null || true
  done
  if [[ -n "$XVFB_PID" ]]; then
    kill "$XVFB_PID" 2>/dev/null || true
    wait "$XVFB_PID" 2>/dev/null || true
  fi
  rm -rf "$TMP"
  exit "$status"
}
trap cleanup EXIT

mkfifo "$TMP/displayfd"
Xvfb -displayfd 9 -screen 0 1024x768x24 -nolisten tcp -noreset 9>"$TMP/displayfd" 2>"$TMP/xvfb.log" &
XVFB_PID=$!
read -r -t 10 number <"$TMP/displayfd" || { cat "$TMP/xvfb.log" >&2; exit 1; }
export DISPLAY=":$number"

RESULTS="$BUILD/perf-results.txt"
: >"$RESULTS"
# Runs a command, shows its output and keeps its RESULT lines.
record() { "$@" | tee -a "$TMP/out.txt" | grep -v '^RESULT' || true; grep '^RESULT' "$TMP/out.txt" >>"$RESULTS" || true; : >"$TMP/out.txt"; }
result() { echo "RESULT $1 $2" >>"$RESULTS"; }
value() { awk -v k="$1" '$1 == "RESULT" && $2 == k { v = $3 } END { print (v == "" ? "nan" : v) }' "$RESULTS"; }

echo "Tavrin performance beside Tux Typing"
echo "  date:    $(date -u '+%Y-%m-%d %H:%M UTC')"
echo "  machine: $(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2- | sed 's/^ *//'), $(nproc) cores," \
  "$(awk '/MemTotal/ {printf "%.0f GiB", $2 / 1048576}' /proc/meminfo), $(uname -sr)"
echo "  display: Xvfb $DISPLAY 1024x768x24 (no GPU: OpenGL is Mesa's software rasteriser)"
echo "  load:    $(cut -d' ' -f1-3 /proc/loadavg) (1, 5, 15 min) at the start"
echo

# ---- Programs -------------------------------------------------------------------

# A program folder of our own with the shipped, empty ranking.
cp -a "$BUILD/tavrin" "$TMP/program"
cp data/rank.txt "$TMP/program/data/rank.txt"
OURS="$TMP/program/tavrin"
mkdir -p "$TMP/peer-home"

# top_windows: ids of the root's children (no window manager: the top-level windows).
top_windows() { xwininfo -root -children 2>/dev/null | awk '$1 ~ /^0x/ {print $1}'; }

# shown_window: the id of a viewable top-level window at least 320 pixels
# wide, once one is up (one program runs at a time here). SDL 1.2 shows its
# full-screen picture in a window of its own, without a name.
shown_window() {
  local deadline=$((SECONDS + 20)) id
  while ((SECONDS < deadline)); do
    for id in $(top_windows); do
      xwininfo -id "$id" 2>/dev/null |
        awk '/Map State: IsViewable/ {v = 1} /^ *Width:/ {w = $2} END {exit !(v && w >= 320)}' &&
        { echo "$id"; return 0; }
    done
    sleep 0.05
  done
  return 1
}

# cpu_ticks PID: user + system time of the whole process, in clock ticks.
cpu_ticks() { awk '{ sub(/.*\) /, ""); print $12 + $13 }' "/proc/$1/stat"; }

# cpu_percent PID SECONDS: the process's CPU over that stretch, in % of one core.
cpu_percent() {
  local hz t0 c0 t1 c1
  hz=$(getconf CLK_TCK)
  c0=$(cpu_ticks "$1"); t0=$(date +%s%N)
  sleep "$2"
  c1=$(cpu_ticks "$1"); t1=$(date +%s%N)
  awk -v c="$((c1 - c0))" -v hz="$hz" -v ns="$((t1 - t0))" 'BEGIN { printf "%.1f", 100 * c / hz / (ns / 1e9) }'
}

# cpu_split PID SECONDS: the process's CPU over that stretch and that of its
# audio thread (SDL's, where the mixer and the music hook run), in % of one core.
audio_ticks() {
  local task sum=0
  for task in /proc/"$1"/task/*; do
    if [[ $(cat "$task/comm" 2>/dev/null) == SDLAudio* ]]; then
      sum=$((sum + $(awk '{ sub(/.*\) /, ""); print $12 + $13 }' "$task/stat")))
    fi
  done
  echo "$sum"
}
cpu_split() {
  local hz t0 c0 a0 t1 c1 a1
  hz=$(getconf CLK_TCK)
  c0=$(cpu_ticks "$1"); a0=$(audio_ticks "$1"); t0=$(date +%s%N)
  sleep "$2"
  c1=$(cpu_ticks "$1"); a1=$(audio_ticks "$1"); t1=$(date +%s%N)
  awk -v c="$((c1 - c0))" -v a="$((a1 - a0))" -v hz="$hz" -v ns="$((t1 - t0))" \
    'BEGIN { s = ns / 1e9; printf "%.1f %.1f", 100 * c / hz / s, 100 * a / hz / s }'
}

hwm_kib() { awk '/VmHWM/ {print $2}' "/proc/$1/status"; }

# stop_program: asks every top-level window to close; SIGTERM after 5 s.
stop_program() {
  local id
  for id in $(top_windows); do "$WATCH" --close "$id"; done
  local i
  for i in $(seq 50); do kill -0 "$APP_PID" 2>/dev/null || break; sleep 0.1; done
  if kill -0 "$APP_PID" 2>/dev/null; then
    log "the program did not end on the close request: SIGTERM"
    kill "$APP_PID" 2>/dev/null || true
  fi
  wait "$APP_PID" 2>/dev/null || true
  APP_PID=""
}

# The GPU path forced where there is no GPU, for comparison: SDL's OpenGL
# renderer on Mesa's software rasteriser.
OPENGL=(env SDL_RENDER_DRIVER=opengl)

echo "== Start-up: spawn to the window mapped and to the first frame on the screen, $RUNS runs"
echo "Tavrin:"
record "$WATCH" --runs "$RUNS" --key ours.startup -- "$OURS"
echo "Tavrin forced onto SDL's OpenGL renderer:"
record "${OPENGL[@]}" "$WATCH" --runs "$RUNS" --key ours_gl.startup -- "$OURS"
if ((HAVE_PEER)); then
  echo "Tux Typing:"
  record env HOME="$TMP/peer-home" "$WATCH" --runs "$RUNS" --key peer.startup -- "$PEER"
fi
echo

echo "== CPU over $IDLE_S s, from /proc/PID/stat; peak memory (VmHWM) afterwards"
# The same title as the shipped bank, one question whose line outlasts the
# typing: a key every 100 ms for IDLE_S seconds.
WORD=kyouhaiitenkidesune
LINE=$(printf "$WORD%.0s" $(seq $(((IDLE_S + 4) * 10 / ${#WORD} + 2))))
{
  head -n 2 data/mondai.txt
  printf '\r\nbench\r\nperf\r\n%s\r\n' "$LINE"
} >"$TMP/program/data/mondai.txt"

# ours KEY LABEL [COMMAND-PREFIX...]: the title, then a 10-question challenge
# typed at 10 keys a second, then the peak memory.
ours() {
  local key=$1 label=$2 win idle audio typing hwm started=$SECONDS
  shift 2
  "$@" "$OURS" >"$TMP/ours.log" 2>&1 &
  APP_PID=$!
  win=$(shown_window) || { log "Tavrin showed no window"; cat "$TMP/ours.log" >&2; exit 1; }
  sleep 2
  read -r idle audio <<<"$(cpu_split "$APP_PID" "$IDLE_S")"
  printf '%-48s %5s %% of one core (audio thread %s %%)\n' "$label, title, its tune playing:" "$idle" "$audio"
  result "$key.idle_title_cpu_percent" "$idle"
  result "$key.idle_title_audio_cpu_percent" "$audio"
  if [[ "${PERF_AFTER_TUNE:-1}" != 0 ]]; then
    # The title tune plays once, 48 s, and its last notes die away within a
    # few seconds more: the title again, in silence.
    sleep $((started + 56 - SECONDS > 0 ? started + 56 - SECONDS : 0))
    read -r idle audio <<<"$(cpu_split "$APP_PID" "$IDLE_S")"
    printf '%-48s %5s %% of one core (audio thread %s %%)\n' "$label, title, its tune over:" "$idle" "$audio"
    result "$key.idle_title_silent_cpu_percent" "$idle"
    result "$key.idle_title_silent_audio_cpu_percent" "$audio"
  fi
  # Name, intro, genre and question, then typing.
  xdotool windowfocus "$win" 2>/dev/null || true
  xdotool key --delay 100 Down Return
  sleep 0.3
  xdotool type --delay 100 perf
  sleep 0.6
  xdotool key Return
  sleep 4.5
  # The typist stops by itself, a second after the stretch: killed mid-key it
  # left the key down in the X server, and autorepeat typed into every later
  # program (the in-process tour's typing states among them).
  xdotool type --delay 100 "${LINE:0:$(((IDLE_S + 1) * 10 + 5))}" &
  TYPIST_PID=$!
  sleep 0.5
  typing=$(cpu_percent "$APP_PID" "$IDLE_S")
  wait "$TYPIST_PID" 2>/dev/null || true
  TYPIST_PID=""
  printf '%-48s %5s %% of one core\n' "$label, typing 10 keys a second:" "$typing"
  result "$key.typing_cpu_percent" "$typing"
  hwm=$(hwm_kib "$APP_PID")
  printf '%-48s %5s MiB (VmHWM %s KiB)\n' "$label, peak resident memory:" "$((hwm / 1024))" "$hwm"
  result "$key.vmhwm_kib" "$hwm"
  stop_program
}
ours ours "Tavrin"
ours ours_gl "Tavrin on SDL's OpenGL renderer" "${OPENGL[@]}"

# The floor: a bare SDL loop at 60 frames a second in a window made as
# Tavrin's, doing nothing but reading events and pacing; then also sending 46
# new window rows a frame (what the title sends on average in a 1024 x 768
# window: its scrolling line's 26, its colours changing and its shooting
# star) with SDL_mixer open and silent, as on the title once its tune is over.
floor() {  # floor KEY LABEL ARGS...
  local key=$1 label=$2 idle audio
  shift 2
  "$FLOOR" "$@" >"$TMP/floor.log" 2>&1 &
  APP_PID=$!
  shown_window >/dev/null || { log "perf_loop_floor showed no window"; cat "$TMP/floor.log" >&2; exit 1; }
  sleep 2
  read -r idle audio <<<"$(cpu_split "$APP_PID" "$IDLE_S")"
  printf '%-48s %5s %% of one core (audio thread %s %%)\n' "$label:" "$idle" "$audio"
  result "floor.$key.cpu_percent" "$idle"
  result "floor.$key.audio_cpu_percent" "$audio"
  stop_program
}
floor events "A bare SDL loop, 60 frames a second, events only"
floor title "The same, 46 rows sent a frame, mixer silent" --rows 46 --mixer

if ((HAVE_PEER)); then
  HOME="$TMP/peer-home" "$PEER" >"$TMP/peer.log" 2>&1 &
  APP_PID=$!
  shown_window >/dev/null || { log "Tux Typing showed no window"; exit 1; }
  sleep 5  # past its splash screen, on its menu
  idle=$(cpu_percent "$APP_PID" "$IDLE_S")
  printf '%-48s %5s %% of one core\n' "Tux Typing, menu:" "$idle"
  result peer.idle_title_cpu_percent "$idle"
  hwm=$(hwm_kib "$APP_PID")
  printf '%-48s %5s MiB (VmHWM %s KiB)\n' "Tux Typing, peak resident memory:" "$((hwm / 1024))" "$hwm"
  result peer.vmhwm_kib "$hwm"
  stop_program
fi
echo

echo "== In process"
record "$BENCH" startup "$RUNS"
record "$BENCH" frames "$FRAMES" both

if [[ "${PERF_CALLGRIND:-1}" != 0 ]] && command -v valgrind >/dev/null; then
  echo "== Instructions per frame (valgrind --tool=callgrind, $CG_FRAMES frames a state after the first)"
  # callgrind <name> <backend> <separate-threads>: each state's frames are one
  # dump. With separate threads a dump holds the game thread alone; without,
  # every thread (the renderer's and the mixer's too).
  callgrind() {
    local dir="$TMP/cg-$1" start=$SECONDS
    mkdir -p "$dir"
    if ! valgrind --tool=callgrind --separate-threads="$3" --callgrind-out-file="$dir/cg.%p" \
      "$BENCH" callgrind "$CG_FRAMES" "$2" >/dev/null 2>"$dir.log"; then
      log "callgrind on $2 failed"
      tail "$dir.log" >&2
      return 0
    fi
    log "callgrind, $1: $((SECONDS - start)) s"
    # Separate threads give a file per thread and dump: the game thread's end in -01.
    local files
    if [[ "$3" == yes ]]; then files=$(ls -v "$dir"/cg.*.*-01); else files=$(ls -v "$dir"/cg.*.*); fi
    awk -v name="$1" '
      /^desc: Trigger: Client Request:/ { split($5, m, "/"); state = m[2]; frames = m[3] }
      /^totals:/ { if (state != "") { printf "  %-12s %-16s %14.0f\n", name, state, $2 / frames
                                     printf "RESULT ir.%s.%s %.0f\n", name, state, $2 / frames }
                   state = "" }' $files >"$TMP/out.txt"
    grep -v '^RESULT' "$TMP/out.txt"
    grep '^RESULT' "$TMP/out.txt" >>"$RESULTS"
  }
  printf '  %-12s %-16s %14s\n' "run" "state" "instructions"
  callgrind recording recording no
  callgrind sdl-game sdl yes
  callgrind sdl-all sdl no
  SDL_RENDER_DRIVER=opengl callgrind sdl-gl-game sdl yes
  echo
fi

# ---- Summary --------------------------------------------------------------------

ratio() { awk -v a="$1" -v b="$2" 'BEGIN { if (a == "nan" || b == "nan" || b + 0 <= 0) print "n/a"; else printf "%.2f", a / b }'; }
echo "== Summary (ratio: Tavrin / Tux Typing)"
printf '  %-36s %10s %10s %10s %8s %8s   %s\n' "" "Tavrin" "Tavrin gl" "Tux Typing" "ratio" "ratio gl" "target"
row() {  # row LABEL KEY TARGET
  local a b c
  a=$(value "ours.$2") b=$(value "ours_gl.$2") c=$(value "peer.$2")
  printf '  %-36s %10s %10s %10s %8s %8s   %s\n' "$1" "$a" "$b" "$c" "$(ratio "$a" "$c")" "$(ratio "$b" "$c")" "$3"
}
row "start-up to first frame, median ms" startup.first_frame_ms "< 150 ms"
row "start-up to first frame, fastest ms" startup.first_frame_fastest_ms "< 150 ms"
row "start-up to window mapped, median ms" startup.mapped_ms ""
row "idle CPU on the title, % of a core" idle_title_cpu_percent "<= Tux Typing"
row "  of which the audio thread" idle_title_audio_cpu_percent ""
row "idle CPU on the title, tune over" idle_title_silent_cpu_percent "<= Tux Typing"
row "  of which the audio thread" idle_title_silent_audio_cpu_percent ""
echo "  a bare SDL loop at 60 frames a second: $(value floor.events.cpu_percent) % events only, $(value floor.title.cpu_percent) % sending the title's rows with the mixer silent"
row "peak memory (VmHWM), KiB" vmhwm_kib "<= 0.9 x Tux Typing"
row "CPU while typing, % of a core" typing_cpu_percent ""
worst() {  # worst PATTERN: the largest RESULT whose key matches (start-up aside), and its key
  awk -v p="$1" '$1 == "RESULT" && $2 ~ p && $2 !~ /StartUp/ { if ($3 + 0 > w) { w = $3 + 0; s = $2 } } END { if (s == "") print "n/a"; else printf "%.6g (%s)", w, s }' "$RESULTS"
}
echo "  SDL game thread, steady frame, worst state: $(worst '^frame\.sdl\.[^.]*\.thread_ms$') ms; target < 1 ms"
echo "  SDL game thread, worst single frame:        $(worst '^frame\.sdl\..*thread_ms$') ms"
echo "  instructions a steady frame, worst state:   game thread $(worst '^ir\.sdl-game\.[^.]*$'),"
echo "                                              all threads $(worst '^ir\.sdl-all\.[^.]*$')"
echo "  (gl: SDL_RENDER_DRIVER=opengl, the GPU path on Mesa's software rasteriser)"
echo "  load at the end: $(cut -d' ' -f1-3 /proc/loadavg) (1, 5, 15 min)"
echo "  every figure: $RESULTS"
