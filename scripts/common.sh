# What every script needs to know: where the checkout and the cache are, and how to speak.
# shellcheck shell=bash

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
export QOV_CACHE=${QOV_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/qov}
export CCACHE_DIR=${CCACHE_DIR:-$QOV_CACHE/ccache} CCACHE_BASEDIR=$root CCACHE_NOHASHDIR=1
export LC_ALL=C.UTF-8

export WINEARCH=win32 WINEDEBUG=${WINEDEBUG:--all}
export WINEDLLOVERRIDES='mscoree,mshtml=;winemenubuilder.exe=d'
wine_template=$QOV_CACHE/wine-template

# The Wine server holds the files, sockets and threads of all its programs, and the usual 1,024 are soon used up.
ulimit -Sn hard

say() { printf '%s\n' "$*" >&2; }
die() {
    say "$*"
    exit 1
}

# Starts a private X server with a window manager. Sets DISPLAY and display_pids.
start_display() {
    local scratch=$1 number
    mkfifo "$scratch/display"
    Xvfb -displayfd 3 -screen 0 "${QOV_SCREEN:-1024x768}x24" -nolisten tcp -noreset 3>"$scratch/display" \
        </dev/null >/dev/null 2>&1 &
    display_pids=$!
    read -r number <"$scratch/display" || die "Xvfb did not start."
    export DISPLAY=:$number

    # Wine looks for a window manager once, so it must be up first. It runs its start-up command when it is.
    mkfifo "$scratch/managed"
    openbox --sm-disable --config-file "$root/scripts/openbox.xml" --startup "sh -c 'echo >$scratch/managed'" \
        </dev/null >/dev/null 2>&1 &
    display_pids="$! $display_pids"
    read -r -t 60 <>"$scratch/managed" || die "The window manager did not start."
}

stop_display() {
    [ -n "${display_pids:-}" ] || return 0
    # shellcheck disable=SC2086
    kill $display_pids 2>/dev/null && wait $display_pids 2>/dev/null
    display_pids=
}

# Copies standard input to standard output, less the notice that Wine prints on the terminal each time a program asks
# for the facts of a drive whose device it may not read, such as Z:, which is /. The answer comes all the same, without
# the label and serial, so the notice tells the user nothing. Lines of its own go through at once; Ctrl+C is for the
# program, whose last words would otherwise be lost.
without_wine_volume_notice() {
    (
        trap '' INT
        exec grep --line-buffered --invert-match --line-regexp --extended-regexp \
            'wine: Read access denied for device L"\\\\\?\?\\\\[A-Z]:\\\\", FS volume label and serial are not available\.'
    )
    return 0
}

# Ends every program of the current prefix, and returns when they are gone.
stop_wine() {
    wineserver -k 2>/dev/null
    wineserver -w
}
