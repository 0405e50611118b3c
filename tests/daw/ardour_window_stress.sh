#!/usr/bin/env bash
# Opens and closes one built VST3 product's window in Ardour's GUI over and over, as a user does,
# while other windows keep moving, and fails if Ardour exits meanwhile.
#
#   ardour_window_stress.sh [--closes N] [--keep-going] <folder holding the bundle> <bundle name>
#
# Ardour runs, as ardour_gui.sh sets it up, on a virtual display of its own (Xvfb, on a free
# display number) with a window manager (openbox), the Dummy audio backend and HOME and XDG_* in
# a temporary folder, on a session with one track holding the product. A Lua callback on
# Ardour's GUI timer (gui_commands.lua) lets this script run Lua on the GUI thread: that opens
# the window through the editor mixer strip's own "Edit..." action; the window manager closes it
# (wmctrl -c), as the window's close button does, so Ardour hides it as it does for a user. Three
# message windows move about the screen all along, for traffic through the window manager.
#
# --closes N    how many times the window is closed (default 200)
# --keep-going  when Ardour exits, count it, start it again and carry on until N closes (to
#               measure how often it happens); the run still fails if it happened at all
# The last line reads "RESULT closes=<n> exits=<n> seconds=<n> per_close=<s> starts=<n>", where
# per_close leaves Ardour's starts out.
set -euo pipefail
closes=200
keep_going=0
while [ $# -gt 0 ]; do
    case "$1" in
        --closes) closes="$2"; shift 2 ;;
        --keep-going) keep_going=1; shift ;;
        *) break ;;
    esac
done
[ $# -eq 2 ] || { sed -n '2,/^set -euo/p' "$0" | sed '$d'; exit 2; }
vst3_dir="$(cd "$1" && pwd -P)" # Ardour matches its scan cache by the plain path
bundle="$2"
here="$(cd "$(dirname "$0")" && pwd)"

track="Stress"
traffic_pids=()
# shellcheck source-path=SCRIPTDIR source=ardour_gui.sh
source "$here/ardour_gui.sh"

# Message windows that keep moving about the screen, over the product's window too.
for ((n = 1; n <= 3; ++n)); do
    name="window-manager traffic $n"
    xmessage -geometry 360x120+0+0 -title "$name" "$name" > /dev/null 2>&1 &
    traffic_pids+=($!)
    own_pids+=($!)
    until_true 30 "a moving window" shown "$name" || exit 1
    (
        id=$(window "$name")
        wmctrl -i -r "$id" -b add,above
        # One xdotool process makes a round of 160 moves, about 170 a second; each waits until
        # the window has moved (xdotool sends nothing before it waits otherwise).
        round=()
        for ((step = 0; step < 160; ++step)); do
            round+=(windowmove --sync "$id" $(((step * 10 + n * 400) % 1600)) $(((step * 7 + n * 300) % 1000)) sleep 0.005)
        done
        while kill -0 "${traffic_pids[-1]}" 2> /dev/null; do timeout 10 xdotool "${round[@]}" 2> /dev/null || true; done
    ) &
    own_pids+=($!)
done

closed=0 exits=0 run=0 starting=0
started=$EPOCHREALTIME
title="$track: "
host_exited() { # when
    local status=0
    wait "$host_pid" 2> /dev/null || status=$?
    host_pid=""
    exits=$((exits + 1))
    echo "Ardour exited (status $status) $1, after $closed closes:"
    grep -A4 "X Window System error" "$host_log" || tail -n 20 "$host_log"
}
failed() { tail -n 40 "$host_log"; exit 1; }
while [ "$closed" -lt "$closes" ]; do
    if [ -z "$host_pid" ]; then
        [ "$exits" = 0 ] || [ "$keep_going" = 1 ] || break
        run=$((run + 1))
        status=0 start=$EPOCHREALTIME
        start_host "$run" || status=$?
        starting=$(awk -v a="$starting" -v b="$start" -v c="$EPOCHREALTIME" 'BEGIN { print a + c - b }')
        if [ "$status" = 3 ]; then host_exited "while starting"; continue; fi
        [ "$status" = 0 ] || failed
    fi
    status=0
    open_window && until_true 30 "the window to open" shown "$title" || status=$?
    if [ "$status" = 3 ]; then host_exited "with its window closed"; continue; fi
    [ "$status" = 0 ] || failed
    sleep "0.0$((RANDOM % 10))" # a varying time on screen
    wmctrl -i -c "$(window "$title")"
    until_true 30 "the window to close" gone "$title" || status=$?
    if [ "$status" = 3 ]; then host_exited "while its window closed"; continue; fi
    [ "$status" = 0 ] || failed
    closed=$((closed + 1))
done
# An exit caused by the last close shows by the time Ardour has handled its events.
if [ -n "$host_pid" ]; then
    status=0
    lua 'return 1' > /dev/null || status=$?
    if [ "$status" = 3 ]; then host_exited "with its window closed"; elif [ "$status" != 0 ]; then failed; fi
fi
read -r seconds per_close < <(awk -v a="$started" -v b="$EPOCHREALTIME" -v s="$starting" -v n="$closed" \
    'BEGIN { printf "%.0f %.3f\n", b - a, (n > 0 ? (b - a - s) / n : 0) }')
echo "$bundle: $closed closes, $exits host exits, $seconds s ($per_close s a close, Ardour's $run starts aside)"
echo "RESULT closes=$closed exits=$exits seconds=$seconds per_close=$per_close starts=$run"
[ "$exits" = 0 ]
