#!/bin/sh
# Builds the Linux trainer and packs it for players:
# build/velmorov-linux-x86_64.tar.gz holds the stripped binary and the README.
set -eu
. "$(dirname "$0")/common.sh"

ensure_packages
build_preset native --target velmorov
test_preset native -R LinuxNeedsOnlyLibcLibmSdl2
STAGE=$(mktemp -d)
trap 'rm -rf "$STAGE"' EXIT
mkdir "$STAGE/velmorov"
strip -o "$STAGE/velmorov/velmorov" "$LINUX_TRAINER"
cp "$ROOT/README.md" "$STAGE/velmorov/README.md"
ARCHIVE="$ROOT/build/velmorov-linux-x86_64.tar.gz"
tar -C "$STAGE" --owner=0 --group=0 -czf "$ARCHIVE" velmorov
echo "$ARCHIVE"
