#!/usr/bin/env bash
# A ranking a class shares: two ordinary users in one group, each with the
# umask 022 that keeps files from the group, play a 10-question game each
# on the same folder, set-group-ID and open to the group. The first names it
# with rankings= under [tavrin] in their settings.ini, the second with
# --rankings. Both rows land in rank.txt, the second user replaced the file
# the first made, and rank.txt and its lock file stay the group's to read
# and write; nothing is ranked in the players' own folders, and neither
# copy has anything to say on standard error.
#
# As root (as CI runs): two users and a group made for the purpose. As an
# ordinary user, who cannot make users: both players are oneself, in one's
# own group, which tests all but the second account, as the installed game's
# scenario does; the log says so.
source "$(dirname "$0")/lib.sh"
e2e_init
e2e_start_xvfb
e2e_copy_program
e2e_use_bank "$(dirname "$0")/fixtures/one_question.txt"
# The players reach the program, their homes and the class folder through
# the temp folder.
chmod 755 "$E2E_TMP"

declare -A user home
if [[ $(id -u) == 0 ]]; then
  group=tavrin-e2e-class
  getent group "$group" >/dev/null || groupadd --system "$group" || e2e_fail "cannot make the group $group"
  for p in a b; do
    user[$p]=tavrin-e2e-$p
    if ! id -u "${user[$p]}" >/dev/null 2>&1; then
      useradd --system --user-group --no-create-home --home-dir /nonexistent \
        --shell /usr/sbin/nologin "${user[$p]}" || e2e_fail "cannot make the user ${user[$p]}"
    fi
    usermod -a -G "$group" "${user[$p]}" || e2e_fail "cannot put ${user[$p]} in $group"
  done
else
  group=$(id -gn)
  user[a]=$(id -un)
  user[b]=$(id -un)
fi
for p in a b; do
  home[$p]="$E2E_TMP/home-$p"
  mkdir -m 700 "${home[$p]}"
  [[ $(id -u) != 0 ]] || chown "${user[$p]}:" "${home[$p]}"
done
class="$E2E_TMP/class"
mkdir "$class"
chgrp "$group" "$class" || e2e_fail "cannot give the class folder to $group"
chmod 2770 "$class"
rank="$class/rank.txt"

# The first player's settings, written as that player.
run_as() {
  if [[ $(id -u) == 0 ]]; then
    setpriv "--reuid=${user[$1]}" "--regid=${user[$1]}" --init-groups "${@:2}"
  else
    "${@:2}"
  fi
}
run_as a mkdir -p "${home[a]}/.config/tavrin"
printf '# the class ranking\n[tavrin]\nrankings = %s\n' "$class" | run_as a tee "${home[a]}/.config/tavrin/settings.ini" >/dev/null

# A player starts the game as from the menu: a fresh environment, their home.
start_as() {
  local p=$1
  shift
  (umask 022 && run_as "$p" env -i HOME="${home[$p]}" DISPLAY="$DISPLAY" PATH=/usr/bin:/bin LC_ALL=C.UTF-8 \
    SDL_AUDIODRIVER=dummy "$E2E_PROGRAM" "$@") >"$E2E_TMP/program.out" 2>"$E2E_TMP/program.err" &
  E2E_APP_PID=$!
}

play_and_quit() {
  local p=$1 name=$2 line=$3 win
  shift 3
  start_as "$p" "$@"
  win=$(e2e_wait_window Tavrin)
  e2e_wait_title >/dev/null
  e2e_play_to_result "$win" 1 "$name" "$line"
  e2e_key "$win" Return
  e2e_wait_ranking >/dev/null
  e2e_key "$win" Escape
  e2e_wait_title >/dev/null
  e2e_key "$win" Escape
  e2e_expect_exit 0
  [[ ! -s "$E2E_TMP/program.err" ]] || e2e_fail "${user[$p]} was told: $(cat "$E2E_TMP/program.err")"
}

expect_the_groups() {
  local file=$1 mode
  [[ $(stat -c %G "$file") == "$group" ]] || e2e_fail "$file belongs to the group $(stat -c %G "$file"), not $group"
  mode=$(stat -c %A "$file")
  [[ ${mode:4:2} == rw ]] || e2e_fail "$file has mode $mode: its group cannot read and write it"
}

play_and_quit a anna 123
e2e_expect_rank_file "$rank"
[[ $(stat -c %U "$rank") == "${user[a]}" ]] || e2e_fail "rank.txt was not made by ${user[a]}"
expect_the_groups "$rank"
expect_the_groups "$rank.lock"

play_and_quit b ben 1x23 "--rankings=$class"
e2e_expect_rank_file "$rank"
e2e_expect_no_temporaries "$rank"
[[ $(stat -c %U "$rank") == "${user[b]}" ]] || e2e_fail "${user[b]} did not replace rank.txt"
expect_the_groups "$rank"
expect_the_groups "$rank.lock"
e2e_log "the class folder: $(stat -c '%A %U:%G' "$class")"$'\n'"$(ls -l "$class" | tail -n +2)"
accuracy=$(e2e_rank_rows "$rank" 1)
speed=$(e2e_rank_rows "$rank" 0)
e2e_log "10-question accuracy: $(echo $accuracy); speed: $(echo $speed)"
# Read at the second game's start, anna's 100.00 is written back as 100.
[[ $(sed -n 1p <<<"$accuracy") == "anna 100" && $(sed -n 2p <<<"$accuracy") =~ ^ben\  ]] ||
  e2e_fail "the accuracy table does not hold both players' rows in order: $accuracy"
[[ $(wc -l <<<"$speed") == 2 ]] || e2e_fail "the speed table does not hold both players' rows: $speed"
for p in a b; do
  [[ -z $(find "${home[$p]}" -name 'rank*.txt') ]] || e2e_fail "a ranking was made in ${user[$p]}'s own folder"
done

if [[ $(id -u) == 0 ]]; then
  e2e_log "passed"
else
  e2e_log "passed with both players as ${user[a]}: only root can make a second user and a group (CI runs as root)"
fi
