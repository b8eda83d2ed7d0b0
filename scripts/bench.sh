#!/bin/sh
# Builds the benchmark and the programs it starts, and runs it under wine
# against the stand-in emulator: a lock holding against the game loop, press
# and lock-cycle medians against their floors, growth with the process list,
# the lock thread's processor time, the trainer's footprint and a press and a
# lock cycle through the emulator's port, written to build/bench/results.md.
# Before it, the Linux section: the Linux trainer beside the Linux stand-in,
# a pad combo on the fake pad included,
# written to build/bench/results-linux.md; --linux runs that section alone,
# --port, --pad or --trainer (start with and without a kept file, size,
# memory) the Windows section of that name alone.
set -eu
. "$(dirname "$0")/common.sh"
. "$(dirname "$0")/bench_linux.sh"

ensure_packages
ensure_display
RESULTS_DIR="$ROOT/build/bench"
mkdir -p "$RESULTS_DIR"
case "${1:-}" in --port | --pad | --trainer) ;; *) bench_linux ;; esac
if [ "${1:-}" = "--linux" ]; then
  stop_display
  exit 0
fi
build_preset mingw --target velmorov_bench velmorov_fake_xinput
prepare_wine
install_fake_pad
trap 'wineserver -k 2>/dev/null || true; stop_display' EXIT
cd "$RESULTS_DIR"
wine "$BUILD_WINDOWS/tools/bench/velmorov_bench.exe" "$@" results.md
echo "Results: $RESULTS_DIR/results.md"
