#!/usr/bin/env bash
# Installs what the core's build for the device's 32-bit ARM processor needs:
# Debian's cross compiler for armhf, the user-mode emulator that runs its programs
# here, and the armhf (multiarch) packages of the core's dependencies and of the
# runtime the emulated programs load. Idempotent; runs as root or through sudo.
# Exit status 0 when everything is there, 1 (with a message) when it cannot be.
set -euo pipefail

NATIVE=(crossbuild-essential-armhf qemu-user-static googletest)
ARMHF=(libzip-dev:armhf zlib1g-dev:armhf libstdc++6:armhf libgcc-s1:armhf)

installed() { dpkg-query -W -f='${Status}' "$1" 2>/dev/null | grep -q "install ok installed"; }

missing=()
for p in "${NATIVE[@]}" "${ARMHF[@]}"; do installed "$p" || missing+=("$p"); done
if [ ${#missing[@]} -eq 0 ]; then
  echo "install-cross-armhf: all packages are installed"
  exit 0
fi

SUDO=""
if [ "$(id -u)" -ne 0 ]; then
  if command -v sudo >/dev/null 2>&1; then SUDO="sudo"; else
    echo "install-cross-armhf: needs root or sudo to install: ${missing[*]}" >&2; exit 1
  fi
fi
export DEBIAN_FRONTEND=noninteractive
if ! dpkg --print-foreign-architectures | grep -qx armhf; then
  echo "install-cross-armhf: adding the armhf architecture"
  $SUDO dpkg --add-architecture armhf
fi
echo "install-cross-armhf: installing ${missing[*]}"
if ! { $SUDO apt-get update -qq && $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"; }; then
  echo "install-cross-armhf: the packages could not be installed" >&2
  exit 1
fi
