#!/usr/bin/env bash
# Smoke test of the Windows reader of any book under 64-bit Wine: its window
# has the book's class and title, the opening sequence leads to the first
# story page, a choice leads on, and the state file the reader writes on Exit
# has the book's own name and holds the page reached. The names come from the
# build (book-names.txt); the page and the choice are the caller's.
#   tests/e2e/book-smoke.sh BUILD_DIR FIRST_HEADING CHOICE NEXT_HEADING NEXT_PAGE
# BUILD_DIR is an x86_64 Windows build with TSY_E2E_DRIVER and TSY_BOOK, e.g.
#   tests/e2e/book-smoke.sh build/win-x64-lamplighter "The Lamp-House" \
#     "Go straight out into the square" "The Square" 16
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
# shellcheck source=tests/e2e/lib.sh
. "$here/lib.sh"

usage="usage: $0 BUILD_DIR FIRST_HEADING CHOICE NEXT_HEADING NEXT_PAGE"
first=${2:?$usage} choice=${3:?$usage} next=${4:?$usage} page=${5:?$usage}
tsy_e2e_setup "${1:-}"

tsy_scenario "$TSY_BOOK_TITLE: first start, a choice, Exit"
dir=$(tsy_new_workdir)
state=$(tsy_state_file "$dir")
tsy_start_reader "$TSY_EXE" "$dir"
# The credits screen ends the opening sequence some 4 s after the start.
tsy_drive "$TSY_DRIVER" find "$TSY_READER_CLASS" 20000 \
  expect-title "$TSY_BOOK_TITLE" \
  timeout 8000 expect-text "author:" \
  timeout 3000 click 511 expect-text "$first" \
  key end click-label "$choice" expect-text "$next" \
  menu 509 wait-gone 5000
tsy_expect_exit 0
tsy_check_state "$state" "$page" 1 hidden
held=$(find "$dir" -mindepth 1 -printf '%f ')
tsy_check "the folder holds the book's state file $TSY_STATE_NAME and nothing else (holds $held)" \
  test "$held" = "$TSY_STATE_NAME "

tsy_e2e_finish
