#!/usr/bin/env bash
# Builds the fuzz targets into build-fuzz/ and runs each one for the given number of seconds
# (default 60), starting from its saved corpus in fuzz/corpus/<target>.
#
# Inputs that reach new code collect in build-fuzz/fuzz/corpus-work/<target>; an input that
# fails a check, crashes or hangs is written to build-fuzz/fuzz/artifacts/ and the script exits
# with status 1. Re-run one with build-fuzz/fuzz/<target> <file>. To keep a few new inputs in the
# repository's corpus, let libFuzzer pick the ones that add coverage:
#   build-fuzz/fuzz/<target> -merge=1 fuzz/corpus/<target> build-fuzz/fuzz/corpus-work/<target>
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}

CC=clang CXX=clang++ scripts/build.sh build-fuzz -DTAMRELA_BUILD_FUZZ=ON -DTAMRELA_BUILD_APP=OFF \
  -DTAMRELA_BUILD_TESTS=OFF

status=0
for target in markup_fuzzer markup_long_fuzzer cli_fuzzer cli_stream_fuzzer presets_fuzzer; do
  work=build-fuzz/fuzz/corpus-work/$target
  mkdir -p "$work" build-fuzz/fuzz/artifacts
  echo "== $target, ${seconds} s"
  build-fuzz/fuzz/$target -max_total_time="$seconds" -timeout=30 -print_final_stats=1 \
    -artifact_prefix="build-fuzz/fuzz/artifacts/$target-" "$work" "fuzz/corpus/$target" || status=1
done
exit $status
