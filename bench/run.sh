#!/usr/bin/env bash
# Builds the benchmarks (optimised) and runs each; every one prints its table of ratios.
set -euo pipefail
cd "$(dirname "$0")/.."
cmake -S . -B build-bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DNUMORIA_BENCH=ON -DNUMORIA_TESTS=OFF >/dev/null
cmake --build build-bench --parallel >/dev/null
for b in build-bench/bench/*_bench; do
  echo "== $(basename "$b")"
  "$b" --benchmark_min_time=0.01 "$@"
done
