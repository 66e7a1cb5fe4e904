#!/usr/bin/env bash
# Installs every Debian package that building and testing Vantrix needs.
# Safe to run more than once: packages already present are left alone.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config git
  clang libclang-rt-14-dev
  qt6-base-dev qt6-base-dev-tools qt6-multimedia-dev
  qt6-qpa-plugins libgl-dev
  libpugixml-dev nlohmann-json3-dev libzip-dev
  libx11-dev libxtst-dev
  libgtest-dev libgmock-dev googletest libbenchmark-dev
  xvfb xauth
  shared-mime-info desktop-file-utils hicolor-icon-theme
  openssl
  qt6-svg-dev qt6-charts-dev libqt6opengl6-dev qt6-image-formats-plugins libsqlite3-dev libstb-dev
  dpkg-dev fakeroot file lintian appstream
  imagemagick
  libtsan2
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  echo "install-deps: everything is already installed"
  exit 0
fi

SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
export DEBIAN_FRONTEND=noninteractive
echo "install-deps: installing ${missing[*]}"
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
