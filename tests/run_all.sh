#!/usr/bin/env bash
# Builds and runs every test twice: an optimised build, then a build under
# AddressSanitizer and UndefinedBehaviorSanitizer. The second uses the scalar
# bond loops, so the output checksums hold for both kinds of code. Both need
# GoogleTest, the first also Google Benchmark: configuring stops at once with
# a message naming the missing library. Before the tests, the programs must
# build on a machine that has neither library.
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=$(nproc)

cmake -S . -B build -DCMAKE_BUILD_TYPE=Release -DKOLV_TESTS=ON -DKOLV_BENCHMARKS=ON

# The programs alone, as the README's first command builds them where both
# test libraries are missing: hidden from CMake here.
cmake -S . -B build-programs -DCMAKE_BUILD_TYPE=Release -DKOLV_TESTS=AUTO -DKOLV_BENCHMARKS=AUTO \
  -DCMAKE_DISABLE_FIND_PACKAGE_GTest=ON -DCMAKE_DISABLE_FIND_PACKAGE_benchmark=ON
cmake --build build-programs -j "$jobs"
if [ -e build-programs/bin/unit_tests ] || [ -e build-programs/bin/setup_benchmark ]; then
  echo "run_all.sh: the build without the test libraries built tests or benchmarks" >&2
  exit 1
fi

cmake --build build -j "$jobs"
ctest --test-dir build --output-on-failure -j "$jobs"

cmake -S . -B build-sanitize -DCMAKE_BUILD_TYPE=Debug -DKOLV_SANITIZE=ON -DKOLV_TESTS=ON -DKOLV_BENCHMARKS=OFF \
  -DKOLV_SIMD=OFF
cmake --build build-sanitize -j "$jobs"
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  ctest --test-dir build-sanitize --output-on-failure -j "$jobs"
