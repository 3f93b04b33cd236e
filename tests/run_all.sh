#!/usr/bin/env bash
# Builds and runs every test twice: an optimised build, then a build under
# AddressSanitizer and UndefinedBehaviorSanitizer. The second uses the scalar
# bond loops, so the output checksums hold for both kinds of code.
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=$(nproc)

cmake -S . -B build -DCMAKE_BUILD_TYPE=Release
cmake --build build -j "$jobs"
ctest --test-dir build --output-on-failure -j "$jobs"

cmake -S . -B build-sanitize -DCMAKE_BUILD_TYPE=Debug -DKOLV_SANITIZE=ON -DKOLV_BENCHMARKS=OFF -DKOLV_SIMD=OFF
cmake --build build-sanitize -j "$jobs"
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  ctest --test-dir build-sanitize --output-on-failure -j "$jobs"
