#!/bin/sh
# append_to_stderr.sh BYTE DRIVER SCRIPT: runs the driver, then writes the byte
# given in octal on its standard error, keeping the driver's status. Two such
# drivers differ only in a byte that is not UTF-8.
byte=$1
shift
"$@"
status=$?
printf "\\$byte" >&2
exit $status
