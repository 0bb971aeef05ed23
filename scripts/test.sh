#!/usr/bin/env bash
# Builds Tavrin with its tests and runs every test, in three builds:
#   build       every test, the programs under Xvfb and the soak among them
#   build-asan  the same with AddressSanitizer and UndefinedBehaviorSanitizer
#               (the soak without its memory check, no programs under Xvfb)
#   build-fuzz  the fuzzers: every committed seed replayed, then a short run
#               of each (scripts/fuzz.sh --ci)
# FUZZ_SECONDS sets the length of each fuzzer's run (20 by default; 0 only
# replays the seeds).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh test
export SDL_AUDIODRIVER=dummy
jobs=$(nproc)
started=$SECONDS
stage() { echo "== $1 ($((SECONDS - started)) s so far)"; }

stage "normal build and every test"
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j"$jobs"
ctest --test-dir build --output-on-failure -j"$jobs"

# The programs under Xvfb (label e2e) run only in the normal build.
stage "sanitizer build and its tests"
cmake -S . -B build-asan -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTAVRIN_SANITIZE=ON >/dev/null
cmake --build build-asan -j"$jobs"
UBSAN_OPTIONS=print_stacktrace=1 ctest --test-dir build-asan --output-on-failure -j"$jobs" -LE e2e

stage "fuzzers"
bash scripts/fuzz.sh --ci "${FUZZ_SECONDS:-20}"

stage "done"
