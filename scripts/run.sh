#!/usr/bin/env bash
# Installs what is missing, builds, and starts the window.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
scripts/build.sh build
if [ -x build/src/app/tamrela ]; then
  if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
    echo "tamrela: no display to open the window on (DISPLAY and WAYLAND_DISPLAY are unset)." >&2
    echo "Start it from a desktop session, or under a virtual one: xvfb-run -a build/src/app/tamrela" >&2
    exit 1
  fi
  # The web engine's sandbox cannot run as root.
  if [ "$(id -u)" -eq 0 ]; then export QTWEBENGINE_DISABLE_SANDBOX=1; fi
  exec build/src/app/tamrela
fi
echo 'Hello world' | build/src/cli/tamrela-markup --mode 2
