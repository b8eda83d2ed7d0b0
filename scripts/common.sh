# Shared by the scripts: packages, builds, a wine prefix and a display.
# Sourced, not run.

ROOT=$(cd "$(dirname "$0")/.." && pwd)
# The build folders of the presets of the same names in CMakePresets.json.
BUILD_NATIVE="$ROOT/build/native"
BUILD_WINDOWS="$ROOT/build/mingw"
BUILD_WINDOWS_CLANG="$ROOT/build/mingw-clang"
# The Linux trainer and stand-in, built with the native preset.
LINUX_TRAINER="$BUILD_NATIVE/src/velmorov"
LINUX_STANDIN="$BUILD_NATIVE/standin/pcsx2-qt"

PACKAGES="cmake make g++ libgtest-dev googletest g++-mingw-w64-x86-64 binutils-mingw-w64-x86-64
  wine wine64 fonts-wine fonts-wqy-microhei xvfb xauth x11-utils imagemagick clang lld libclang-rt-dev
  pkg-config libimgui-dev libsdl2-dev libstb-dev python3 python3-fonttools libx11-dev xdotool
  libgl1-mesa-dri libglx-mesa0"
# The Linux front under gamescope, the Steam Deck's game-mode compositor, on
# Mesa's software Vulkan (tests/gamescope/gs.sh builds its Vulkan shim).
GAMESCOPE_PACKAGES="gamescope xwayland mesa-vulkan-drivers libvulkan-dev libdrm-dev libwlroots-dev"

as_root() {
  if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi
}

# Installs what is missing; apt-get runs only when something is.
ensure_packages() {
  missing=""
  for package in $PACKAGES "$@"; do
    dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "ok installed" || missing="$missing $package"
  done
  [ -z "$missing" ] && return 0
  echo "Installing:$missing"
  as_root apt-get update -qq
  as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends $missing
}

# Configures and builds with a preset of CMakePresets.json, which holds every
# build option; further arguments go to the build (--target ...). CMake reads
# the presets from the working folder.
build_preset() {
  preset=$1
  shift
  (cd "$ROOT" && cmake --preset "$preset" >/dev/null && cmake --build --preset "$preset" -j"$(nproc)" "$@")
}

# Runs the tests of a preset; further arguments go to ctest (-R ...).
test_preset() {
  preset=$1
  shift
  (cd "$ROOT" && ctest --preset "$preset" "$@")
}

# A wine prefix of the project's own, made once per build folder.
prepare_wine() {
  export WINEPREFIX="$BUILD_WINDOWS/wineprefix"
  export WINEDEBUG=-all
  # xinput1_4 from the prefix's system folder: the tests' fake pad, once
  # install_fake_pad has put it there.
  export WINEDLLOVERRIDES="mscoree,mshtml=;xinput1_4=n"
  export LANG=zh_CN.UTF-8   # Chinese fonts for wine
  if [ ! -f "$WINEPREFIX/system.reg" ]; then
    echo "Preparing the wine prefix $WINEPREFIX"
    wine wineboot -i >/dev/null 2>&1
    wineserver -w
  fi
  # Wine draws the title-bar buttons with Marlett, which a new prefix lacks.
  marlett=/usr/share/wine/fonts/marlett.ttf
  [ ! -f "$marlett" ] || cp -u "$marlett" "$WINEPREFIX/drive_c/windows/Fonts/" 2>/dev/null || true

}

# Puts the test-only xinput1_4.dll, built with the Windows preset, into the
# wine prefix's system folder, where the trainer looks for XInput; the pad
# tests drive it. Needs prepare_wine first.
install_fake_pad() {
  cp "$BUILD_WINDOWS/tests/fake_pad/xinput1_4.dll" "$WINEPREFIX/drive_c/windows/system32/xinput1_4.dll"
}

# Uses the display there is, or starts Xvfb on a free one.
ensure_display() {
  HEADLESS=0
  if [ -n "${DISPLAY:-}" ] && xdpyinfo >/dev/null 2>&1; then return 0; fi
  HEADLESS=1
  number=91
  while [ -e "/tmp/.X$number-lock" ]; do number=$((number + 1)); done
  Xvfb ":$number" -screen 0 1280x1024x24 -nolisten tcp -noreset >/dev/null 2>&1 &
  XVFB_PID=$!
  export DISPLAY=":$number"
  for _ in $(seq 50); do [ -e "/tmp/.X11-unix/X$number" ] && return 0; sleep 0.1; done
  echo "Xvfb did not start" >&2
  return 1
}

stop_display() {
  [ -z "${XVFB_PID:-}" ] || kill "$XVFB_PID" 2>/dev/null || true
  return 0
}
