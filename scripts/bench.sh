#!/bin/sh
# Builds the Windows programs and runs the benchmark under wine against the
# stand-in emulator: press medians against their floors, growth with the
# process list and the trainer's footprint, written to build/bench/results.md.
set -eu
. "$(dirname "$0")/common.sh"

ensure_packages
build_preset mingw
prepare_wine
ensure_display
trap 'wineserver -k 2>/dev/null || true; stop_display' EXIT
RESULTS_DIR="$ROOT/build/bench"
mkdir -p "$RESULTS_DIR"
cd "$RESULTS_DIR"
wine "$BUILD_WINDOWS/tools/bench/velmorov_bench.exe" results.md
echo "Results: $RESULTS_DIR/results.md"
