#!/usr/bin/env bash
# Progress survives the end of a reader that does not close, under Wine:
#   killed at once  - a first start killed during the opening sequence leaves
#                     a whole, hidden state file with sound on, not an empty one.
#   killed reading  - three pages read, then TerminateProcess: the next start
#                     resumes on the last page read, with its items.
#   session end     - WM_QUERYENDSESSION and WM_ENDSESSION, then the end the
#                     system gives the process: the file holds the main-section
#                     page, and no box held the logoff up.
# A write that fails, and a read that fails, are tested with the unit tests
# (tests/shell/StateSaveTest.cpp); a full disk is a case in state-faults.sh.
#   tests/e2e/scenarios/progress.sh BUILD_DIR   (an x86_64 Windows build)
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
# shellcheck source=tests/e2e/lib.sh
. "$here/../lib.sh"

tsy_e2e_setup "${1:-}"
slot() { echo $((32 + 20 * $1 + 6)); }

tsy_scenario "killed during the opening sequence of a first start"
dir=$(tsy_new_workdir)
state=$(tsy_state_file "$dir")
tsy_start_reader "$TSY_EXE" "$dir"
tsy_drive "$TSY_DRIVER" find "$TSY_READER_CLASS" 20000 expect-text "Presents" settle kill
tsy_wait_reader
tsy_check_state "$state" 2 1 hidden
tsy_start_reader "$TSY_EXE" "$dir"
tsy_drive "$TSY_DRIVER" find "$TSY_READER_CLASS" 20000 expect-text "Presents" close wait-gone 5000
tsy_expect_exit 0
tsy_check_state "$state" 2 1 hidden

tsy_scenario "killed after reading on three pages"
tsy_start_at 232 1
tsy_drive "$TSY_DRIVER" find "$TSY_READER_CLASS" 20000 \
  expect-text "The Toll Bridge" key end click-label "Answer his riddle" \
  expect-text "The Troll's Riddle" type 4000 "An Icicle" enter 4000 \
  expect-text "Riddle Answered" key end click-label "Take his gift" \
  expect-text "The Troll's Tooth" kill
tsy_wait_reader
tsy_check_state "$state" 238 1
tsy_check_byte "$state" "$(slot 64)" 1 "the troll's tooth carried"
tsy_check_byte "$state" $(($(slot 42) + 1)) 2 "Grumbold befriended"
tsy_start_reader "$TSY_EXE" "$dir"
tsy_drive "$TSY_DRIVER" find "$TSY_READER_CLASS" 20000 timeout 2000 \
  expect-text "The Troll's Tooth" expect-no-text "Presents" \
  close wait-gone 5000
tsy_expect_exit 0
tsy_check_state "$state" 238 1

tsy_scenario "the Windows session ends"
tsy_start_at 232 1
tsy_drive "$TSY_DRIVER" find "$TSY_READER_CLASS" 20000 \
  expect-text "The Toll Bridge" key end click-label "Answer his riddle" \
  expect-text "The Troll's Riddle" menu 501 expect-text "Information" \
  end-session expect-no-box kill
tsy_wait_reader
tsy_check_state "$state" 235 1

tsy_e2e_finish
