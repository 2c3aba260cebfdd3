#!/usr/bin/env bash
# Ctrl+C cancels the statement that qovhost script is running, and the log is still written. Run it in the sandbox.
set -eu
qovhost=$1
cd "$WINEPREFIX/drive_c"
printf '%s\n' 'SET Log=C:\run.log' 'RUN "cmd.exe /c md C:\started" /Guest /Timeout=60' 'WAIT 01:00:00 /Delay' >wait.kjs

set -m # a background job would otherwise ignore the signal
wine "$qovhost" script wait.kjs </dev/null >output 2>&1 &
until [ -d started ]; do
    kill -0 $!
    sleep 0.05
done
kill -INT $!
wait $! && code=0 || code=$?

cat output
[ "$code" = 5 ] && grep -q 'Command cancelled (5)' output && tail -n 1 run.log | grep -q 'LWR CLOSE'
