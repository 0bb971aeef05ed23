#!/usr/bin/env bash
# scripts/install-deps.sh as a player runs it: as an ordinary user (when the
# test runs as root, as the user nobody, through setpriv), with a PATH that
# holds the tools the script uses and, in place of dpkg-query, apt-cache,
# apt-get and sudo, stand-ins that tell which packages are installed and
# write down how they were called. So nothing is installed, and a sudo or an
# apt-get of the machine is never reached.
#
# - Everything installed: nothing is run, nothing is printed.
# - Packages missing and no sudo: the one apt-get line with exactly the
#   missing packages is printed, status 1, apt-get is never run.
# - Packages missing and sudo there: sudo runs apt-get and nothing else.
# - play asks only what building and playing need; test adds the rest; the
#   sanitizer runtime follows the installed clang.
# Last, the real script with the real dpkg-query as an ordinary user on this
# machine, where the test command has installed everything: status 0, silent.
set -euo pipefail
export LC_ALL=C.UTF-8
source "$(dirname "$0")/../support/checks.sh"

tmp=$(mktemp -d "${TMPDIR:-/tmp}/tavrin-scripts-XXXXXX")
trap 'rm -rf "$tmp"' EXIT
chmod 755 "$tmp"
# The script copied where an ordinary user can read it.
cp "$TAVRIN_SOURCE_DIR/scripts/install-deps.sh" "$tmp/install-deps.sh"
chmod 644 "$tmp/install-deps.sh"

as_user=()
if [[ $(id -u) == 0 ]]; then
  as_user=(setpriv --reuid=nobody --regid=nogroup --clear-groups)
fi

# The tools the script may use, and nothing else of the machine.
bin="$tmp/bin"
mkdir "$bin"
for tool in bash grep id head cut sed tr cat env; do
  ln -s "$(command -v "$tool")" "$bin/$tool"
done
cat >"$bin/dpkg-query" <<'FAKE'
#!/bin/bash
# Installed: the packages listed in $FAKE/installed; clang's Depends from
# $FAKE/clang-depends.
format="" package=""
for argument in "$@"; do
  case "$argument" in
    -f=* | --showformat=*) format=${argument#*=} ;;
    -*) ;;
    *) package=$argument ;;
  esac
done
if ! grep -qx -- "$package" "$FAKE/installed"; then
  echo "dpkg-query: no packages found matching $package" >&2
  exit 1
fi
case "$format" in
  *Status*) printf 'install ok installed' ;;
  *Depends*) [[ $package == clang ]] && cat "$FAKE/clang-depends" ;;
esac
exit 0
FAKE
for tool in apt-get apt-cache; do
  printf '#!/bin/bash\necho "%s $*" >>"$FAKE/calls"\n' "$tool" >"$bin/$tool"
done
printf '#!/bin/bash\necho "sudo $*" >>"$FAKE/calls"\n[[ $1 == apt-get ]] && exec "$@"\n' >"$bin/sudo.off"
chmod 755 "$bin/dpkg-query" "$bin/apt-get" "$bin/apt-cache" "$bin/sudo.off"

every_package=$(sed -n '/^PLAY=(/,/^)/p; /^TEST=(/,/^)/p' "$tmp/install-deps.sh" | sed 's/#.*//' |
  grep -v '=(\|^)' | tr ' ' '\n' | grep -v '^$')
[[ $(wc -l <<<"$every_package") -gt 20 ]] || fail "cannot read the package lists of the script"

