#!/usr/bin/env bash
# Installs the Debian 12 packages the project needs that are not yet on this machine, and any packages named
# as arguments (the fuzz command adds clang).
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config clang-format lld
  qt6-base-dev qt6-translations-l10n libgl-dev
  libsqlite3-dev sqlite3
  libcups2-dev cups-daemon cups-client
  liblhasa-dev lhasa jlha-utils
  libgtest-dev googletest
  fonts-ipafont-gothic fonts-ipafont-mincho
  poppler-utils
  xvfb xauth xdotool x11-utils x11-xserver-utils openbox
  "$@"
)

missing=()
for package in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$package")
  fi
done

if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  sudo_cmd=()
  if [ "$(id -u)" -ne 0 ]; then sudo_cmd=(sudo); fi
  "${sudo_cmd[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
