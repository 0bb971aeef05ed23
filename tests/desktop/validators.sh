#!/usr/bin/env bash
# The install as a distribution reads it, under the prefix /usr: each menu
# entry passes desktop-file-validate and starts an installed program by name
# with an installed icon; the AppStream metadata passes appstreamcli (each
# file, and the whole tree, which checks the entries and icons it names);
# the manual pages format without a warning and describe every option and
# command their programs' --help lists.
source "$(dirname "$0")/common.sh"
require_tools desktop-file-validate appstreamcli groff man
root="$TMP/root"
DESTDIR="$root" cmake --install "$TAVRIN_BUILD_DIR" --prefix /usr >"$TMP/install.log" 2>&1 ||
  fail "cmake --install: $(tail -n 5 "$TMP/install.log")"
usr="$root/usr"

entries=("$usr"/share/applications/*.desktop)
((${#entries[@]} == 2)) || fail "expected two menu entries, found ${entries[*]}"
for entry in "${entries[@]}"; do
  desktop-file-validate "$entry" || fail "$(basename "$entry") does not pass desktop-file-validate"
  exec_line=$(sed -n 's/^Exec=//p' "$entry" | head -n 1)
  [[ "$exec_line" != */* ]] || fail "$(basename "$entry") starts a path ($exec_line), not a program by name"
  [[ -x "$usr/games/${exec_line%% *}" ]] || fail "$(basename "$entry") starts ${exec_line%% *}, which is not installed"
  icon=$(sed -n 's/^Icon=//p' "$entry")
  [[ -f "$usr/share/icons/hicolor/scalable/apps/$icon.svg" && -f "$usr/share/icons/hicolor/48x48/apps/$icon.png" ]] ||
    fail "$(basename "$entry") names the icon $icon, which is not installed"
  mains=$(sed -n 's/^Categories=//p' "$entry" | tr ';' '\n' |
    grep -cxE 'AudioVideo|Audio|Video|Development|Education|Game|Graphics|Network|Office|Science|Settings|System|Utility' || true)
  [[ $mains == 1 ]] || fail "$(basename "$entry") has $mains main categories"
done

for metainfo in "$usr"/share/metainfo/*.metainfo.xml; do
  appstreamcli validate --no-net "$metainfo" || fail "$(basename "$metainfo") does not pass appstreamcli validate"
done
appstreamcli validate-tree --no-net "$root" || fail "the installed tree does not pass appstreamcli validate-tree"

# groff warns on standard error; nothing may come.
for page in "$usr"/share/man/man6/tavrin.6 "$usr"/share/man/man6/oskel.6 "$usr"/share/man/man1/tavrin-bank.1; do
  warnings=$(groff -man -ww -z -K utf8 -Tutf8 "$page" 2>&1)
  [[ -z "$warnings" ]] || fail "$(basename "$page") formats with warnings: $warnings"
  man -l "$page" >"$TMP/page.txt" 2>/dev/null || fail "man cannot show $(basename "$page")"
  [[ -s "$TMP/page.txt" ]] || fail "man shows nothing of $(basename "$page")"
done

# Each option --help lists, in the edition's page; each command of the bank
# tool, in its page.
for edition in tavrin oskel; do
  man -l "$usr/share/man/man6/$edition.6" 2>/dev/null >"$TMP/$edition.txt"
  for option in $("$TAVRIN_BUILD_DIR/$edition/$edition" --help | grep -oE -- '--[a-z-]+' | sort -u); do
    grep -qF -- "$option" "$TMP/$edition.txt" || fail "$edition.6 does not describe $option"
  done
  grep -qF "/usr/share/games/$edition/" "$TMP/$edition.txt" || fail "$edition.6 does not name its data folder"
done
man -l "$usr/share/man/man1/tavrin-bank.1" 2>/dev/null >"$TMP/bank.txt"
# The commands are the usage lines, up to the first empty line.
for command in $("$TAVRIN_BUILD_DIR/tools/bank/tavrin-bank" --help | sed '/^$/q' | sed -n 's/.*tavrin-bank \([a-z-]*\).*/\1/p' | sort -u); do
  grep -qE -- "tavrin-bank $command" "$TMP/bank.txt" || fail "tavrin-bank.1 does not describe $command"
done
echo "passed"
