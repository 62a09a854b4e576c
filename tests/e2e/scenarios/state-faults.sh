#!/usr/bin/env bash
# State files the reader did not write, under Wine, as tables of cases.
# Files it reads: how the file is made, where the reader starts, whether the
# items are taken, and what the file holds after a normal close. Every file
# carries item 42 as (1, 3) where it is long enough, and three state indices
# past their lists (items 24, 30 and 39; the Toll Bridge sets 39 itself);
# only a whole file of version 203 gives its items.
# Files not its own (a link, a directory, a FIFO, a device, a read-only
# file): the box for a state file it cannot open, exit code 1, no window,
# and the file, and a link's target, exactly as they were.
# A full disk on the first run (a small tmpfs as the working folder): the
# reader says that it cannot save the place, tries again at each page
# change, and leaves no empty file behind.
#   tests/e2e/scenarios/state-faults.sh BUILD_DIR   (an x86_64 Windows build)
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
# shellcheck source=tests/e2e/lib.sh
. "$here/../lib.sh"

tsy_e2e_setup "${1:-}"
slot() { echo $((32 + 20 * $1 + 6)); }
item42=$(slot 42)

# what | size | version | page field | sound | first text | items taken | page saved | sound saved | size saved
cases=(
  "empty (killed before a save)|0|203|0|1|Presents|no|2|0|6844"
  "short (100 bytes)|100|203|232|1|Presents|no|2|1|6844"
  "one byte short|6843|203|232|1|Presents|no|2|1|6844"
  "long (100 bytes past the image)|6944|203|232|0|The Toll Bridge|yes|232|0|6944"
  "old version 202|6844|202|232|1|Presents|no|2|1|6844"
  "page 0|6844|203|0|1|Presents|yes|2|1|6844"
  "page 714|6844|203|714|1|Presents|yes|2|1|6844"
  "page -5|6844|203|65531|0|Presents|yes|2|0|6844"
  "bytes past lists|6844|203|232|1|The Toll Bridge|yes|232|1|6844"
)

for row in "${cases[@]}"; do
  IFS='|' read -r what size version page sound first taken savedPage savedSound savedSize <<<"$row"
  tsy_scenario "state file: $what"
  dir=$(tsy_new_workdir)
  state=$(tsy_state_file "$dir")
  tsy_write_state "$state" "$page" "$sound" "$version" "$size"
  if ((size >= item42 + 2)); then tsy_put_le "$state" "$item42" 2 $((3 * 256 + 1)); fi
  if ((size >= 6844)); then
    tsy_put_le "$state" $(($(slot 24) + 1)) 1 250  # picture 250 of 9
    tsy_put_le "$state" $(($(slot 30) + 1)) 1 99   # calling 99 of 3
    tsy_put_le "$state" $(($(slot 39) + 1)) 1 200  # place 200 of 16
  fi
  if ((size > 6844)); then tsy_put_le "$state" 6900 1 66; fi
  tsy_start_reader "$TSY_EXE" "$dir"
  steps=(find "$TSY_READER_CLASS" 20000 timeout 2000 expect-text "$first")
  if [[ $first != Presents ]]; then steps+=(expect-no-text "Presents"); fi
  # The Information page prints all three items past their lists.
  if [[ $what == "bytes past lists" ]]; then
    steps+=(click 501 expect-text "Information" expect-text "travelling as a" expect-text "The tide-clock"
      expect-no-box click 510 expect-text "$first")
  fi
  tsy_drive "$TSY_DRIVER" "${steps[@]}" expect-no-box close wait-gone 5000
  tsy_expect_exit 0
  tsy_check "$what: saved size $savedSize (is $(stat -c %s "$state"))" test "$(stat -c %s "$state")" = "$savedSize"
  tsy_check "$what: version 203 (is $(tsy_get_le "$state" 28 4))" test "$(tsy_get_le "$state" 28 4)" = 203
  tsy_check "$what: page $savedPage (is $(tsy_get_le "$state" 0 2))" test "$(tsy_get_le "$state" 0 2)" = "$savedPage"
  tsy_check "$what: sound $savedSound (is $(tsy_get_le "$state" 2 1))" test "$(tsy_get_le "$state" 2 1)" = "$savedSound"
  if [[ $taken == yes ]]; then
    tsy_check_byte "$state" $((item42 + 1)) 3 "$what: item 42 taken"
    tsy_check_byte "$state" $(($(slot 24) + 1)) 250 "$what: item 24 kept as stored"
    tsy_check_byte "$state" $(($(slot 30) + 1)) 99 "$what: item 30 kept as stored"
  else
    tsy_check_byte "$state" $((item42 + 1)) 0 "$what: item 42 not taken"
  fi
  if ((size > 6844)); then tsy_check_byte "$state" 6900 66 "$what: bytes past the image kept"; fi
