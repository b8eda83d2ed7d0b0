#!/bin/sh
# Builds the native unit tests with AddressSanitizer and
# UndefinedBehaviorSanitizer in build/sanitize (preset "sanitize") and runs
# them: any report of either stops the test that made it, and the run fails.
set -eu
. "$(dirname "$0")/common.sh"

ensure_packages
build_preset sanitize
test_preset sanitize -j"$(nproc)"
