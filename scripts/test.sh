#!/usr/bin/env bash
# Sets up, builds and runs every test: the normal build, then the same tests under
# AddressSanitizer and UndefinedBehaviorSanitizer, the worker threads' tests under
# ThreadSanitizer, then the fuzzers for a bounded time, and the gallery of the screens.
set -euo pipefail
top="$(cd "$(dirname "$0")/.." && pwd)"
"$top/scripts/setup.sh"
jobs="$(nproc)"

echo "== build and test"
KELO_BUILD_DIR="$top/build" "$top/scripts/build.sh"
ctest --test-dir "$top/build" --output-on-failure -j"$jobs" --timeout 120

echo "== sanitizers"
# The build runs sanitized programs too (the skin tool draws the default skin), so the
# options hold for both steps.
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
export LSAN_OPTIONS="suppressions=$top/tests/lsan.supp:print_suppressions=0"
# Sanitized programs start and run several times slower: the tests' waits get three times their bounds.
export KELO_TEST_WAIT_SCALE=3
KELO_BUILD_DIR="$top/build-asan" KELO_BUILD_TYPE=Debug "$top/scripts/build.sh" -DKELO_SANITIZE=ON -DKELO_BENCH=OFF
# Half the jobs: sanitized programs are several times slower, and the phones' own time limits
# (a held window's answer within a second) must hold while many tests run at once.
ctest --test-dir "$top/build-asan" --output-on-failure -j"$(( (jobs + 1) / 2 ))" --timeout 300
unset ASAN_OPTIONS UBSAN_OPTIONS LSAN_OPTIONS KELO_TEST_WAIT_SCALE

echo "== thread sanitizer"
# The tests of worker threads that share data, in a build of their own: of the lock screen's
# tests the weather thread's hand-off; the watcher's tests (its threads share its record,
# the appointment thread among them) and the device's (the platform's wave-out driver
# threads and the device they talk to) whole, the settings program's theme workers, and of
# the platform's tests the folder change notifications (their watching thread posts to the
# window thread) and the device paths (threads share the cached folder listings), and of
# the chooser's the thumbnail worker (it shares the grid page and the picture list with the
# window thread).
export TSAN_OPTIONS=halt_on_error=1:second_deadlock_stack=1 KELO_TEST_WAIT_SCALE=3
cmake -S "$top" -B "$top/build-tsan" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DKELO_TSAN=ON -DKELO_BENCH=OFF >/dev/null
cmake --build "$top/build-tsan" --target lockscreen_tests watcher_tests device_tests settings_tests platform_tests \
  chooser_tests kelo-device kelo_content -j"$jobs"
"$top/build-tsan/bin/lockscreen_tests" --gtest_filter='WeatherHandOff.*'
"$top/build-tsan/bin/platform_tests" --gtest_filter='FolderNotifyTest.*'
"$top/build-tsan/bin/platform_tests" --gtest_filter='PathsTest.*'
KELO_BUILD_DIR="$top/build-tsan" "$top/build-tsan/bin/watcher_tests" --gtest_brief=1
KELO_BUILD_DIR="$top/build-tsan" "$top/build-tsan/bin/settings_tests" --gtest_brief=1 --gtest_filter='ThemeArchive.*'
KELO_BUILD_DIR="$top/build-tsan" "$top/build-tsan/bin/chooser_tests" --gtest_brief=1 --gtest_filter='ThumbnailGrid.*'
# The control commands' own tests install the system's programs, which this build does not
# make; they run no worker threads of their own and run in the builds above.
KELO_BUILD_DIR="$top/build-tsan" "$top/build-tsan/bin/device_tests" --gtest_brief=1 --gtest_filter='-ControlCommands.*'
unset TSAN_OPTIONS KELO_TEST_WAIT_SCALE

echo "== fuzzers"
KELO_FUZZ_SECONDS=30 "$top/scripts/fuzz.sh"
echo "== gallery"
# The screens the system draws, made from a running phone of each profile: one missing or
# blank, or one without its committed picture in docs/screens/, fails the run.
python3 "$top/scripts/gallery.py" --check --build "$top/build"
echo "== all tests passed"
