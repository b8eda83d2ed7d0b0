#!/bin/sh
# Installs what is missing, builds everything and runs every test: the
# portable core natively, then the Windows programs and their end-to-end
# tests under wine on Xvfb.
set -eu
. "$(dirname "$0")/common.sh"

ensure_packages

echo "== Native build and unit tests"
cmake -S "$ROOT" -B "$BUILD_NATIVE" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVELMOROV_WARNINGS_AS_ERRORS=ON >/dev/null
cmake --build "$BUILD_NATIVE" -j"$(nproc)"
ctest --test-dir "$BUILD_NATIVE" --output-on-failure

echo "== Unit tests under AddressSanitizer and UndefinedBehaviorSanitizer"
sh "$ROOT/scripts/sanitize.sh"
echo "== Fuzzing, 6 s per target"
sh "$ROOT/scripts/fuzz.sh" 6

echo "== Windows build, tests under wine"
build_windows
prepare_wine
sh "$ROOT/tests/e2e/prepare_wine_prefix.sh" >/dev/null 2>&1
ensure_display
trap 'wineserver -k 2>/dev/null || true; stop_display' EXIT
export VELMOROV_SHOTS="$ROOT/build/screenshots"
mkdir -p "$VELMOROV_SHOTS"
ctest --test-dir "$BUILD_WINDOWS" --output-on-failure
echo "Screenshots of every window: $VELMOROV_SHOTS"
