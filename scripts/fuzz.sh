#!/usr/bin/env bash
# Fuzzes the import readers: builds the three libFuzzer targets (text, CSV, XML) with clang and
# the address and undefined-behaviour sanitizers, seeds them with real listings, and runs each
# for SECONDS seconds (default 120). Findings land in build-fuzz/findings/<family>.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-120}"
cmake -S . -B build-fuzz -G Ninja -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DDIALKEEPER_GUI=OFF -DDIALKEEPER_TESTS=OFF -DDIALKEEPER_BENCH=OFF -DDIALKEEPER_FUZZ=ON >/dev/null
cmake --build build-fuzz -j "$(nproc)"
build-fuzz/fuzz/make_seeds build-fuzz/seeds
for family in text csv xml; do
  mkdir -p "build-fuzz/corpus/$family" "build-fuzz/findings/$family"
  echo "== $family readers, $seconds s"
  "build-fuzz/fuzz/${family}_readers_fuzz" "build-fuzz/corpus/$family" "build-fuzz/seeds/$family" \
    -max_total_time="$seconds" -max_len=4096 -timeout=10 \
    -artifact_prefix="build-fuzz/findings/$family/" -print_final_stats=1 2>&1 | tail -n 12
done
