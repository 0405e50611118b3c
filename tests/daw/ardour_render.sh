#!/usr/bin/env bash
# Renders audio through the built VST3 in Ardour's headless session runner: once with the
# defaults and once with "Master Input" raised from Ardour, then reloads the saved session.
# The renders must be finite, the parameter must audibly change the level, and the reloaded
# session must bring the plug-in back with the value that was set.
set -euo pipefail
vst3_dir="$(cd "$1" && pwd -P)" # Ardour matches its scan cache by the plain path
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
here="$(cd "$(dirname "$0")" && pwd)"

export HOME="$work/home" XDG_DATA_HOME="$work/home/share" VST3_PATH="$vst3_dir"
mkdir -p "$HOME/.config/ardour7/export"
# A 32-bit float export, so a non-finite sample would survive into the file.
preset=5a1c0de0-7e57-4a11-9c0f-f10a7f10a7f1
cat > "$HOME/.config/ardour7/export/float.preset" <<XML
<?xml version="1.0" encoding="UTF-8"?>
<ExportPreset id="$preset" name="Float">
  <ExportFormat id="20b4ab09-6452-4cb3-bd66-b921cdbd2942"/>
</ExportPreset>
XML

LD_LIBRARY_PATH=/usr/lib/ardour7 /usr/lib/ardour7/ardour-vst3-scanner "$vst3_dir/ZUV Quillmoor.vst3" > "$work/scan.log" 2>&1 \
    || { cat "$work/scan.log"; exit 1; }

# Ardour 7.3's headless session runner now and then corrupts its own heap around an export when
# plug-ins make its cycles slow (a trivial plug-in that only burns CPU does the same), and dies
# by a signal. Such a run says nothing about the plug-in, so it is repeated; a run that finishes
# but fails one of our checks is never repeated.
render() { # name parameter value
    local attempt status
    for attempt in 1 2 3 4; do
        rm -rf "${work:?}/$1"
        status=0
        QM_SESSION_DIR="$work/$1" QM_PARAMETER="$2" QM_VALUE="$3" QM_PRESET="$preset" \
            timeout 300 ardour7-lua "$here/render.lua" > "$work/$1.log" 2>&1 || status=$?
        if grep -q RENDERED "$work/$1.log"; then
            find "$work/$1/out" -name '*.wav' | head -n 1
            return 0
        fi
        if [ "$status" -lt 128 ] || grep -q '^Error:' "$work/$1.log"; then break; fi
        echo "Ardour died by signal $((status - 128)) while rendering; trying again" >&2
    done
    cat "$work/$1.log" >&2
    exit 1
}

stat() { sox "$1" -n stat 2>&1 | awk -v key="$2" 'index($0, key) == 1 { print $NF }'; }
rms() { stat "$1" "RMS     amplitude"; }
# A NaN or infinity anywhere in a float file turns these statistics non-finite.
finite() { awk -v x="$1" 'BEGIN { exit !(x == x + 0 && x < 1e30 && x > -1e30) }'; }

plain=$(render plain "" 0)
louder=$(render louder "Master Input" 0.75) # +12 dB on the -24..24 dB range

for f in "$plain" "$louder"; do
    for key in "Maximum amplitude" "Minimum amplitude" "RMS     amplitude"; do
        finite "$(stat "$f" "$key")" || { echo "non-finite samples in $f"; exit 1; }
    done
done
a=$(rms "$plain"); b=$(rms "$louder")
echo "RMS default $a, with Master Input +12 dB $b"
awk -v a="$a" -v b="$b" 'BEGIN { exit !(a > 0 && b > 2.5 * a) }' || { echo "the parameter did not change the render"; exit 1; }

restored=$(QM_SESSION_DIR="$work/louder" QM_PARAMETER="Master Input" timeout 300 ardour7-lua "$here/reload.lua" 2>&1 | awk '/^RESTORED/ { print $2 }')
echo "Reloaded session restored Master Input at $restored"
awk -v r="$restored" 'BEGIN { exit !(r > 0.74 && r < 0.76) }' || { echo "the session did not restore the plug-in's state"; exit 1; }
echo "1 passed, 0 failed"
