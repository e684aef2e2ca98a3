#!/usr/bin/env bash
# Installs the Debian packages the project needs to build, run and test; only what is missing.
set -euo pipefail

packages=(
  build-essential cmake pkg-config git
  libicu-dev libcli11-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  libvterm-dev
  qt6-base-dev qt6-webengine-dev libqt6webenginecore6-bin libgl-dev
  qt6-tools-dev qt6-l10n-tools qt6-translations-l10n
  xvfb xauth libx11-dev libxtst-dev xdotool xclip x11-utils fonts-dejavu-core fonts-dejavu-extra fonts-noto-color-emoji
  desktop-file-utils appstream lintian bash-completion python3 python3-yaml zsh tmux
  clang libclang-rt-14-dev clang-format
)

missing=()
for package in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$package")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=""
if [ "$(id -u)" -ne 0 ]; then sudo="sudo"; fi
echo "Installing: ${missing[*]}"
$sudo apt-get update
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y --no-install-recommends "${missing[@]}"
