#!/bin/sh
# Builds Velmorov and runs it under wine beside the stand-in emulator, which
# answers as PCSX2.exe. Without a display it runs on Xvfb, takes a screenshot
# and stops.
set -eu
. "$(dirname "$0")/common.sh"

ensure_packages
build_preset mingw --target velmorov velmorov_standin
prepare_wine
ensure_display
trap 'wineserver -k 2>/dev/null || true; stop_display' EXIT

# Xvfb has no window manager: wine's own desktop draws the title bars.
launch() {
  if [ "$HEADLESS" -eq 1 ]; then wine explorer /desktop=Velmorov,1280x1024 "$@"; else wine "$@"; fi
}

launch "$BUILD_WINDOWS/standin/PCSX2.exe" &
sleep 2   # the trainer looks for the emulator once, at its start
launch "$BUILD_WINDOWS/src/Velmorov.exe" &
TRAINER=$!

if [ "$HEADLESS" -eq 1 ]; then
  sleep 4
  SHOT="$ROOT/build/run-screenshot.png"
  import -window root "$SHOT"
  echo "No display here: Velmorov ran on Xvfb. Screenshot: $SHOT"
else
  wait "$TRAINER" || true
fi
