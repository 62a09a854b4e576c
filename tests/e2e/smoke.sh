#!/usr/bin/env bash
# Smoke test of the Windows reader under 64-bit Wine: the reader starts in an
# empty directory, opens its main window with the right class, title, styles
# and geometry, closes on WM_CLOSE and exits with code 0.
#   tests/e2e/smoke.sh BUILD_DIR      (an x86_64 Windows build, e.g. build/win-x64)
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
# shellcheck source=tests/e2e/lib.sh
. "$here/lib.sh"

build=$(cd "${1:?usage: smoke.sh BUILD_DIR}" && pwd)
exe=$build/win32/GlassHarbour.exe
driver=$build/win32/e2e-driver/tsy-driver.exe
[[ -f $exe ]] || tsy_die "no reader at $exe"
[[ -f $driver ]] || tsy_die "no driver at $driver"

tsy_e2e_begin
tsy_start_xvfb 1024x768x24
tsy_make_prefix "$TSY_E2E_TMP/prefix" test

tsy_start_reader "$exe" "$(tsy_new_workdir)"
# On a 768-pixel screen the window is 706 high (92 %) and 529 wide (75 % of that).
tsy_drive "$driver" \
  find "$TSY_READER_CLASS" 20000 \
  info \
  expect-title "The Glass Harbour" \
  expect-rect 20 0 529 706 \
  expect-style +caption,+sysmenu,+minimizebox,+vscroll,-thickframe,-maximizebox \
  close \
  wait-gone 5000
tsy_wait_reader
tsy_check "reader exit code 0 (was $TSY_READER_RC)" test "$TSY_READER_RC" = 0
tsy_e2e_finish
