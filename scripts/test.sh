#!/bin/sh
# Installs what is missing, builds everything and runs every test: the
# portable core and the Linux front natively, the Linux front end to end on
# Xvfb and under gamescope, then the Windows programs and their end-to-end
# tests under wine on Xvfb, then the Windows program built a second time
# with clang, which rejects code that only GCC accepts.
set -eu
. "$(dirname "$0")/common.sh"

# Starts a Windows program under wine and fails unless it shows a window
# within 20 s; then ends it. Wine names a program's windows after its file
# in lower case; "Default IME" is made with the first window, so is no proof.
shows_window() {
  program=$1
  class=$(basename "$program" | tr '[:upper:]' '[:lower:]')
  wine "$program" &
  pid=$!
  for _ in $(seq 40); do
    if xwininfo -root -tree 2>/dev/null | grep -F "(\"$class\"" | grep -qvF '"Default IME"'; then
      kill "$pid"
      wait "$pid" 2>/dev/null || true
      return 0
    fi
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.5
  done
  kill "$pid" 2>/dev/null || true
  echo "$program showed no window under wine" >&2
  return 1
}

ensure_packages $GAMESCOPE_PACKAGES

echo "== Native build and unit tests"
build_preset native
test_preset native -LE 'linux-e2e|gamescope-e2e'

echo "== Unit tests under AddressSanitizer and UndefinedBehaviorSanitizer"
sh "$ROOT/scripts/sanitize.sh"
echo "== Fuzzing, 6 s per target"
sh "$ROOT/scripts/fuzz.sh" 6

ensure_display
trap 'wineserver -k 2>/dev/null || true; stop_display' EXIT

echo "== Linux front end to end on Xvfb, Mesa's software renderer"
VELMOROV_SHOTS="$ROOT/build/screenshots/linux" test_preset native -L linux-e2e
echo "Screenshots of every Linux window: $ROOT/build/screenshots/linux"

echo "== Linux front under gamescope, nested in an Xvfb of its own"
mkdir -p "$ROOT/build/screenshots/gamescope"
VELMOROV_SHOTS="$ROOT/build/screenshots/gamescope" test_preset native -L gamescope-e2e

echo "== Windows build, tests under wine"
build_preset mingw
prepare_wine
sh "$ROOT/tests/e2e/prepare_wine_prefix.sh" >/dev/null 2>&1
install_fake_pad
export VELMOROV_SHOTS="$ROOT/build/screenshots"
mkdir -p "$VELMOROV_SHOTS"
test_preset mingw
echo "Screenshots of every window: $VELMOROV_SHOTS"

echo "== Windows build with clang: the trainer and the stand-in, imports, a start under wine"
build_preset mingw-clang --target velmorov velmorov_standin
test_preset mingw-clang -R ImportsOnlyWindowsDlls
shows_window "$BUILD_WINDOWS_CLANG/src/Velmorov.exe"
