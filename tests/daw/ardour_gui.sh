# shellcheck shell=bash
# What the scripts that drive Ardour's GUI share; sourced once the script has set vst3_dir (the
# folder holding the bundle, as a plain path: Ardour matches its scan cache by it), bundle (the
# bundle's name), here (this folder) and track (the name of the session's one track).
#
# It leaves Ardour 7's GUI ready to start on a virtual display of its own (Xvfb, on a free display
# number) with a window manager (openbox), the Dummy audio backend and HOME and XDG_* in a
# temporary folder ($work), and a session in $work/session (stress_session.lua) whose one track
# holds the product. A Lua callback on Ardour's GUI timer (gui_commands.lua) lets the script run
# Lua on the GUI thread (lua); start_host starts Ardour on a fresh copy of the session (which
# Ardour saves to $session_file) and has the editor mixer strip select the product, so that
# open_window opens the product's window through that strip's own "Edit..." action. Processes
# the script starts itself go in own_pids: they are stopped at exit, before Ardour, the window
# manager and the display.

ardour=$(command -v ardour7 || command -v ardour || true)
for tool in "$ardour" ardour7-lua Xvfb openbox wmctrl xdotool xmessage; do
    command -v "$tool" > /dev/null || { echo "${tool:-ardour} is missing: run scripts/setup"; exit 1; }
done

