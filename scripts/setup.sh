#!/usr/bin/env bash
# Installs the Debian packages kivrel builds and tests with; installs only what is missing.
# With --bench also the peers of bench/peers/run.sh (SDL_ttf, SFML, Allegro) and perf.
# With --windows also the MinGW-w64 cross compilers and Wine, and then the Windows builds
# of SDL2, SDL2_image and FreeType (scripts/windows_dependencies.sh, once per machine).
set -euo pipefail

packages=(
  build-essential cmake pkg-config
  libsdl2-dev libsdl2-image-dev libx11-dev libegl-mesa0 libgl1-mesa-dri
  libfontconfig-dev libfreetype-dev fonts-dejavu-core
  qt6-base-dev
  googletest libgtest-dev libgmock-dev libbenchmark-dev
  xvfb xdotool imagemagick x11-utils socat
  clang libclang-rt-14-dev
)
windows=false
for arg in "$@"; do
  if [ "$arg" = --bench ]; then
    packages+=(libsdl2-ttf-dev libsfml-dev liballegro5-dev liballegro-ttf5-dev linux-perf)
  fi
  if [ "$arg" = --windows ]; then
    packages+=(g++-mingw-w64-x86-64-posix gcc-mingw-w64-x86-64-posix mingw-w64-tools wine wine64)
    windows=true
  fi
done

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  SUDO=""
  [ "$(id -u)" -eq 0 ] || SUDO="sudo"
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}" </dev/null
fi

if $windows; then
  bash "$(dirname "$0")/windows_dependencies.sh"
fi
