#!/usr/bin/env bash
# Installs the Debian packages a preset needs (when missing), then configures and builds it: all of
# it, or only the targets named after it.
# Usage: scripts/setup.sh [PRESET [TARGET...]]   (dev by default; play, release, asan, fuzz, web)
# The play preset builds the game alone and needs only the play packages; the web preset needs only
# the web packages; every other preset builds the tests and benchmarks too and adds the test packages.
set -euo pipefail
cd "$(dirname "$0")/.."
preset="${1:-dev}"
shift || true
targets=("$@")

# What building and playing the game need.
play_packages=(
  build-essential cmake ninja-build pkg-config
  libsqlite3-dev nlohmann-json3-dev libfmt-dev libcli11-dev
  libsdl2-dev libsdl2-ttf-dev libsdl2-image-dev libpng-dev fonts-dejavu-core libstb-dev
  libepoxy-dev libgl1-mesa-dri libglx-mesa0 libegl-mesa0 libgles2
)
# What the tests, the benchmarks, the sanitizer and fuzz builds and the window tests add.
test_packages=(
  git python3
  libgtest-dev libgmock-dev libbenchmark-dev libbullet-dev libtweeny-dev
  clang libclang-rt-14-dev xvfb xauth xdotool
)

# What the WebAssembly build and its node check need: emscripten (with node), the header-only
# libraries taken from the host (stb for fonts and PNG images), rsvg-convert for the icons, the page's
# font and googletest's source; chromium and python3 for the browser test (scripts/web-test.sh) and the
# audio check's page.
web_packages=(
  cmake ninja-build emscripten nodejs nlohmann-json3-dev libfmt-dev libstb-dev librsvg2-bin
  fonts-dejavu-core googletest chromium python3
)

if [[ "$preset" == web ]]; then
  packages=("${web_packages[@]}")
else
  packages=("${play_packages[@]}")
  if [[ "$preset" != play ]]; then
    packages+=("${test_packages[@]}")
  fi
fi

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done

if ((${#missing[@]})); then
  if [[ $(id -u) -eq 0 ]]; then
    echo "setup: installing ${missing[*]}"
    apt-get update
    DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends "${missing[@]}"
  else
    echo "setup: missing packages; install them with:"
    echo "  sudo apt-get install -y --no-install-recommends ${missing[*]}"
    exit 1
  fi
fi

# KESTRUNE_JOBS caps the build's parallel jobs (every core by default).
jobs="${KESTRUNE_JOBS:-$(nproc)}"
cmake --preset "$preset" >/dev/null
if ((${#targets[@]})); then
  cmake --build --preset "$preset" -j "$jobs" --target "${targets[@]}"
else
  cmake --build --preset "$preset" -j "$jobs"
fi
