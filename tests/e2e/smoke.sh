#!/usr/bin/env bash
# Smoke test of the Windows reader under 64-bit Wine: the reader starts in an
# empty directory, opens its main window with the right class, title, styles
# and geometry, can be photographed, closes on WM_CLOSE and exits with code 0.
#   tests/e2e/smoke.sh BUILD_DIR      (an x86_64 Windows build, e.g. build/win-x64)
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
# shellcheck source=tests/e2e/lib.sh
. "$here/lib.sh"

tsy_e2e_setup "${1:-}"

tsy_start_reader "$TSY_EXE" "$(tsy_new_workdir)"
# On a 768-pixel screen the window is 706 high (92 %) and 529 wide (75 % of that).
tsy_drive "$TSY_DRIVER" \
  find "$TSY_READER_CLASS" 20000 \
  info \
  expect-title "The Glass Harbour" \
  expect-rect 20 0 529 706 \
  expect-style +caption,+sysmenu,+minimizebox,+vscroll,-thickframe,-maximizebox \
  screenshot "$TSY_E2E_TMP/smoke.bmp" \
  close \
  wait-gone 5000
tsy_expect_exit 0
tsy_check "screenshot is a bitmap ($(file -b "$TSY_E2E_TMP/smoke.bmp"))" \
  grep -q '^PC bitmap.*x 24' <(file -b "$TSY_E2E_TMP/smoke.bmp")
tsy_e2e_finish
