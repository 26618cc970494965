#!/usr/bin/env bash
# Builds the program (Release) in build/release and starts it on the bundled sample game "Meadow"
# (any arguments given are passed on instead: "./run.sh" with "-h", or "-g" and another game).
set -euo pipefail
cd "$(dirname "$0")"

bash tools/install-deps.sh

BUILD=build/release
if [ ! -f "$BUILD/build.ninja" ]; then
  cmake -S . -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=Release -DMW_BUILD_TESTS=OFF
fi
cmake --build "$BUILD" -j "$(nproc)"

# No account service is reachable from here: the program's own setting skips the login.
INI="$BUILD/mapwright.ini"
if ! grep -qi '^[[:space:]]*skipLogin[[:space:]]*=' "$INI" 2>/dev/null; then
  printf '\r\n[mapwright]\r\nskipLogin=1\r\n' >> "$INI"
fi

if [ $# -eq 0 ]; then
  set -- -g Meadow
fi
exec "$BUILD/mapwright" "$@"
