#!/usr/bin/env bash
# Builds the libFuzzer targets with clang in build-fuzz and runs them.
#
#   scripts/fuzz.sh TARGET SECONDS   fuzz one target (question_bank, ranking,
#                                    keys, painter, romaji, history) or all of them for
#                                    SECONDS each; 0 runs until interrupted
#   scripts/fuzz.sh --ci SECONDS     replay every committed seed, then fuzz
#                                    each target for SECONDS; 0 only replays
#                                    (scripts/test.sh)
#
# New inputs go to build-fuzz/corpus/TARGET, never into the committed seeds
# under fuzz/corpus/TARGET; a crash leaves its input in
# build-fuzz/artifacts/TARGET/ and fails the run. Replay one with
#   build-fuzz/fuzz/fuzz_TARGET build-fuzz/artifacts/TARGET/crash-...
set -euo pipefail
cd "$(dirname "$0")/.."

TARGETS=(question_bank ranking keys painter romaji history)
usage() { echo "usage: $0 {question_bank|ranking|keys|painter|romaji|history|all|--ci} SECONDS" >&2; exit 2; }
(($# == 2)) || usage
mode=$1
seconds=$2
[[ $seconds =~ ^[0-9]+$ ]] || usage
case $mode in
  --ci | all) targets=("${TARGETS[@]}") ;;
  question_bank | ranking | keys | painter | romaji | history) targets=("$mode") ;;
  *) usage ;;
esac

build=build-fuzz
if [[ ! -f $build/CMakeCache.txt ]]; then
  CC=clang CXX=clang++ cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DTAVRIN_FUZZ=ON -DTAVRIN_SANITIZE=ON -DTAVRIN_TESTS=OFF >/dev/null
fi
cmake --build "$build" -j"$(nproc)" --target "${targets[@]/#/fuzz_}"

# A bank of 999 records is 9 KB, a few records of the history as much; let
# inputs grow past them.
max_len() { [[ $1 == question_bank || $1 == history ]] && echo 16384 || echo 4096; }

for target in "${targets[@]}"; do
  program=$build/fuzz/fuzz_$target
  seeds=fuzz/corpus/$target
  work=$build/corpus/$target
  artifacts=$build/artifacts/$target/
  log=$build/fuzz_$target.log
  mkdir -p "$work" "$artifacts"

  if [[ $mode == --ci ]]; then
    echo "fuzz_$target: replaying $(ls "$seeds" | wc -l) seeds"
    if ! "$program" "$seeds"/* >"$log" 2>&1; then
      tail -n 40 "$log"
      echo "fuzz_$target: a committed seed fails" >&2
      exit 1
    fi
  fi

  [[ $mode == --ci && $seconds == 0 ]] && continue
  echo "fuzz_$target: fuzzing for $seconds s"
  if ! "$program" "$work" "$seeds" -max_total_time="$seconds" -timeout=10 \
      -max_len="$(max_len "$target")" -artifact_prefix="$artifacts" -print_final_stats=1 \
      >"$log" 2>&1; then
    tail -n 60 "$log"
    echo "fuzz_$target: failed; the input is in $artifacts" >&2
    exit 1
  fi
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log")
  echo "fuzz_$target: ${runs:-?} inputs, no failure"
done
