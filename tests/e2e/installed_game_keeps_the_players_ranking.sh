#!/usr/bin/env bash
# The game installed with cmake --install and played by an ordinary user who
# cannot write to the install: a bank of the player's own in their data
# folder is played, a 10-question challenge game is entered into the ranking,
# which lands in the player's data folder ($HOME/.local/share/tavrin/tavrin,
# made private) with no message box, Escape ends with status 0, and not one
# installed file or folder changed. A second run shows the row again on the
# ranking screen. A ranking there that cannot be read, or is broken, is
# refused with the error box naming it by its full path.
#
# As root (as CI runs): the prefix is owned by root and the game runs as an
# ordinary user made for the purpose (tavrin-e2e), under setpriv, with a home
# of its own and an environment of its own. As an ordinary user: the prefix
# is one's own, made read-only, and the game runs as oneself with a home of
# its own; the data folder is just as unwritable to the game.
source "$(dirname "$0")/lib.sh"
e2e_init
e2e_start_xvfb

# The player reaches its home and the prefix through the temp folder.
chmod 755 "$E2E_TMP"
e2e_install
home="$E2E_TMP/home"
mkdir -m 700 "$home"
run_as=()
if [[ $(id -u) == 0 ]]; then
  player=tavrin-e2e
  if ! id -u "$player" >/dev/null 2>&1; then
    useradd --system --user-group --no-create-home --home-dir /nonexistent \
      --shell /usr/sbin/nologin "$player" || e2e_fail "cannot make the user $player"
  fi
  chown "$player:" "$home"
  # The X server of the lib takes local clients without authorisation.
  run_as=(setpriv "--reuid=$player" "--regid=$player" --init-groups)
else
  player=$(id -un)
  chmod -R a-w "$E2E_PREFIX"
  # Writable again for the clean-up.
  trap 'status=$?; chmod -R u+w "$E2E_PREFIX"; (exit $status); e2e_cleanup' EXIT
fi
"${run_as[@]}" test -w "$E2E_PREFIX/share/games/tavrin" &&
  e2e_fail "the installed data folder is writable to $player"
e2e_snapshot "$E2E_PREFIX" >"$E2E_TMP/installed.before"

# The installed program, by its path, as the player would start it from the
# menu: a fresh environment, the player's home, no XDG_DATA_HOME.
start_installed() {
  "${run_as[@]}" env -i HOME="$home" DISPLAY="$DISPLAY" PATH=/usr/bin:/bin LC_ALL=C.UTF-8 \
    SDL_AUDIODRIVER=dummy "$E2E_PREFIX/games/tavrin" >"$E2E_TMP/program.out" 2>"$E2E_TMP/program.err" &
  E2E_APP_PID=$!
}

# No message box ever: any window named Tavrin but the game's is one.
expect_no_dialog() {
  local id
  for id in $(e2e_windows Tavrin); do
    [[ $(e2e_window_type "$id") != DIALOG ]] || e2e_fail "a message box came up: $(cat "$E2E_TMP/program.err")"
  done
}

# Escape on the title ends the game with status 0, and nothing went wrong
# on the way: every failure is written to standard error as well.
expect_clean_end() {
  e2e_expect_exit 0
  [[ ! -s "$E2E_TMP/program.err" ]] || e2e_fail "the program wrote to standard error: $(cat "$E2E_TMP/program.err")"
}

# The first start makes the player's folder, private, with the shipped
# ranking in it.
players="$home/.local/share/tavrin/tavrin"
rank="$players/rank.txt"
start_installed
win=$(e2e_wait_window Tavrin)
e2e_wait_title >/dev/null
expect_no_dialog
cmp -s "$rank" "$E2E_PREFIX/share/games/tavrin/rank.txt" ||
  e2e_fail "the player's folder $players holds no copy of the shipped ranking"
