#!/usr/bin/env bash
# How long a reader waits for a page, under Wine: the time from a click on a
# choice to the end of the paints of the page it leads to, for the heaviest
# page with pictures and controls, the Courier's Satchel (page 11) with every
# item carried: a picture and 31 buttons, and for a light page, the Troll's
# Riddle (one answer box) from the Toll Bridge. It also counts the requests
# the reader's thread sends the wineserver for one turn to each page. The
# figures are printed, not checked against a limit (the goal is one frame,
# 16 ms); the checks are that the pages arrive whole. The time runs from the
# reader taking the click from its queue to the end of the last paint it
# caused (tests/e2e/README.md, "Timing a click").
#   tests/e2e/scenarios/page-time.sh BUILD_DIR [OLD_BUILD_DIR]
# With OLD_BUILD_DIR (another x86_64 build, for example of an earlier commit)
# both readers are timed in the same run, in alternating blocks, so that a
# busy machine weighs on both alike; the script then also checks that both
# show the same pixels and controls on the pages it visits.
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
# shellcheck source=tests/e2e/lib.sh
. "$here/../lib.sh"

tsy_e2e_setup "${1:-}"
readers=(new)
declare -A exe=([new]=$TSY_EXE)
if [[ -n ${2:-} ]]; then
  old=$(cd "$2" && pwd)/win32/GlassHarbour.exe
  [[ -f $old ]] || tsy_die "no reader at $old"
  readers+=(old)
  exe[old]=$old
fi
blocks=2         # blocks of rounds per reader, alternating between readers
rounds=4         # Satchel clicks per block
light_rounds=3   # Troll's Riddle clicks per block (one reader start each)
out=$TSY_E2E_TMP/figures
mkdir -p "$out"

# A working directory whose state file starts the reader at the Toll Bridge
# (page 232), with every item carried when asked; sets dir and state:
# toll_bridge_dir [all]
toll_bridge_dir() {
  dir=$(tsy_new_workdir)
  state=$(tsy_state_file "$dir")
  tsy_write_state "$state" 232 1
  if [[ ${1:-} == all ]]; then
    for ((item = 0; item < 179; item++)); do tsy_put_le "$state" $((32 + 20 * item + 6)) 1 1; done
  fi
}

# The driver's output of the last run, added to FILE.
keep_output() { tr -d '\r' <"$TSY_E2E_TMP/driver.out" >>"$1"; }

# Rounds of Information > Satchel > Return with one reader: satchel_block READER
satchel_block() {
  local who=$1 round
  toll_bridge_dir all
  tsy_start_reader "${exe[$who]}" "$dir"
  local steps=(find "$TSY_READER_CLASS" 20000 expect-text "The Toll Bridge")
  for ((round = 0; round < rounds; round++)); do
    steps+=(click 501 expect-text "Information" key end time-click-label "Satchel"
      expect-text "Courier's Satchel" expect-count choices 31 click 510)
  done
  tsy_drive "$TSY_DRIVER" "${steps[@]}" close wait-gone 5000
  tsy_expect_exit 0
  keep_output "$out/$who-satchel"
}

# The Toll Bridge's first choice leads to the riddle: light_block READER
light_block() {
  local who=$1 round
  for ((round = 0; round < light_rounds; round++)); do
    toll_bridge_dir
    tsy_start_reader "${exe[$who]}" "$dir"
    tsy_drive "$TSY_DRIVER" find "$TSY_READER_CLASS" 20000 expect-text "The Toll Bridge" key end \
      time-click-label "Answer his riddle" expect-text "The Troll's Riddle" expect-count answers 1 close wait-gone 5000
    tsy_expect_exit 0
    keep_output "$out/$who-light"
  done
}

tsy_scenario "click to painted page: the Satchel from the Information page, and the Troll's Riddle"
for ((block = 0; block < blocks; block++)); do
  for who in "${readers[@]}"; do
    satchel_block "$who"
    light_block "$who"
  done
done

# The median of one field of the click-to-paint lines in FILE: median FILE FIELD
# "info click-to-paint L ms, page built and first paint F ms, reader CPU C ms, ..."
median() {
  grep 'click-to-paint' "$1" | tr -d ',' | awk -v f="$2" '{print $f}' | sort -n |
    awk '{v[NR] = $1} END {print (NR ? v[int((NR + 1) / 2)] : "none")}'
}
# The mean of the CPU field: the system counts thread time in 10 ms steps, so
# the mean of many clicks says more than their median.
mean_cpu() {
  grep 'click-to-paint' "$1" | tr -d ',' | awk '{s += $14; n++} END {printf "%.1f", n ? s / n : 0}'
}
for who in "${readers[@]}"; do
  count=$(grep -c 'click-to-paint' "$out/$who-satchel" || true)
  tsy_check "$who reader: $((blocks * rounds)) Satchel timings (got $count)" test "$count" = $((blocks * rounds))
  count=$(grep -c 'click-to-paint' "$out/$who-light" || true)
  tsy_check "$who reader: $((blocks * light_rounds)) riddle timings (got $count)" test "$count" = $((blocks * light_rounds))
done

