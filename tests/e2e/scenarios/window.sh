#!/usr/bin/env bash
# The main window as the system handles it, under Wine, on the Toll Bridge
# (a page taller than the window, with three choices at its end):
#   minimize/restore - twice, scrolled to the end: the same page at the same
#                      scroll position, the choices where the text puts them,
#                      the icon bar along the bottom, and the page still works.
#   WM_SIZING        - sizes offered as if an edge were dragged come back
#                      within 200..400 wide and at least 200 high; the window
#                      itself, its page and its layout do not change.
#   tests/e2e/scenarios/window.sh BUILD_DIR   (an x86_64 Windows build)
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
# shellcheck source=tests/e2e/lib.sh
. "$here/../lib.sh"

tsy_e2e_setup "${1:-}"

# What must hold on the Toll Bridge scrolled to its end, whatever happened to the window.
# shellcheck disable=SC2054  # "visible,disabled" is one driver argument
sane=(expect-rect 20 0 529 706 expect-text "The Toll Bridge" expect-scroll bottom bottom
  expect-scroll-range pages - expect-count choices 3 expect-control 5000 visible
  expect-label 5000 "Answer his riddle" expect-label 5001 "Fight him"
  expect-control-rect "513/?" 0 637 84 25 expect-control-rect 511 420 637 86 25
  expect-control 510 visible,disabled expect-no-box)

tsy_scenario "minimize and restore"
tsy_start_at 232 1
tsy_drive "$TSY_DRIVER" find "$TSY_READER_CLASS" 20000 \
  expect-text "The Toll Bridge" key end "${sane[@]}" \
  minimize restore "${sane[@]}" \
  minimize restore "${sane[@]}" \
  key home expect-scroll 0 0 key end expect-scroll bottom bottom \
  click-label "Answer his riddle" expect-text "The Troll's Riddle" expect-scroll 0 0 \
  close wait-gone 5000
tsy_expect_exit 0
tsy_check_state "$state" 235 1

tsy_scenario "WM_SIZING"
tsy_start_at 232 1
tsy_drive "$TSY_DRIVER" find "$TSY_READER_CLASS" 20000 \
  expect-text "The Toll Bridge" key end "${sane[@]}" \
  sizing bottomright 100 100 200 200 \
  sizing right 900 706 400 706 \
  sizing bottom 300 150 300 200 \
  sizing bottomright 300 300 300 300 \
  sizing left 529 706 400 706 \
  "${sane[@]}" \
  click-label "Answer his riddle" expect-text "The Troll's Riddle" \
  close wait-gone 5000
tsy_expect_exit 0
tsy_check_state "$state" 235 1

tsy_e2e_finish
