#!/usr/bin/env bash
# Draws the README's pictures of --min-contrast: the same gradient text on a dark and on a light
# page, as it is and brought to 4.5:1, each line coloured by tamrela-markup's own template.
#
#   scripts/contrast-pictures.sh [PROGRAM]   writes docs/contrast-dark.svg and docs/contrast-light.svg
set -euo pipefail
cd "$(dirname "$0")/.."
program=${1:-build/src/cli/tamrela-markup}
text='Gradient text on a page the tool never sees'
stops='red, orange, yellow, green, blue, violet'
line() { # PAGE [OPTIONS...]: one line of tspans
  local page=$1
  shift
  "$program" --stops "$stops" --template '<tspan fill="#{hex}">{text}</tspan>' \
    --template-escape html "$@" "$text"
}
picture() { # FILE PAGE LABEL-COLOUR
  local file=$1 page=$2 label=$3
  {
    echo '<svg xmlns="http://www.w3.org/2000/svg" width="560" height="96" font-family="sans-serif" font-size="18">'
    echo "<rect width=\"560\" height=\"96\" fill=\"$page\"/>"
    echo "<text x=\"12\" y=\"18\" font-size=\"11\" fill=\"$label\">as it is</text>"
    echo "<text x=\"12\" y=\"38\" xml:space=\"preserve\">$(line "$page")</text>"
    echo "<text x=\"12\" y=\"64\" font-size=\"11\" fill=\"$label\">--background '$page' --min-contrast 4.5</text>"
    echo "<text x=\"12\" y=\"84\" xml:space=\"preserve\">$(line "$page" --background "$page" --min-contrast 4.5)</text>"
    echo '</svg>'
  } >"$file"
  echo "Saved $file"
}
picture docs/contrast-dark.svg '#1E1E24' '#C8C8C8'
picture docs/contrast-light.svg '#FFFFFF' '#505050'
