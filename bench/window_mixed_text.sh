#!/usr/bin/env bash
# Mixed text in the real window: emoji with skin tones, flags and joined families beside CJK,
# Hangul, combining accents, Cyrillic and Latin, next to plain text of the same length. The program
# runs on a virtual display (Xvfb), driven with X events (bench/x_drive, through XTest). For each
# length: the paste of the whole text over a selected line, then a key at the end of it (median of
# 7): the time until the window answers pings again less the idle round trip, and the CPU time of
# its main thread until 200 ms after the answer. Colour emoji are bitmaps in their font, so this
# shows what drawing and measuring them costs a line edit.
# Usage: bench/window_mixed_text.sh [build folder]   (build with -DTAMRELA_BUILD_BENCH=ON)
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

# Places inside the window (its client area starts at its corner): the input line, "Новый".
text_line=(210 227)
clear_button=(46 226)

median() { printf '%s\n' "$@" | sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }
field() { awk -v name="$1" '$1 == name { print $2 }' <<<"$2"; }

idle_rounds=()
for _ in $(seq 9); do idle_rounds+=("$(field answer "$("$drive" "$window" ping)")"); done
idle=$(median "${idle_rounds[@]}")

rows=()
# row NAME OUTPUT...: one line of the table from x_drive's outputs (medians when there are several).
row() {
  local name=$1
  shift
  local answers=() cpus=()
  for output in "$@"; do
    answers+=("$(field answer "$output")") cpus+=("$(field cpu "$output")")
  done
  rows+=("$(printf '%-40s %9s %9s' "$name" \
    "$(awk -v a="$(median "${answers[@]}")" -v i="$idle" 'BEGIN { printf "%.1f", a - i }')" \
    "$(median "${cpus[@]}")")")
}

# text KIND LENGTH: LENGTH characters (code points) of the kind's sample, repeated.
text() {
  perl -Mutf8 -CS -e '
    my %samples = (
      mixed => "Привет 👋🏽 мир! 🇷🇺🇯🇵 семья 👨‍👩‍👧‍👦 漢字かな 한국어 café e\x{0301} Hello 🎉👍🏿 ",
      plain => "Съешь же ещё этих мягких французских булок, да выпей чаю. The quick brown fox. ");
    my $sample = $samples{$ARGV[0]};
    my $text = $sample x (int($ARGV[1] / length($sample)) + 1);
    print substr($text, 0, $ARGV[1]);' "$1" "$2"
}

for kind_length in mixed:200 mixed:2000 mixed:10000 plain:10000; do
  kind=${kind_length%%:*} length=${kind_length#*:}
  text "$kind" "$length" >"$work/text"
  xclip -selection clipboard -i "$work/text"
  "$drive" "$window" click "${clear_button[@]}" >/dev/null
  "$drive" "$window" click "${text_line[@]}" >/dev/null
  label="$kind, $(sed ':a; s/\B[0-9]\{3\}\>/,&/; ta' <<<"$length") characters"
  row "$label: paste" "$("$drive" --pid "$pid" "$window" key ctrl+v)"
  "$drive" "$window" key End >/dev/null
  keys=()
  for _ in $(seq 7); do keys+=("$("$drive" --pid "$pid" "$window" key a)"); done
  row "$label: key at the end" "${keys[@]}"
done

printf 'idle round trip (two pings): %s ms\n\n' "$idle"
printf '%-40s %9s %9s\n' what 'answer' 'main CPU'
printf '%-40s %9s %9s\n' '' '-idle ms' ms
printf '%s\n' "${rows[@]}"
