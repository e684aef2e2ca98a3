#!/usr/bin/env bash
# Times how long tamrela-markup takes to load a presets file, through --list-presets written to
# /dev/null: the median wall-clock time of a few runs, for each file and each binary given.
#
#   many:       a file just under the 1 MiB the tool reads, one preset a line, each its own name;
#   one:        as many lines, all of one name, each taking the place of the one before;
#   big:        3,000,000 lines, 59 MB, of which only the first 1 MiB is read (a run is stopped
#               at 60 s);
#   unknown:    15,000 lines, each with a 62-letter word for a colour, told as no colour;
#   word:       one line whose first colour is a word of 1,000,000 letters.
#
# Usage: bench/presets_load.sh path/to/tamrela-markup [path/to/another/tamrela-markup ...]
# Give an older build second to compare the two.
set -euo pipefail
[ $# -ge 1 ] || { echo "usage: $0 tamrela-markup [another-tamrela-markup ...]" >&2; exit 2; }
runs=${RUNS:-3}

work=$(mktemp -d "${TMPDIR:-/var/tmp}/presets-load.XXXXXX")
trap 'rm -rf "$work"' EXIT
for name in many one big unknown word; do mkdir -p "$work/$name/tamrela"; done
# "q" before the number, so that no name reads as a colour (123 is #112233).
awk 'BEGIN { for (i = 0; i < 70000; i++) printf "q%d=red,tan\n", i }' >"$work/many/tamrela/presets"
awk 'BEGIN { for (i = 0; i < 70000; i++) printf "q=red,tan\n" }' >"$work/one/tamrela/presets"
awk 'BEGIN { for (i = 0; i < 3000000; i++) printf "q%d = red, tan\n", i }' >"$work/big/tamrela/presets"
perl -e 'print "a = ", "q" x 62, ", red\n" for 1 .. 15000' >"$work/unknown/tamrela/presets"
perl -e 'print "a = ", "x" x 1000000, ", red\n"' >"$work/word/tamrela/presets"

seconds() {  # config folder, binary -> wall-clock seconds of one listing, or "> 60"
  local start end status=0
  start=$(date +%s%N)
  XDG_CONFIG_HOME="$1" timeout 60 "$2" --list-presets >/dev/null 2>&1 || status=$?
  end=$(date +%s%N)
  [ "$status" -ne 124 ] || { echo "> 60"; return; }
  awk -v a="$start" -v b="$end" 'BEGIN { printf "%.3f\n", (b - a) / 1e9 }'
}
median() { sort -n | awk '{ v[NR] = $0 } END { print v[int((NR + 1) / 2)] }'; }

k=0
for tool in "$@"; do k=$((k + 1)); echo "tool $k: $tool"; done
printf '%-12s %12s %9s' file bytes lines
k=0
for tool in "$@"; do k=$((k + 1)); printf ' %14s' "tool $k"; done
echo
for name in many one big unknown word; do
  file=$work/$name/tamrela/presets
  printf '%-12s %12s %9s' "$name" "$(stat -c %s "$file")" "$(wc -l <"$file")"
  for tool in "$@"; do
    result=$(for _ in $(seq "$runs"); do seconds "$work/$name" "$tool"; done | median)
    printf ' %14s' "${result}s"
  done
  echo
done
