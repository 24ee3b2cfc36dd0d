#!/usr/bin/env bash
# Installs every Debian package that the build, the main job and the tests need,
# then fetches the database's SQLite amalgamation (scripts/fetch-sqlite3mc.sh).
# Idempotent: packages already installed are skipped. Runs as root or through sudo.
set -euo pipefail

PACKAGES=(
  build-essential cmake pkg-config git
  clang libclang-rt-14-dev
  libgtest-dev googletest              # googletest: its sources, built for armhf by the cross build
  libegl-dev libgles-dev libegl-mesa0 libgl1-mesa-dri libglfw3-dev
  libpng-dev libjpeg-dev libwebp-dev libtiff-dev
  libfreetype-dev fonts-dejavu-core
  libplist-dev rapidjson-dev
  zlib1g-dev libzip-dev
  libsdl2-mixer-dev
  libcurl4-openssl-dev
  python3 openssl
  openjdk-17-jdk-headless
  xvfb xauth
)

# npm packs the amalgamation; Debian's npm only where no npm is on PATH already.
command -v npm >/dev/null 2>&1 || PACKAGES+=(npm)

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

install_missing() {
  if [ ${#missing[@]} -eq 0 ]; then
    echo "install-deps: all ${#PACKAGES[@]} packages are installed"
    return 0
  fi
  local sudo=""
  if [ "$(id -u)" -ne 0 ]; then
    if command -v sudo >/dev/null 2>&1; then sudo="sudo"; else
      echo "install-deps: needs root or sudo to install: ${missing[*]}" >&2; return 1
    fi
  fi
  echo "install-deps: installing ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  $sudo apt-get update -qq
  $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

install_missing
bash "$(dirname "${BASH_SOURCE[0]}")/fetch-sqlite3mc.sh"
