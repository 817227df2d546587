#!/usr/bin/env bash
# Installs the Debian 12 packages the build, the game and the tests need (only those missing),
# then configures and builds everything into build/.
#   scripts/setup.sh          set up and build
#   scripts/setup.sh play     ... then run the game in a window
#   scripts/setup.sh test     ... then run the whole test suite
set -euo pipefail
cd "$(dirname "$0")/.."

packages=(
  build-essential cmake ninja-build pkg-config
  libsdl2-dev libsdl2-mixer-dev libbullet-dev libglm-dev nlohmann-json3-dev libsqlite3-dev
  libcli11-dev libstb-dev libgles-dev libegl-dev libgl1-mesa-dri fonts-dejavu-core
  libgtest-dev libgmock-dev libbenchmark-dev xvfb xauth python3-matplotlib chromium xdotool
)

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

cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build

case "${1:-}" in
  play) exec ./build/wildshift ;;
  test) cd build && exec ctest --output-on-failure -j "$(nproc)" ;;
  "") ;;
  *) echo "usage: scripts/setup.sh [play|test]" >&2; exit 2 ;;
esac
