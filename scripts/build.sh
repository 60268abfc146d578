#!/usr/bin/env bash
# Configures and builds the project into build/ (or $KELO_BUILD_DIR); extra CMake arguments pass through.
set -euo pipefail
top="$(cd "$(dirname "$0")/.." && pwd)"
build="${KELO_BUILD_DIR:-$top/build}"
cmake -S "$top" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE="${KELO_BUILD_TYPE:-Release}" "$@" >/dev/null
cmake --build "$build" -j"$(nproc)"
