#!/bin/sh
# Builds the libFuzzer targets (clang++ with AddressSanitizer and
# UndefinedBehaviorSanitizer) in build/fuzz, preset "fuzz", and runs each one
# for the given number of seconds, starting from a copy of its seeds in
# tests/fuzz/corpus/<target>. Fails when any target finds a crash, a hang or
# a broken property; the input that shows it is kept in build/fuzz/findings.
#   scripts/fuzz.sh SECONDS_PER_TARGET
set -eu
. "$(dirname "$0")/common.sh"

SECONDS_PER_TARGET=${1:?usage: fuzz.sh SECONDS_PER_TARGET}
BUILD_FUZZ="$ROOT/build/fuzz"   # the preset's build folder

ensure_packages
build_preset fuzz

# The runs add inputs to a copy, so that the committed seeds stay as they are.
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
mkdir -p "$BUILD_FUZZ/findings" "$BUILD_FUZZ/logs"
failed=""
for seeds in "$ROOT"/tests/fuzz/corpus/*/; do
  target=$(basename "$seeds")
  mkdir "$WORK/$target"
  cp "$seeds"* "$WORK/$target/"
  log="$BUILD_FUZZ/logs/$target.log"
  echo "== $target, ${SECONDS_PER_TARGET} s"
  if "$BUILD_FUZZ/tests/fuzz/$target" "$WORK/$target" -max_total_time="$SECONDS_PER_TARGET" -timeout=10 \
       -artifact_prefix="$BUILD_FUZZ/findings/$target-" >"$log" 2>&1; then
    grep -E '^#[0-9]+[[:space:]]+DONE|^Done' "$log"
  else
    tail -n 40 "$log"
    echo "$target FAILED: log $log, input in $BUILD_FUZZ/findings/"
    failed="$failed $target"
  fi
done

if [ -n "$failed" ]; then
  echo "Fuzzing failed:$failed"
  exit 1
fi
echo "Fuzzing passed"
