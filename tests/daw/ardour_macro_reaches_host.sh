#!/usr/bin/env bash
# Changes "Modulation Level" from Ardour's own control of the plug-in's parameter (the one its
# generic GUI and automation drive) in Ardour's GUI, and fails unless Ardour's own "Flutter
# Depth" follows the macro, and the session Ardour saves holds the new value: before the product's
# window has ever opened, with it open, after it closed, open again and closed again. Opening the
# window hands the framework's message thread to Ardour's run loop, and closing it hands it back;
# a macro applied on the wrong side of that hand-over changes the product's own value but is
# never told to the host.
#
#   ardour_macro_reaches_host.sh <folder holding the bundle> <bundle name>
#
# Ardour runs as ardour_gui.sh sets it up; the window opens through the editor mixer strip's
# "Edit..." action and the window manager closes it, as for a user. Each phase sets a new level
# on Ardour's GUI thread and gives Ardour's value 3 s to follow; the product keeps the default
# style, where Flutter Depth is 27 × level / 100.
set -euo pipefail
[ $# -eq 2 ] || { sed -n '2,/^set -euo/p' "$0" | sed '$d'; exit 2; }
vst3_dir="$(cd "$1" && pwd -P)" # Ardour matches its scan cache by the plain path
bundle="$2"
here="$(cd "$(dirname "$0")" && pwd)"

track="Macro"
# shellcheck source-path=SCRIPTDIR source=ardour_gui.sh
source "$here/ardour_gui.sh"

# Ardour holds a VST3 plug-in's values normalised, as the plug-in hands them over: Modulation
# Level spans 0 to 100 evenly, Flutter Depth 0 to 200 with 30 at the centre, as the product
# declares them. Values go in and come out in the product's units.
prelude='
local insert = Session:route_by_name ("'"$track"'"):nth_plugin (0)
local plugin = insert:to_insert ():plugin (0)
local function index (name)
  for i = 0, plugin:parameter_count () - 1 do
    if plugin:parameter_label (i) == name then return i end
  end
  error ("the plug-in has no parameter named " .. name)
end
local level, depth = index ("Modulation Level"), index ("Flutter Depth")
local function control (i)
  return insert:to_insert ():to_automatable ():automation_control (
    Evoral.Parameter (ARDOUR.AutomationType.PluginAutomation, 0, i), false)
end
local skew = math.log (0.5) / math.log (30 / 200)
local function depth_of (normalised) return 200 * normalised ^ (1 / skew) end
'
set_level() { # level
    lua "$prelude"'
        assert (ARDOUR.LuaAPI.set_processor_param (insert, level, '"$1"' / 100), "Ardour refused the level")
        return 1' > /dev/null
}
# Ardour's own level and depth: its control's, which its generic GUI shows and a saved session
# keeps.
ardour_values() {
    lua "$prelude"'return string.format ("%.4f %.4f", 100 * control (level):get_value (),
                                                depth_of (control (depth):get_value ()))'
}
saved_depth() {
    lua 'Session:save_state ("", false, false, false, false, false) return 1' > /dev/null || return
    local normalised
    normalised=$(grep -o '<Controllable name="Flutter Depth" [^>]*' "$session_file" \
        | sed -nE 's/.* value="([^"]*)".*/\1/p')
    [ -n "$normalised" ] || { echo "none"; return; }
    awk -v n="$normalised" 'BEGIN { printf "%.4f\n", 200 * n ^ (log (30 / 200) / log (0.5)) }'
}
near() { awk -v a="$1" -v b="$2" 'BEGIN { exit !(a - b <= 0.01 && b - a <= 0.01) }'; }
now() { echo "${EPOCHREALTIME/[.,]/}"; }

failures=0
phase_failed() { echo "FAIL $phase: $1"; failures=$((failures + 1)); }
host_gone() { echo "FAIL $phase: Ardour exited"; tail -n 40 "$host_log"; exit 1; }
stuck() { echo "FAIL $phase: $1"; tail -n 40 "$host_log"; exit 1; }
check() { # level: sets it, then holds Ardour's depth and the saved one to the macro's result
    local expected status=0 values deadline
    expected=$(awk -v l="$1" 'BEGIN { printf "%.4f", 27 * l / 100 }')
    set_level "$1" || status=$?
    [ "$status" != 3 ] || host_gone
    [ "$status" = 0 ] || stuck "could not set Modulation Level to $1"
    deadline=$(($(now) + 3000000))
    while :; do
        values=$(ardour_values) || status=$?
        [ "$status" != 3 ] || host_gone
        [ "$status" = 0 ] || stuck "could not read Ardour's values"
        near "${values#* }" "$expected" && break
        [ "$(now)" -lt "$deadline" ] || break
        sleep 0.05
    done
    local held=${values% *} depth=${values#* }
    if ! near "$held" "$1"; then
        phase_failed "Ardour holds Modulation Level at $held after it was set to $1"
    elif ! near "$depth" "$expected"; then
        phase_failed "Ardour's Flutter Depth stayed at $depth after Modulation Level went to $1 (the macro makes it $expected)"
    fi
    local saved
    saved=$(saved_depth) || status=$?
    [ "$status" != 3 ] || host_gone
    [ "$status" = 0 ] || stuck "could not save the session"
    if [ "$saved" = none ]; then
        phase_failed "the saved session holds no value for Flutter Depth"
    elif ! near "$saved" "$expected"; then
        phase_failed "the saved session holds Flutter Depth $saved after Modulation Level went to $1 (the macro makes it $expected)"
    fi
    echo "$phase: level $1, Ardour's Flutter Depth $depth, saved $saved, expected $expected"
}
title="$track: "
show_window() {
    local status=0
    open_window && until_true 30 "the window to open" shown "$title" || status=$?
    [ "$status" != 3 ] || host_gone
    [ "$status" = 0 ] || stuck "the window did not open"
}
close_window() {
    local status=0
    wmctrl -i -c "$(window "$title")"
    until_true 30 "the window to close" gone "$title" || status=$?
    [ "$status" != 3 ] || host_gone
    [ "$status" = 0 ] || stuck "the window did not close"
}

phase="starting Ardour"
status=0
start_host 1 || status=$?
[ "$status" != 3 ] || host_gone
[ "$status" = 0 ] || stuck "Ardour did not come up with the plug-in selected"

# Each level differs from the one before, so that each phase's depth is one the macro wrote then.
phase="before any window"; check 66
phase="with the window open"; show_window; check 49.3
phase="after it closed"; close_window; check 81.25
phase="with it open again"; show_window; check 23.6
phase="after it closed again"; close_window; check 94.1

[ "$failures" = 0 ] || { echo "$bundle: $failures of the phases' checks failed"; exit 1; }
echo "$bundle: Ardour's Flutter Depth followed the macro in every phase"
