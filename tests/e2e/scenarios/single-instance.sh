#!/usr/bin/env bash
# One reader at a time, under Wine:
#   second start - while a reader runs in a directory, a second start there
#                  ends with exit code 1 and no window of its own; the first
#                  window is made topmost and goes on working.
#   locked file  - a state file that cannot be opened (here a directory of
#                  that name) and no reader running: the box "I cannot the
#                  book?" and exit code 1, no window.
#   tests/e2e/scenarios/single-instance.sh BUILD_DIR   (an x86_64 Windows build)
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
# shellcheck source=tests/e2e/lib.sh
. "$here/../lib.sh"

tsy_e2e_setup "${1:-}"

tsy_scenario "second start while the first runs"
tsy_start_at 232 1
tsy_drive "$TSY_DRIVER" find "$TSY_READER_CLASS" 20000 \
  expect-text "The Toll Bridge" expect-exstyle -topmost
tsy_run_reader "$TSY_EXE" "$dir" 20
tsy_check "second start exits with 1 (was $TSY_READER_RC)" test "$TSY_READER_RC" = 1
tsy_drive "$TSY_DRIVER" find "$TSY_READER_CLASS" 5000 \
  expect-windows "$TSY_READER_CLASS" 1 expect-exstyle +topmost expect-no-box \
  expect-text "The Toll Bridge" key end click-label "Answer his riddle" expect-text "The Troll's Riddle" \
  close wait-gone 5000
tsy_expect_exit 0
tsy_check_state "$state" 235 1

tsy_scenario "state file that cannot be opened"
dir=$(tsy_new_workdir)
mkdir "$(tsy_state_file "$dir")"
tsy_start_reader "$TSY_EXE" "$dir"
# No reader window exists, so the driver takes a box of any process.
tsy_drive "$TSY_DRIVER" wait-box 20000 expect-box "Error" "I cannot the book?" \
  expect-windows "$TSY_READER_CLASS" 0 press-box ok
tsy_expect_exit 1

tsy_e2e_finish
