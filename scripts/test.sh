#!/usr/bin/env bash
# Sets everything up on a fresh Debian 12 machine, builds with AddressSanitizer and
# UndefinedBehaviorSanitizer and warnings as errors, and runs the whole test suite.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="$root/build-test"
TILEHAVEN_BUILD_DIR="$build" "$root/scripts/build.sh" -DTILEHAVEN_SANITIZE=ON -DTILEHAVEN_WERROR=ON
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1"
export LSAN_OPTIONS="suppressions=$root/tests/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
cd "$build"
ctest --output-on-failure -j"$(nproc)" --timeout 300

# A short libFuzzer run of every fuzz target (seconds each), as a smoke test of the parsers.
"$root/scripts/fuzz.sh" "${TILEHAVEN_FUZZ_SECONDS:-3}"
