#!/usr/bin/env bash
# Start-up and the state file, under Wine:
#   first start  - an empty directory: "Presents", the title, the credits
#                  screen two seconds apart; the icon bar on the credits
#                  screen; Prev back to the title, which leads on to the
#                  credits again; Next to page 2; a choice; Exit writes a
#                  hidden 6844-byte state file, version 203, the page reached.
#   resume       - the same directory again: the saved page at once, no
#                  opening sequence; bytes the reader does not own survive.
#   foreign file - a file of version 202 and a file of 100 bytes: page 2 with
#                  the opening sequence, the file's sound flag kept, the items
#                  not taken, and a complete file written back.
#   tests/e2e/scenarios/startup.sh BUILD_DIR   (an x86_64 Windows build)
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
# shellcheck source=tests/e2e/lib.sh
. "$here/../lib.sh"

tsy_e2e_setup "${1:-}"
# Item 42's two state bytes in its slot; restart flag 0; bytes no one owns.
item42=$((32 + 20 * 42 + 6))
reserved=10
last=6843
unusedSlotByte=$((32 + 20 * 5))

tsy_scenario "first start in an empty directory"
dir=$(tsy_new_workdir)
state=$(tsy_state_file "$dir")
tsy_start_reader "$TSY_EXE" "$dir"
# The title screen comes 2 s after "Presents" and the credits 2 s after it:
# the clock starts when the title is first seen.
tsy_drive "$TSY_DRIVER" find "$TSY_READER_CLASS" 20000 timeout 5000 \
  expect-title "The Glass Harbour" \
  expect-text "Presents" expect-count controls 6 \
  expect-no-text "Presents" mark \
  expect-text "The Glass Harbour" expect-no-text "author:" \
  expect-text "author: Wenna Tremayle" expect-elapsed 1500 3500 \
  timeout 3000 \
  expect-text "contact: tales@example.org" expect-text "copyright: The Tremayle family" \
  expect-control 511 visible,enabled expect-control 512 visible,enabled expect-control 510 visible,disabled \
  expect-control "513/?" visible,enabled expect-control 502 visible,enabled expect-control 501 visible,enabled \
  expect-control 513/INSTRUCTIONS visible,enabled expect-count choices 0 \
  expect-control-rect "513/?" 0 637 84 25 expect-control-rect 511 420 637 86 25 \
  timeout 5000 click 512 expect-no-text "author:" expect-text "The Glass Harbour" \
  expect-text "author: Wenna Tremayle" expect-control 511 enabled expect-control 512 enabled \
  timeout 3000 click 511 \
  expect-text "The Abbess's Errand" expect-sound BIRDSCHIRPING \
  expect-no-control 513/INSTRUCTIONS \
  expect-control 510 disabled expect-control 511 disabled expect-control 512 disabled \
  expect-count choices 4 \
  key end click-label "I ride for the Frostpost" \
  expect-text "The Rider's Kit" expect-control 510 disabled \
  menu 509 wait-gone 5000
tsy_expect_exit 0
tsy_check_state "$state" 181 1 hidden
tsy_drive "$TSY_DRIVER" expect-attributes "$state" +hidden

tsy_scenario "resume at the saved page"
tsy_put_le "$state" "$reserved" 1 90
tsy_put_le "$state" "$last" 1 51
tsy_put_le "$state" "$unusedSlotByte" 1 17
tsy_start_reader "$TSY_EXE" "$dir"
# With the opening sequence the page would not show for 4 s.
tsy_drive "$TSY_DRIVER" find "$TSY_READER_CLASS" 20000 timeout 2000 \
  expect-text "The Rider's Kit" expect-control 510 disabled expect-no-text "Presents" \
  close wait-gone 5000
tsy_expect_exit 0
tsy_check_state "$state" 181 1 hidden
tsy_check_byte "$state" "$reserved" 90 "reserved byte kept"
tsy_check_byte "$state" "$last" 51 "last byte kept"
tsy_check_byte "$state" "$unusedSlotByte" 17 "unused item-slot byte kept"

# A file of version 202 with a page, sound off and an item: only the sound
# flag counts. A 100-byte file: the same.
for case in "version 202:6844:202" "100 bytes:100:203"; do
  IFS=: read -r what size version <<<"$case"
  tsy_scenario "state file of $what"
  dir=$(tsy_new_workdir)
  state=$(tsy_state_file "$dir")
  tsy_write_state "$state" 300 0 "$version" "$size"
  if ((size > item42 + 1)); then tsy_put_le "$state" "$item42" 2 $((3 * 256 + 1)); fi
  tsy_start_reader "$TSY_EXE" "$dir"
  tsy_drive "$TSY_DRIVER" find "$TSY_READER_CLASS" 20000 \
    expect-text "Presents" close wait-gone 5000
  tsy_expect_exit 0
  tsy_check_state "$state" 2 0
  tsy_check_byte "$state" "$item42" 0 "item 42 not taken from the file"
  tsy_check_byte "$state" $((item42 + 1)) 0 "item 42 not taken from the file"
done

tsy_e2e_finish
