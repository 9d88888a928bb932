#!/usr/bin/env bash
# Builds the C libraries the web game links (SDL2, SDL2_mixer, SDL2_image, SQLite, pugixml,
# libdeflate, zlib) for wasm with emcc, from Debian's own source packages, once: a later run finds
# them in the cache and returns at once. Needs `scripts/deps.sh web` first.
#   scripts/web-libs.sh            build what is missing (progress on stderr); prints the prefix
# The cache is $GLEAMORA_WASM_CACHE, else ${XDG_CACHE_HOME:-~/.cache}/gleamora/wasm-libs: outside
# the work tree, so `make clean` keeps it and every checkout of the game shares it. Each library is
# built into <cache>/prefix and marked done in <cache>/done/<package>; remove a mark (or the whole
# cache) to build that library again.
set -euo pipefail

cache=${GLEAMORA_WASM_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/gleamora/wasm-libs}
prefix=$cache/prefix
jobs=${JOBS:-4}
packages=(zlib libdeflate pugixml sqlite3 libsdl2 libsdl2-mixer libsdl2-image)

mkdir -p "$cache/done" "$cache/build" "$prefix"
missing=()
for p in "${packages[@]}"; do [[ -f $cache/done/$p ]] || missing+=("$p"); done
if [[ ${#missing[@]} -eq 0 ]]; then
  echo "$prefix"
  exit 0
fi

for tool in emcc emcmake emmake emar dpkg-source tclsh; do
  command -v "$tool" >/dev/null || { echo "web-libs: no $tool: run scripts/deps.sh web first" >&2; exit 1; }
done
# Debian's emscripten runs its optimiser under the machine's node, which must see Debian's acorn.
export NODE_PATH=${NODE_PATH:-/usr/share/nodejs}
# pkg-config would otherwise find the machine's own libraries' .pc files and mix them in.
export PKG_CONFIG_LIBDIR=$prefix/lib/pkgconfig:$prefix/share/pkgconfig
unset PKG_CONFIG_PATH

log=$cache/build.log
: >"$log"
say() { echo "web-libs: $*" >&2; }
fail() { echo "web-libs: $1 failed; the last lines of $log:" >&2; tail -n 30 "$log" >&2; exit 1; }

# A private apt configuration that knows the source packages of the archive the system installs
# from: the system's Debian entries, as deb-src, with lists of their own. The system's apt
# configuration and lists are not touched.
apt_dir=$cache/apt
mkdir -p "$apt_dir/sources" "$apt_dir/lists/partial" "$apt_dir/archives/partial"
apt_opts=(-o "Dir::Etc::SourceList=/dev/null" -o "Dir::Etc::SourceParts=$apt_dir/sources"
          -o "Dir::State::Lists=$apt_dir/lists" -o "Dir::Cache::Archives=$apt_dir/archives"
          -o "Debug::NoLocking=1" -o "APT::Sandbox::User=$(id -un)")
write_sources() {
  local out=$apt_dir/sources/debian-src.sources
  : >"$out"
  local f
  for f in /etc/apt/sources.list.d/*.sources; do
    [[ -f $f ]] || continue
    # deb822 stanzas: keep the ones of Debian's archive, as source entries.
    awk 'BEGIN { RS = ""; ORS = "\n\n" }
         /URIs:[^\n]*debian/ && /Types:[^\n]*deb/ { sub(/Types:[^\n]*/, "Types: deb-src"); print }' "$f" >>"$out"
  done
  local list=$apt_dir/sources/debian-src.list
  : >"$list"
  for f in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
    [[ -f $f ]] || continue
    grep -E '^deb[[:space:]].*debian' "$f" | sed 's/^deb[[:space:]]/deb-src /' >>"$list" || true
  done
  if [[ ! -s $out && ! -s $list ]]; then
    echo "web-libs: no Debian archive in the system's apt sources to take source packages from" >&2
    exit 1
  fi
}
if [[ ! -f $apt_dir/updated ]]; then
  write_sources
  say "reading Debian's source package lists (private apt configuration in $apt_dir)"
  apt-get "${apt_opts[@]}" update >>"$log" 2>&1 || fail "apt-get update"
  touch "$apt_dir/updated"
fi

src=$cache/src
mkdir -p "$src"
# The unpacked source tree of a package, fetched the first time.
source_tree() {
  local p=$1
  local tree
  tree=$(find "$src/$p" -mindepth 1 -maxdepth 1 -type d 2>/dev/null | head -n 1)
  if [[ -z $tree ]]; then
    rm -rf "${src:?}/$p" && mkdir -p "$src/$p"
    (cd "$src/$p" && apt-get "${apt_opts[@]}" source "$p") >>"$log" 2>&1 || fail "apt-get source $p"
    tree=$(find "$src/$p" -mindepth 1 -maxdepth 1 -type d | head -n 1)
  fi
  echo "$tree"
}

cmake_build() {  # tree, build folder name, cmake options...
  local tree=$1 name=$2
  shift 2
  local b=$cache/build/$name
  rm -rf "$b"
  # Called as a condition (build || fail), where errexit is off: every step is chained.
  emcmake cmake -S "$tree" -B "$b" -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" \
    -DCMAKE_PREFIX_PATH="$prefix" -DCMAKE_FIND_ROOT_PATH="$prefix" -DBUILD_SHARED_LIBS=OFF "$@" >>"$log" 2>&1 &&
    cmake --build "$b" -j "$jobs" >>"$log" 2>&1 &&
    cmake --install "$b" >>"$log" 2>&1
}

build_zlib() {
  local tree=$1
  # zlib's own configure script, static only, in a copy: it writes into its source tree.
  rm -rf "$cache/build/zlib" && cp -a "$tree" "$cache/build/zlib" &&
    (cd "$cache/build/zlib" && emconfigure ./configure --static --prefix="$prefix" &&
     emmake make -j "$jobs" libz.a && emmake make install) >>"$log" 2>&1
}
build_libdeflate() {
  local tree=$1 b=$cache/build/libdeflate
  # Version 1.14 builds with its own Makefile: the static library alone, in a copy of the tree.
  rm -rf "$b" && cp -a "$tree" "$b" &&
    (cd "$b" && emmake make -j "$jobs" CC=emcc AR=emar libdeflate.a) >>"$log" 2>&1 || return 1
  mkdir -p "$prefix/include" "$prefix/lib/pkgconfig" &&
    cp "$b/libdeflate.h" "$prefix/include/" && cp "$b/libdeflate.a" "$prefix/lib/" &&
    printf 'prefix=%s\nlibdir=${prefix}/lib\nincludedir=${prefix}/include\n\nName: libdeflate\nDescription: DEFLATE compression\nVersion: %s\nLibs: -L${libdir} -ldeflate\nCflags: -I${includedir}\n' \
      "$prefix" "$(basename "$tree" | sed 's/.*-//')" >"$prefix/lib/pkgconfig/libdeflate.pc"
}
build_pugixml() {
  cmake_build "$1" pugixml -DPUGIXML_BUILD_TESTS=OFF
}
build_sqlite3() {
  local tree=$1 b=$cache/build/sqlite3
  # The amalgamation (sqlite3.c) is generated by the machine's own tools (tclsh), then compiled by emcc.
  rm -rf "$b" && mkdir -p "$b"
  (cd "$b" && "$tree/configure" --disable-tcl >/dev/null && make sqlite3.c sqlite3.h) >>"$log" 2>&1 || return 1
  (cd "$b" && emcc -O2 -DSQLITE_THREADSAFE=0 -DSQLITE_OMIT_LOAD_EXTENSION -c sqlite3.c -o sqlite3.o &&
     emar rcs libsqlite3.a sqlite3.o) >>"$log" 2>&1 || return 1
  mkdir -p "$prefix/include" "$prefix/lib/pkgconfig"
  cp "$b/sqlite3.h" "$prefix/include/" && cp "$b/libsqlite3.a" "$prefix/lib/" || return 1
  local version
  version=$(sed -n 's/^#define SQLITE_VERSION *"\(.*\)"/\1/p' "$b/sqlite3.h")
  printf 'prefix=%s\nlibdir=${prefix}/lib\nincludedir=${prefix}/include\n\nName: SQLite\nDescription: SQL database engine\nVersion: %s\nLibs: -L${libdir} -lsqlite3\nCflags: -I${includedir}\n' \
    "$prefix" "$version" >"$prefix/lib/pkgconfig/sqlite3.pc"
}
build_libsdl2() {
  cmake_build "$1" sdl2 -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL_PTHREADS=OFF -DSDL_THREADS=OFF
}
build_libsdl2-mixer() {
  # Only what the game's sounds are: MP3 (dr_mp3) and Ogg Vorbis (stb_vorbis), both built in.
  cmake_build "$1" sdl2-mixer -DSDL2MIXER_SAMPLES=OFF -DSDL2MIXER_DEPS_SHARED=OFF -DSDL2MIXER_VENDORED=OFF \
    -DSDL2MIXER_MP3=ON -DSDL2MIXER_MP3_DRMP3=ON -DSDL2MIXER_MP3_MPG123=OFF \
    -DSDL2MIXER_VORBIS=STB -DSDL2MIXER_OPUS=OFF -DSDL2MIXER_FLAC=OFF -DSDL2MIXER_MOD=OFF \
    -DSDL2MIXER_MIDI=OFF -DSDL2MIXER_WAVPACK=OFF -DSDL2MIXER_CMD=OFF
}
build_libsdl2-image() {
  # PNGs through stb_image (the sheets have a decoder of their own); nothing else.
  cmake_build "$1" sdl2-image -DSDL2IMAGE_SAMPLES=OFF -DSDL2IMAGE_DEPS_SHARED=OFF -DSDL2IMAGE_VENDORED=OFF \
    -DSDL2IMAGE_BACKEND_STB=ON -DSDL2IMAGE_AVIF=OFF -DSDL2IMAGE_JXL=OFF -DSDL2IMAGE_TIF=OFF \
    -DSDL2IMAGE_WEBP=OFF -DSDL2IMAGE_JPG=OFF -DSDL2IMAGE_BMP=OFF -DSDL2IMAGE_GIF=OFF -DSDL2IMAGE_LBM=OFF \
    -DSDL2IMAGE_PCX=OFF -DSDL2IMAGE_PNM=OFF -DSDL2IMAGE_QOI=OFF -DSDL2IMAGE_SVG=OFF -DSDL2IMAGE_TGA=OFF \
    -DSDL2IMAGE_XCF=OFF -DSDL2IMAGE_XPM=OFF -DSDL2IMAGE_XV=OFF
}

count=${#missing[@]}
i=0
for p in "${missing[@]}"; do
  i=$((i + 1))
  say "[$i/$count] fetching $p"
  tree=$(source_tree "$p")
  say "[$i/$count] building $p ($(basename "$tree")) for wasm"
  start=$SECONDS
  "build_$p" "$tree" || fail "building $p"
  touch "$cache/done/$p"
  say "[$i/$count] $p done in $((SECONDS - start)) s"
done
say "the wasm libraries are in $prefix (build log: $log)"
echo "$prefix"
