#!/usr/bin/env bash
# Builds the whole suite with AddressSanitizer and UBSan into build-asan/ and runs every test
# there: a use after free, an overflow, a leak or undefined behaviour fails the test that hit it.
set -euo pipefail
cd "$(dirname "$0")/.."
# -O1 keeps the instrumented build quick to compile and run while the reports keep their lines.
cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG="-O1 -g" \
  -DDIALKEEPER_BENCH=OFF -DDIALKEEPER_SANITIZE=ON >/dev/null
cmake --build build-asan -j "$(nproc)"
export ASAN_OPTIONS="detect_leaks=1:detect_stack_use_after_return=1:strict_init_order=1:${ASAN_OPTIONS:-}"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1:${UBSAN_OPTIONS:-}"

cd build-asan
ctest --output-on-failure -j "$(nproc)"
