#!/usr/bin/env bash
# Installs the Debian packages the build needs (when missing), then configures and builds a preset:
# all of it, or only the targets named after it.
# Usage: scripts/setup.sh [PRESET [TARGET...]]   (dev by default; release, asan, fuzz)
set -euo pipefail
cd "$(dirname "$0")/.."
preset="${1:-dev}"
shift || true
targets=("$@")

packages=(
  build-essential cmake ninja-build pkg-config git python3
  libsqlite3-dev nlohmann-json3-dev libfmt-dev libcli11-dev
  libsdl2-dev libsdl2-ttf-dev libpng-dev fonts-dejavu-core
  libgtest-dev libgmock-dev libbenchmark-dev libbullet-dev libtweeny-dev
  clang libclang-rt-14-dev xvfb xauth xdotool
  libepoxy-dev libsdl2-image-dev libgl1-mesa-dri libglx-mesa0 libegl-mesa0 libgles2
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done

if ((${#missing[@]})); then
  if [[ $(id -u) -eq 0 ]]; then
    echo "setup: installing ${missing[*]}"
    apt-get update -qq
    DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
  else
    echo "setup: missing packages; install them with:"
    echo "  sudo apt-get install -y ${missing[*]}"
    exit 1
  fi
fi

cmake --preset "$preset" >/dev/null
if ((${#targets[@]})); then
  cmake --build --preset "$preset" -j "$(nproc)" --target "${targets[@]}"
else
  cmake --build --preset "$preset" -j "$(nproc)"
fi
