#!/usr/bin/env bash
# Builds the libFuzzer targets in fuzz/ with clang into build-fuzz/ (or $TILEHAVEN_FUZZ_DIR)
# and runs each for SECONDS (default 5) from its seed corpus in fuzz/corpus/<target>/,
# printing the executions per second. New inputs go to a scratch folder, never into the
# seeds; a crash leaves its input in build-fuzz/ and fails the script.
#   scripts/fuzz.sh [SECONDS]
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
seconds="${1:-5}"
build="${TILEHAVEN_FUZZ_DIR:-$root/build-fuzz}"
jobs="${TILEHAVEN_JOBS:-$(nproc)}"

CXX=clang++ CC=clang cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DTILEHAVEN_FUZZ=ON -DTILEHAVEN_TESTS=OFF -DTILEHAVEN_BENCH=OFF >/dev/null
cmake --build "$build" --target fuzz_targets -j"$jobs"

scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT
failed=0
for target in "$build"/fuzz/fuzz_*; do
  name="$(basename "$target")"
  name="${name#fuzz_}"
  mkdir -p "$scratch/$name"
  log="$scratch/$name.log"
  if (cd "$build" && ASAN_OPTIONS=detect_leaks=1 "$target" -max_total_time="$seconds" -print_final_stats=1 \
        -max_len=65536 -rss_limit_mb=2048 "$scratch/$name" "$root/fuzz/corpus/$name") >"$log" 2>&1; then
    rate="$(sed -n 's/^stat::average_exec_per_sec: *//p' "$log")"
    runs="$(sed -n 's/^stat::number_of_executed_units: *//p' "$log")"
    printf '%-18s %10s exec/s  (%s runs in %s s)\n' "$name" "${rate:-?}" "${runs:-?}" "$seconds"
  else
    echo "$name: FAILED (crash input and log in $build)" >&2
    cp "$log" "$build/$name.log"
    tail -n 40 "$log" >&2
    failed=1
  fi
done
exit "$failed"
