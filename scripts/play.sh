#!/usr/bin/env bash
# Builds Tavrin and runs it.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh play
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTAVRIN_TESTS=OFF >/dev/null
cmake --build build -j"$(nproc)" --target tavrin oskel

if [[ -z "${DISPLAY:-}" && -z "${WAYLAND_DISPLAY:-}" ]]; then
  cat >&2 <<MSG
Tavrin is built (build/tavrin/tavrin), but there is no display to show it on:
neither DISPLAY nor WAYLAND_DISPLAY is set. Run it on a desktop, or inside a
virtual X server like this:

  SDL_AUDIODRIVER=dummy xvfb-run -a -s "-screen 0 1024x768x24" build/tavrin/tavrin
MSG
  exit 2
fi
exec build/tavrin/tavrin
