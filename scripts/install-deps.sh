#!/usr/bin/env bash
# Installs what Tavrin needs to build, run and test on Debian (as root).
set -euo pipefail

PACKAGES=(
  build-essential cmake pkg-config clang
  libclang-rt-14-dev  # clang's sanitizer and libFuzzer runtimes, only recommended by clang
  libsdl2-dev libsdl2-ttf-dev libsdl2-mixer-dev
  fonts-ipafont-gothic timgm6mb-soundfont
  googletest libgtest-dev
  xvfb xauth xdotool x11-apps x11-utils imagemagick libx11-dev
  fluidsynth valgrind libxdamage-dev
  # a Japanese desktop for the end-to-end scenarios: IBus with Anthy (a
  # Python engine), a session bus, a window manager, a Japanese layout
  ibus ibus-anthy python3-gi gir1.2-ibus-1.0 dbus-x11 openbox x11-xkb-utils
)

missing=()
for p in "${PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if ((${#missing[@]})); then
  SUDO=""
  [[ $(id -u) -ne 0 ]] && SUDO="sudo"
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
