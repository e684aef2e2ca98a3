#!/usr/bin/env bash
# Times tamrela-markup as a script meets it, against dd doing only a copy's work on the same bytes:
# dd reads and writes every byte through a buffer of its own, as the tool must (cat copies inside
# the kernel and touches no byte, so it is no floor for a program that reads its text).
#
# Two comparisons per workload, each the median wall-clock time of alternated runs:
#   file: the tool reading its input file and writing its markup to a regular file, against
#         `dd bs=1M` copying that markup file to another regular file;
#   pipe: `tool <input | dd bs=1M of=/dev/null`, a reader taking every byte out of the pipe,
#         against `dd if=markup bs=1M | dd bs=1M of=/dev/null`.
# The peak resident size of the tool is shown beside them.
#
# Usage: bench/cli_speed.sh [path/to/tamrela-markup] [runs] [rows]
# With `rows`, only the workloads whose names hold it are timed; CLI_SPEED_ROWS=PATTERN runs only
# those whose name matches the grep pattern.
# Build a release binary first, e.g.
#   scripts/build.sh build-release -DCMAKE_BUILD_TYPE=Release -DTAMRELA_BUILD_APP=OFF \
#     -DTAMRELA_BUILD_TESTS=OFF
set -euo pipefail
cd "$(dirname "$0")/.."
tool=$(realpath "${1:-build-release/src/cli/tamrela-markup}")
runs=${2:-7}
only=${3:-}
[ -x "$tool" ] || { echo "no tamrela-markup at $tool; build one first (see the top of $0)" >&2; exit 2; }

# The files live on the disk the project is on, not in a memory file system, as a user's would.
work=$(mktemp -d "${TMPDIR:-/var/tmp}/cli-speed.XXXXXX")
trap 'rm -rf "$work"' EXIT

# perl is part of every Debian system; each sample is repeated whole, so the text stays UTF-8.
line() {  # sample, bytes -> one line of about that many bytes
  perl -e 'my ($s, $n) = @ARGV; utf8::decode($s); binmode STDOUT, ":utf8";
           my $k = int($n / length(do { use bytes; $ARGV[0] })); print $s x $k, "\n"' "$1" "$2"
}
lines() {  # sample, characters per line, count -> many lines, each starting further along
  perl -e 'my ($s, $c, $n) = @ARGV; utf8::decode($s); binmode STDOUT, ":utf8";
           my $long = $s x (2 + int($c / length $s));
           for my $i (1 .. $n) { print substr($long, $i % length $s, $c), "\n" }' "$1" "$2" "$3"
}
ascii='Hello world, the quick brown fox jumps over the lazy dog. '
russian='Съешь же ещё этих мягких французских булок, да выпей чаю. '
mixed=$'Hi \U0001F44D\U0001F3FD there \U0001F1F7\U0001F1FA \U0001F468\u200D\U0001F469\u200D\U0001F467 cafe\u0301 \U0001F600! '
shortMixed=$'Привет, world \U0001F600 ещё line \U0001F44D\U0001F3FD ok '

line "$ascii" $((64 << 20)) >"$work/ascii-64MiB"
line "$russian" $((16 << 20)) >"$work/russian-16MiB"
line "$mixed" $((16 << 20)) >"$work/mixed-16MiB"
lines "$shortMixed" 20 1000000 >"$work/short-lines"
lines "$russian" 1000 100000 >"$work/long-lines"
lines "$ascii" 20 320000 >"$work/block-lines"
lines "$ascii" 40 1 >"$work/frame-line"
lines "$ascii" 40 100 >"$work/frame-lines"
lines "$ascii" 40 10000 >"$work/frame-lines-10k"
lines "$ascii" 40 1000000 >"$work/frame-lines-1M"

# Wall-clock seconds of a shell command, to the millisecond. What earlier runs left for the disk
# is written out first, so that no run pays for another's output.
seconds() {
  local start end
  sync
  start=$(date +%s%N)
  sh -c "$1"
  end=$(date +%s%N)
  awk -v a="$start" -v b="$end" 'BEGIN { printf "%.3f\n", (b - a) / 1e9 }'
}
median() { sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }
ratio() { awk -v t="$1" -v c="$2" 'BEGIN { printf "%.1f", t / (c > 0.001 ? c : 0.001) }'; }

echo "$(nproc) cores, $(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2 | sed 's/^ //'), $(date -u +%Y-%m-%d), medians of $runs"
printf '%-32s %9s %9s %6s   %9s %9s %6s %9s\n' workload tool_file dd_file ratio tool_pipe \
  dd_pipe ratio peak_MiB
