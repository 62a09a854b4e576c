#!/bin/sh
# expect_exit.sh STATUS COMMAND...: runs COMMAND and passes when it exits
# with STATUS; shows its output either way.
expected=$1
shift
"$@"
status=$?
if [ "$status" -ne "$expected" ]; then
  echo "exit status $status, expected $expected" >&2
  exit 1
fi
exit 0
