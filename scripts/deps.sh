#!/usr/bin/env bash
# Installs the Debian packages the build, the data tool and the tests need,
# and any named as arguments.
# Runs apt-get as root, through sudo otherwise; does nothing when all are present.
set -euo pipefail

PACKAGES=(
  build-essential cmake ninja-build pkg-config
  libgtest-dev libgmock-dev libbenchmark-dev
  libsdl2-dev libsdl2-mixer-dev libsdl2-ttf-dev fonts-dejavu-core
  libpng-dev libjpeg-dev libexpat1-dev libpcre2-dev zlib1g-dev libcrypt-dev
  libvorbis-dev libogg-dev
  libavformat-dev libavcodec-dev libswscale-dev libavutil-dev
  libcairo2-dev libfreetype-dev
  liblua5.4-dev
  xvfb xauth libxtst-dev
  # The X core fonts every desktop has: the suite runs where a system box
  # could draw its text, as a player's machine does.
  xfonts-base
)
# Callers may ask for more (the fuzz build adds its compiler).
PACKAGES+=("$@")

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
if [ "$(id -u)" -eq 0 ]; then SUDO=(); else SUDO=(sudo); fi
export DEBIAN_FRONTEND=noninteractive
"${SUDO[@]}" apt-get update -q
"${SUDO[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
