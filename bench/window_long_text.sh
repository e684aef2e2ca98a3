#!/usr/bin/env bash
# Long text in the real window, as the user meets it: the program on a virtual display (Xvfb),
# driven with X events (bench/x_drive, through XTest). For each event, the time until the window
# answers pings again (x_drive), less the same round trip when the window is idle, and the CPU
# time of its main thread (from /proc/PID/task/PID) until 200 ms after the answer (1 s for a
# transform), with its page faults. Rows for 100,000 and 1,000,000 characters of Russian and
# Latin text: the paste of the whole text over a selected line, a key at the end of it (median of
# 7), the click on "Перевести" (four colours, so the markup goes to the clipboard as well), a key
# after that. Last the window's resident memory idle and 3 s after the 1,000,000-character
# transform; the page faults of the keys after it show whether the memory a key takes is there.
# Usage: bench/window_long_text.sh [build folder]   (build with -DTAMRELA_BUILD_BENCH=ON)
set -euo pipefail
cd "$(dirname "$0")/.."
# shellcheck source=bench/window_drive_common.sh
source bench/window_drive_common.sh "${1:-build}"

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
  sleep 3  # the preview loads the page, the window gives back what the transform freed
  after_memory=$(resident_kib)
  "$drive" "$window" click "${text_line[@]}" >/dev/null
  "$drive" "$window" key End >/dev/null
  keys=()
  for _ in $(seq 7); do keys+=("$("$drive" --pid "$pid" "$window" key a)"); done
  row "$label characters: key after the transform" "${key_targets[@]}" "${keys[@]}"
done

printf 'idle round trip (two pings): %s ms\n\n' "$idle"
printf '%-42s %9s %7s %9s %8s %7s\n' what 'answer' target 'main CPU' target faults
printf '%-42s %9s %7s %9s %8s %7s\n' '' '-idle ms' ms ms ms ''
printf '%s\n' "${rows[@]}"
printf '\nresident memory: idle %.1f MiB, after the 1,000,000-character transform %.1f MiB: %.2fx (target 1.50x)\n' \
  "$(awk -v k="$idle_memory" 'BEGIN { print k / 1024 }')" \
  "$(awk -v k="$after_memory" 'BEGIN { print k / 1024 }')" \
  "$(awk -v a="$after_memory" -v b="$idle_memory" 'BEGIN { print a / b }')"
