#!/usr/bin/env bash
# Ctrl+C ends qovhost security-server: in its data-source dialog as Cancel does, with 0 and no failure; and a second
# Ctrl+C ends it while its stop still waits for a peer that has frozen. Run it in the sandbox.
set -eu
qovhost=$1
cd "$WINEPREFIX/drive_c"
set -m # a background job would otherwise ignore the signal

wine "$qovhost" security-server ALPHA --listen 127.0.0.1:0 </dev/null >dialog.log 2>&1 &
until xdotool search --onlyvisible --name '^Halvo Security Server Setup$' >/dev/null 2>&1; do
    kill -0 $!
    sleep 0.1
done
kill -INT $!
wait $! && code=0 || code=$?
cat dialog.log
[ "$code" = 0 ] && ! grep -q qovhost: dialog.log

# Two servers of one group, whose last state message waits for an answer for 100 s.
mkdir group
openssl genrsa -aes128 -passout pass:Qbzt -out group/private.pem 2048 2>/dev/null
openssl rsa -in group/private.pem -passin pass:Qbzt -pubout -out group/public.pem 2>/dev/null
printf '[group]\nid=%s\nservers=ALPHA,BETA\npublic_key=public.pem\nprivate_key=private.pem\n' \
    "$(openssl rand -hex 16)" >group/accounts.ini
# Below the range from which the system hands out ports to the connections of other tests.
alpha=127.0.0.1:$((20000 + RANDOM % 6000)) beta=127.0.0.1:$((26000 + RANDOM % 6000))
printf '[Transport]\nPeers=%s,%s\n[KVR]\nRPCTimo=1800\nPulse=1\n' $alpha $beta >group/rurov.ini
export RUROV_INI='C:\group\rurov.ini'

start() {
    wine "$qovhost" security-server "$1" --database 'C:\group\accounts.ini' --listen "$2" </dev/null >"$1.log" 2>&1 &
}
# running NAME LOG PID: until LOG says that NAME runs.
running() {
    until grep -qs "$1: Security Server running\." "$2.log"; do
        kill -0 "$3"
        sleep 0.1
    done
}
start ALPHA $alpha
a=$!
running ALPHA ALPHA $a
start BETA $beta
b=$!
running BETA BETA $b
running BETA ALPHA $a

kill -STOP $b
kill -INT $a
until grep -qs 'ALPHA: Security Server not running\.' ALPHA.log; do
    kill -0 $a
    sleep 0.1
done
kill -INT $a
# It gives its main thread two seconds; a loaded machine may take many more to end a Wine process.
for _ in $(seq 200); do
    kill -0 $a 2>/dev/null || break
    sleep 0.1
done
kill -0 $a 2>/dev/null && ended=no || ended=yes
kill -KILL $a $b 2>/dev/null || true
cat ALPHA.log
[ $ended = yes ]
