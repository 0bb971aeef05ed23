#!/usr/bin/env bash
# make-icons: the PNG sizes of each edition's icon, rendered from its SVG
# (desktop/EDITION.svg) with librsvg's rsvg-convert:
#
#   bash tools/icons/make-icons.sh [OUT_DIR]
#
# writes OUT_DIR/SIZExSIZE/EDITION.png for each size (OUT_DIR is desktop/icons
# by default, where the committed PNGs are). The PNGs carry no time or
# program stamp, so a run on the same SVGs writes the same files.
set -euo pipefail
here=$(cd "$(dirname "$0")/../.." && pwd)
out=${1:-$here/desktop/icons}
sizes=(16 24 32 48 64 128 256)
command -v rsvg-convert >/dev/null || {
  echo "make-icons: rsvg-convert is missing (Debian package librsvg2-bin)" >&2
  exit 2
}
for svg in "$here"/desktop/*.svg; do
  edition=$(basename "$svg" .svg)
  for size in "${sizes[@]}"; do
    mkdir -p "$out/${size}x${size}"
    rsvg-convert --width "$size" --height "$size" --format png \
      --output "$out/${size}x${size}/$edition.png" "$svg"
  done
done
