#!/usr/bin/env bash
# Long text in the real window, as the user meets it: the program on a virtual display (Xvfb),
# driven with X events (bench/x_drive, through XTest). For each event, the time until the window
# answers pings again (x_drive), less the same round trip when the window is idle, and the CPU
# time of its main thread (from /proc/PID/task/PID) until 200 ms after the answer (1 s for a
# transform), with its page faults. Rows for 100,000 and 1,000,000 characters of Russian and
# Latin text: the paste of the whole text over a selected line, a key at the end of it (median of
# 7), the click on "Перевести" (four colours, so the markup goes to the clipboard as well), a key
# after that. Last the window's resident memory idle and after the 1,000,000-character transform.
# Usage: bench/window_long_text.sh [build folder]   (build with -DTAMRELA_BUILD_BENCH=ON)
set -euo pipefail
cd "$(dirname "$0")/.."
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

resident_kib() { awk '/^VmRSS:/ { print $2 }' "/proc/$pid/status"; }
idle_memory=$(resident_kib)

rows=()
# row NAME TARGET_ANSWER TARGET_CPU OUTPUT...: one line of the table from x_drive's outputs
# (medians when there are several).
row() {
  local name=$1 answer_target=$2 cpu_target=$3
  shift 3
  local answers=() cpus=() faults=()
  for output in "$@"; do
    answers+=("$(field answer "$output")") cpus+=("$(field cpu "$output")")
    faults+=("$(field faults "$output")")
  done
  local answer cpu
  answer=$(awk -v a="$(median "${answers[@]}")" -v i="$idle" 'BEGIN { printf "%.1f", a - i }')
  cpu=$(median "${cpus[@]}")
  rows+=("$(printf '%-42s %9s %7s %9s %8s %7s' "$name" "$answer" "$answer_target" "$cpu" \
    "$cpu_target" "$(median "${faults[@]}")")")
}

for length in 100000 1000000; do
  perl -Mutf8 -CS -e '
    my $sample = "Съешь же ещё этих мягких французских булок, да выпей чаю. " .
                 "The quick brown fox jumps over the lazy dog. ";
    my $text = $sample x (int($ARGV[0] / length($sample)) + 1);
    print substr($text, 0, $ARGV[0]);' "$length" >"$work/text"
  xclip -selection clipboard -i "$work/text"
  "$drive" "$window" click "${clear_button[@]}" >/dev/null
  "$drive" "$window" click "${text_line[@]}" >/dev/null
  label=$(sed ':a; s/\B[0-9]\{3\}\>/,&/; ta' <<<"$length")
  if [ "$length" -eq 100000 ]; then key_targets=(50 16) click_target=100; else
    key_targets=(- 60) click_target=400
  fi
  row "$label characters: paste" - - "$("$drive" --pid "$pid" "$window" key ctrl+v)"
  "$drive" "$window" key End >/dev/null
  keys=()
  for _ in $(seq 7); do keys+=("$("$drive" --pid "$pid" "$window" key a)"); done
  row "$label characters: key at the end" "${key_targets[@]}" "${keys[@]}"
  row "$label characters: transform click" "$click_target" - \
    "$("$drive" --pid "$pid" --settle 1000 "$window" click "${transform_button[@]}")"
  "$drive" "$window" click "${text_line[@]}" >/dev/null
  "$drive" "$window" key End >/dev/null
  keys=()
  for _ in $(seq 7); do keys+=("$("$drive" --pid "$pid" "$window" key a)"); done
  row "$label characters: key after the transform" "${key_targets[@]}" "${keys[@]}"
done
sleep 3
after_memory=$(resident_kib)

printf 'idle round trip (two pings): %s ms\n\n' "$idle"
printf '%-42s %9s %7s %9s %8s %7s\n' what 'answer' target 'main CPU' target faults
printf '%-42s %9s %7s %9s %8s %7s\n' '' '-idle ms' ms ms ms ''
printf '%s\n' "${rows[@]}"
printf '\nresident memory: idle %.1f MiB, after the 1,000,000-character transform %.1f MiB: %.2fx (target 1.50x)\n' \
  "$(awk -v k="$idle_memory" 'BEGIN { print k / 1024 }')" \
  "$(awk -v k="$after_memory" 'BEGIN { print k / 1024 }')" \
  "$(awk -v a="$after_memory" -v b="$idle_memory" 'BEGIN { print a / b }')"