done

# What stands at the state file's name, as one line: kind, bytes and mode,
# and for a link where it leads and what its target holds.
fingerprint() {
  local f=$1
  if [[ -L $f ]]; then
    local target
    target=$(readlink "$f")
    if [[ -f $target ]]; then echo "link $target $(sha1sum <"$target")"; else echo "link $target"; fi
  elif [[ -d $f ]]; then
    echo "directory $(ls -A "$f")"
  elif [[ -p $f ]]; then
    echo FIFO
  else
    echo "file $(stat -c %a "$f") $(sha1sum <"$f")"
  fi
}

outside=$TSY_E2E_TMP/outside.txt
for ((i = 0; i < 30; i++)); do printf 'a line of text that is not a state file, %02d.\n' "$i"; done >"$outside"
# what | how the state file's name is made, run in the working folder
unopenable=(
  "a link to a text file outside the folder|ln -s $outside STATE"
  "a link to a device|ln -s /dev/full STATE"
  "a directory|mkdir STATE"
  "a FIFO|mkfifo STATE"
  "a read-only state file|tsy_write_state STATE 232 1 && chmod 444 STATE"
)
for row in "${unopenable[@]}"; do
  IFS='|' read -r what make <<<"$row"
  tsy_scenario "state file: $what"
  dir=$(tsy_new_workdir)
  state=$(tsy_state_file "$dir")
  eval "${make//STATE/\"\$state\"}"
  before=$(fingerprint "$state")
  tsy_start_reader "$TSY_EXE" "$dir"
  # No reader window exists, so the driver takes a box of any process.
  tsy_drive "$TSY_DRIVER" wait-box 20000 expect-box "Error" "I cannot the book?" \
    expect-windows "$TSY_READER_CLASS" 0 press-box ok
  tsy_expect_exit 1
  tsy_check "$what: left as it was" test "$(fingerprint "$state")" = "$before"
  tsy_check "$what: nothing else written" test "$(ls -A "$dir")" = "$TSY_STATE_NAME"
done

notSaved="I cannot save your place in the book."
has_size() { test "$(stat -c %s "$1" 2>/dev/null)" = "$2"; }
# what | the disk is freed after the box | state file bytes at the end
fullDisk=(
  "full disk on the first run|no|none"
  "full disk on the first run, then room again|yes|$TSY_STATE_SIZE"
)
for row in "${fullDisk[@]}"; do
  IFS='|' read -r what freed saved <<<"$row"
  tsy_scenario "state file: $what"
  dir=$(tsy_new_workdir)
  state=$(tsy_state_file "$dir")
  if ! tsy_mount_tmpfs "$dir" 64k; then
    tsy_log "skipped: a tmpfs cannot be mounted here (needs root)"
    continue
  fi
  head -c 1M /dev/zero >"$dir/filler" 2>/dev/null || true
  tsy_start_reader "$TSY_EXE" "$dir"
  tsy_drive "$TSY_DRIVER" wait-box 20000 expect-box "Error" "$notSaved" press-box ok \
    find "$TSY_READER_CLASS" 5000 expect-text "Presents"
  if [[ $freed == yes ]]; then
    rm "$dir/filler"
    # The opening sequence turns a page every 2 s, and each tries again.
    tsy_check "$what: saved at a later page change" tsy_poll 10 has_size "$state" "$TSY_STATE_SIZE"
  fi
  tsy_drive "$TSY_DRIVER" find "$TSY_READER_CLASS" 5000 expect-no-box close wait-gone 5000
  tsy_expect_exit 0
  if [[ $saved == none ]]; then
    tsy_check "$what: no state file left" test ! -e "$state"
  else
    tsy_check_state "$state" 2 1
  fi
done

tsy_e2e_finish
