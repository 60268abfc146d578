#!/usr/bin/env bash
# Configures a build folder for the libFuzzer targets with clang (AddressSanitizer, libFuzzer);
# the scripts/fuzz-*.sh scripts call it before they build their targets.
#   scripts/configure-fuzz.sh BUILD_DIR
set -euo pipefail
top="$(cd "$(dirname "$0")/.." && pwd)"
build="$1"
cmake -S "$top" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DCMAKE_C_FLAGS="-fsanitize=address,fuzzer-no-link -fno-omit-frame-pointer -Wno-unknown-warning-option" \
  -DCMAKE_CXX_FLAGS="-fsanitize=address,fuzzer-no-link -fno-omit-frame-pointer -Wno-unknown-warning-option" \
  -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=address" \
  -DKELO_FUZZ=ON -DKELO_BENCH=OFF >/dev/null
