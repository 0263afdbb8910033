#!/usr/bin/env bash
# Installs the Debian packages the build, the tests and the sample run need.
# Safe to run again: it asks apt only for what is missing.
set -euo pipefail

packages=(
  build-essential cmake ninja-build ccache pkg-config
  qtbase5-dev qtbase5-private-dev libqt5svg5-dev qttools5-dev qttools5-dev-tools
  libboost-dev libboost-date-time-dev
  googletest libgtest-dev libgmock-dev libbenchmark-dev
  libtiff-dev libpng-dev zlib1g-dev libdeflate-dev libjpeg-dev liblcms2-dev
  xvfb xauth libgl1-mesa-dri libglx-mesa0 libgl-dev libx11-dev
  clang clang-format-14 libclang-rt-14-dev lld
  icc-profiles-free colord-data libgs-common argyll
  libpixman-1-dev libxtst-dev
  libopencv-dev
  python3-pil libspng-dev
  fonts-dejavu-core fonts-wqy-microhei
  qttranslations5-l10n
  opencl-headers
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if ((${#missing[@]})); then
  echo "Installing: ${missing[*]}"
  sudo=""
  if [ "$(id -u)" -ne 0 ]; then sudo="sudo"; fi
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
