#!/usr/bin/env bash
# Starts the real window on a virtual display, types an example into it, transforms it and saves
# a picture of the window with its preview to docs/screenshot.png (or the file given).
set -euo pipefail
cd "$(dirname "$0")/.."
output=${1:-docs/screenshot.png}
scripts/install-deps.sh
scripts/build.sh build
mkdir -p "$(dirname "$output")"
# The web engine's sandbox cannot run as root.
if [ "$(id -u)" -eq 0 ]; then export QTWEBENGINE_DISABLE_SANDBOX=1; fi
unset QT_QPA_PLATFORM
xvfb-run -a -s "-screen 0 1024x768x24" build/tests/app/tamrela-screenshot "$output"
echo "Saved $output"
