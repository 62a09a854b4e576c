#!/usr/bin/env bash
# The reader as a screen reader sees it, under Wine, through Microsoft Active
# Accessibility: the probe walks the main window's accessible tree on the
# reader's own thread (AccessibleObjectFromWindow, then its children; from
# another process Wine 8 gives E_NOINTERFACE).
#   page 2      - named by the book's title and the page's heading; its
#                 children read the page's text in order, pictures by their
#                 subject, the choice buttons by their labels, then the icon
#                 bar in words; the tooltips say the same words, also over a
#                 disabled button; a new page raises the reorder and focus
#                 events.
#   riddle      - the answer box among the text, with the keyboard focus.
#   Satchel     - page 11 with every item carried: the picture and all 31
#                 item buttons between the text.
#   screens     - the Sounds screen's check box and "Ok"; the credits, whose
#                 heading is the title, named by the title once.
#   menu        - the menu texts carry their &-letters; what Wine 8 gives
#                 for the menu bar's accessible object is reported.
#   tests/e2e/scenarios/accessibility.sh BUILD_DIR   (an x86_64 Windows build)
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
# shellcheck source=tests/e2e/lib.sh
. "$here/../lib.sh"

tsy_e2e_setup "${1:-}"
title="The Glass Harbour"
iconbar="button:Help|button:Restart|button:Information|button:Return|button:Previous|button:Next"

tsy_scenario "page 2: the text in order, pictures, choices and the icon bar in words"
tsy_start_at 240 1
tsy_drive "$TSY_DRIVER" find "$TSY_READER_CLASS" 20000 \
  expect-text "Thrown Down the Bank" \
  menu 500 wait-box 5000 press-box yes \
  expect-text "The Abbess's Errand" acc-events-clear settle \
  expect-acc-name "$title - The Abbess's Errand" \
  expect-acc-page-text \
  expect-acc-children "text:The Abbess's Errand|graphic:a stone abbey on a mountainside at dawn*|text:The finches find you*|graphic:portrait of an elderly abbess*|text:Abbess Marit Fenn*|graphic:glass map:*|text:*Three days to the solstice*|button:I ride for the Frostpost|button:I scout the high roads|button:I read the glass-lore|button:Read your errand|$iconbar" \
  expect-acc-tips "513=Help|502=Restart|501=Information|510=Return|512=Previous|511=Next" \
  expect-control 512 disabled hover-tip 501 "Information" hover-tip 512 "Previous" \
  expect-acc-controls-named \
  expect-control-text 513/? "?" expect-control-text 502 "Rstrt" expect-control-text 501 "Info" \
  expect-control-text 510 "Rtrn" expect-control-text 512 "Prev" expect-control-text 511 "Next" \
  key end click 5003 expect-no-text "The Abbess's Errand" \
  expect-acc-event "reorder main client 0" expect-acc-event "focus main client 1" \
  close wait-gone 5000
tsy_expect_exit 0

tsy_scenario "the riddle: the answer box between the text, with the focus"
tsy_start_at 235 1
tsy_drive "$TSY_DRIVER" find "$TSY_READER_CLASS" 20000 \
  expect-text "The Troll's Riddle" expect-focus 4000 \
  expect-acc-name "$title - The Troll's Riddle" \
  expect-acc-page-text \
  expect-acc-children "text:The Troll's Riddle|text:Grumbold settles himself*|text:*I hang from the eaves*|text:I am born in the cold*|text:I weep as I dwindle*|text:Now what am I, courier?*|text:One small eye opens*|text:Give him your answer.|edit:|$iconbar" \
  acc-events-clear type 4000 "snowman" enter 4000 \
  expect-text "Thrown Down the Bank" \
  expect-acc-event "reorder main client 0" \
  expect-acc-children "text:Thrown Down the Bank|button:Crawl to the ice" \
  close wait-gone 5000
tsy_expect_exit 0

tsy_scenario "the Satchel: the picture and 31 item buttons among the text"
dir=$(tsy_new_workdir)
state=$(tsy_state_file "$dir")
tsy_write_state "$state" 232 1
for ((item = 0; item < 179; item++)); do tsy_put_le "$state" $((32 + 20 * item + 6)) 1 1; done
tsy_start_reader "$TSY_EXE" "$dir"
tsy_drive "$TSY_DRIVER" find "$TSY_READER_CLASS" 20000 \
  expect-text "The Toll Bridge" click 501 expect-text "Information" key end \
  acc-events-clear click-label "Satchel" expect-text "Courier's Satchel" expect-count choices 31 \
  expect-acc-name "$title - Courier's Satchel" \
  expect-acc-page-text \
  expect-acc-children "text:Courier's Satchel|graphic:a worn leather courier's satchel*|text:The Frostpost satchel*|text:Choose anything below*|button:Sword|button:Cloak|button:Longbow and arrows|button:Crossbow and bolts|button:Rod of Fire|button:Ash staff|button:Woodcutter's axe|button:Fire-axe|button:Rations|button:Lantern and oil|button:Rope|button:Frostpost horn|button:Snow-shoes|button:Wolfsbane charm|button:Glass shards|button:Disguise|button:Bramble|button:Glass compass|button:Sea-glass locket|button:Ice-sled|button:Apothecary's salve|button:Cutter's diamond|button:Powder keg|button:Oilskin|button:Pearl of breath|button:Grappling hook|button:Vial of black oil|button:Ice-axe|button:Ice cleats|button:Pane-tuner's mallet|button:Glazier's resin|$iconbar" \
  expect-acc-event "reorder main client 0" expect-acc-event "focus main client 1" \
  expect-acc-controls-named \
  close wait-gone 5000
tsy_expect_exit 0

tsy_scenario "screens: the Sounds screen's check box, the credits named once; the menu"
tsy_start_at 240 1
tsy_drive "$TSY_DRIVER" find "$TSY_READER_CLASS" 20000 \
  expect-text "Thrown Down the Bank" \
  menu 504 expect-control 518 visible \
  expect-acc-name "$title" expect-acc-children "checkbox:Sound|button:Ok|$iconbar" expect-acc-controls-named \
  menu 508 expect-text "written by" \
  expect-acc-name "$title" expect-acc-children "text:$title|text:$title|text:written by*" \
  expect-menu-item MENUTESSALY 0 popup "&Menu" \
  expect-menu-item MENUTESSALY 0.0 500 "Start at the &Beginning" \
  expect-menu-item MENUTESSALY 0.8 509 "&Exit" \
  acc-tree \
  close wait-gone 5000
tsy_expect_exit 0
# Where the system has a menu proxy, it lists the items with their shortcuts
# (Alt+M for "&Menu"); Wine 8 answers E_NOTIMPL (0x80004001) and has none.
menu_lines=$(grep -a '^info acc menu' "$TSY_E2E_TMP/driver.out" | sed 's/^info acc menu | //' | tr '\n' ';')
tsy_log "the menu bar's accessible object: $menu_lines"

tsy_e2e_finish
