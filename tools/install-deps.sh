#!/usr/bin/env bash
# Installs every Debian package the build, the tests and the program need.
# Idempotent and quiet: does nothing (not even an apt-get update) when all are present.
set -euo pipefail

PACKAGES=(
  # build tools
  build-essential cmake ninja-build ccache pkg-config clang-format
  # tests and benchmarks
  googletest libgtest-dev libgmock-dev libbenchmark-dev libmimalloc-dev
  # headless display and software OpenGL
  xvfb xauth libgl1-mesa-dri libglx-mesa0 libgl-dev libegl-dev libx11-dev mesa-utils
  # Qt 5
  qtbase5-dev qtbase5-dev-tools libqt5opengl5-dev qtmultimedia5-dev libqt5multimedia5-plugins
  # Qt Multimedia's GStreamer back end: playback and the WAV reader (no sound device needed)
  gstreamer1.0-plugins-base gstreamer1.0-plugins-good
  libqt5network5 libqt5xml5 libqt5svg5-dev
  # Lua and its modules
  liblua5.3-dev lua5.3 lua-socket lua-sec lua-lpeg lua-cjson lua-filesystem
  # compression and archives
  zlib1g-dev libzip-dev libquazip5-dev libminizip-dev libzstd-dev
  # network and TLS
  libcurl4-openssl-dev libssl-dev libcpp-httplib-dev
  # storage, physics, GUI, imaging, navigation
  librocksdb-dev libbullet-dev libcegui-mk2-dev libfreetype-dev libfreeimage-dev
  libglew-dev libimgui-dev librecast-dev libmeshoptimizer-dev liblz4-dev
  # XML, JSON and containers
  libtinyxml2-dev librapidxml-dev rapidjson-dev nlohmann-json3-dev libsparsehash-dev
  # fonts the engine and editor fall back to
  fonts-dejavu-core fonts-droid-fallback
)

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

[ ${#missing[@]} -eq 0 ] && exit 0

SUDO=""
[ "$(id -u)" -ne 0 ] && SUDO="sudo"
echo "Installing ${#missing[@]} missing packages: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
