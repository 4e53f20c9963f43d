#!/usr/bin/env bash
# Installs exactly the Debian 12 packages tilehaven needs to build, test and run.
set -euo pipefail

packages=(
  build-essential cmake pkg-config
  libsdl2-dev libsdl2-image-dev libsdl2-ttf-dev libsdl2-mixer-dev
  libfontconfig-dev libsqlite3-dev libssl-dev libcurl4-openssl-dev
  nlohmann-json3-dev libicu-dev libcli11-dev libcpp-httplib-dev
  libgtest-dev libgmock-dev libbenchmark-dev zlib1g-dev
  clang libclang-rt-14-dev
  libhiredis-dev redis-server redis-tools
  fonts-comfortaa fonts-droid-fallback fonts-nanum
  librsvg2-bin help2man desktop-file-utils appstream lintian dpkg-dev python3
  xvfb
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=""
if [ "$(id -u)" -ne 0 ]; then sudo="sudo"; fi
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -qq
$sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
