#!/usr/bin/env bash
# The real program under valgrind's memcheck, on the SDL backend under Xvfb:
# a practice game on a one-question bank ("abc") played with X keys to its
# result screen, back to the title, and Escape. The game's own code leaks
# nothing: no definite leak and no memory error outside what SDL and the
# libraries under it own (tools/valgrind/sdl-stack.supp says what is
# suppressed and why). Skipped (77) without valgrind, but under CI.
source "$(dirname "$0")/lib.sh"
SUPPRESSIONS="$(cd "$(dirname "$0")/../.." && pwd)/tools/valgrind/sdl-stack.supp"
e2e_require_tools valgrind
e2e_init
e2e_start_xvfb
e2e_copy_program

# A title, then one question: genre, question, the line "abc". ASCII is CP932.
printf 'memcheck\r\nmemcheck bank\r\n\r\ntest\r\nabc\r\nabc\r\n' >"$E2E_DATA/mondai.txt"

# One report a process: the font lookup's popen forks a child that valgrind
# follows until it execs. Libraries unloaded before the leak check keep their
# names (--keep-debuginfo), so the suppressions can name them.
SDL_AUDIODRIVER=dummy valgrind --tool=memcheck --leak-check=full --errors-for-leak-kinds=definite \
  --show-leak-kinds=definite --error-exitcode=99 --suppressions="$SUPPRESSIONS" \
  --gen-suppressions=all --num-callers=40 --keep-debuginfo=yes -s \
  --log-file="$E2E_TMP/memcheck.%p.log" \
  "$E2E_PROGRAM" >"$E2E_TMP/program.out" 2>"$E2E_TMP/program.err" &
E2E_APP_PID=$!
VALGRIND_LOG="$E2E_TMP/memcheck.$E2E_APP_PID.log"

# TAVRIN_MEMCHECK_LOG=FILE keeps the whole memcheck report.
keep_log() { [[ -z "${TAVRIN_MEMCHECK_LOG:-}" ]] || cp "$VALGRIND_LOG" "$TAVRIN_MEMCHECK_LOG"; }

# Prints the end of the memcheck report and fails.
memcheck_fail() {
  keep_log
  echo "--- memcheck report:" >&2
  grep -v '^==[0-9]*== *$' "$VALGRIND_LOG" | tail -n 150 >&2 || true
  e2e_fail "$@"
}

# white_in_finish: white pixels where the result screen writes "FINISH!" in
# white at 50 points (game pixels 210..460 x 200..270, scaled to the screen).
white_in_finish() {
  local shot x0 y0 x1 y1
  shot=$(e2e_screenshot)
  read -r x0 y0 < <(e2e_screen_point 210 200)
  read -r x1 y1 < <(e2e_screen_point 460 270)
  convert "$shot" -crop "$((x1 - x0))x$((y1 - y0))+$x0+$y0" +repage -fill black +opaque white \
    -fill white -opaque white -format '%[fx:round(mean * w * h)]' info:
  rm -f "$shot"
}

win=$(e2e_wait_window Tavrin 150)
e2e_wait_pixel 0 0 "0 0 0" 60  # the title's frames reach the screen
sleep 2
e2e_key "$win" Return            # the practice game
sleep 3
e2e_type "$win" "m"
sleep 2
e2e_key "$win" Return            # the name confirmed: intro, then the questions

# The phases run on the clock while frames come slowly: type the line again
# and again. A key outside the typing phase does nothing; a key out of turn
# is a miss, and the next "abc" completes the line.
finished=0
for _ in $(seq 90); do
  e2e_program_running || memcheck_fail "the program ended during the game"
  e2e_type "$win" "abc"
  sleep 1
  white=$(white_in_finish)
  if ((white > 1500)); then
    finished=1
    e2e_log "the result screen is up ($white white pixels where FINISH! stands)"
    break
  fi
done
((finished)) || memcheck_fail "the practice game never reached its result screen"

e2e_key "$win" Return            # a practice result goes back to the title
sleep 3
e2e_key "$win" Escape            # the game's own way out: rankings saved, devices released
e2e_wait_exit 180
case "$E2E_EXIT_STATUS" in
  0) ;;
  99) memcheck_fail "memcheck found errors or definite leaks" ;;
  *) memcheck_fail "the program ended with status $E2E_EXIT_STATUS" ;;
esac
grep -q "definitely lost: 0 bytes" "$VALGRIND_LOG" || grep -q "All heap blocks were freed" "$VALGRIND_LOG" ||
  memcheck_fail "no leak summary, or a definite leak"
keep_log
e2e_log "memcheck: $(grep -o 'ERROR SUMMARY: .*' "$VALGRIND_LOG" | tail -1)"
e2e_log "memcheck: $(grep -o 'definitely lost: .*' "$VALGRIND_LOG" | tail -1)"
e2e_log "passed"
