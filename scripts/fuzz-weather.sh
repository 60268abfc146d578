#!/usr/bin/env bash
# Builds the weather sources' reader fuzzer (forecast text file, forecast cache and city
# databases) with clang (AddressSanitizer, libFuzzer) in its own build folder and runs it
# for a bounded time over seeds that the project's own weather generator writes.
#   scripts/fuzz-weather.sh [SECONDS]     (default 60; build folder $KELO_FUZZ_BUILD_DIR)
# Needs clang and libclang-rt-14-dev. A crash, a leak or a hang (10 s) fails the run.
set -euo pipefail
top="$(cd "$(dirname "$0")/.." && pwd)"
build="${KELO_FUZZ_BUILD_DIR:-$top/build-fuzz-weather}"
seconds="${1:-60}"

"$top/scripts/configure-fuzz.sh" "$build"
cmake --build "$build" --target weather_fuzz_seeds weather_data_fuzz -j"$(nproc)"

seeds="$build/weather-fuzz-seeds"
corpus="$build/corpus-weather_data_fuzz"
rm -rf "$seeds" && mkdir -p "$seeds" "$corpus"
"$build/bin/weather_fuzz_seeds" "$seeds"
"$build/bin/weather_data_fuzz" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -max_len=65536 \
  -print_final_stats=1 "$corpus" "$seeds"
