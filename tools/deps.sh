#!/usr/bin/env bash
# Installs the Debian packages that building, running and testing need,
# only those that are missing, and generates the Japanese locale our users
# run (the tests run under it too). Runs as root or through sudo.
set -euo pipefail
packages=(cmake ninja-build g++ pkg-config qt6-base-dev qt6-webengine-dev libqt6sql6-sqlite
          libgl-dev sqlite3 libsqlite3-dev fonts-ipafont-gothic fonts-ipafont-mincho fonts-noto-cjk poppler-utils
          xvfb xdotool openbox x11-utils qt6-translations-l10n locales libfontconfig-dev mecab-ipadic)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
if [ "$(LC_ALL=ja_JP.UTF-8 locale charmap 2>/dev/null)" != UTF-8 ]; then
  echo "Generating the locale ja_JP.UTF-8"
  $sudo localedef -i ja_JP -f UTF-8 ja_JP.UTF-8
fi
