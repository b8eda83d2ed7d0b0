#!/bin/sh
# Builds Velmorov and runs it beside the stand-in emulator: the Windows
# program under wine beside a stand-in that answers as PCSX2.exe, or with
# "linux" the Linux program beside a stand-in that answers as pcsx2-qt on
# its port's Unix socket. Without a display it runs on Xvfb, takes a
# screenshot and stops.
set -eu
. "$(dirname "$0")/common.sh"

ensure_packages
ensure_display

if [ "${1:-}" = "linux" ]; then
  build_preset native --target velmorov velmorov_standin
  # A runtime folder of its own, so that a real emulator's socket is left alone.
  RUNTIME=$(mktemp -d)
  trap 'kill $STANDIN 2>/dev/null || true; rm -rf "$RUNTIME"; stop_display' EXIT
  # The stand-in reads commands from its input (see tools/standin/main_linux.cpp).
  "$LINUX_STANDIN" --socket "$RUNTIME/pcsx2.sock" --damage 1 </dev/null &
  STANDIN=$!
  sleep 1   # the trainer looks for the emulator once, at its start
  XDG_RUNTIME_DIR="$RUNTIME" "$LINUX_TRAINER" &
  TRAINER=$!
  if [ "$HEADLESS" -eq 1 ]; then
    sleep 4
    SHOT="$ROOT/build/run-linux-screenshot.png"
    import -window root "$SHOT"
    kill "$TRAINER"
    echo "No display here: velmorov ran on Xvfb. Screenshot: $SHOT"
  else
    wait "$TRAINER" || true
  fi
  exit 0
fi

build_preset mingw --target velmorov velmorov_standin
prepare_wine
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
