#!/usr/bin/env bash
# Menu commands under Wine:
#   start again - "Start at the Beginning" asks "Do you really want to start
#                 again?"; No changes nothing, Yes shows page 2 in the main
#                 section, resets the items and forgets the restart points.
#   sounds off  - the Sounds screen: unticking "Sound" and leaving by Return
#                 or "Ok" turns sound off (no sound plays, byte 2 of the state
#                 file is 0).
#   sounds kept - unticking and leaving by another command keeps sound on.
#   restart     - the Restart page offers only the saved restart points;
#                 taking one restores its snapshot of the items and goes back
#                 to the page that saved it, in the main section.
#   screens     - About (with the version line), Hints and the instructions
#                 of the "?" button, each left by Return.
#   tests/e2e/scenarios/commands.sh BUILD_DIR   (an x86_64 Windows build)
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
# shellcheck source=tests/e2e/lib.sh
. "$here/../lib.sh"

tsy_e2e_setup "${1:-}"
item42=$((32 + 20 * 42 + 6))
restartFlags=6834

tsy_scenario "start at the beginning: No, then Yes"
dir=$(tsy_new_workdir)
state=$(tsy_state_file "$dir")
# On the troll's bank (page 240) carrying item 42, with restart point 0 saved.
tsy_write_state "$state" 240 1
tsy_put_le "$state" "$item42" 2 $((3 * 256 + 1))
tsy_put_le "$state" "$restartFlags" 1 1
tsy_start_reader "$TSY_EXE" "$dir"
tsy_drive "$TSY_DRIVER" find "$TSY_READER_CLASS" 20000 \
  expect-text "Thrown Down the Bank" \
  menu 501 expect-text "Information" expect-control 510 enabled \
  menu 500 wait-box 5000 expect-box "Beginning of Book" "Do you really want to start again?" \
  press-box no expect-no-box \
  expect-text "Information" expect-control 510 enabled \
  menu 500 wait-box 5000 expect-box "Beginning of Book" "Do you really want to start again?" \
  press-box yes expect-no-box \
  expect-text "The Abbess's Errand" expect-control 510 disabled expect-count choices 4 \
  menu 509 wait-gone 5000
tsy_expect_exit 0
tsy_check_state "$state" 2 1
tsy_check_byte "$state" "$item42" 0 "item 42 reset"
tsy_check_byte "$state" $((item42 + 1)) 0 "item 42 reset"
tsy_check_byte "$state" "$restartFlags" 0 "restart point 0 forgotten"
# Page 2 itself saves restart point 7.
tsy_check_byte "$state" $((restartFlags + 7)) 1 "restart point 7 saved by page 2"

tsy_scenario "going back to a restart point"
dir=$(tsy_new_workdir)
state=$(tsy_state_file "$dir")
# Restart point 7 (saved by page 2) holds item 42 as (1, 2).
tsy_write_state "$state" 240 1
tsy_put_le "$state" $((restartFlags + 7)) 1 1
tsy_put_le "$state" $((3612 + 358 * 7 + 2 * 42)) 2 $((2 * 256 + 1))
tsy_start_reader "$TSY_EXE" "$dir"
tsy_drive "$TSY_DRIVER" find "$TSY_READER_CLASS" 20000 \
  expect-text "Thrown Down the Bank" \
  click 502 expect-text "Only the points you have already reached are shown." \
  expect-count choices 1 expect-label 5000 "Harrowfell" expect-control 510 enabled expect-control 502 enabled \
  click-label "Harrowfell" \
  expect-text "The Abbess's Errand" expect-control 510 disabled \
  close wait-gone 5000
tsy_expect_exit 0
tsy_check_state "$state" 2 1
tsy_check_byte "$state" "$item42" 1 "item 42 restored"
tsy_check_byte "$state" $((item42 + 1)) 2 "item 42 restored"
tsy_check_byte "$state" $((restartFlags + 7)) 1 "restart point 7 still saved"

tsy_scenario "Sounds screen: Return and Ok keep the unticked box"
tsy_start_at 232 1
tsy_drive "$TSY_DRIVER" find "$TSY_READER_CLASS" 20000 \
  expect-text "The Toll Bridge" \
  menu 504 \
  expect-control 518 visible,enabled,checked expect-control-text 518 "Sound" \
  expect-control 519 visible,enabled expect-control-text 519 "Ok" expect-control 510 enabled \
  click 518 expect-control 518 unchecked \
  click 510 expect-text "The Toll Bridge" expect-control 510 disabled \
  menu 504 expect-control 518 unchecked sounds-clear \
  click 519 expect-text "The Toll Bridge" \
  key end click-label "Fight him" \
  expect-text "Fight the Troll" expect-no-sound \
  close wait-gone 5000
tsy_expect_exit 0
tsy_check_state "$state" 236 0

tsy_scenario "Sounds screen: leaving by another command keeps sound on"
tsy_start_at 232 1
tsy_drive "$TSY_DRIVER" find "$TSY_READER_CLASS" 20000 \
  expect-text "The Toll Bridge" \
  menu 504 click 518 expect-control 518 unchecked \
  menu 508 expect-text "written by Wenna Tremayle" \
  click 510 expect-text "The Toll Bridge" \
  menu 504 expect-control 518 checked \
  menu 503 expect-text "Your Errand" click 510 \
  menu 507 expect-text "A 2.9.4; B 203; C 3.56; O 6.1; P 1.10" expect-control 510 enabled click 510 \
  menu 506 expect-text "Reading the book." click 510 \
  click "513/?" expect-text "Displays this screen" expect-text "Goes to the next Screen." \
  expect-control "513/?" enabled expect-control 510 enabled click 510 expect-text "The Toll Bridge" \
  sounds-clear key end click-label "Fight him" \
  expect-text "Fight the Troll" expect-sound WEAPONWHOOSH \
  close wait-gone 5000
tsy_expect_exit 0
tsy_check_state "$state" 236 1

tsy_e2e_finish
