#!/usr/bin/env bash
# Installs what is missing, checks the layout of the C++ files, builds, and runs every test
# headless: the full build first, then every test again under AddressSanitizer and
# UndefinedBehaviorSanitizer (the window's with tests/app/qt_web_engine.supp), then a short run of
# each fuzz target over its saved corpus.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
scripts/check-format.sh
export QT_QPA_PLATFORM=offscreen
if [ "$(id -u)" -eq 0 ]; then export QTWEBENGINE_DISABLE_SANDBOX=1; fi

scripts/build.sh build
ctest --test-dir build --output-on-failure -j2

scripts/build.sh build-sanitize -DTAMRELA_BUILD_APP=ON -DTAMRELA_SANITIZE=ON -DCMAKE_BUILD_TYPE=Debug
ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
  ctest --test-dir build-sanitize --output-on-failure -j2

# The fuzz targets need Clang and libFuzzer; scripts/fuzz.sh runs them for longer.
CC=clang CXX=clang++ scripts/build.sh build-fuzz -DTAMRELA_BUILD_FUZZ=ON -DTAMRELA_BUILD_APP=OFF \
  -DTAMRELA_BUILD_TESTS=OFF
ctest --test-dir build-fuzz --output-on-failure -j2
