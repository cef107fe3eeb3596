#!/usr/bin/env bash
# Installs the Debian packages the build and the tests need, only those that are missing.
set -euo pipefail
PACKAGES=(cmake ninja-build ccache g++ pkg-config qt6-base-dev qt6-base-dev-tools libqt6sql6-sqlite
          qt6-multimedia-dev qt6-qpa-plugins libgl-dev libsodium-dev libsqlite3-dev googletest libgtest-dev libgmock-dev
          sqlite3 libxml2-utils ngircd weechat-headless weechat-plugins irssi xvfb tmux clang libclang-rt-14-dev python3 file fonts-liberation trayer xdotool)
missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  SUDO=""
  if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