# Requests to the wineserver. The server is started again with tracing on
# (-d1): it then writes every request with the id of the thread that sent
# it. One turn is counted on the reader's thread from the moment it takes the
# BM_CLICK from its queue (the reply of get_message with msg f5) to the
# WM_TIMER (msg 113) of the driver's sync after it, which arrives once the
# reader has painted and saved: the page, its paints and the save of the
# reading, plus a few requests of the sync itself, alike for both readers.
count_turns() {
  awk '
    /: get_message\(\) = 0 \{ .*msg=000000f5,/ { tid = $1; on = 1; n = 0; next }
    on && $1 == tid && /^[0-9a-f]+: [a-z_]+\( / { n++ }
    on && $1 == tid && /: get_message\(\) = 0 \{ .*msg=00000113,/ { print n; on = 0 }
  ' "$1"
}
# shellcheck disable=SC2317  # both are run through tsy_poll
server_up() { "$TSY_WINESERVER" -k0 2>/dev/null; }
# shellcheck disable=SC2317
server_gone() { ! server_up; }
# Ends the prefix's wineserver and waits until it is gone.
stop_server() {
  timeout 20 "$TSY_WINESERVER" -k >/dev/null 2>&1 || true
  tsy_poll 10 server_gone || tsy_die "the wineserver did not end"
}
tsy_scenario "wineserver requests of one turn to each page"
stop_server
for who in "${readers[@]}"; do
  trace=$TSY_E2E_TMP/$who-server.trace
  "$TSY_WINESERVER" -f -p -d1 2>"$trace" &
  server=$!
  tsy_poll 10 server_up || tsy_die "the tracing wineserver did not start"
  toll_bridge_dir all
  tsy_start_reader "${exe[$who]}" "$dir"
  tsy_drive "$TSY_DRIVER" find "$TSY_READER_CLASS" 20000 expect-text "The Toll Bridge" click 501 \
    expect-text "Information" key end click-label "Satchel" expect-text "Courier's Satchel" close wait-gone 5000
  tsy_expect_exit 0
  toll_bridge_dir
  tsy_start_reader "${exe[$who]}" "$dir"
  tsy_drive "$TSY_DRIVER" find "$TSY_READER_CLASS" 20000 expect-text "The Toll Bridge" key end \
    click-label "Answer his riddle" expect-text "The Troll's Riddle" close wait-gone 5000
  tsy_expect_exit 0
  stop_server
  wait "$server" 2>/dev/null || true
  # The clicks are Information, Satchel and the riddle's choice, in this order.
  mapfile -t turns < <(count_turns "$trace")
  tsy_check "$who reader: three turns counted (got ${#turns[@]})" test "${#turns[@]}" = 3
  echo "${turns[1]} ${turns[2]}" >"$out/$who-requests"
  rm -f "$trace"
done
"$TSY_WINESERVER" -p || tsy_die "wineserver did not start again"

# The same pages, the same pixels: screenshots and control lists of both
# readers on the pages of the timing, compared byte for byte.
views() {
  local who=$1 shots=$TSY_E2E_TMP/views-$1
  mkdir -p "$shots"
  toll_bridge_dir all
  tsy_start_reader "${exe[$who]}" "$dir"
  tsy_drive "$TSY_DRIVER" find "$TSY_READER_CLASS" 20000 expect-text "The Toll Bridge" \
    screenshot "$shots/toll-bridge.bmp" controls \
    click 501 expect-text "Information" screenshot "$shots/information.bmp" \
    key end screenshot "$shots/information-end.bmp" click-label "Satchel" expect-text "Courier's Satchel" \
    screenshot "$shots/satchel.bmp" controls key pgdn settle screenshot "$shots/satchel-pgdn.bmp" \
    click 510 expect-text "The Toll Bridge" screenshot "$shots/return.bmp" controls \
    menu 504 expect-control 518 visible screenshot "$shots/sounds.bmp" controls \
    close wait-gone 5000
  tsy_expect_exit 0
  grep '^info control' "$TSY_E2E_TMP/driver.out" | tr -d '\r' >"$shots/controls.txt"
  toll_bridge_dir
  tsy_start_reader "${exe[$who]}" "$dir"
  tsy_drive "$TSY_DRIVER" find "$TSY_READER_CLASS" 20000 expect-text "The Toll Bridge" key end \
    click-label "Answer his riddle" expect-text "The Troll's Riddle" expect-focus 4000 controls \
    screenshot "$shots/riddle.bmp" close wait-gone 5000
  tsy_expect_exit 0
  grep '^info control' "$TSY_E2E_TMP/driver.out" | tr -d '\r' >>"$shots/controls.txt"
}
if [[ -v exe[old] ]]; then
  tsy_scenario "both readers show the same pages"
  views new
  views old
  for shot in "$TSY_E2E_TMP"/views-old/*; do
    name=$(basename "$shot")
    tsy_check "same $name as the old reader" cmp -s "$shot" "$TSY_E2E_TMP/views-new/$name"
  done
fi

tsy_scenario "figures (load average $(cut -d' ' -f1-3 /proc/loadavg), medians; CPU: mean)"
for who in "${readers[@]}"; do
  read -r satchel_requests light_requests <"$out/$who-requests"
  tsy_log "$who reader, Satchel: $(median "$out/$who-satchel" 3) ms to the last paint," \
    "$(median "$out/$who-satchel" 10) ms to the first, reader CPU $(mean_cpu "$out/$who-satchel") ms," \
    "$satchel_requests wineserver requests"
  tsy_log "$who reader, riddle: $(median "$out/$who-light" 3) ms to the last paint," \
    "$(median "$out/$who-light" 10) ms to the first, reader CPU $(mean_cpu "$out/$who-light") ms," \
    "$light_requests wineserver requests"
done

tsy_e2e_finish
