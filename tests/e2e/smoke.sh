#!/usr/bin/env bash
# Smoke test of the Windows reader under 64-bit Wine: the reader starts in an
# empty directory, opens its main window with the right class, title, styles
# and geometry, turns a second copy away with exit code 1, closes on WM_CLOSE
# with exit code 0 and leaves its hidden 6844-byte state file behind.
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

work=$(tsy_new_workdir)
state=$work/TSY7The_Glass_Harbor.dat
tsy_start_reader "$exe" "$work"
# On a 768-pixel screen the window is 706 high (92 %) and 529 wide (75 % of that).
tsy_drive "$driver" \
  find "$TSY_READER_CLASS" 20000 \
  info \
  expect-title "The Glass Harbour" \
  expect-rect 20 0 529 706 \
  expect-style +caption,+sysmenu,+minimizebox,+vscroll,-thickframe,-maximizebox

# The running reader holds the state file unshared: a second copy gives up.
second_rc=0
(cd "$work" && tsy_wine "$TSY_WINE_TIMEOUT" "$exe") >/dev/null 2>&1 || second_rc=$?
tsy_check "second copy exit code 1 (was $second_rc)" test "$second_rc" = 1

tsy_drive "$driver" find "$TSY_READER_CLASS" 5000 close wait-gone 5000
tsy_wait_reader
tsy_check "reader exit code 0 (was $TSY_READER_RC)" test "$TSY_READER_RC" = 0
tsy_check "state file holds 6844 bytes" test "$(stat -c %s "$state" 2>/dev/null)" = 6844
tsy_check "state file is hidden" test "$(getfattr -n user.DOSATTRIB --only-values "$state" 2>/dev/null)" = 0x2
tsy_e2e_finish
