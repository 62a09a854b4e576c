#!/usr/bin/env bash
# Reading the book under Wine, from state files that start the reader at the
# Toll Bridge (page 232) and at Grumbold's riddle (page 235):
#   scrolling    - a two-page page: Page Down, Down, End, Up and Home move the
#                  scroll bar as they should, and the choice buttons come into
#                  view with the text.
#   a choice     - "Answer his riddle" leads to the riddle, shown from the top.
#   wrong answer - typed and submitted with Enter: the troll throws you down.
#   side pages   - the Information page (icon bar) and an item page opened
#                  from it; Return leads back to the main-section page, which
#                  is also the page saved on close.
#   right answer - "An Icicle" (case and blanks do not count) with Enter.
#   typing on    - typing past the box's limit submits what fits.
#   keyboard     - keys go where the focus is, as a keyboard's do: after
#                  icon-bar clicks the scroll keys still scroll, and on a page
#                  with an answer box the box has the focus, so Enter submits.
#   double click - two clicks queued on one choice resolve it once, also when
#                  the next page has buttons in the first one's place.
#   tests/e2e/scenarios/reading.sh BUILD_DIR   (an x86_64 Windows build)
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
# shellcheck source=tests/e2e/lib.sh
. "$here/../lib.sh"

tsy_e2e_setup "${1:-}"

tsy_scenario "scrolling, a choice, a wrong answer, side pages and Return"
tsy_start_at 232 1
# The page is taller than one scroll page, so the range is whole pages and
# the last position is one page above the maximum.
tsy_drive "$TSY_DRIVER" find "$TSY_READER_CLASS" 20000 \
  expect-text "The Toll Bridge" \
  expect-count choices 3 expect-count answers 0 \
  expect-scroll 0 0 expect-scroll-range pages - expect-control 5000 hidden \
  key down expect-scroll 16 16 key up expect-scroll 0 0 \
  key pgdn expect-scroll page page \
  key end expect-scroll bottom bottom expect-control 5000 visible \
  key up expect-scroll bottom-16 bottom-16 \
  key home expect-scroll 0 0 expect-control 5000 hidden \
  key left key right expect-scroll 0 0 \
  key end expect-label 5000 "Answer his riddle" expect-label 5001 "Fight him" \
  click-label "Answer his riddle" \
  expect-text "The Troll's Riddle" expect-scroll 0 0 expect-scroll-range page-1 - \
  expect-count answers 1 expect-count choices 0 expect-control 4000 visible,enabled \
  type 4000 "snowman" enter 4000 \
  expect-text "Thrown Down the Bank" expect-sound HITBYOPPONENT \
  expect-count answers 0 expect-label 5000 "Crawl to the ice" expect-control 510 disabled \
  click 501 \
  expect-text "Information" expect-control 510 enabled expect-control 511 disabled expect-control 501 enabled \
  click-label "Satchel" \
  expect-text "Courier's Satchel" expect-control 510 enabled \
  click 510 \
  expect-text "Thrown Down the Bank" expect-control 510 disabled \
  menu 502 expect-text "Restart" expect-control 510 enabled \
  close wait-gone 5000
tsy_expect_exit 0
tsy_check_state "$state" 240 1

tsy_scenario "the right answer"
tsy_start_at 235 1
tsy_drive "$TSY_DRIVER" find "$TSY_READER_CLASS" 20000 \
  expect-text "The Troll's Riddle" expect-count answers 1 \
  type 4000 "An Icicle" expect-control-text 4000 "An Icicle" enter 4000 \
  expect-text "Riddle Answered" expect-label 5000 "Take his gift" \
  close wait-gone 5000
tsy_expect_exit 0
tsy_check_state "$state" 239 1

tsy_scenario "typing past the answer box's limit submits it"
tsy_start_at 235 1
tsy_drive "$TSY_DRIVER" find "$TSY_READER_CLASS" 20000 \
  expect-text "The Troll's Riddle" \
  type-keys 4000 "snowmanxyzq" \
  expect-text "Thrown Down the Bank" \
  close wait-gone 5000
tsy_expect_exit 0
tsy_check_state "$state" 240 1

tsy_scenario "keys go where the keyboard focus is"
tsy_start_at 232 1
# The Return button is disabled by the page it leads to, so it cannot keep
# the focus; Page Down must still reach the page.
tsy_drive "$TSY_DRIVER" find "$TSY_READER_CLASS" 20000 \
  expect-text "The Toll Bridge" expect-focus main \
  click 501 expect-text "Information" click 510 expect-text "The Toll Bridge" \
  press pgdn expect-scroll page page press end expect-scroll bottom bottom \
  click-label "Answer his riddle" expect-text "The Troll's Riddle" \
  expect-focus 4000 type-keys 4000 "icicle" press return \
  expect-text "Riddle Answered" \
  close wait-gone 5000
tsy_expect_exit 0
tsy_check_state "$state" 239 1

tsy_scenario "a double click on a choice resolves it once"
# Every item carried: the Information page lists them all, and the
# Satchel it leads to has 31 buttons, as many as a second click could hit.
dir=$(tsy_new_workdir)
state=$(tsy_state_file "$dir")
tsy_write_state "$state" 232 1
for ((item = 0; item < 179; item++)); do tsy_put_le "$state" $((32 + 20 * item + 6)) 1 1; done
tsy_start_reader "$TSY_EXE" "$dir"
tsy_drive "$TSY_DRIVER" find "$TSY_READER_CLASS" 20000 \
  expect-text "The Toll Bridge" click 501 expect-text "Information" key end \
  click-label-twice "Satchel" expect-text "Courier's Satchel" expect-count choices 31 \
  close wait-gone 5000
tsy_expect_exit 0

tsy_e2e_finish
