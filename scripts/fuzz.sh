#!/usr/bin/env bash
# Every libFuzzer target of the project for a short bounded time (the test run calls it):
# each scripts/fuzz-*.sh with KELO_FUZZ_SECONDS seconds per target (default 15). Run a
# fuzz-*.sh script by hand for longer runs.
set -euo pipefail
top="$(cd "$(dirname "$0")/.." && pwd)"
seconds="${KELO_FUZZ_SECONDS:-15}"
for script in "$top"/scripts/fuzz-*.sh; do
  echo "== $(basename "$script")"
  "$script" "$seconds"
done
