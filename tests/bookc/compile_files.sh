#!/usr/bin/env bash
# What tessaly compile finds in its output folder, as a table of cases: the
# output is written through a temporary file of its own and renamed into
# place, so a link planted there is never written through, a FIFO is not
# waited on, a failed write leaves the old output and no temporary file, and
# unchanged output is not written again.
#   compile_files.sh TESSALY BOOK_DIR
set -euo pipefail
tessaly=$1 book=$2
work=$(mktemp -d)
mounted=
cleanup() {
  if [[ -n $mounted ]]; then umount "$mounted" || true; fi
  rm -rf "$work"
}
trap cleanup EXIT
failed=0
check() {
  local what=$1
  shift
  if "$@"; then echo "ok $what"; else echo "FAILED $what" >&2; failed=1; fi
}
victim=$work/victim.txt
planted() { printf 'not to be written\n' >"$victim"; ln -s "$victim" "$1"; }
victim_kept() { [[ $(cat "$victim") == "not to be written" ]]; }
only_output() { [[ $(ls -A "$1") == CompiledBook.cpp ]]; }
is_plain() { [[ -f $1 && ! -L $1 ]]; }
out_file=CompiledBook.cpp

# what | made in the output folder OUT beforehand | exit status | checks after
cases=(
  "a link at the old temporary name|planted OUT/CompiledBook.cpp.tmp|0|victim_kept && is_plain OUT/$out_file"
  "a link at the output's name|planted OUT/$out_file|0|victim_kept && is_plain OUT/$out_file && only_output OUT"
  "a FIFO at the output's name|mkfifo OUT/$out_file|0|is_plain OUT/$out_file && only_output OUT"
  "a directory at the output's name|mkdir OUT/$out_file|2|[[ -d OUT/$out_file ]] && only_output OUT"
)
for row in "${cases[@]}"; do
  IFS='|' read -r what make status after <<<"$row"
  out=$work/out-$RANDOM
  mkdir "$out"
  eval "${make//OUT/$out}"
  rc=0
  timeout 60 "$tessaly" compile "$book" -o "$out" >"$work/log" 2>&1 || rc=$?
  check "$what: exit status $status (was $rc)" test "$rc" = "$status"
  check "$what: $after" eval "${after//OUT/$out}"
done

# Unchanged output is left alone, so the build does not compile it again.
out=$work/again
"$tessaly" compile "$book" -o "$out"
touch -d @1000000000 "$out/$out_file"
"$tessaly" compile "$book" -o "$out"
check "unchanged output is not written again" test "$(stat -c %Y "$out/$out_file")" = 1000000000

# A full disk (a small tmpfs, only for root): exit 2, the old output and nothing else.
disk=$work/disk
mkdir "$disk"
if mount -t tmpfs -o size=256k tmpfs "$disk" 2>/dev/null; then
  mounted=$disk
  printf 'the old output\n' >"$disk/$out_file"
  head -c 10M /dev/zero >"$disk/filler" 2>/dev/null || true
  rc=0
  "$tessaly" compile "$book" -o "$disk" >"$work/log" 2>&1 || rc=$?
  check "full disk: exit status 2 (was $rc)" test "$rc" = 2
  check "full disk: says so" grep -q "cannot write $disk/$out_file: No space left on device" "$work/log"
  check "full disk: the old output is kept" test "$(cat "$disk/$out_file")" = "the old output"
  check "full disk: no temporary file left" test "$(ls -A "$disk" | sort | tr '\n' ' ')" = "$out_file filler "
else
  echo "skipped the full disk: a tmpfs cannot be mounted here (needs root)"
fi
exit "$failed"
