# Sourced by the window benchmarks: checks the tools, starts a virtual display (Xvfb) and the
# window built in the folder given as $1 (default build) on it, and measures the idle round trip.
# Leaves: $program, $drive, $work (a temporary folder), $pid and $window (the window's process
# and X window), $text_line, $transform_button and $clear_button (places in the window),
# $idle (the idle round trip, ms), and the helpers median and field.
build=${1:-build}
program=$build/src/app/tamrela
drive=$build/bench/x_drive
for file in "$program" "$drive"; do
  [ -x "$file" ] || { echo "no $file; build with -DTAMRELA_BUILD_BENCH=ON" >&2; exit 2; }
done
for tool in Xvfb xdotool xclip perl; do
  command -v "$tool" >/dev/null || { echo "needs $tool (scripts/install-deps.sh)" >&2; exit 2; }
done
if [ "$(id -u)" -eq 0 ]; then export QTWEBENGINE_DISABLE_SANDBOX=1; fi
unset QT_QPA_PLATFORM WAYLAND_DISPLAY

work=$(mktemp -d)
display_number=$((200 + RANDOM % 600))
while [ -e "/tmp/.X11-unix/X$display_number" ]; do display_number=$((display_number + 1)); done
Xvfb ":$display_number" -screen 0 1024x768x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
pid=""
cleanup() {
  [ -n "$pid" ] && kill "$pid" 2>/dev/null
  kill "$xvfb" 2>/dev/null
  wait 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
export DISPLAY=:$display_number
for _ in $(seq 100); do [ -e "/tmp/.X11-unix/X$display_number" ] && break; sleep 0.05; done

export XDG_CACHE_HOME=$work/cache XDG_CONFIG_HOME=$work/config
"$program" >/dev/null 2>&1 &
pid=$!
window=$(timeout 60 xdotool search --sync --onlyvisible --pid "$pid" | head -1)
sleep 4  # the preview starts its engine and loads the start page

# Places inside the window (its client area starts at its corner): the input line, the buttons.
text_line=(210 227)
transform_button=(71 252)
clear_button=(46 226)

median() { printf '%s\n' "$@" | sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }
field() { awk -v name="$1" '$1 == name { print $2 }' <<<"$2"; }

idle_rounds=()
for _ in $(seq 9); do idle_rounds+=("$(field answer "$("$drive" "$window" ping)")"); done
idle=$(median "${idle_rounds[@]}")

# row NAME OUTPUT...: one line of the table from x_drive's outputs (medians when there are
# several), the name padded to row_width (40 unless the script sets it): the answer less the idle
# round trip, and the main thread's CPU.
rows=()
row() {
  local name=$1
  shift
  local answers=() cpus=()
  for output in "$@"; do
    answers+=("$(field answer "$output")") cpus+=("$(field cpu "$output")")
  done
  rows+=("$(printf "%-${row_width:-40}s %9s %9s" "$name" \
    "$(awk -v a="$(median "${answers[@]}")" -v i="$idle" 'BEGIN { printf "%.1f", a - i }')" \
    "$(median "${cpus[@]}")")")
}
