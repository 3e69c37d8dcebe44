#!/usr/bin/env bash
# Builds SDL2, SDL2_image (its stb loaders) and FreeType for 64-bit Windows with
# MinGW-w64, from Debian's own source packages, into a prefix outside the clone. Once
# per machine: a prefix that already holds every file is left as it is.
# `bash scripts/setup.sh --windows` installs the cross compilers and runs this.
set -euo pipefail

sdl2_version=2.26.5
sdl2_image_version=2.6.3
freetype_version=2.12.1
# CMakePresets.json names the same folder.
prefix=/opt/kivrel-windows/sdl2-${sdl2_version}_sdl2-image-${sdl2_image_version}_freetype-${freetype_version}

repo=$(cd "$(dirname "$0")/.." && pwd)
toolchain=$repo/cmake/toolchains/mingw-w64-x86_64.cmake

# What a Windows build of kivrel links and ships: the DLLs, their import libraries, the
# files CMake and pkg-config find them by, and the licences that travel with the DLLs.
prefix_files=(
  bin/SDL2.dll lib/libSDL2.dll.a lib/libSDL2main.a
  lib/cmake/SDL2/SDL2Config.cmake lib/pkgconfig/sdl2.pc share/licenses/SDL2/LICENSE.txt
  bin/SDL2_image.dll lib/libSDL2_image.dll.a
  lib/cmake/SDL2_image/SDL2_imageConfig.cmake lib/pkgconfig/SDL2_image.pc
  share/licenses/SDL2_image/LICENSE.txt
  bin/libfreetype.dll lib/libfreetype.dll.a
  lib/cmake/freetype/freetype-config.cmake lib/pkgconfig/freetype2.pc
  share/licenses/freetype/LICENSE.TXT share/licenses/freetype/FTL.TXT
)
missing_files() {
  local f
  for f in "${prefix_files[@]}"; do
    [ -e "$prefix/$f" ] || echo "$f"
  done
}

if [ -z "$(missing_files)" ]; then
  echo "Windows dependencies are in $prefix"
  exit 0
fi

for tool in x86_64-w64-mingw32-gcc-posix x86_64-w64-mingw32-g++-posix x86_64-w64-mingw32-windres; do
  if ! command -v "$tool" >/dev/null; then
    echo "$tool is missing: run bash scripts/setup.sh --windows" >&2
    exit 1
  fi
done

SUDO=""
[ "$(id -u)" -eq 0 ] || SUDO="sudo"

# apt-get source needs deb-src entries: the machine's own Debian entries, copied with
# their type changed, so that no host is named here.
if ! apt-cache showsrc libsdl2 2>/dev/null | grep -q '^Package:'; then
  sources=/etc/apt/sources.list.d/debian.sources
  if [ ! -r "$sources" ]; then
    echo "No $sources to copy a deb-src entry from: add one for Debian's sources" >&2
    exit 1
  fi
  src_sources=/etc/apt/sources.list.d/kivrel-debian-src.sources
  echo "Adding $src_sources (deb-src copies of $sources)"
  sed -E 's/^Types:.*/Types: deb-src/' "$sources" | $SUDO tee "$src_sources" >/dev/null
  $SUDO apt-get update -qq
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
jobs=$(nproc)

# Unpacks Debian's source package $1 and prints the folder, which must hold upstream
# version $2: the prefix is named after the versions it holds.
fetch() {
  local package=$1 version=$2 folder
  # Inside $(...) set -e does not hold: each failure exits by hand.
  if ! (cd "$work" && apt-get source -qq "$package" >/dev/null); then
    echo "apt-get source $package failed" >&2
    exit 1
  fi
  folder=$(find "$work" -mindepth 1 -maxdepth 1 -type d -name "*-${version}*" | head -n 1)
  if [ -z "$folder" ]; then
    echo "Debian's source of $package is not version $version:" >&2
    ls "$work" >&2
    exit 1
  fi
  echo "$folder"
}

# Configures, builds and installs the CMake project in $1 with the options that follow.
build() {
  local folder=$1
  shift
  cmake -S "$folder" -B "$folder/build-windows" -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
    -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_PREFIX_PATH="$prefix" \
    "$@"
  cmake --build "$folder/build-windows" -j"$jobs"
  $SUDO cmake --install "$folder/build-windows"
}

$SUDO mkdir -p "$prefix"

# Each source is fetched before it is built (an assignment stops the script on a
# failed fetch; an argument would not).
echo "== SDL2 $sdl2_version =="
src=$(fetch libsdl2 "$sdl2_version")
build "$src" -DSDL_STATIC=OFF -DSDL_TEST=OFF

echo "== SDL2_image $sdl2_image_version =="
src=$(fetch libsdl2-image "$sdl2_image_version")
build "$src" -DBUILD_SHARED_LIBS=ON \
  -DSDL2IMAGE_VENDORED=OFF -DSDL2IMAGE_BACKEND_STB=ON -DSDL2IMAGE_SAMPLES=OFF \
  -DSDL2IMAGE_AVIF=OFF -DSDL2IMAGE_JXL=OFF -DSDL2IMAGE_TIF=OFF -DSDL2IMAGE_WEBP=OFF

echo "== FreeType $freetype_version =="
src=$(fetch freetype "$freetype_version")
build "$src" -DBUILD_SHARED_LIBS=ON \
  -DFT_DISABLE_ZLIB=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON \
  -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON
# FreeType installs no licence of its own; SDL2 and SDL2_image do.
$SUDO install -D -m 644 -t "$prefix/share/licenses/freetype" \
  "$src/LICENSE.TXT" "$src/docs/FTL.TXT" "$src/docs/GPLv2.TXT"

missing=$(missing_files)
if [ -n "$missing" ]; then
  echo "The build left these out of $prefix:" $missing >&2
  exit 1
fi
echo "Windows dependencies are in $prefix"
