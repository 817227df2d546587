#!/usr/bin/env bash
# Installs the Debian 12 packages the build, the game and the tests need (only those missing),
# then configures and builds everything into build/.
#   scripts/setup.sh          set up and build
#   scripts/setup.sh play     ... then run the game in a window
#   scripts/setup.sh test     ... then run the whole test suite, the browser build's test included
#   scripts/setup.sh web      build the game for the browser (build-web/) and serve it on 127.0.0.1
#   scripts/setup.sh sanitize build into build-sanitize/ with clang, AddressSanitizer and
#                             UndefinedBehaviorSanitizer, and run the whole suite, 20 headless
#                             levels and a few seconds of each fuzz target there
set -euo pipefail
cd "$(dirname "$0")/.."

packages=(
  build-essential cmake ninja-build pkg-config
  libsdl2-dev libsdl2-mixer-dev libbullet-dev libglm-dev nlohmann-json3-dev libsqlite3-dev
  libcli11-dev libstb-dev libgles-dev libegl-dev libgl1-mesa-dri fonts-dejavu-core
  libgtest-dev libgmock-dev libbenchmark-dev xvfb xauth python3-matplotlib chromium xdotool
)
# The browser build and its test: emscripten, the tools that unpack and prepare Debian's source
# packages, and a browser to drive.
web_packages=(emscripten dpkg-dev tcl chromium python3-websocket)
case "${1:-}" in
  web | test) packages+=("${web_packages[@]}") ;;
esac
# The sanitizer runtimes and libFuzzer come with clang's runtime library package.
[[ "${1:-}" == sanitize ]] && packages+=(clang libclang-rt-14-dev)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if ((${#missing[@]})); then
  echo "Installing: ${missing[*]}"
  sudo_cmd=()
  [[ $(id -u) -eq 0 ]] || sudo_cmd=(sudo)
  "${sudo_cmd[@]}" apt-get update -q
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
fi

# Any sanitizer report fails the test or run it happens in (UBSan is built not to recover).
sanitize() {
  CC=clang CXX=clang++ cmake -S . -B build-sanitize -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DWILDSHIFT_SANITIZE=ON >/dev/null
  cmake --build build-sanitize
  scratch=$(mktemp -d)
  trap 'rm -rf "$scratch"' EXIT
  export UBSAN_OPTIONS=print_stacktrace=1
  export LSAN_OPTIONS="suppressions=$PWD/scripts/sanitize-third-party.supp:print_suppressions=0"
  # SDL unloads the Mesa driver before the leak check, which would turn everything the driver still
  # holds into leaks of an unknown module; preloaded, it stays.
  local libs
  libs=/usr/lib/$(gcc -print-multiarch)
  export LD_PRELOAD="$libs/dri/swrast_dri.so $libs/libEGL_mesa.so.0"

  (cd build-sanitize && ctest --output-on-failure -j "$(nproc)")

  echo "20 headless levels under the sanitizers"
  ./build-sanitize/wildshift --headless --autoplay perfect --levels 20 --seed 21 \
    --data-dir "$scratch/data" --report "$scratch/races.ndjson" >"$scratch/run.txt" 2>&1 ||
    { tail -n 60 "$scratch/run.txt" >&2; exit 1; }

  # A few seconds of each fuzz target, from the checked-in seeds and the shipped level data.
  local target seeds
  for target in int_array records level_data options replay; do
    seeds=(tests/fuzz/seeds/"$target")
    [[ $target == level_data ]] && seeds=(assets/Sequence assets/segments assets/bonus assets/props)
    mkdir -p "$scratch/corpus-$target"
    echo "fuzzing $target for 5 seconds"
    ./build-sanitize/tests/fuzz/fuzz_"$target" -max_total_time=5 -timeout=10 \
      -artifact_prefix="$scratch/" "$scratch/corpus-$target" "${seeds[@]}" >"$scratch/fuzz.txt" 2>&1 ||
      { tail -n 60 "$scratch/fuzz.txt" >&2; exit 1; }
  done
}

if [[ "${1:-}" == sanitize ]]; then
  sanitize
  exit 0
fi

if [[ ${1:-} == web ]]; then
  scripts/web/build.sh
  exec /usr/bin/python3 scripts/web/serve.py build-web/site "${WILDSHIFT_WEB_PORT:-0}"
fi

cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build

case "${1:-}" in
  play) exec ./build/wildshift ;;
  test)
    status=0
    (cd build && ctest --output-on-failure -j "$(nproc)") || status=$?
    # The browser test bounds itself; the outer limit is for a browser that will not even start.
    { scripts/web/build.sh && timeout 600 /usr/bin/python3 tests/web/browser_test.py build-web/site; } ||
      status=1
    exit "$status"
    ;;
  "") ;;
  *) echo "usage: scripts/setup.sh [play|test|web|sanitize]" >&2; exit 2 ;;
esac
