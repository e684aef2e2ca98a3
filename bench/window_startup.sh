#!/usr/bin/env bash
# Start-up as the user meets it: the time from starting the program to the first mapping of its
# window that stays, as another X client sees it on a virtual display, against a program that
# links only Qt Widgets and shows an empty window of the same size (bench/bare_window). The two
# are started in turn, each run on a display of its own; medians. A window that is mapped and then
# replaced by another counts from the mapping of the one that stays; the runs where that happened
# are counted.
# Usage: bench/window_startup.sh [build folder] [runs]   (build with -DTAMRELA_BUILD_BENCH=ON)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
runs=${2:-11}
window=$build/src/app/tamrela
bare=$build/bench/bare_window
watch=$build/tests/app/x_map_watch
[ -x "$watch" ] || watch=$build/bench/x_map_watch
for program in "$window" "$bare" "$watch"; do
  [ -x "$program" ] || { echo "no $program; build with -DTAMRELA_BUILD_BENCH=ON" >&2; exit 2; }
done
command -v xvfb-run >/dev/null || { echo "needs xvfb-run (scripts/install-deps.sh)" >&2; exit 2; }
if [ "$(id -u)" -eq 0 ]; then export QTWEBENGINE_DISABLE_SANDBOX=1; fi
unset QT_QPA_PLATFORM
# The window's cache and settings in a folder of their own, kept from run to run as a user's are.
home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
export XDG_CACHE_HOME=$home/cache XDG_CONFIG_HOME=$home/config

# One run on a fresh display: "FIRST_MS STAYS_MS REPLACED" (x_map_watch watches for 3 s after the
# first mapping; REPLACED is 1 when the first window mapped is not the one that stays).
run() {
  xvfb-run -a -s "-screen 0 1024x768x24" "$watch" --for 3000 -- "$@" 2>/dev/null |
    awk '$1 == "first" { first = $2; id = $3 } $1 == "stays" { stays = $2; replaced = $3 != id }
         END { print first, stays, replaced + 0 }'
}

median() { printf '%s\n' "$@" | sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }

window_stays=() window_first=() bare_stays=() replaced=0
for _ in $(seq "$runs"); do
  read -r first stays again < <(run "$window")
  window_first+=("$first") window_stays+=("$stays") replaced=$((replaced + again))
  read -r _ stays _ < <(run "$bare")
  bare_stays+=("$stays")
done

w=$(median "${window_stays[@]}")
b=$(median "${bare_stays[@]}")
printf '%-52s %8s ms\n' 'window that stays mapped (median)' "$w"
printf '%-52s %8s ms\n' 'first window mapped (median)' "$(median "${window_first[@]}")"
printf '%-52s %8s\n' 'runs whose first window was replaced' "$replaced of $runs"
printf '%-52s %8s ms\n' 'bare Qt Widgets window mapped (median)' "$b"
printf '%-52s %8s   (target: 2.00 or less)\n' 'ratio' "$(awk -v a="$w" -v b="$b" 'BEGIN { printf "%.2f", a / b }')"
