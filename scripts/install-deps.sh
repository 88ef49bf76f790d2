#!/usr/bin/env bash
# Installs the Debian packages that building and testing Brix need, where any is missing.
# As root it runs apt-get; otherwise it prints the command to run.
set -euo pipefail

packages=(
  cmake ninja-build g++ pkg-config
  libncurses-dev libsdl2-dev libcrypt-dev zlib1g-dev
  googletest libgtest-dev libgmock-dev libbenchmark-dev libvterm-dev
  ncurses-term
  console-setup-linux  # the console fonts that the pixel picture draws its glyphs with
  faketime tty-clock dialog
  xvfb xauth xdotool x11-apps  # the window program's tests: an X server, typed keys, window dumps
  evilwm  # and a window manager, which full screen needs
  clang-format clang-tidy
  clang libclang-rt-14-dev
  dpkg-dev file lintian  # make deb: CPack's shared-library dependencies, and lintian's check
  devscripts  # hardening-check, on the package's programs
  man-db desktop-file-utils libxml2-utils  # the checks of the manual page, menu entry and icon
  emscripten chromium  # the browser build and its test in headless Chromium
  openssh-server openssh-client haproxy  # Brix served over SSH, and a pool behind a balancer
  bubblewrap libseccomp-dev  # the sandbox of the public account's visitors
  tmux curl strace  # the public SSH account's test: the login box in a terminal, a SOCKS client, its opens
  librsvg2-bin  # the page's PNG icons, drawn from its SVG one
)
# node and npm for the browser test's driver; a node from elsewhere serves as well.
command -v node >/dev/null || packages+=(nodejs)
command -v npm >/dev/null || packages+=(npm)

missing=()
for package in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$package")
  fi
done

if [ ${#missing[@]} -gt 0 ]; then
  if [ "$(id -u)" -eq 0 ]; then
    echo "Installing: ${missing[*]}"
    export DEBIAN_FRONTEND=noninteractive
    apt-get update -q
    apt-get install -y -q --no-install-recommends "${missing[@]}"
  else
    echo "Brix needs the Debian packages ${missing[*]}: sudo apt-get install ${missing[*]}" >&2
    exit 1
  fi
fi

"$(dirname "$0")/install-browser-test.sh"
