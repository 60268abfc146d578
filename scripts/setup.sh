#!/usr/bin/env bash
# Installs the Debian packages the build, the phone and the tests need, when they are missing.
set -euo pipefail

PACKAGES=(
  build-essential cmake ninja-build pkg-config
  zlib1g-dev libminizip-dev libsqlite3-dev libsodium-dev libpng-dev libjpeg62-turbo-dev libgif-dev
  libfreetype-dev libfontconfig-dev libpixman-1-dev fonts-dejavu-core libsdl2-dev libcairo2-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  zip unzip python3 python3-pil clang libclang-rt-14-dev
  xvfb xdotool
)

missing=()
for p in "${PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "setup: installing ${missing[*]}"
  SUDO=""
  [ "$(id -u)" -ne 0 ] && SUDO="sudo"
  $SUDO apt-get update
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y --no-install-recommends "${missing[@]}"
fi
