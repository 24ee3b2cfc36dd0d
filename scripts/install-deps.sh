#!/usr/bin/env bash
# Installs every Debian package that the build, the main job and the tests need.
# Idempotent: packages already installed are skipped. Runs as root or through sudo.
set -euo pipefail

PACKAGES=(
  build-essential cmake pkg-config git zip unzip
  clang libclang-rt-14-dev
  libgtest-dev libgmock-dev googletest libbenchmark-dev
  libegl-dev libgles-dev libegl-mesa0 libgl1-mesa-dri libglfw3-dev
  libpng-dev libjpeg-dev libwebp-dev libtiff-dev
  libfreetype-dev fonts-dejavu-core
  libplist-dev rapidjson-dev
  zlib1g-dev libzip-dev
  libsdl2-mixer-dev
  libcurl4-openssl-dev
  libsqlcipher-dev sqlcipher
  openjdk-17-jdk-headless
  xvfb xauth
)

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  echo "install-deps: all ${#PACKAGES[@]} packages are installed"
  exit 0
fi

SUDO=""
if [ "$(id -u)" -ne 0 ]; then
  if command -v sudo >/dev/null 2>&1; then SUDO="sudo"; else
    echo "install-deps: needs root or sudo to install: ${missing[*]}" >&2; exit 1
  fi
fi

echo "install-deps: installing ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
