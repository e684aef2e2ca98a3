#!/usr/bin/env bash
# Median time from process start to the first painted window, for the program's window and a
# bare Qt widget window, under a virtual X display; and when the preview's view is ready.
# Usage: bench/window_startup.sh [build folder] [runs]   (build with -DTAMRELA_BUILD_BENCH=ON)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
runs=${2:-7}
program=$build/bench/window_startup
[ -x "$program" ] || { echo "no $program; build with -DTAMRELA_BUILD_BENCH=ON" >&2; exit 2; }
if [ "$(id -u)" -eq 0 ]; then export QTWEBENGINE_DISABLE_SANDBOX=1; fi
unset QT_QPA_PLATFORM

measure() {  # arguments of the program -> "shown_ms preview_ms" medians
  local shown=() preview=()
  for _ in $(seq "$runs"); do
    local start output
    start=$(date +%s%N)
    output=$("$program" "$@" 2>/dev/null)
    shown+=($(( ($(awk '/^shown/ { print $2 }' <<<"$output") - start) / 1000000 )))
    local made
    made=$(awk '/^preview/ { print $2 }' <<<"$output")
    [ -n "$made" ] && preview+=($(( (made - start) / 1000000 )))
  done
  median() { printf '%s\n' "$@" | sort -n | sed -n "$(( ($# + 1) / 2 ))p"; }
  echo "$(median "${shown[@]}") $( [ ${#preview[@]} -gt 0 ] && median "${preview[@]}" || echo -)"
}

export -f measure
xvfb-run -a -s "-screen 0 1024x768x24" bash -c "
  program='$program' runs=$runs
  $(declare -f measure)
  read -r window preview < <(measure)
  read -r bare _ < <(measure --bare)
  printf '%-40s %8s ms\n' 'window shown (median)' \"\$window\"
  printf '%-40s %8s ms\n' 'bare Qt widget window shown (median)' \"\$bare\"
  printf '%-40s %8s\n' 'ratio' \"\$(awk -v a=\$window -v b=\$bare 'BEGIN { printf \"%.2f\", a / b }')\"
  printf '%-40s %8s ms\n' 'preview view ready (median)' \"\$preview\"
"
