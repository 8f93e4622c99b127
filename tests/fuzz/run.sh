#!/usr/bin/env bash
# Builds the fuzz targets with clang and runs each for a bounded time (seconds per target,
# default 45); fails on the first finding. Longer runs by hand: tests/fuzz/run.sh 3600
set -euo pipefail
cd "$(dirname "$0")/../.."
seconds=${1:-45}
build=build-fuzz
CC=clang CXX=clang++ cmake -S . -B $build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DNUMORIA_FUZZ=ON -DNUMORIA_TESTS=OFF >/dev/null
cmake --build $build --target fuzz_all --parallel > $build.log 2>&1 || { tail -40 $build.log; exit 1; }
export QT_QPA_PLATFORM=offscreen
export ASAN_OPTIONS=detect_leaks=0:abort_on_error=1
export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
status=0
for target in $build/fuzz/fuzz_*; do
  name=$(basename "$target")
  work=$build/corpus/$name
  mkdir -p "$work" $build/findings
  seeds=tests/fuzz/corpus/${name#fuzz_}
  [ -d "$seeds" ] && cp -n "$seeds"/* "$work"/ 2>/dev/null || true
  echo "== $name (${seconds}s)"
  if ! "$target" -max_total_time="$seconds" -max_len=65536 -timeout=20 -rss_limit_mb=4096 \
       -artifact_prefix=$build/findings/$name- -print_final_stats=1 "$work" 2>$build/$name.log; then
    status=1
    tail -40 $build/$name.log
  fi
  grep -E "stat::number_of_executed_units|cov:" $build/$name.log | tail -2 || true
done
exit $status
