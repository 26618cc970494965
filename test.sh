#!/usr/bin/env bash
# Builds the test tree (Debug, -O1, AddressSanitizer and UndefinedBehaviorSanitizer) in build/test
# and runs every test. Tests that draw with OpenGL need an X server: ctest runs under xvfb-run.
set -euo pipefail
cd "$(dirname "$0")"

bash tools/install-deps.sh

BUILD=build/test
if [ ! -f "$BUILD/build.ninja" ]; then
  cmake -S . -B "$BUILD" -G Ninja \
    -DCMAKE_BUILD_TYPE=Debug \
    -DCMAKE_CXX_FLAGS_DEBUG="-g -O1" \
    -DMW_SANITIZE=ON \
    -DMW_BUILD_BENCH=OFF
fi
cmake --build "$BUILD" -j "$(nproc)"

JOBS=$(nproc)
if command -v xvfb-run >/dev/null 2>&1; then
  xvfb-run -a -s "-screen 0 1280x1024x24" ctest --test-dir "$BUILD" --output-on-failure -j "$JOBS" "$@"
else
  ctest --test-dir "$BUILD" --output-on-failure -j "$JOBS" "$@"
fi
