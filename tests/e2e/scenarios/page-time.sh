#!/usr/bin/env bash
# How long a reader waits for a page, under Wine: the time from a click on a
# choice to the end of the paints of the page it leads to, for the heaviest
# page with pictures and controls, the Courier's Satchel (page 11) with every
# item carried: a picture and 31 buttons. The figure is printed, not checked
# against a limit (the goal is one frame, 16 ms); the checks are that the
# page arrives whole. The time runs from the reader taking the click from its
# queue to the end of the last paint it caused (tests/e2e/README.md).
#   tests/e2e/scenarios/page-time.sh BUILD_DIR   (an x86_64 Windows build)
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
# shellcheck source=tests/e2e/lib.sh
. "$here/../lib.sh"

tsy_e2e_setup "${1:-}"
rounds=7

tsy_scenario "click to painted page: the Courier's Satchel from the Information page"
dir=$(tsy_new_workdir)
state=$(tsy_state_file "$dir")
tsy_write_state "$state" 232 1
for ((item = 0; item < 179; item++)); do tsy_put_le "$state" $((32 + 20 * item + 6)) 1 1; done
tsy_start_reader "$TSY_EXE" "$dir"
steps=(find "$TSY_READER_CLASS" 20000 expect-text "The Toll Bridge")
for ((round = 0; round < rounds; round++)); do
  steps+=(click 501 expect-text "Information" key end time-click-label "Satchel"
    expect-text "Courier's Satchel" expect-count choices 31 click 510)
done
tsy_drive "$TSY_DRIVER" "${steps[@]}" close wait-gone 5000
tsy_expect_exit 0
# The median of one field of the driver's click-to-paint lines: median FIELD-NUMBER
median() {
  grep 'click-to-paint' "$TSY_E2E_TMP/driver.out" | tr -d ',' | awk -v f="$1" '{print $f}' | sort -n |
    awk '{v[NR] = $1} END {print (NR ? v[int((NR + 1) / 2)] : "none")}'
}
count=$(grep -c 'click-to-paint' "$TSY_E2E_TMP/driver.out" || true)
tsy_check "$rounds timings (got $count)" test "$count" = "$rounds"
# "info click-to-paint L ms, page built and first paint F ms, reader CPU C ms, ..."
tsy_log "click to painted page, median of $rounds: $(median 3) ms to the last paint, $(median 10) ms to the" \
  "first, reader CPU $(median 14) ms (goal 16 ms); load average $(cut -d' ' -f1 /proc/loadavg)"

tsy_e2e_finish
