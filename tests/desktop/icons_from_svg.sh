#!/usr/bin/env bash
# The committed PNG icons are the renderings of the committed SVGs: the
# program that makes them (tools/icons/make-icons.sh) is run into a temp
# folder and each picture compared with the committed one. A renderer of
# another version may shade an edge pixel differently, so the pictures are
# compared by their root-mean-square difference, which a changed drawing
# (a moved spark, another colour) far exceeds.
source "$(dirname "$0")/common.sh"
require_tools rsvg-convert compare identify
src="$TAVRIN_SOURCE_DIR"
bash "$src/tools/icons/make-icons.sh" "$TMP/icons" || fail "make-icons failed"
made=$(cd "$TMP/icons" && find . -name '*.png' | sort)
committed=$(cd "$src/desktop/icons" && find . -name '*.png' | sort)
[[ "$made" == "$committed" ]] || fail "the committed icons are not the ones make-icons makes:
$(diff <(echo "$committed") <(echo "$made"))"
for png in $made; do
  [[ $(identify -format '%wx%h' "$src/desktop/icons/$png") == "$(basename "$(dirname "$png")")" ]] ||
    fail "$png is not of its folder's size"
  # compare prints "ABSOLUTE (NORMALISED)" on standard error.
  difference=$({ compare -metric RMSE "$src/desktop/icons/$png" "$TMP/icons/$png" null: 2>&1 >/dev/null || true; } |
    sed -n 's/.*(\(.*\)).*/\1/p')
  [[ -n "$difference" ]] || fail "cannot compare $png"
  awk -v d="$difference" 'BEGIN { exit !(d < 0.01) }' ||
    fail "$png differs from the rendering of its SVG (RMSE $difference): run tools/icons/make-icons.sh"
done
echo "passed: $(wc -w <<<"$made") icons"