work="$(mktemp -d)"
display_pid="" wm_pid="" host_pid="" own_pids=()
stop() { # pid: ends one process this script started, by force if it lingers
    [ -n "$1" ] || return 0
    kill "$1" 2> /dev/null || return 0
    for _ in $(seq 50); do kill -0 "$1" 2> /dev/null || break; sleep 0.1; done
    kill -9 "$1" 2> /dev/null || true
    wait "$1" 2> /dev/null || true
}
cleanup() {
    local pid
    for pid in "${own_pids[@]}" "$host_pid" "$wm_pid" "$display_pid"; do stop "$pid"; done
    rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 130' INT TERM HUP PIPE

export HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config" XDG_DATA_HOME="$work/home/.local/share" \
       XDG_CACHE_HOME="$work/home/.cache" XDG_STATE_HOME="$work/home/.local/state" \
       XDG_RUNTIME_DIR="$work/runtime" VST3_PATH="$vst3_dir" QM_COMMAND_DIR="$work/commands"
mkdir -p "$XDG_CONFIG_HOME/ardour7" "$XDG_RUNTIME_DIR" "$QM_COMMAND_DIR"
chmod 700 "$XDG_RUNTIME_DIR"

until_true() { # seconds description command...: polls the command until it succeeds
    local seconds="$1" what="$2"
    shift 2
    local deadline=$((SECONDS + seconds))
    until "$@"; do
        if [ -n "$host_pid" ] && ! kill -0 "$host_pid" 2> /dev/null; then return 3; fi
        [ $SECONDS -lt $deadline ] || { echo "timed out after $seconds s waiting for $what" >&2; return 2; }
        sleep 0.02
    done
}

# The display, on a free number from 300 up: never :0, which the framework in a process without
# DISPLAY opens by default (a headless host test would die with this server), nor the numbers
# from 99 up that the suite's many parallel xvfb-run -a take, which race with a server started here.
for ((number = 300; number < 400; ++number)); do
    [ -e "/tmp/.X$number-lock" ] || [ -e "/tmp/.X11-unix/X$number" ] && continue
    : > "$work/display"
    exec 3> "$work/display"
    Xvfb ":$number" -displayfd 3 -screen 0 1920x1200x24 -nolisten tcp > "$work/xvfb.log" 2>&1 &
    display_pid=$!
    exec 3>&-
    # Xvfb writes the number once it takes connections, or exits if another took it meanwhile.
    for _ in $(seq 1500); do
        [ -s "$work/display" ] && break 2
        kill -0 "$display_pid" 2> /dev/null || break
        sleep 0.02
    done
    stop "$display_pid"
    display_pid=""
done
[ -n "$display_pid" ] || { echo "no display started"; cat "$work/xvfb.log"; exit 1; }
export DISPLAY=":$number"
openbox --sm-disable > "$work/openbox.log" 2>&1 &
wm_pid=$!
until_true 30 "openbox" wmctrl -m > /dev/null 2>&1 || { cat "$work/openbox.log"; exit 1; }

# Ardour's settings: past its first-run wizard, the Dummy backend started by itself, and the
# command callback on its GUI timer (subscribed to every signal; it answers the timer only).
touch "$XDG_CONFIG_HOME/ardour7/.a7"
cat > "$XDG_CONFIG_HOME/ardour7/config" <<XML
<?xml version="1.0" encoding="UTF-8"?>
<Ardour>
  <Config>
    <Option name="hide-dummy-backend" value="0"/>
    <Option name="try-autostart-engine" value="1"/>
  </Config>
  <Extra>
    <AudioMIDISetup>
      <EngineStates>
        <State backend="None (Dummy)" driver="Normal Speed" device="Silence" input-device="" output-device=""
               sample-rate="48000" buffer-size="1024" n-periods="0" input-latency="0" output-latency="0"
               lm-input="" lm-output="" active="1" use-buffered-io="0" midi-option="1 in, 1 out, Silence" lru="1">
          <MIDIDevices/>
        </State>
      </EngineStates>
    </AudioMIDISetup>
  </Extra>
</Ardour>
XML
callback="s = {} s[\"n\"] = \"test commands\" s[\"s\"] = \"\" s[\"f\"] = [==[$(cat "$here/gui_commands.lua")]==] s[\"a\"] = {}"
cat > "$XDG_CONFIG_HOME/ardour7/ui_scripts" <<XML
<?xml version="1.0" encoding="UTF-8"?>
<UIScripts>
  <ActionScript lua="Lua 5.3">$(printf 'scripts = {} ' | base64 -w0)</ActionScript>
  <ActionHooks>
    <LuaCallback id="4401" name="test commands" signals="$(printf '1%.0s' $(seq 128))">$(printf '%s' "$callback" | base64 -w0)</LuaCallback>
  </ActionHooks>
</UIScripts>
XML

LD_LIBRARY_PATH=/usr/lib/ardour7 /usr/lib/ardour7/ardour-vst3-scanner "$vst3_dir/$bundle.vst3" > "$work/scan.log" 2>&1 \
    || { cat "$work/scan.log"; exit 1; }
QM_SESSION_DIR="$work/session" QM_PLUGIN="$bundle" QM_TRACK="$track" timeout 300 ardour7-lua "$here/stress_session.lua" \
    > "$work/session.log" 2>&1 || true
grep -q CREATED "$work/session.log" || { cat "$work/session.log"; exit 1; }

# Runs Lua on Ardour's GUI thread and prints its result; returns 3 when Ardour has gone.
lua() { # code [seconds]
    rm -f "$QM_COMMAND_DIR/reply"
    printf '%s\n' "$1" > "$QM_COMMAND_DIR/command.tmp"
    mv "$QM_COMMAND_DIR/command.tmp" "$QM_COMMAND_DIR/command.lua"
    local status=0
    until_true "${2:-30}" "Ardour's GUI to run a command" test -f "$QM_COMMAND_DIR/reply" || status=$?
    [ "$status" = 0 ] || return "$status"
    local reply
    reply=$(cat "$QM_COMMAND_DIR/reply")
    [ "${reply%% *}" = OK ] || { echo "Ardour's GUI answered: $reply" >&2; return 2; }
    echo "${reply#OK }"
}
# The id of the managed window whose title starts with the given text, if there is one.
window() { # title prefix
    wmctrl -l | awk -v p="$1" '{ t = $0; sub(/^[^ ]+ +[^ ]+ +[^ ]+ /, "", t); if (index(t, p) == 1) { print $1; exit } }'
}
shown() { [ -n "$(window "$1")" ]; }
gone() { [ -z "$(window "$1")" ]; }
main_window() { { window "stress - Ardour"; window "*stress - Ardour"; } | head -n 1; } # "*" while unsaved
main_window_shown() { [ -n "$(main_window)" ]; }
open_window() { lua 'Editor:access_action ("ProcessorMenu", "selectall") Editor:access_action ("ProcessorMenu", "edit") return 1' > /dev/null; }

host_log="" session_file="$work/run/stress.ardour" # what Ardour saves the running session to
start_host() { # run number
    rm -rf "$work/run"
    cp -a "$work/session" "$work/run" # a fresh copy: a session Ardour died on asks to recover
    host_log="$work/ardour-$1.log"
    "$ardour" -n -a "$session_file" > "$host_log" 2>&1 &
    host_pid=$!
    lua 'return Session:name ()' 300 > /dev/null || return
    # The editor mixer strip shows the selected track.
    lua 'Editor:set_toggleaction ("Editor", "show-editor-mixer", true)
         Editor:access_action ("Mixer", "select-next-stripable") return 1' > /dev/null || return
    until_true 30 "Ardour's main window" main_window_shown || return
    local main
    main=$(main_window)
    # The edit action works on the processor box the pointer last entered: the pointer runs
    # down the editor mixer strip, the only one at the window's left edge, in one xdotool
    # process so that a moving window seldom covers it meanwhile (if one did, it runs again).
    eval "$(xdotool getwindowgeometry --shell "$main")"
    local y attempt selected sweep=()
    for ((y = Y + 40; y < Y + HEIGHT - 10; y += 8)); do sweep+=(mousemove "$((X + 40))" "$y"); done
    for attempt in 1 2 3 4 5 6 7 8; do
        xdotool "${sweep[@]}"
        selected=$(lua 'Editor:access_action ("ProcessorMenu", "selectall")
                        local names = {}
                        for p in ArdourUI.processor_selection ():iter () do table.insert (names, p:display_name ()) end
                        return table.concat (names, ", ")') || return
        case ", $selected, " in *", $bundle, "*) return 0 ;; esac
    done
    echo "the editor mixer strip selected \"$selected\", not the plug-in" >&2
    return 2
}
