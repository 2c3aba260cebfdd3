#!/usr/bin/env bash
# Ctrl+C ends qovhost security-server while its data-source dialog is open, as Cancel does: with 0 and no failure.
# Run it in the sandbox.
set -eu
qovhost=$1
cd "$WINEPREFIX/drive_c"

set -m # a background job would otherwise ignore the signal
wine "$qovhost" security-server ALPHA --listen 127.0.0.1:0 </dev/null >output 2>&1 &
until xdotool search --onlyvisible --name '^Halvo Security Server Setup$' >/dev/null 2>&1; do
    kill -0 $!
    sleep 0.1
done
kill -INT $!
wait $! && code=0 || code=$?

cat output
[ "$code" = 0 ] && ! grep -q qovhost: output
