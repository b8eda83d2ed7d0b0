#!/bin/sh
# Builds the native unit tests with AddressSanitizer and
# UndefinedBehaviorSanitizer in build/sanitize and runs them: any report of
# either stops the test that made it, and the run fails.
set -eu
. "$(dirname "$0")/common.sh"

BUILD_SANITIZE="$ROOT/build/sanitize"
SANITIZERS="-fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer"

ensure_packages clang libclang-rt-dev
cmake -S "$ROOT" -B "$BUILD_SANITIZE" -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=Debug \
  -DCMAKE_CXX_FLAGS="$SANITIZERS" -DCMAKE_EXE_LINKER_FLAGS="$SANITIZERS" >/dev/null
cmake --build "$BUILD_SANITIZE" -j"$(nproc)"
UBSAN_OPTIONS=print_stacktrace=1 ctest --test-dir "$BUILD_SANITIZE" -j"$(nproc)" --output-on-failure
