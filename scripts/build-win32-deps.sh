#!/usr/bin/env bash
# Builds the Windows (i686, MinGW-w64) static libraries Quenlo links: libjpeg-turbo, libpng
# and giflib from Debian's source packages, GoogleTest from Debian's /usr/src/googletest.
# zlib comes ready-made from libz-mingw-w64-dev.
#
# The result lives outside the repository, in a folder keyed by the packages' versions and
# the compiler's; an existing complete folder is reused. The folder
# $QUENLO_CACHE/win32-deps/current points at the one in use (CMake's toolchain file reads it).
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
cache=${QUENLO_CACHE:-$HOME/.cache/quenlo}
triple=i686-w64-mingw32
cc=$triple-gcc-posix
cxx=$triple-g++-posix

source_version() { apt-cache showsrc "$1" 2>/dev/null | sed -n 's/^Version: //p' | sort -V | tail -n 1; }
binary_version() { dpkg-query -W -f='${Version}' "$1" 2>/dev/null || echo none; }

jpeg_version=$(source_version libjpeg-turbo)
png_version=$(source_version libpng1.6)
gif_version=$(source_version giflib)
gtest_version=$(binary_version googletest)
zlib_version=$(binary_version libz-mingw-w64-dev)
compiler_version=$($cc -dumpversion)
for v in "$jpeg_version" "$png_version" "$gif_version"; do
  [ -n "$v" ] || { echo "build-win32-deps: no source package found; run scripts/setup.sh" >&2; exit 1; }
done

key=$(printf '%s\n' "jpeg=$jpeg_version" "png=$png_version" "gif=$gif_version" \
  "gtest=$gtest_version" "zlib=$zlib_version" "cc=$compiler_version" "script=$(sha1sum < "$0")" |
  sha1sum | cut -c1-12)
prefix=$cache/win32-deps/$key
if [ -e "$prefix/.complete" ]; then
  ln -sfn "$prefix" "$cache/win32-deps/current"
  echo "win32 libraries: $prefix (cached)"
  exit 0
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
log=$work/build.log
# Build output goes to a log that is shown only when a step fails.
quietly() { "$@" >>"$log" 2>&1 || { cat "$log" >&2; echo "build-win32-deps: failed: $*" >&2; exit 1; }; }
rm -rf "$prefix"
mkdir -p "$prefix"
toolchain=$here/../cmake/mingw-w64-i686.cmake
cmake_cross=(-G Ninja -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DQUENLO_WIN32_DEPS="$prefix"
  -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_PREFIX_PATH="$prefix")

# apt-get source of one package into $work; prints the unpacked folder. Tries the newest
# version first and falls back to older ones, since not every mirror keeps every .dsc.
fetch_source() { # package folder-prefix
  local version
  for version in $(apt-cache showsrc "$1" | sed -n 's/^Version: //p' | sort -Vr | uniq); do
    if (cd "$work" && apt-get source -qq --only-source "$1=$version" >/dev/null 2>&1); then
      find "$work" -maxdepth 1 -mindepth 1 -type d -name "$2*" | head -n 1
      return 0
    fi
    rm -rf "$work/$2"*
  done
  echo "build-win32-deps: cannot fetch the source of $1" >&2
  return 1
}

echo "win32 libraries: building into $prefix"
src=$(fetch_source libjpeg-turbo libjpeg-turbo-)
quietly cmake -S "$src" -B "$work/jpeg-build" "${cmake_cross[@]}" -DENABLE_SHARED=OFF -DENABLE_STATIC=ON \
  -DWITH_TURBOJPEG=OFF -DWITH_SIMD=OFF -DWITH_JAVA=OFF
quietly cmake --build "$work/jpeg-build" --target install

src=$(fetch_source libpng1.6 libpng1.6-)
quietly cmake -S "$src" -B "$work/png-build" "${cmake_cross[@]}" -DPNG_SHARED=OFF -DPNG_STATIC=ON \
  -DPNG_TESTS=OFF -DPNG_EXECUTABLES=OFF
quietly cmake --build "$work/png-build" --target install

src=$(fetch_source giflib giflib-)
mkdir -p "$prefix/include" "$prefix/lib" "$work/gif-build"
for f in dgif_lib egif_lib gifalloc gif_err gif_font gif_hash openbsd-reallocarray quantize; do
  if [ -e "$src/$f.c" ]; then quietly $cc -O2 -c "$src/$f.c" -I"$src" -o "$work/gif-build/$f.o"; fi
done
$triple-ar rcs "$prefix/lib/libgif.a" "$work"/gif-build/*.o
cp "$src/gif_lib.h" "$prefix/include/"

quietly cmake -S /usr/src/googletest -B "$work/gtest-build" "${cmake_cross[@]}" -DBUILD_GMOCK=ON
quietly cmake --build "$work/gtest-build" --target install

touch "$prefix/.complete"
ln -sfn "$prefix" "$cache/win32-deps/current"
# Builds for other versions are of no further use.
find "$cache/win32-deps" -mindepth 1 -maxdepth 1 -type d ! -name "$key" -exec rm -rf {} +
echo "win32 libraries: $prefix"
