#!/usr/bin/env bash
# Edits whose effect on the clustering reaches far, in the real window: the program on a virtual
# display (Xvfb), driven with X events (bench/x_drive, through XTest). Half a flag (one regional
# indicator) pasted at the start of a run of flags pairs every flag after it anew; its Backspace
# and its undo pair them back. A letter with 200,000 combining marks, and an x followed by 100,000
# thumbs joined by zero-width joiners, are each one cluster: a key at their end (median of 5),
# and the main thread's CPU over 10 s of idle with the cursor blinking there. For each event, the
# time until the window answers pings again less the idle round trip, and the CPU time of its
# main thread until 200 ms after the answer.
# Usage: bench/window_cluster_text.sh [build folder]   (build with -DTAMRELA_BUILD_BENCH=ON)
set -euo pipefail
cd "$(dirname "$0")/.."
# shellcheck source=bench/window_drive_common.sh
source bench/window_drive_common.sh "${1:-build}"

row_width=64
main_cpu_ms() { awk '{ printf "%.0f", $1 / 1e6 }' "/proc/$pid/task/$pid/schedstat"; }
comma() { sed ':a; s/\B[0-9]\{3\}\>/,&/; ta' <<<"$1"; }

# A fresh line holding the text of $work/text, the cursor at its end.
fill_line() {
  xclip -selection clipboard -i "$work/text"
  "$drive" "$window" click "${clear_button[@]}" >/dev/null
  "$drive" "$window" click "${text_line[@]}" >/dev/null
  "$drive" "$window" key ctrl+v >/dev/null
  "$drive" "$window" key End >/dev/null
}

for flags in 62500 250000; do
  perl -CS -e 'print "\x{1F1F7}\x{1F1FA}" x $ARGV[0]' "$flags" >"$work/text"
  fill_line
  "$drive" "$window" key Home >/dev/null
  printf '\xf0\x9f\x87\xaf' | xclip -selection clipboard -i  # U+1F1EF, half a flag
  label="$(comma "$flags") flags"
  row "$label: half a flag pasted at the start" "$("$drive" --pid "$pid" "$window" key ctrl+v)"
  row "$label: its Backspace" "$("$drive" --pid "$pid" "$window" key BackSpace)"
  row "$label: its undo" "$("$drive" --pid "$pid" "$window" key ctrl+z)"
done

for kind in marks joined; do
  if [ "$kind" = marks ]; then
    perl -CS -e 'print "a" . "\x{0301}" x 200000' >"$work/text"
    printf '\xcc\x81' >"$work/more"  # one more mark
    label="a letter with 200,000 combining marks"
  else
    perl -CS -e 'print "x\x{1F44D}" . "\x{200D}\x{1F44D}" x 99999' >"$work/text"
    printf '\xe2\x80\x8d\xf0\x9f\x91\x8d' >"$work/more"  # one more joined thumb
    label="x and 100,000 thumbs joined"
  fi
  fill_line
  keys=()
  for _ in $(seq 5); do keys+=("$("$drive" --pid "$pid" "$window" key a)"); done
  row "$label: key at the end" "${keys[@]}"
  for _ in $(seq 5); do "$drive" "$window" key BackSpace >/dev/null; done
  keys=()
  for _ in $(seq 5); do keys+=("$("$drive" --pid "$pid" "$window" key BackSpace)"); done
  row "$label: Backspace at the end" "${keys[@]}"
  xclip -selection clipboard -i "$work/more"
  keys=()
  for _ in $(seq 5); do keys+=("$("$drive" --pid "$pid" "$window" key ctrl+v)"); done
  row "$label: one more joined at the end (paste)" "${keys[@]}"
  "$drive" "$window" key Home >/dev/null
  keys=()
  for _ in $(seq 5); do keys+=("$("$drive" --pid "$pid" "$window" key a)"); done
  row "$label: key at the start" "${keys[@]}"
  "$drive" "$window" key End >/dev/null
  before=$(main_cpu_ms)
  sleep 10
  rows+=("$(printf '%-64s %9s %9s' "$label: 10 s idle, cursor blinking" - \
    "$(($(main_cpu_ms) - before))")")
done

printf 'idle round trip (two pings): %s ms\n\n' "$idle"
printf '%-64s %9s %9s\n' what 'answer' 'main CPU'
printf '%-64s %9s %9s\n' '' '-idle ms' ms
printf '%s\n' "${rows[@]}"
