#!/usr/bin/env bash
# Mixed text in the real window: emoji with skin tones, flags and joined families beside CJK,
# Hangul, combining accents, Cyrillic and Latin, next to plain text of the same length. The program
# runs on a virtual display (Xvfb), driven with X events (bench/x_drive, through XTest). For each
# length: the paste of the whole text over a selected line, then a key at the end of it (median of
# 7), and for the longest lines the click on "Перевести": the time until the window answers pings
# again less the idle round trip, and the CPU time of its main thread until 200 ms after the answer
# (1 s after a click). Colour emoji are bitmaps in their font, so this
# shows what drawing and measuring them costs a line edit.
# Usage: bench/window_mixed_text.sh [build folder]   (build with -DTAMRELA_BUILD_BENCH=ON)
set -euo pipefail
cd "$(dirname "$0")/.."
# shellcheck source=bench/window_drive_common.sh
source bench/window_drive_common.sh "${1:-build}"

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

for kind_length in mixed:200 mixed:2000 mixed:10000 plain:10000 mixed:300000 plain:300000; do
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
  # The long lines are transformed too: the markup line then holds about 30 times the text.
  if [ "$length" -ge 100000 ]; then
    row "$label: transform click" \
      "$("$drive" --pid "$pid" --settle 1000 "$window" click "${transform_button[@]}")"
    sleep 3  # the preview loads the page
  fi
done

printf 'idle round trip (two pings): %s ms\n\n' "$idle"
printf '%-40s %9s %9s\n' what 'answer' 'main CPU'
printf '%-40s %9s %9s\n' '' '-idle ms' ms
printf '%s\n' "${rows[@]}"
