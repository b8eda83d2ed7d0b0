#!/bin/sh
# Builds the benchmark and the programs it starts, and runs it under wine
# against the stand-in emulator: a lock holding against the game loop, press
# and lock-cycle medians against their floors, growth with the process list,
# the lock thread's processor time, the trainer's footprint and a press and a
# lock cycle through the emulator's port, written to build/bench/results.md.
# --port or --pad runs that section alone.
set -eu
. "$(dirname "$0")/common.sh"

ensure_packages
build_preset mingw --target velmorov_bench velmorov_fake_xinput
prepare_wine
install_fake_pad
ensure_display
trap 'wineserver -k 2>/dev/null || true; stop_display' EXIT
RESULTS_DIR="$ROOT/build/bench"
mkdir -p "$RESULTS_DIR"
cd "$RESULTS_DIR"
wine "$BUILD_WINDOWS/tools/bench/velmorov_bench.exe" "$@" results.md
echo "Results: $RESULTS_DIR/results.md"
