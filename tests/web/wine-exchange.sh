#!/usr/bin/env bash
# A reading moves between the web reader and the Windows reader through the
# state file TSY7The_Glass_Harbor.dat:
#   web to Windows - the web reader starts at the High Pass road (page 180,
#                    which saves restart point 0), takes its first choice and
#                    saves the reading; the Windows reader under Wine resumes
#                    on that page, and at exit its file still holds the page
#                    and the saved restart point.
#   Windows to web - the Windows reader starts at the Toll Bridge (page 232),
#                    takes "Answer his riddle" and exits; the web reader opens
#                    that file and shows Grumbold's riddle (page 235).
#   tests/web/wine-exchange.sh WIN_BUILD_DIR SITE_DIR   (an x86_64 Windows build, the built site)
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
site=$(cd "${2:?usage: wine-exchange.sh WIN_BUILD_DIR SITE_DIR}" && pwd)
TSY_E2E_NAME=wine-exchange
# shellcheck source=tests/e2e/lib.sh
. "$here/../e2e/lib.sh"

tsy_e2e_setup "${1:-}"

tsy_scenario "web to Windows"
dir=$(tsy_new_workdir)
state=$(tsy_state_file "$dir")
out=$(node "$here/exchange.mjs" "$site" save 180 "$state") || tsy_die "the web reader could not save: $out"
echo "$out"
page=$(sed -n 's/^web page //p' <<<"$out")
tsy_check "the web reader saved page $page" test -n "$page"
tsy_check_state "$state" "$page" 1
tsy_check_byte "$state" 6834 1 "restart point 0 saved on the web"
tsy_start_reader "$TSY_EXE" "$dir"
heading=$(sed -n 's/^web heading //p' <<<"$out")
tsy_drive "$TSY_DRIVER" find "$TSY_READER_CLASS" 20000 expect-no-text "Presents" expect-text "$heading" \
  close wait-gone 10000
tsy_expect_exit 0
tsy_check_state "$state" "$page" 1
tsy_check_byte "$state" 6834 1 "restart point 0 still saved after the Windows reader"

tsy_scenario "Windows to web"
tsy_start_at 232 1
tsy_drive "$TSY_DRIVER" find "$TSY_READER_CLASS" 20000 expect-text "The Toll Bridge" \
  key end click-label "Answer his riddle" expect-text "The Troll's Riddle" close wait-gone 10000
tsy_expect_exit 0
state=$(tsy_state_file "$dir")
tsy_check_state "$state" 235 1
out=$(node "$here/exchange.mjs" "$site" open "$state" 235) || tsy_die "the web reader could not open it: $out"
echo "$out"
tsy_check "the web reader shows page 235" grep -q '^web page 235$' <<<"$out"

tsy_e2e_finish
