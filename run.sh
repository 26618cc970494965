#!/usr/bin/env bash
# Builds the program (Release) in build/release and starts it.
set -euo pipefail
cd "$(dirname "$0")"

bash tools/install-deps.sh

BUILD=build/release
if [ ! -f "$BUILD/build.ninja" ]; then
  cmake -S . -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=Release -DMW_BUILD_TESTS=OFF
fi
cmake --build "$BUILD" -j "$(nproc)"
exec "$BUILD/mapwright" "$@"
