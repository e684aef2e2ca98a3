#!/usr/bin/env bash
# Times tamrela-markup on long lines and on many lines beside cat of the same bytes, and prints
# each ratio. CPU time (user + system) is the median of several runs; memory is the peak resident
# size of tamrela-markup. cat passes the same bytes through a pipe: the input for the long lines,
# the tool's output for the batches. Usage: bench/cli_speed.sh [path/to/tamrela-markup] [runs]
# Build a release binary first, e.g.
#   scripts/build.sh build-release -DCMAKE_BUILD_TYPE=Release -DTAMRELA_BUILD_APP=OFF \
#     -DTAMRELA_BUILD_TESTS=OFF
set -euo pipefail
cd "$(dirname "$0")/.."
tool=${1:-build-release/src/cli/tamrela-markup}
runs=${2:-5}
[ -x "$tool" ] || { echo "no tamrela-markup at $tool; build one first (see the top of $0)" >&2; exit 2; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# perl is part of every Debian system; each sample is repeated whole, so the text stays UTF-8.
line() {  # sample, bytes -> one line of about that many bytes
  perl -e 'my ($s, $n) = @ARGV; utf8::decode($s); binmode STDOUT, ":utf8";
           my $k = int($n / length(do { use bytes; $ARGV[0] })); print $s x $k, "\n"' "$1" "$2"
}
lines() {  # sample, characters per line, count -> many lines
  perl -e 'my ($s, $c, $n) = @ARGV; utf8::decode($s); binmode STDOUT, ":utf8";
           my $l = substr($s x (1 + int($c / length $s)), 0, $c);
           print "$l\n" for 1 .. $n' "$1" "$2" "$3"
}
ascii='Hello world, the quick brown fox jumps over the lazy dog. '
russian='Съешь же ещё этих мягких французских булок, да выпей чаю. '
mixed=$'Hi \U0001F44D\U0001F3FD there \U0001F1F7\U0001F1FA \U0001F468\u200D\U0001F469\u200D\U0001F467 cafe\u0301 \U0001F600! '

line "$ascii" $((64 << 20)) >"$work/ascii-64MiB"
line "$russian" $((16 << 20)) >"$work/russian-16MiB"
line "$mixed" $((16 << 20)) >"$work/mixed-16MiB"
lines "$ascii" 20 1000000 >"$work/short-lines"
lines "$russian" 1000 100000 >"$work/long-lines"

# Median CPU seconds and the largest peak memory (KiB) of `runs` runs of a shell command.
measure() {
  local cpu=() peak=0
  for _ in $(seq "$runs"); do
    local out
    out=$( { /usr/bin/time -f '%U %S %M' sh -c "$1" >/dev/null; } 2>&1 | tail -n 1)
    read -r user system kib <<<"$out"
    cpu+=("$(awk -v u="$user" -v s="$system" 'BEGIN { printf "%.2f", u + s }')")
    [ "$kib" -gt "$peak" ] && peak=$kib
  done
  printf '%s %s\n' "$(printf '%s\n' "${cpu[@]}" | sort -n | sed -n "$(((runs + 1) / 2))p")" "$peak"
}

echo "$(nproc) cores, $(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2 | sed 's/^ //'), $(date -u +%Y-%m-%d)"
printf '%-34s %10s %10s %8s %10s\n' workload tool_cpu_s cat_cpu_s ratio peak_MiB
row() {  # name, input file, tool arguments, what cat reads: input or output
  local name=$1 input=$2 args=$3 against=$4
  local reference=$input
  if [ "$against" = output ]; then
    reference="$work/$name.out"
    "$tool" $args --seed 1 <"$input" >"$reference"
  fi
  # A quick run is repeated too, so that the clock's steps stay small beside its time.
  local once repeats toolAll toolCpu toolPeak
  read -r once _ < <(runs=1 measure "'$tool' $args --seed 1 <'$input' >/dev/null")
  repeats=$(awk -v t="$once" 'BEGIN { r = int(0.5 / (t > 0.01 ? t : 0.01)) + 1; print (r > 20 ? 20 : r) }')
  read -r toolAll toolPeak < <(measure "for i in \$(seq $repeats); do '$tool' $args --seed 1 <'$input'; done")
  toolCpu=$(awk -v t="$toolAll" -v n="$repeats" 'BEGIN { printf "%.3f", t / n }')
  # cat is too quick for the clock's 10 ms steps: it reads the bytes again and again, 1 GiB in
  # all and at least ten times, and its time is divided by the count.
  local size copies files=""
  size=$(stat -c %s "$reference")
  copies=$(((1 << 30) / size))
  [ "$copies" -lt 10 ] && copies=10
  for _ in $(seq "$copies"); do files+=" '$reference'"; done
  read -r catAll _ < <(measure "cat$files | cat")
  local catCpu
  catCpu=$(awk -v t="$catAll" -v n="$copies" 'BEGIN { printf "%.4f", t / n }')
  printf '%-34s %10s %10s %8s %10s\n' "$name" "$toolCpu" "$catCpu" \
    "$(awk -v t="$toolCpu" -v c="$catCpu" 'BEGIN { printf "%.1f", t / (c > 0.0001 ? c : 0.0001) }')" \
    "$((toolPeak / 1024))"
}
row "64 MiB ASCII line, mode 2" "$work/ascii-64MiB" "--mode 2" input
row "16 MiB Russian line, mode 2" "$work/russian-16MiB" "--mode 2" input
row "16 MiB mixed line, mode 2" "$work/mixed-16MiB" "--mode 2" input
row "1,000,000 lines of 20, mode 4" "$work/short-lines" "--mode 4" output
row "100,000 lines of 1,000, mode 4" "$work/long-lines" "--mode 4" output
