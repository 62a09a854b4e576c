#!/usr/bin/env bash
# A reading begun in the terminal player goes on in the Windows reader: the
# state file that `tessaly play` writes is resumed on the same page, and the
# reader, closed at once, writes the same image back.
#   tests/e2e/scenarios/play-state.sh BUILD_DIR   (an x86_64 Windows build)
# Needs the host build's tessaly (build/host, or TSY_TESSALY).
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
root=$(cd "$here/../../.." && pwd)
# shellcheck source=tests/e2e/lib.sh
. "$here/../lib.sh"

tessaly=${TSY_TESSALY:-$root/build/host/tools/tessaly/tessaly}
[[ -x $tessaly ]] || tsy_die "no host tessaly at $tessaly"
tsy_e2e_setup "${1:-}"

tsy_scenario "a reading begun with tessaly play goes on in the Windows reader"
dir=$(tsy_new_workdir)
state=$(tsy_state_file "$dir")
# The errand (page 2): ride for the Frostpost; the rider's kit: sleep, and ride at dawn.
printf '1\n1\nq\n' | "$tessaly" play "$root/book/glass_harbour" --state "$state" >"$dir/play.log" 2>&1
tsy_check "tessaly play reached the Gate of Harrowfell" grep -q '^The Gate of Harrowfell$' "$dir/play.log"
tsy_check_state "$state" 180 1
cp "$state" "$dir/from-play.dat"
tsy_start_reader "$TSY_EXE" "$dir"
tsy_drive "$TSY_DRIVER" find "$TSY_READER_CLASS" 20000 timeout 2000 \
  expect-text "The Gate of Harrowfell" expect-no-text "Presents" \
  close wait-gone 5000
tsy_expect_exit 0
tsy_check_state "$state" 180 1
tsy_check "the reader wrote back the image tessaly play wrote" cmp -s "$state" "$dir/from-play.dat"

tsy_e2e_finish
