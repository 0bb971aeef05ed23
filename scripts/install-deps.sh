#!/usr/bin/env bash
# Installs the Debian packages Tavrin needs, and only those not yet installed:
#
#   bash scripts/install-deps.sh play   to build the game and play it
#   bash scripts/install-deps.sh test   to build and run every test too (the default)
#
# Only apt-get runs as root: directly when this runs as root, else through
# sudo. Without sudo, it prints the one apt-get line to run as root and stops
# (status 1); run it again afterwards.
set -euo pipefail

purpose=${1:-test}
case "$purpose" in
  play | test) ;;
  *)
    echo "usage: bash scripts/install-deps.sh [play|test]" >&2
    exit 2
    ;;
esac

# To build the game and play it: the compiler and the libraries it links
# with, the JSON library of the history's records, the font its text is drawn
# in and the soundfont of its tunes.
PLAY=(
  build-essential cmake pkg-config
  libsdl2-dev libsdl2-ttf-dev libsdl2-mixer-dev libfluidsynth-dev libx11-dev
  nlohmann-json3-dev
  fonts-ipafont-gothic timgm6mb-soundfont
)

# To run every test as well.
TEST=(
  googletest libgtest-dev
  clang  # the fuzz build; the sanitizer runtime for it follows below
  # the programs under Xvfb, driven and looked at
  xvfb xauth xdotool x11-apps x11-utils imagemagick libxdamage-dev
  # the tunes rendered for comparison, the memory check
  fluidsynth valgrind
  # a Japanese desktop for the end-to-end scenarios: IBus with Anthy (a
  # Python engine), a session bus, a window manager, a Japanese layout
  ibus ibus-anthy python3-gi gir1.2-ibus-1.0 dbus-x11 openbox x11-xkb-utils
  # what a desktop and a distribution read: the validators of the menu
  # entries and the AppStream metadata, the manual pages, the icons' renderer
  desktop-file-utils appstream groff-base man-db librsvg2-bin
)

installed() {
  dpkg-query -W -f='${Status}' "$1" 2>/dev/null | grep -q "install ok installed"
}

# clang's sanitizer and libFuzzer runtimes (only recommended by clang) of the
# version of the installed clang; with none installed yet, the one that goes
# with the clang about to be installed (both follow Debian's default).
sanitizer_runtime() {
  local version=""
  if installed clang; then
    version=$(dpkg-query -W -f='${Depends}' clang 2>/dev/null | grep -oE 'clang-[0-9]+' | head -n 1 | cut -d- -f2 || true)
  fi
  if [[ -n "$version" ]]; then
    echo "libclang-rt-$version-dev"
  else
    echo libclang-rt-dev
  fi
}

wanted=("${PLAY[@]}")
if [[ "$purpose" == test ]]; then
  wanted+=("${TEST[@]}" "$(sanitizer_runtime)")
fi

missing=()
for package in "${wanted[@]}"; do
  installed "$package" || missing+=("$package")
done
((${#missing[@]})) || exit 0

install_line="apt-get install --no-install-recommends ${missing[*]}"
if [[ $(id -u) == 0 ]]; then
  apt_get() { DEBIAN_FRONTEND=noninteractive apt-get "$@"; }
elif command -v sudo >/dev/null 2>&1; then
  apt_get() { sudo apt-get "$@"; }
else
  cat >&2 <<MESSAGE
Tavrin needs Debian packages that are not installed yet. Run this as root,
then run the same command again:

  $install_line

MESSAGE
  exit 1
fi
apt_get update -qq
apt_get install -y -qq --no-install-recommends "${missing[@]}"
