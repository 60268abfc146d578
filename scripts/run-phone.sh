#!/usr/bin/env bash
# Sets up, builds, and runs the emulated phone with the whole system installed on it:
# a desktop window when a display is there, headless otherwise. The phone folder is
# phone/ (or $KELO_PHONE); `build/bin/kelo-device ctl --root phone ...` drives it.
set -euo pipefail
top="$(cd "$(dirname "$0")/.." && pwd)"
"$top/scripts/setup.sh"
"$top/scripts/build.sh" -DKELO_BENCH=OFF
phone="${KELO_PHONE:-$top/phone}"
dev="$top/build/bin/kelo-device"
[ -f "$phone/profile" ] || "$dev" create --root "$phone" --profile "${KELO_PROFILE:-wvga}"
"$dev" install --root "$phone"
headless=()
[ -z "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ] && headless=(--headless)
exec "$dev" start --root "$phone" "${headless[@]}"
