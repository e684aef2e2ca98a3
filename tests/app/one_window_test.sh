#!/usr/bin/env bash
# The program's window is one X window from its first mapping on: started on a virtual display,
# the window first mapped must be the one still mapped 3 s later, once the preview has shown its
# start page (a black page), and no other top-level window may have been mapped meanwhile. Once
# with the preview, once with a web engine that cannot start (the note stands in its place).
# Usage: one_window_test.sh X_MAP_WATCH PROGRAM
# Exits 77 (skipped) without Xvfb.
set -uo pipefail
watch=$1
program=$2
if ! command -v xvfb-run >/dev/null || ! command -v Xvfb >/dev/null; then
  echo "SKIP: no Xvfb here (scripts/install-deps.sh installs it)"
  exit 77
fi
unset QT_QPA_PLATFORM WAYLAND_DISPLAY
if [ "$(id -u)" -eq 0 ]; then export QTWEBENGINE_DISABLE_SANDBOX=1; fi

# The middle of the preview's place inside the window.
preview_middle=190,312
failed=0

# case name | environment | x_map_watch options
cases=(
  "with the preview||--pixel $preview_middle --until 000000"
  "without a web engine|QTWEBENGINEPROCESS_PATH=/nonexistent/QtWebEngineProcess|"
)
for entry in "${cases[@]}"; do
  IFS='|' read -r name environment options <<<"$entry"
  # shellcheck disable=SC2086 # the options are words
  report=$(env $environment xvfb-run -a -s "-screen 0 1024x768x24" \
    "$watch" --for 3000 $options -- "$program" 2>/dev/null)
  first=$(awk '$1 == "first" { print $3 }' <<<"$report")
  stays=$(awk '$1 == "stays" { print $3 }' <<<"$report")
  maps=$(grep -c '^map ' <<<"$report")
  problem=""
  if [ -z "$first" ]; then
    problem="no window was mapped"
  elif [ "$first" != "$stays" ]; then
    problem="the window first mapped ($first) is not the one mapped at the end (${stays:-none})"
  elif [ "$maps" -ne 1 ]; then
    problem="$maps mappings of top-level windows, not one"
  elif [ -n "$options" ] && ! grep -q '^pixel 000000$' <<<"$report"; then
    problem="the preview never showed its black start page"
  fi
  if [ -n "$problem" ]; then
    echo "FAIL $name: $problem"
    echo "$report" | sed 's/^/    /'
    failed=1
  else
    echo "PASS $name: window $first from its mapping at $(awk '$1 == "first" { print $2 }' <<<"$report") ms"
  fi
done
exit $failed