# run PURPOSE [sudo]: the script as the player, with the stand-ins; sets
# status, out, err and calls.
run() {
  local fake="$tmp/fake"
  rm -rf "$fake"
  mkdir -m 777 "$fake"
  cp "$tmp/installed" "$fake/installed"
  printf '%s' "${clang_depends:-}" >"$fake/clang-depends"
  touch "$fake/calls"
  chmod 666 "$fake"/*
  rm -f "$bin/sudo"
  [[ "${2:-}" == sudo ]] && cp "$bin/sudo.off" "$bin/sudo" && chmod 755 "$bin/sudo"
  status=0
  "${as_user[@]}" env -i PATH="$bin" FAKE="$fake" HOME=/nonexistent \
    bash "$tmp/install-deps.sh" "$1" >"$tmp/out" 2>"$tmp/err" || status=$?
  out=$(cat "$tmp/out")
  err=$(cat "$tmp/err")
  calls=$(cat "$fake/calls")
}

# The packages the printed apt-get line asks for, one a line, sorted.
asked() { sed -n 's/^ *apt-get install --no-install-recommends //p' <<<"$err" | tr ' ' '\n' | sort; }

# Everything installed, clang 17 among it: nothing to do.
{ echo "$every_package"; echo libclang-rt-17-dev; } >"$tmp/installed"
clang_depends="clang-17 (>= 17~)"
for purpose in play test; do
  run "$purpose"
  [[ $status == 0 && -z "$out$err$calls" ]] ||
    fail "$purpose with everything installed: status $status, printed '$out$err', ran '$calls'"
done

# Some missing, no sudo: the line, and a stop.
grep -vx -e libsdl2-mixer-dev -e valgrind -e xvfb "$tmp/installed" >"$tmp/installed.some" &&
  mv "$tmp/installed.some" "$tmp/installed"
run test
[[ $status == 1 ]] || fail "missing packages without sudo: status $status, expected 1"
[[ -z "$calls" ]] || fail "missing packages without sudo ran: $calls"
[[ $(grep -c 'apt-get' <<<"$err") == 1 ]] || fail "not one apt-get line: $err"
[[ $(asked) == "$(printf '%s\n' libsdl2-mixer-dev valgrind xvfb)" ]] || fail "the line asks for $(asked | tr '\n' ' ')"
run play
[[ $status == 1 && $(asked) == libsdl2-mixer-dev ]] || fail "play asks for $(asked | tr '\n' ' ') (status $status)"

# With sudo: sudo runs apt-get, nothing else, and apt-get runs only through it.
run test sudo
[[ $status == 0 ]] || fail "with sudo: status $status: $err"
[[ -z "$(grep -v '^sudo apt-get \|^apt-get ' <<<"$calls")" ]] || fail "with sudo it ran: $calls"
[[ $(grep -c '^sudo ' <<<"$calls") == $(grep -c '^apt-get ' <<<"$calls") ]] ||
  fail "apt-get ran without sudo: $calls"
installed_with_sudo=$(sed -n 's/^apt-get install -y -qq --no-install-recommends //p' <<<"$calls" | tr ' ' '\n' | sort)
[[ "$installed_with_sudo" == "$(printf '%s\n' libsdl2-mixer-dev valgrind xvfb)" ]] ||
  fail "with sudo the install was: $calls"

# Nothing installed: play asks for no test tool; test asks for all, the
# sanitizer runtime of the clang it installs with it, unversioned.
: >"$tmp/installed"
clang_depends=""
run play
for tool in clang valgrind xvfb googletest appstream; do
  asked | grep -qx "$tool" && fail "play asks for the test tool $tool"
done
asked | grep -qx libsdl2-dev || fail "play does not ask for libsdl2-dev"
play_count=$(asked | wc -l)
run test
[[ $(asked | grep -v '^libclang-rt' | sort) == "$(sort <<<"$every_package")" ]] ||
  fail "test does not ask for every package of the lists: $(diff <(sort <<<"$every_package") <(asked) || true)"
asked | grep -qx libclang-rt-dev || fail "with no clang, test asks for $(asked | grep libclang-rt || echo no runtime)"
(($(asked | wc -l) > play_count)) || fail "test asks for no more than play"

# A clang already installed decides the runtime's version.
echo clang >"$tmp/installed"
clang_depends="clang-19 (>= 19~)"
run test
asked | grep -qx libclang-rt-19-dev || fail "with clang 19 installed, test asks for $(asked | grep libclang-rt)"
asked | grep -q 'libclang-rt-1[0-8]' && fail "a runtime of another version is asked for"

# The real script with the real dpkg-query, as an ordinary user, on this
# machine where the test command installed everything.
for purpose in play test; do
  status=0
  "${as_user[@]}" bash "$tmp/install-deps.sh" "$purpose" >"$tmp/out" 2>&1 || status=$?
  [[ $status == 0 && ! -s "$tmp/out" ]] ||
    fail "$purpose as an ordinary user on this machine: status $status: $(cat "$tmp/out")"
done
echo "passed"
