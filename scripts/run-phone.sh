#!/usr/bin/env bash
# Sets up, builds, and runs the emulated phone with the whole system installed on it:
# a desktop window when a display is there, headless otherwise. The phone folder is
# phone/ (or $KELO_PHONE); `build/bin/kelo-device ctl --root phone ...` drives it.
#
# Only what the phone needs is built (the device, the programs, the skin and texts), and
# each stage prints one line; the full output of a stage that fails is in build/run-phone.log.
set -euo pipefail
top="$(cd "$(dirname "$0")/.." && pwd)"
build="${KELO_BUILD_DIR:-$top/build}"
log="$build/run-phone.log"
mkdir -p "$build"
: >"$log"

stage() {  # stage NAME COMMAND...: runs the command into the log, one line for the stage
  local name="$1"
  shift
  printf '%-10s ' "$name"
  local started=$SECONDS
  if "$@" >>"$log" 2>&1; then
    echo "ok ($((SECONDS - started)) s)"
  else
    echo "failed: the last lines of $log:"
    tail -n 20 "$log"
    exit 1
  fi
}

stage setup "$top/scripts/setup.sh"
launcher=()
command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
stage configure cmake -S "$top" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE="${KELO_BUILD_TYPE:-Release}" -DKELO_BENCH=OFF \
  "${launcher[@]}"
stage build cmake --build "$build" --target kelo-device kelo pexo2 kelo_content
phone="${KELO_PHONE:-$top/phone}"
dev="$build/bin/kelo-device"
[ -f "$phone/profile" ] || stage create "$dev" create --root "$phone" --profile "${KELO_PROFILE:-wvga}"
stage install "$dev" install --root "$phone"
headless=()
[ -z "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ] && headless=(--headless)
echo "phone      $phone${headless:+ (headless)}; in another terminal: $dev ctl --root $phone help"
echo "           the key map: F1 in the window; stop: Ctrl-C here or ctl shutdown"
exec "$dev" start --root "$phone" "${headless[@]}"
