#!/usr/bin/env bash
# The Debian package made from the tree (cpack -G DEB): it depends on the
# packages of every library its programs are linked with, on the font and on
# a General MIDI soundfont; it holds both editions, tavrin-bank, their data,
# menu entries, metadata, icons and manual pages under /usr; and unpacked
# into a folder (dpkg -x), its tavrin finds its data there, starts and shows
# its title, and its bank passes tavrin-bank check.
source "$(dirname "$0")/lib.sh"
e2e_init
e2e_require_tools cpack dpkg-deb dpkg-shlibdeps readelf ldd
[[ -n "${TAVRIN_BUILD_DIR:-}" ]] || e2e_fail "TAVRIN_BUILD_DIR is not set"

cpack -G DEB -B "$E2E_TMP/package" --config "$TAVRIN_BUILD_DIR/CPackConfig.cmake" >"$E2E_TMP/cpack.log" 2>&1 ||
  e2e_fail "cpack failed: $(tail -n 20 "$E2E_TMP/cpack.log")"
debs=("$E2E_TMP"/package/tavrin_*.deb)
[[ ${#debs[@]} == 1 && -f "${debs[0]}" ]] || e2e_fail "cpack made no single tavrin_*.deb: ${debs[*]}"
deb=${debs[0]}
e2e_log "made $(basename "$deb")"

[[ $(dpkg-deb -f "$deb" Package) == tavrin ]] || e2e_fail "the package is named $(dpkg-deb -f "$deb" Package)"
[[ $(dpkg-deb -f "$deb" Section) == games ]] || e2e_fail "the package is not in the section games"
depends=$(dpkg-deb -f "$deb" Depends)
e2e_log "Depends: $depends"
# The alternatives of the dependencies, one a line, versions left out.
depended=$(tr ',|' '\n\n' <<<"$depends" | sed 's/(.*)//; s/^ *//; s/ *$//')
for wanted in fonts-ipafont-gothic timgm6mb-soundfont sf2-soundfont-gm; do
  grep -qx "$wanted" <<<"$depended" || e2e_fail "Depends does not name $wanted"
done
[[ "$depends" == *"timgm6mb-soundfont | sf2-soundfont-gm"* ]] ||
  e2e_fail "Depends does not offer any General MIDI soundfont in place of TimGM6mb"

root="$E2E_TMP/root"
dpkg -x "$deb" "$root"
for file in usr/games/tavrin usr/games/oskel usr/games/tavrin-bank \
  usr/share/games/tavrin/mondai.txt usr/share/games/tavrin/rank.txt usr/share/games/tavrin/BGM.MID \
  usr/share/games/oskel/mondai.txt usr/share/games/oskel/go.wav \
  usr/share/applications/org.tavrin.tavrin.desktop usr/share/applications/org.tavrin.oskel.desktop \
  usr/share/metainfo/org.tavrin.tavrin.metainfo.xml usr/share/metainfo/org.tavrin.oskel.metainfo.xml \
  usr/share/icons/hicolor/scalable/apps/tavrin.svg usr/share/icons/hicolor/48x48/apps/oskel.png \
  usr/share/man/man6/tavrin.6 usr/share/man/man6/oskel.6 usr/share/man/man1/tavrin-bank.1 \
  usr/share/doc/tavrin/copyright; do
  [[ -f "$root/$file" ]] || e2e_fail "the package has no /$file"
done
grep -q '^\.I /usr/share/games/tavrin/$' "$root/usr/share/man/man6/tavrin.6" ||
  e2e_fail "the manual page does not name the installed data folder /usr/share/games/tavrin/"

# Every library a program needs comes from a package it depends on.
# (Each whole output is read before it is cut: a reader that stops early
# would break the pipe, and pipefail would take that for a failure.)
owner() {
  local path=$1 candidate found
  for candidate in "$path" "$(readlink -f "$path")" "/usr$path" "${path#/usr}"; do
    if found=$(dpkg -S "$candidate" 2>/dev/null); then
      sed -n '1s/:.*//p' <<<"$found"
      return 0
    fi
  done
  return 1
}
for program in tavrin oskel tavrin-bank; do
  resolved=$(ldd "$root/usr/games/$program")
  for library in $(readelf -d "$root/usr/games/$program" | sed -n 's/.*Shared library: \[\(.*\)\]/\1/p'); do
    path=$(awk -v want="$library" '!found && $1 == want && $3 ~ /^\// { print $3; found = 1 }' <<<"$resolved")
    [[ -n "$path" ]] || e2e_fail "$program needs $library, which this system does not have"
    package=$(owner "$path") || e2e_fail "no package owns $path ($library)"
    grep -qx "$package" <<<"$depended" || e2e_fail "$program needs $library of $package, which Depends does not name"
  done
done

"$root/usr/games/tavrin-bank" check "$root/usr/share/games/tavrin/mondai.txt" >"$E2E_TMP/check.out" 2>&1 ||
  e2e_fail "the packaged bank does not pass tavrin-bank check: $(cat "$E2E_TMP/check.out")"

# The unpacked program: its data is found beside it at ../share/games/tavrin.
export HOME="$E2E_TMP/home" XDG_DATA_HOME="$E2E_TMP/home/data"
mkdir -p "$HOME"
e2e_start_xvfb
E2E_PROGRAM="$root/usr/games/tavrin"
e2e_start_program
win=$(e2e_wait_window Tavrin)
e2e_wait_title >/dev/null
e2e_key "$win" Escape
e2e_expect_exit 0
e2e_log "passed"
