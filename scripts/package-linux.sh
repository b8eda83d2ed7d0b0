#!/bin/sh
# Builds the Linux trainer and packs it for players:
# build/velmorov-linux-x86_64.tar.gz holds the stripped binary, the README,
# and a desktop entry with the trainer's icon, so that desktop menus and
# Steam's list of programs to add show it by name and icon.
set -eu
. "$(dirname "$0")/common.sh"

ensure_packages
build_preset native --target velmorov
test_preset native -R 'LinuxNeedsOnlyLibcLibmSdl2|LinuxStartsWithGlibc'
STAGE=$(mktemp -d)
trap 'rm -rf "$STAGE"' EXIT
mkdir "$STAGE/velmorov"
strip -o "$STAGE/velmorov/velmorov" "$LINUX_TRAINER"
cp "$ROOT/README.md" "$STAGE/velmorov/README.md"
cp "$ROOT/src/shell/linux/velmorov.desktop" "$STAGE/velmorov/velmorov.desktop"
if command -v desktop-file-validate >/dev/null; then desktop-file-validate "$STAGE/velmorov/velmorov.desktop"; fi
python3 "$ROOT/tools/icon/png_from_ico.py" "$ROOT/src/shell/win/velmorov.ico" "$STAGE/velmorov/velmorov.png"
ARCHIVE="$ROOT/build/velmorov-linux-x86_64.tar.gz"
tar -C "$STAGE" --owner=0 --group=0 -czf "$ARCHIVE" velmorov
echo "$ARCHIVE"