for folder in "$home/.local/share/tavrin" "$players"; do
  [[ $(stat -c %a "$folder") == 700 ]] || e2e_fail "the player's folder $folder has mode $(stat -c %a "$folder"), not 700"
done
e2e_key "$win" Escape
expect_clean_end

# The player's own bank (its romaji line is "123"), written as the player.
sed 's/$/\r/' "$(dirname "$0")/fixtures/one_question.txt" | iconv -f UTF-8 -t CP932 |
  "${run_as[@]}" tee "$players/mondai.txt" >/dev/null

start_installed
win=$(e2e_wait_window Tavrin)
e2e_wait_title >/dev/null
e2e_play_to_result "$win" 1 hanako 123
e2e_key "$win" Return
e2e_wait_ranking >/dev/null
expect_no_dialog

e2e_expect_rank_file "$rank"
[[ $(e2e_rank_line "$rank" 2) == "hanako," ]] || e2e_fail "speed row 0 name is \"$(e2e_rank_line "$rank" 2)\""
[[ $(e2e_rank_line "$rank" 5) == "100.00," ]] || e2e_fail "accuracy row 0 value is \"$(e2e_rank_line "$rank" 5)\""
[[ $(stat -c %U "$rank") == "$player" ]] || e2e_fail "the ranking is owned by $(stat -c %U "$rank"), not $player"

e2e_key "$win" Escape
e2e_wait_title >/dev/null
e2e_key "$win" Escape
expect_clean_end
[[ $(e2e_rank_line "$rank" 2) == "hanako," ]] || e2e_fail "the ranking lost its row at shut-down"
e2e_snapshot "$E2E_PREFIX" >"$E2E_TMP/installed.after"
diff "$E2E_TMP/installed.before" "$E2E_TMP/installed.after" >&2 ||
  e2e_fail "the installed files changed"

# A second run reads the player's ranking: the 10-question ranking shows a
# name in row 0 of both tables (the shipped ranking has none).
start_installed
win=$(e2e_wait_window Tavrin)
e2e_wait_title >/dev/null
e2e_choose_menu "$win" 3
e2e_wait_ranking >/dev/null
screen=$(e2e_screenshot)
e2e_expect_box 80 180 160 205 "$E2E_WHITE" "speed row 0 name" "$screen"
e2e_expect_box 380 180 460 205 "$E2E_WHITE" "accuracy row 0 name" "$screen"
e2e_key "$win" Escape
e2e_wait_title >/dev/null
e2e_key "$win" Escape
expect_clean_end
e2e_snapshot "$E2E_PREFIX" >"$E2E_TMP/installed.after"
diff "$E2E_TMP/installed.before" "$E2E_TMP/installed.after" >&2 ||
  e2e_fail "the installed files changed on the second run"

# A ranking of the player's that cannot be read, or that is broken, stops the
# game with the error box before any game window; the message names the
# file by its full path, and the file is left as it was.
expect_ranking_refused() {
  local why=$1 box
  start_installed
  box=$(e2e_wait_window Tavrin)
  [[ $(e2e_window_type "$box") == DIALOG ]] || e2e_fail "no error box for a ranking that $why"
  e2e_expect_stderr "^tavrin: $rank: " 1
  sleep 0.3 # the box draws itself before it reads keys
  e2e_key "$box" Return
  e2e_expect_exit nonzero
}
"${run_as[@]}" cp "$rank" "$players/rank.kept"
"${run_as[@]}" chmod 000 "$rank"
expect_ranking_refused "cannot be read"
e2e_expect_stderr "cannot open \(Permission denied\)" 1
"${run_as[@]}" chmod 600 "$rank"
head -c 100 "$players/rank.kept" | "${run_as[@]}" tee "$rank" >/dev/null
expect_ranking_refused "ends before its 40th comma"
e2e_expect_stderr "ends before its 40th comma" 1
cmp -s <(head -c 100 "$players/rank.kept") "$rank" || e2e_fail "the broken ranking was changed"
e2e_log "passed"
