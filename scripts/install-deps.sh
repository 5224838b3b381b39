#!/usr/bin/env bash
# Installs what building and testing need on a Debian 12 machine: native and MinGW-w64 toolchains, wine,
# a virtual X display with a window manager and input tools, ImageMagick, NSIS and GoogleTest; for the
# Linux program the X11 development files, XScreenSaver (its end-to-end test runs the real daemon), Xephyr
# (two monitors) and the Debian packaging tools (lintian checks the .deb).
# Does nothing when everything is there already. Needs root (or sudo).
set -euo pipefail

packages=(cmake ninja-build g++ g++-mingw-w64-x86-64 mingw-w64 wine wine64 xvfb xdotool imagemagick x11-apps
          x11-utils x11-xserver-utils twm nsis googletest libgtest-dev libbenchmark-dev libstb-dev zip unzip
          python3 procps fonts-dejavu-core clang-format
          libx11-dev libxext-dev libxinerama-dev libxrandr-dev xscreensaver xserver-xephyr dpkg-dev lintian)

missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
echo "Installing: ${missing[*]}"
$sudo apt-get update -qq
# With their recommended packages: wine's command wrapper and fonts come that way.
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq "${missing[@]}" >/dev/null