row() {  # name, input file, tool arguments
  local name=$1 input=$2 args=$3
  [[ -z $only || $name == *"$only"* ]] || return 0
  if [ -n "${CLI_SPEED_ROWS:-}" ] && ! grep -q -- "$CLI_SPEED_ROWS" <<<"$name"; then return; fi
  local out="$work/out" copy="$work/copy"
  "$tool" $args --seed 1 <"$input" >"$out"
  local toolFile=() floorFile=() toolPipe=() floorPipe=()
  for _ in $(seq "$runs"); do
    rm -f "$copy"
    toolFile+=("$(seconds "'$tool' $args --seed 1 <'$input' >'$copy'")")
    rm -f "$copy"
    floorFile+=("$(seconds "dd if='$out' of='$copy' bs=1M status=none")")
    toolPipe+=("$(seconds "'$tool' $args --seed 1 <'$input' | dd bs=1M of=/dev/null status=none")")
    floorPipe+=("$(seconds "dd if='$out' bs=1M status=none | dd bs=1M of=/dev/null status=none")")
  done
  local tf cf tp cp peak
  tf=$(printf '%s\n' "${toolFile[@]}" | median)
  cf=$(printf '%s\n' "${floorFile[@]}" | median)
  tp=$(printf '%s\n' "${toolPipe[@]}" | median)
  cp=$(printf '%s\n' "${floorPipe[@]}" | median)
  peak=$({ /usr/bin/time -f '%M' "$tool" $args --seed 1 <"$input" >"$copy"; } 2>&1 | tail -n 1)
  printf '%-32s %9s %9s %6s   %9s %9s %6s %9s\n' "$name" "$tf" "$cf" "$(ratio "$tf" "$cf")" \
    "$tp" "$cp" "$(ratio "$tp" "$cp")" "$((peak / 1024))"
}
row "64 MiB ASCII line, mode 2" "$work/ascii-64MiB" "--mode 2"
row "16 MiB Russian line, mode 2" "$work/russian-16MiB" "--mode 2"
row "16 MiB mixed line, mode 2" "$work/mixed-16MiB" "--mode 2"
row "16 MiB mixed line, the default" "$work/mixed-16MiB" ""
row "1,000,000 short mixed lines, mode 4" "$work/short-lines" "--mode 4"
# The same lines coloured in the terminal format, read back: converted with their own colours,
# and coloured anew, against colouring them as they came.
"$tool" --format ansi --seed 1 <"$work/short-lines" >"$work/short-lines-ansi"
row "1,000,000 short lines, ansi" "$work/short-lines" "--format ansi"
row "1,000,000 short lines, ansi read, kept" "$work/short-lines-ansi" \
  "--from ansi --keep-colors --format ansi"
row "1,000,000 short lines, ansi read, anew" "$work/short-lines-ansi" "--from ansi --format ansi"
# The game's codes in its sixteen colours, each colour's nearest entry looked up in OKLab, against
# the same lines in its hex codes.
row "1,000,000 short lines, legacy" "$work/short-lines" "--format legacy"
row "1,000,000 short lines, legacy 16" "$work/short-lines" "--format legacy --colors 16"
row "100,000 lines of 1,000, mode 4" "$work/long-lines" "--mode 4"
# A tall block of lines of 20 through --across-lines in the gradient mode: laid out by diagonals
# it has as many places as lines, and each line's colours must be found in time that does not
# grow with the lines above it.
row "320,000 lines by columns" "$work/block-lines" "--across-lines --layout columns --mode gradient"
row "320,000 lines by diagonals" "$work/block-lines" \
  "--across-lines --layout diagonal --mode gradient"
# Lines held to a place: a Discord message, its markup fenced and counted in UTF-16 units; and the
# long lines fitted to a length in UTF-16 units, the budget's passes counting each markup.
# 100 frames of a line against 100 lines coloured, and the same a great many times over.
row "frames: 100 of a 40-char line" "$work/frame-line" "--frames 100"
row "frames: 100 40-char lines" "$work/frame-lines" ""
row "frames: 100 each of 10,000 lines" "$work/frame-lines-10k" "--frames 100"
row "frames: 100 each of 10,000 lines as TAB animations" "$work/frame-lines-10k" "--frames 100 --frames-as tab"
row "frames: 1,000,000 40-char lines" "$work/frame-lines-1M" ""
row "1,000,000 short lines, --for discord" "$work/short-lines" "--for discord"
row "100,000 lines of 1,000, --max-bytes" "$work/long-lines" "--mode 4 --max-bytes 8000"
row "100,000 lines of 1,000, --max-length" "$work/long-lines" \
  "--mode 4 --max-length 8000 --unit utf16"
