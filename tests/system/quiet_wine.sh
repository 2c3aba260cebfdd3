#!/usr/bin/env bash
# A Host started with ./run answers the drive facts that a Guest asks for without Wine's notice on the terminal, and
# its own lines still reach it. Run it in the sandbox.
set -eu
checkout=$1
qovhost=$checkout/build/bin/qovhost.exe
notice='wine: Read access denied for device'
mkdir -p "$HOME/.local/share/qov"
ln -s "$WINEPREFIX" "$HOME/.local/share/qov/prefix" # ./run's prefix, without a copy of the template
cd "$TMPDIR"

# Starts a Host with the given command, and sets host and address.
start_host() {
    "$@" serve --listen 127.0.0.1:0 </dev/null >host.out 2>host.err &
    host=$!
    until address=$(tr -d '\r' <host.out | sed -n 's/^listening on //p') && [ -n "$address" ]; do
        kill -0 $host
        sleep 0.05
    done
}

ask_for_drives() {
    printf '%s\n' "CONNECT /Mode=CommProfile /Profile=TCP /Name=\"$address\"" 'BROWSE /Drives' 'CONNECTEND' >drives.kjs
    wine "$qovhost" script drives.kjs
}

set -m # so that the Host and its filter get the signal as a group
start_host wine "$qovhost"
ask_for_drives
kill -INT $host
wait $host
grep -q "$notice" host.err || echo "Wine can read every device here: nothing to hide."

start_host "$checkout/run"
ask_for_drives
kill -INT -- -$host
wait $host && code=0 || code=$?

cat host.err
[ "$code" = 0 ] && [ ! -s host.err ] && grep -q 'connected' host.out
"$checkout/run" browse "$address" --local /nowhere 2>browse.err && exit 1
[ "$(tr -d '\r' <browse.err)" = 'qovhost: --local /nowhere: no such folder (see qovhost --help)' ]
