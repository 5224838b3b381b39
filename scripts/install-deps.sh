#!/usr/bin/env bash
# Installs what building and testing need on a Debian 12 machine: native and MinGW-w64 toolchains, wine,
# a virtual X display with a window manager and input tools, ImageMagick, NSIS and GoogleTest; for the
# Linux program the X11 and Wayland development files, XScreenSaver and MATE's screen saver (their
# end-to-end tests run the real daemons, the latter in a D-Bus session), Xephyr (two monitors), headless
# sway with grim, wtype and swayidle (the Wayland tests), and the Debian packaging tools (lintian checks the
# .deb, desktop-file-validate its screen-saver entry), and xrestop (the benchmarks read the X server's pixmaps
# for a program with it).
# Does nothing when everything is there already. Needs root (or sudo).
set -euo pipefail

packages=(cmake ninja-build g++ g++-mingw-w64-x86-64 mingw-w64 wine wine64 xvfb xdotool imagemagick x11-apps
          x11-utils x11-xserver-utils xrestop twm nsis googletest libgtest-dev libbenchmark-dev libstb-dev zip unzip
          python3 procps fonts-dejavu-core clang-format
          libx11-dev libxext-dev libxinerama-dev libxrandr-dev xscreensaver xserver-xephyr dpkg-dev lintian)
# Without their recommended packages: those would bring a whole desktop (sway's terminal, launcher and
# Xwayland; MATE's power manager and session). The wlr protocol files come in librust-wayland-protocols-dev
# (source files only).
bare_packages=(pkg-config libwayland-dev wayland-protocols librust-wayland-protocols-dev sway grim wtype swayidle
               mate-screensaver dbus-x11 libglib2.0-bin desktop-file-utils)

missing_of() {
    local p
    for p in "$@"; do
        dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || echo "$p"
    done
}

mapfile -t missing < <(missing_of "${packages[@]}")
mapfile -t missing_bare < <(missing_of "${bare_packages[@]}")
[ ${#missing[@]} -eq 0 ] && [ ${#missing_bare[@]} -eq 0 ] && exit 0

sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
echo "Installing: ${missing[*]} ${missing_bare[*]}"
apt_get() { DEBIAN_FRONTEND=noninteractive $sudo apt-get -o DPkg::Lock::Timeout=600 "$@"; }
apt_get update -qq
# With their recommended packages: wine's command wrapper and fonts come that way.
[ ${#missing[@]} -eq 0 ] || apt_get install -y -qq "${missing[@]}" >/dev/null
[ ${#missing_bare[@]} -eq 0 ] || apt_get install -y -qq --no-install-recommends "${missing_bare[@]}" >/dev/null
