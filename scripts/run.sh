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

# With a display, waits until the user closes the trainer ($1, its process);
# on Xvfb, lets it run a while, takes a screenshot to $2 and stops it.
wait_or_shoot() {
  if [ "$HEADLESS" -eq 1 ]; then
    sleep 4
    import -window root "$2"
    kill "$1" 2>/dev/null || true  # wine's launcher may have gone already
    echo "No display here: the trainer ran on Xvfb. Screenshot: $2"
  else
    wait "$1" || true
  fi
}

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
  wait_or_shoot $! "$ROOT/build/run-linux-screenshot.png"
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
wait_or_shoot $! "$ROOT/build/run-screenshot.png"
