#!/usr/bin/env bash
# Configures and builds the project into build/ (or the folder given), with any extra CMake flags.
set -euo pipefail
cd "$(dirname "$0")/.."
dir=${1:-build}
shift || true
cmake -S . -B "$dir" "$@" >/dev/null
cmake --build "$dir" -j"$(nproc)"
