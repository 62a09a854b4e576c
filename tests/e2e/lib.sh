# shellcheck shell=bash
# shellcheck disable=SC2034  # variables here are read by the scripts that source this file
# Shared set-up for running the Windows reader under 64-bit Wine: a private
# Xvfb, a Wine prefix (tools/wine-prefix.sh), checks with a pass/fail tally,
# and cleanup on every path. Sourced by the end-to-end tests (smoke.sh,
# scenarios/*.sh).
#
# Test use:
#   . tests/e2e/lib.sh
#   tsy_e2e_begin                 # temp folder + cleanup trap
#   tsy_start_xvfb                # sets DISPLAY
#   tsy_make_prefix "$TSY_E2E_TMP/prefix" test "$TSY_E2E_TMP/wineboot.log"
#   dir=$(tsy_new_workdir)
#   tsy_start_reader "$exe" "$dir"; tsy_drive "$driver" find ... close
#   tsy_wait_reader; tsy_check "exit code 0" test "$TSY_READER_RC" = 0
#   tsy_e2e_finish                # prints "NAME: N passed, N failed"
# The driver's steps are listed in tests/e2e/README.md.

TSY_SCREEN=${TSY_SCREEN:-1024x768x24}
# The book's title, window class and state file: tsy_e2e_setup takes them
# from the build (book-names.txt, as `tessaly names` prints them).
TSY_BOOK_TITLE=
TSY_READER_CLASS=
TSY_STATE_NAME=

# shellcheck source=tools/wine-prefix.sh
. "$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)/tools/wine-prefix.sh"

TSY_E2E_TMP=
TSY_MOUNTS=()
TSY_XVFB_PID=
TSY_READER_PID=
TSY_READER_RC=
TSY_PASSED=0
TSY_FAILED=0
TSY_E2E_NAME=${TSY_E2E_NAME:-$(basename "${0%.sh}")}
TSY_LOG_NAME=$TSY_E2E_NAME

# Creates the run's temp folder and installs the cleanup trap.
tsy_e2e_begin() {
  TSY_E2E_TMP=$(mktemp -d "${TMPDIR:-/tmp}/tsy-e2e.XXXXXX")
  # Wine links the prefix's user folders to HOME; give it one if there is none.
  export HOME=${HOME:-$TSY_E2E_TMP}
  trap tsy_e2e_cleanup EXIT
  trap 'exit 130' INT
  trap 'exit 143' TERM
}

# Ends only what this run started: the prefix's Wine processes, the reader's
# timeout wrapper and our Xvfb.
tsy_e2e_cleanup() {
  local rc=$?
  trap - EXIT
  if [[ -n ${WINEPREFIX:-} && -d ${WINEPREFIX:-} ]]; then
    timeout 20 "$TSY_WINESERVER" -k >/dev/null 2>&1 || true
  fi
  if [[ -n $TSY_READER_PID ]] && kill -0 "$TSY_READER_PID" 2>/dev/null; then
    kill "$TSY_READER_PID" 2>/dev/null || true
  fi
  if [[ -n $TSY_XVFB_PID ]]; then
    kill "$TSY_XVFB_PID" 2>/dev/null || true
    wait "$TSY_XVFB_PID" 2>/dev/null || true
  fi
  local mount
  for mount in "${TSY_MOUNTS[@]}"; do umount "$mount" 2>/dev/null || true; done
  if [[ -n $TSY_E2E_TMP && -d $TSY_E2E_TMP && -z ${TSY_KEEP_TMP:-} ]]; then
    rm -rf "$TSY_E2E_TMP"
  fi
  exit "$rc"
}

# Polls a command every 0.1 s for up to $1 seconds.
tsy_poll() {
  local seconds=$1
  shift
  local tries=$((seconds * 10))
  while ((tries-- > 0)); do
    "$@" && return 0
    sleep 0.1
  done
  return 1
}

# Starts an Xvfb on a free display (the server picks it and reports it on a
# file descriptor) and exports DISPLAY once it accepts clients.
tsy_start_xvfb() {
  local screen=${1:-$TSY_SCREEN}
  local numfile=$TSY_E2E_TMP/xvfb.display
  : >"$numfile"
  Xvfb -displayfd 3 -screen 0 "$screen" -nolisten tcp 3>"$numfile" >"$TSY_E2E_TMP/xvfb.log" 2>&1 &
  TSY_XVFB_PID=$!
  if ! tsy_poll 15 test -s "$numfile"; then
    cat "$TSY_E2E_TMP/xvfb.log" >&2
    tsy_die "Xvfb did not start"
  fi
  DISPLAY=":$(head -n1 "$numfile")"
  export DISPLAY
  tsy_poll 10 xdpyinfo -display "$DISPLAY" >/dev/null 2>&1 || tsy_die "Xvfb on $DISPLAY does not answer"
  tsy_log "Xvfb $screen on $DISPLAY"
}

