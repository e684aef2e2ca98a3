#!/usr/bin/env bash
# Builds the fuzz targets into build-fuzz/ and runs each one for the given number of seconds
# (default 60), side by side, starting from its saved corpus in fuzz/corpus/<target>, with the
# line editor's random-operation test as long beside them, under the sanitizers
# (build-fuzz-widgets/).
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

# The targets run side by side, one a core, each into its own log; a summary of each follows.
mkdir -p build-fuzz/fuzz/artifacts build-fuzz/fuzz/logs
pids=()
names=()
for target in markup_fuzzer markup_long_fuzzer cli_fuzzer cli_stream_fuzzer presets_fuzzer reader_fuzzer; do
  work=build-fuzz/fuzz/corpus-work/$target
  mkdir -p "$work"
  echo "== $target, ${seconds} s (build-fuzz/fuzz/logs/$target.log)"
  build-fuzz/fuzz/$target -max_total_time="$seconds" -timeout=30 -print_final_stats=1 \
    -artifact_prefix="build-fuzz/fuzz/artifacts/$target-" "$work" "fuzz/corpus/$target" \
    >"build-fuzz/fuzz/logs/$target.log" 2>&1 &
  pids+=($!)
  names+=("$target")
done

# The line editor's random operations, held to a model seed after seed, in a sanitizer build of
# the editor alone (Qt Widgets, no window); a failure names its seed, which
# TAMRELA_RANDOM_SEED=S replays.
cmake -S . -B build-fuzz-widgets -DTAMRELA_BUILD_APP=OFF -DTAMRELA_BUILD_WIDGETS=ON \
  -DTAMRELA_SANITIZE=ON -DCMAKE_BUILD_TYPE=Debug >/dev/null
cmake --build build-fuzz-widgets -j"$(nproc)" --target widgets_text_line_random_tests >/dev/null
echo "== widgets_text_line_random_tests, ${seconds} s (build-fuzz/fuzz/logs/widgets_text_line_random_tests.log)"
QT_QPA_PLATFORM=offscreen TAMRELA_RANDOM_SECONDS=$seconds \
  QTEST_FUNCTION_TIMEOUT=$(((seconds + 300) * 1000)) UBSAN_OPTIONS=print_stacktrace=1 \
  build-fuzz-widgets/tests/widgets/widgets_text_line_random_tests \
  >build-fuzz/fuzz/logs/widgets_text_line_random_tests.log 2>&1 &
pids+=($!)
names+=(widgets_text_line_random_tests)

status=0
for i in "${!pids[@]}"; do
  if wait "${pids[$i]}"; then result=passed; else result=FAILED; status=1; fi
  echo "== ${names[$i]}: $result"
  grep -E "stat::number_of_executed_units|stat::average_exec_per_sec|operations a second|^Totals|ERROR|FAIL" \
    "build-fuzz/fuzz/logs/${names[$i]}.log" | head -5 || true
done
exit $status
