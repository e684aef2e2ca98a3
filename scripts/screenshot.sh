#!/usr/bin/env bash
# Starts the real window on a virtual display in the language asked for, types an example into it,
# transforms it and saves a picture of the window with its preview.
#
#   scripts/screenshot.sh              both languages and the dark scheme: docs/screenshot-en.png,
#                                      docs/screenshot-ru.png, docs/screenshot-dark.png
#   scripts/screenshot.sh en|ru|dark [FILE] one of them, to docs/screenshot-NAME.png or FILE;
#                                      dark is English in Fusion with a dark colour scheme
set -euo pipefail
cd "$(dirname "$0")/.."
case "${1:-all}" in
  all) languages=(en ru dark) ;;
  en | ru | dark) languages=("$1") ;;
  *)
    echo "usage: scripts/screenshot.sh [en|ru|dark [FILE]]" >&2
    exit 2
    ;;
esac
if [ $# -ge 2 ] && [ ${#languages[@]} -ne 1 ]; then
  echo "scripts/screenshot.sh: a file name needs a single language" >&2
  exit 2
fi
scripts/install-deps.sh
scripts/build.sh build
# The web engine's sandbox cannot run as root.
if [ "$(id -u)" -eq 0 ]; then export QTWEBENGINE_DISABLE_SANDBOX=1; fi
unset QT_QPA_PLATFORM LANGUAGE LC_ALL LC_MESSAGES
declare -A locales=([en]=en_US.UTF-8 [ru]=ru_RU.UTF-8 [dark]=en_US.UTF-8)
for language in "${languages[@]}"; do
  output=${2:-docs/screenshot-$language.png}
  mkdir -p "$(dirname "$output")"
  scheme=()
  if [ "$language" = dark ]; then scheme=(--dark); fi
  LANG=${locales[$language]} xvfb-run -a -s "-screen 0 1024x768x24" \
    build/tests/app/tamrela-screenshot "${scheme[@]}" "$output"
  echo "Saved $output"
done
