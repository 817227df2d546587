#!/usr/bin/env bash
# Builds the game for the browser into build-web/site (index.html, wildshift.js, .wasm, .data).
# SDL2, SDL2_mixer, Bullet and SQLite are built with emscripten from Debian's own source packages,
# fetched with `apt-get source` through a private sources list (the system's apt configuration is
# left alone), pinned to the versions below and kept in build-web/ so a second run only rebuilds
# the game. Header-only libraries (glm, nlohmann-json, stb) come from the installed Debian packages.
# Expects the packages scripts/setup.sh installs for `web`.
set -euo pipefail
cd "$(dirname "$0")/../.."
root=$PWD
out=$root/build-web
jobs=${WEB_JOBS:-6}
# The machine's node may not be Debian's; emcc's own JavaScript modules live here.
export NODE_PATH=/usr/share/nodejs

# The source packages, by Debian source name and exact version.
declare -A versions=(
  [libsdl2]=2.26.5+dfsg-1
  [libsdl2-mixer]=2.6.2+dfsg-2
  [bullet]=3.24+dfsg-2
  [sqlite3]=3.40.1-2+deb12u2
)

prefix=$out/prefix
mkdir -p "$out/src" "$prefix/include" "$prefix/lib"

apt_options=()
prepare_apt() {
  ((${#apt_options[@]})) && return
  local etc=$out/apt/sources.list.d lists=$out/apt/lists cache=$out/apt/cache
  mkdir -p "$etc" "$lists/partial" "$cache/archives/partial"
  rm -f "$etc"/*
  # The system's own mirrors, with source packages added.
  if [[ -f /etc/apt/sources.list.d/debian.sources ]]; then
    sed -E 's/^Types:[[:space:]]*deb[[:space:]]*$/Types: deb deb-src/' \
      /etc/apt/sources.list.d/debian.sources >"$etc/debian.sources"
  fi
  if [[ -f /etc/apt/sources.list ]]; then
    sed -nE 's/^[[:space:]]*deb[[:space:]]+/deb-src /p' /etc/apt/sources.list >"$etc/debian.list"
  fi
  # Lists and caches of its own too: the system's apt state is left as it was, and no root needed.
  apt_options=(-o Dir::Etc::sourcelist=/dev/null -o "Dir::Etc::sourceparts=$etc"
    -o "Dir::State::Lists=$lists" -o "Dir::Cache=$cache" -o Dir::State::status=/var/lib/dpkg/status)
  echo "web: reading Debian's source package lists"
  apt-get "${apt_options[@]}" update -q >"$out/apt/update.log" 2>&1 ||
    { cat "$out/apt/update.log" >&2; exit 1; }
}

# Unpacks a source package into build-web/src/<name>-<version> (once) and sets src to that folder.
fetch() {
  local name=$1 version=${versions[$1]}
  local dir=$out/src/$name-$version
  if [[ ! -f $dir/.unpacked ]]; then
    prepare_apt
    local dl=$out/src/download
    rm -rf "$dir" "$dl" && mkdir -p "$dl"
    echo "web: fetching $name $version"
    (cd "$dl" && apt-get "${apt_options[@]}" source --download-only "$name=$version" \
      >"$out/apt/source.log" 2>&1) || {
      cat "$out/apt/source.log" >&2
      echo "web: Debian's source package $name $version cannot be fetched" >&2
      exit 1
    }
    dpkg-source -x "$dl/${name}_${version#*:}.dsc" "$dir" >"$out/apt/unpack.log" 2>&1 ||
      { cat "$out/apt/unpack.log" >&2; exit 1; }
    rm -rf "$dl"
    touch "$dir/.unpacked"
  fi
  src=$dir
}

# Runs the build of one library unless the stamp says this version is built already.
built() { [[ -f $out/libs/$1.stamp && $(cat "$out/libs/$1.stamp") == "${versions[$1]}" ]]; }
stamp() { echo "${versions[$1]}" >"$out/libs/$1.stamp"; }
mkdir -p "$out/libs"

if ! built libsdl2; then
  fetch libsdl2
  rm -rf "$out/libs/sdl2"
  echo "web: building SDL2 (its configure step takes a few minutes)"
  emcmake cmake -S "$src" -B "$out/libs/sdl2" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$prefix" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF \
    -DSDL_THREADS=OFF >"$out/libs/sdl2.log" 2>&1 || { tail -30 "$out/libs/sdl2.log"; exit 1; }
  cmake --build "$out/libs/sdl2" -j "$jobs" >>"$out/libs/sdl2.log"
  cmake --install "$out/libs/sdl2" >>"$out/libs/sdl2.log"
  stamp libsdl2
fi

if ! built libsdl2-mixer; then
  fetch libsdl2-mixer
  rm -rf "$out/libs/sdl2-mixer"
  echo "web: building SDL2_mixer (WAV only: the game hands it its own generated PCM)"
  emcmake cmake -S "$src" -B "$out/libs/sdl2-mixer" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$prefix" -DSDL2_DIR="$prefix/lib/cmake/SDL2" -DBUILD_SHARED_LIBS=OFF \
    -DSDL2MIXER_SAMPLES=OFF -DSDL2MIXER_CMD=OFF -DSDL2MIXER_FLAC=OFF -DSDL2MIXER_MOD=OFF \
    -DSDL2MIXER_MP3=OFF -DSDL2MIXER_MIDI=OFF -DSDL2MIXER_OPUS=OFF -DSDL2MIXER_VORBIS=OFF \
    -DSDL2MIXER_WAVE=ON >"$out/libs/sdl2-mixer.log" 2>&1 ||
    { tail -30 "$out/libs/sdl2-mixer.log"; exit 1; }
  cmake --build "$out/libs/sdl2-mixer" -j "$jobs" >>"$out/libs/sdl2-mixer.log"
  cmake --install "$out/libs/sdl2-mixer" >>"$out/libs/sdl2-mixer.log"
  stamp libsdl2-mixer
fi

if ! built bullet; then
  fetch bullet
  rm -rf "$out/libs/bullet"
  echo "web: building Bullet"
  emcmake cmake -S "$src" -B "$out/libs/bullet" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$prefix" -DUSE_DOUBLE_PRECISION=OFF -DBUILD_SHARED_LIBS=OFF \
    -DBUILD_BULLET3=OFF -DBUILD_EXTRAS=OFF -DBUILD_CPU_DEMOS=OFF -DBUILD_OPENGL3_DEMOS=OFF \
    -DBUILD_BULLET2_DEMOS=OFF -DBUILD_UNIT_TESTS=OFF -DBUILD_PYBULLET=OFF -DINSTALL_LIBS=ON \
    -DBUILD_ENET=OFF -DBUILD_CLSOCKET=OFF >"$out/libs/bullet.log" 2>&1 ||
    { tail -30 "$out/libs/bullet.log"; exit 1; }
  cmake --build "$out/libs/bullet" -j "$jobs" --target LinearMath BulletCollision \
    BulletDynamics >>"$out/libs/bullet.log"
  mkdir -p "$prefix/include/bullet"
  (cd "$src/src" && find LinearMath BulletCollision BulletDynamics -name '*.h' \
    -exec install -D -m 644 {} "$prefix/include/bullet/{}" \;)
  install -m 644 "$src/src/btBulletCollisionCommon.h" "$src/src/btBulletDynamicsCommon.h" \
    "$prefix/include/bullet/"
  find "$out/libs/bullet" -name 'lib*.a' -exec install -m 644 {} "$prefix/lib/" \;
  stamp bullet
fi

if ! built sqlite3; then
  fetch sqlite3
  rm -rf "$out/libs/sqlite3"
  mkdir -p "$out/libs/sqlite3"
  echo "web: building SQLite"
  # The source package has no amalgamation: its own build makes one with the host's tools.
  (cd "$out/libs/sqlite3" && "$src/configure" >configure.log 2>&1 &&
    make sqlite3.c sqlite3.h >make.log 2>&1) || { tail -30 "$out/libs/sqlite3/"*.log; exit 1; }
  emcc -O2 -DSQLITE_THREADSAFE=0 -DSQLITE_OMIT_LOAD_EXTENSION -c \
    "$out/libs/sqlite3/sqlite3.c" -o "$out/libs/sqlite3/sqlite3.o"
  emar rcs "$prefix/lib/libsqlite3.a" "$out/libs/sqlite3/sqlite3.o"
  install -m 644 "$out/libs/sqlite3/sqlite3.h" "$prefix/include/"
  stamp sqlite3
fi

# Header-only libraries from the installed Debian packages, on their own include path (the whole
# of /usr/include would bring the host's C library along).
mkdir -p "$out/headers"
for h in glm nlohmann stb; do ln -sfn "/usr/include/$h" "$out/headers/$h"; done

echo "web: building the game"
emcmake cmake -S . -B "$out/game" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DWILDSHIFT_WEB_PREFIX="$prefix" -DWILDSHIFT_WEB_HEADERS="$out/headers" >"$out/game.log" 2>&1 ||
  { tail -30 "$out/game.log"; exit 1; }
cmake --build "$out/game" -j "$jobs"

site=$out/site
mkdir -p "$site"
cp "$out/game/wildshift.html" "$site/index.html"
cp "$out/game/wildshift.js" "$out/game/wildshift.wasm" "$out/game/wildshift.data" "$site/"
echo "web: built $site"