# Reads the book's names from a build folder's book-names.txt into
# TSY_BOOK_TITLE, TSY_READER_CLASS, TSY_STATE_NAME and TSY_PROGRAM_NAME.
tsy_book_names() {
  local file=$1/book-names.txt line
  [[ -f $file ]] || tsy_die "no $file: configure the build again"
  while IFS= read -r line; do
    case $line in
      "title = "*) TSY_BOOK_TITLE=${line#title = } ;;
      "window_class = "*) TSY_READER_CLASS=${line#window_class = } ;;
      "state_file = "*) TSY_STATE_NAME=${line#state_file = } ;;
      "program_name = "*) TSY_PROGRAM_NAME=${line#program_name = } ;;
    esac
  done <"$file"
  [[ -n $TSY_READER_CLASS && -n $TSY_STATE_NAME && -n ${TSY_PROGRAM_NAME:-} ]] || tsy_die "$file lacks a name"
}

# The common start of a test: tsy_e2e_setup BUILD_DIR finds the reader
# (TSY_EXE), its book's names and the driver (TSY_DRIVER) in an x86_64
# Windows build, then starts Xvfb and a fresh prefix.
tsy_e2e_setup() {
  local build
  build=$(cd "${1:?usage: $0 BUILD_DIR (an x86_64 Windows build)}" && pwd) || exit 1
  tsy_book_names "$build"
  TSY_EXE=$build/win32/$TSY_PROGRAM_NAME.exe
  TSY_DRIVER=$build/tests/e2e/driver/tsy-driver.exe
  [[ -f $TSY_EXE ]] || tsy_die "no reader at $TSY_EXE"
  [[ -f $TSY_DRIVER ]] || tsy_die "no driver at $TSY_DRIVER"
  [[ -f ${TSY_DRIVER%/*}/tsy-probe.dll ]] || tsy_die "no probe beside the driver: ${TSY_DRIVER%/*}/tsy-probe.dll"
  tsy_e2e_begin
  tsy_start_xvfb "$TSY_SCREEN"
  tsy_make_prefix "$TSY_E2E_TMP/prefix" test "$TSY_E2E_TMP/wineboot.log"
}

# Logs the start of one scenario of a script.
tsy_scenario() { tsy_log "== $*"; }

# Waits for the reader started last and checks its exit code.
tsy_expect_exit() {
  tsy_wait_reader
  tsy_check "reader exit code $1 (was $TSY_READER_RC)" test "$TSY_READER_RC" = "$1"
}

# Prints a fresh empty working directory for one reader run.
tsy_new_workdir() {
  mktemp -d "$TSY_E2E_TMP/work.XXXXXX"
}

# Mounts a tmpfs of SIZE (as mount -o size= takes it) on DIR, to be unmounted
# at the end: tsy_mount_tmpfs DIR SIZE. False when it cannot (not root).
tsy_mount_tmpfs() {
  mount -t tmpfs -o "size=$2" tmpfs "$1" 2>/dev/null || return 1
  TSY_MOUNTS+=("$1")
}

# Starts the reader in the background in DIR: tsy_start_reader EXE DIR.
# Its output goes to DIR/../reader-<name>.log.
tsy_start_reader() {
  local exe=$1 dir=$2
  TSY_READER_LOG=$TSY_E2E_TMP/reader-$(basename "$dir").log
  (cd "$dir" && exec timeout "$TSY_WINE_TIMEOUT" "$TSY_WINE" "$exe") >"$TSY_READER_LOG" 2>&1 &
  TSY_READER_PID=$!
  TSY_READER_RC=
}

# Runs the reader in DIR to its end and puts its exit code in
# TSY_READER_RC: tsy_run_reader EXE DIR SECONDS (for a start that must end by
# itself, such as a second copy).
tsy_run_reader() {
  local exe=$1 dir=$2 seconds=$3
  TSY_READER_RC=0
  (cd "$dir" && exec timeout "$seconds" "$TSY_WINE" "$exe") >>"$TSY_E2E_TMP/reader-$(basename "$dir")-run.log" 2>&1 ||
    TSY_READER_RC=$?
}

# Waits for the reader started last and puts its exit code in TSY_READER_RC
# (124 when the time limit ended it).
tsy_wait_reader() {
  TSY_READER_RC=0
  wait "$TSY_READER_PID" || TSY_READER_RC=$?
  TSY_READER_PID=
}

# Runs the driver with a list of steps (tests/e2e/README.md) in one wine
# call. Each "ok" line is one passed check; a failed step, or a driver that
# fails without saying why, ends the test.
tsy_drive() {
  local driver=$1
  shift
  local out=$TSY_E2E_TMP/driver.out rc=0 line failed=0
  tsy_wine "$TSY_WINE_TIMEOUT" "$driver" "$@" >"$out" 2>>"$TSY_E2E_TMP/driver.err" || rc=$?
  while IFS= read -r line; do
    line=${line%$'\r'}
    case $line in
      ok\ *) TSY_PASSED=$((TSY_PASSED + 1)); tsy_log "$line" ;;
      do\ * | info\ *) tsy_log "$line" ;;
      FAIL*) failed=1; TSY_FAILED=$((TSY_FAILED + 1)); tsy_log "$line" ;;
    esac
  done <"$out"
  if ((rc != 0 && failed == 0)); then
    TSY_FAILED=$((TSY_FAILED + 1))
    tsy_log "FAILED: driver exited with $rc"
  fi
  if ((rc != 0 || failed)); then tsy_e2e_finish; fi
}

# Records one check: tsy_check DESCRIPTION COMMAND ARGS... A failed check
# ends the test, since the later ones build on it.
tsy_check() {
  local what=$1
  shift
  if "$@"; then
    TSY_PASSED=$((TSY_PASSED + 1))
    tsy_log "ok $what"
  else
    TSY_FAILED=$((TSY_FAILED + 1))
    tsy_log "FAILED $what"
    tsy_e2e_finish
  fi
}

# Prints the tally and the logs of a failed run, and exits with its result.
tsy_e2e_finish() {
  if ((TSY_FAILED > 0)); then
    local log
    for log in "$TSY_E2E_TMP"/reader-*.log "$TSY_E2E_TMP/driver.err"; do
      [[ -s $log ]] && { echo "--- $log" >&2; tail -n 40 "$log" >&2; }
    done
  fi
  echo "$TSY_E2E_NAME: $TSY_PASSED passed, $TSY_FAILED failed"
  if ((TSY_FAILED > 0)); then exit 1; fi
  exit 0
}

# The reader's state file: the book's (TSY_STATE_NAME, for the shipped book
# "TSY7The_Glass_Harbor.dat") in its working directory, 6844 bytes, little-endian: page (2 bytes) at 0, sound flag at 2,
# version 203 (4 bytes) at 28, item slots from 32, restart snapshots from
# 3612, restart flags from 6834.
TSY_STATE_SIZE=6844

tsy_state_file() { echo "$1/$TSY_STATE_NAME"; }

# Writes little-endian VALUE of BYTES bytes at OFFSET into FILE, in place.
tsy_put_le() {
  local file=$1 offset=$2 bytes=$3 value=$4 i escaped=
  for ((i = 0; i < bytes; i++)); do
    escaped+=$(printf '\\%03o' $(((value >> (8 * i)) & 255)))
  done
  # shellcheck disable=SC2059  # the escapes are the format
  printf "$escaped" | dd of="$file" bs=1 seek="$offset" conv=notrunc status=none
}

# Reads the little-endian unsigned value of BYTES bytes at OFFSET of FILE.
tsy_get_le() {
  local file=$1 offset=$2 bytes=$3
  od -A n -t "u$bytes" -j "$offset" -N "$bytes" "$file" | tr -d ' '
}

# Writes a state file: tsy_write_state FILE PAGE [SOUND] [VERSION] [SIZE].
# All other bytes are zero: every item at 0, no restart point saved.
tsy_write_state() {
  local file=$1 page=$2 sound=${3:-1} version=${4:-203} size=${5:-$TSY_STATE_SIZE}
  head -c "$size" /dev/zero >"$file"
  if ((size >= 2)); then tsy_put_le "$file" 0 2 "$page"; fi
  if ((size >= 3)); then tsy_put_le "$file" 2 1 "$sound"; fi
  if ((size >= 32)); then tsy_put_le "$file" 28 4 "$version"; fi
}

# Starts the reader in a fresh working directory whose state file holds PAGE
# and the sound flag SOUND (default 1); sets `dir` and `state` for the caller.
# tsy_start_at PAGE [SOUND]
tsy_start_at() {
  dir=$(tsy_new_workdir)
  state=$(tsy_state_file "$dir")
  tsy_write_state "$state" "$1" "${2:-1}"
  tsy_start_reader "$TSY_EXE" "$dir"
}

# Checks a saved state file: size, version, page and sound flag, and with
# "hidden" the hidden attribute that Wine keeps as user.DOSATTRIB (a file
# the reader created; one the test wrote is not hidden).
# tsy_check_state FILE PAGE SOUND [hidden]
tsy_check_state() {
  local file=$1 page=$2 sound=$3 hidden=${4:-}
  tsy_check "state file exists" test -f "$file"
  tsy_check "state file is $TSY_STATE_SIZE bytes (is $(stat -c %s "$file"))" test "$(stat -c %s "$file")" = "$TSY_STATE_SIZE"
  tsy_check "state version 203 (is $(tsy_get_le "$file" 28 4))" test "$(tsy_get_le "$file" 28 4)" = 203
  tsy_check "state page $page (is $(tsy_get_le "$file" 0 2))" test "$(tsy_get_le "$file" 0 2)" = "$page"
  tsy_check "state sound $sound (is $(tsy_get_le "$file" 2 1))" test "$(tsy_get_le "$file" 2 1)" = "$sound"
  if [[ $hidden == hidden ]]; then
    local attrib
    attrib=$(getfattr -n user.DOSATTRIB --only-values "$file" 2>/dev/null || true)
    tsy_check "state file hidden (DOSATTRIB ${attrib:-none})" test "$attrib" = 0x2
  fi
}

# Checks one byte of a state file: tsy_check_byte FILE OFFSET VALUE WHAT
tsy_check_byte() {
  local value
  value=$(tsy_get_le "$1" "$2" 1)
  tsy_check "$4: byte $2 is $3 (is $value)" test "$value" = "$3"
}
