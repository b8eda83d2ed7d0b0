#!/bin/sh
# Readies a wine prefix for the end-to-end tests' screenshots: wine's virtual
# desktop, so that windows get title bars drawn by wine itself (Xvfb has no
# window manager), and wine's Marlett font, which draws the title-bar buttons
# and which wine does not find by itself in Debian's packaging.
# Usage: prepare_wine_prefix.sh [WINEPREFIX]; creates the prefix if needed.
set -eu

if [ $# -gt 0 ]; then
  WINEPREFIX=$1
fi
: "${WINEPREFIX:?give the prefix as argument or in WINEPREFIX}"
export WINEPREFIX
export WINEDEBUG="${WINEDEBUG:--all}"
export WINEDLLOVERRIDES="${WINEDLLOVERRIDES:-mscoree,mshtml=;xinput1_4=n}"

if [ ! -f "$WINEPREFIX/system.reg" ]; then
  wine wineboot -i
fi
wine reg add 'HKCU\Software\Wine\Explorer' /v Desktop /t REG_SZ /d Default /f
wine reg add 'HKCU\Software\Wine\Explorer\Desktops' /v Default /t REG_SZ /d 1024x768 /f
# Only Marlett: wine's Tahoma has no Chinese, and without it wine falls back
# to a font that has.
marlett=/usr/share/wine/fonts/marlett.ttf
if [ -f "$marlett" ]; then
  cp "$marlett" "$WINEPREFIX/drive_c/windows/Fonts/"
fi
# Registry writes reach the files only when the server ends.
wineserver -w
