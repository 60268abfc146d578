#!/usr/bin/env bash
# Builds the picture decoders' libFuzzer targets (one per format) and the target over the
# library's loading of pictures into surfaces with clang (AddressSanitizer, libFuzzer) in their
# own build folder and runs each for a bounded time over seed pictures that the project's own
# seed tool writes.
#   scripts/fuzz-imaging.sh [SECONDS]     (per target, default 60; build folder $KELO_FUZZ_BUILD_DIR)
# Needs clang and libclang-rt-14-dev. A crash, a leak or a hang (10 s) fails the run.
set -euo pipefail
top="$(cd "$(dirname "$0")/.." && pwd)"
build="${KELO_FUZZ_BUILD_DIR:-$top/build-fuzz-imaging}"
seconds="${1:-60}"
formats=(png jpeg gif bmp)

"$top/scripts/configure-fuzz.sh" "$build"
# One target per decoder, and the library's loading into surfaces over all of them.
fuzzers=()
for f in "${formats[@]}"; do fuzzers+=("imaging_${f}_fuzz"); done
fuzzers+=(image_load_fuzz)
targets=(imaging_fuzz_seeds "${fuzzers[@]}")
cmake --build "$build" --target "${targets[@]}" -j"$(nproc)"

seeds="$build/imaging-fuzz-seeds"
rm -rf "$seeds" && mkdir -p "$seeds"
"$build/bin/imaging_fuzz_seeds" "$seeds"
for fuzzer in "${fuzzers[@]}"; do
  corpus="$build/corpus-$fuzzer"
  mkdir -p "$corpus"
  echo "== imaging fuzzer: $fuzzer (${seconds} s)"
  "$build/bin/$fuzzer" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -max_len=65536 \
    -print_final_stats=1 "$corpus" "$seeds"
done
