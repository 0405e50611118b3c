#!/usr/bin/env bash
# Renders a steady 1 kHz tone through one built VST3 product in Ardour's headless session runner:
# once with the defaults and once with one parameter changed from Ardour, then reloads the saved
# session. The renders must be finite, the parameter must audibly change the render, and the
# reloaded session must bring the plug-in back with the value that was set.
#
#   ardour_render.sh <folder holding the bundle> <bundle name>
set -euo pipefail
vst3_dir="$(cd "$1" && pwd -P)" # Ardour matches its scan cache by the plain path
bundle="$2"

# One row a product: the bundle's name | the plug-in's name as Ardour lists it | the parameter
# set from Ardour | its normalised value | what is measured in both renders | when the changed
# render (b) counts as changed against the default one (a) | why that parameter shows it.
# The tone is the same in both channels, so whatever left minus right holds ("side") comes from
# the plug-in. "level" is the RMS of the render, "pitch" sox's rough frequency of the left
# channel, "harmonics" the RMS of the left channel above 1.5 kHz.
table='
ZUV Quillmoor|ZUV Quillmoor|Master Input|0.75|level|b > 2.5 * a|+12 dB on the -24..24 dB input: four times the level
ZUV Quillmoor Noise Module|ZUV Quillmoor Noise Module|Noise Level|1|side|b > 4 * a|the stereo vinyl bed plays while the transport runs, at 100 % instead of 22 %
ZUV Quillmoor Reverb Module|ZUV Quillmoor Reverb Module|Reverb Level|1|side|b > 1.5 * a|the tail is wide where the tone is not, at 100 % instead of 50 %
ZUV Quillmoor Saturation Module|ZUV Quillmoor Saturation Module|Saturation Drive|1|harmonics|b > 2 * a|24 dB instead of 12 dB of drive adds the harmonics of the tone
ZUV Quillmoor Modulation Module|ZUV Quillmoor Modulation Module|Wow Mono/Stereo|1|side|b > 0.02 && b > 10 * a|the wow runs with the transport; in stereo each channel wobbles on its own
ZUV Quillmoor Vivuzeri Module|ZUV Quillmoor Vivuzeri Module|Vivuzeri Mix|1|pitch|b < 0.6 * a|dry at its default mix of 0; all wet, the half-time engine (on the host tempo and transport) plays the tone an octave down
ZUV Quillmoor Crumble Module|ZUV Quillmoor Crumble Module|Crumble Degrade|0|pitch|b < 0.5 * a|-100 instead of -16: resampled that far down, the tone folds to a low alias
'
row=$(awk -F'|' -v b="$bundle" '$1 == b' <<< "$table")
[ -n "$row" ] || { echo "no row for \"$bundle\" in the table of $0"; exit 1; }
IFS='|' read -r _ plugin parameter value measure changed why <<< "$row"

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

LD_LIBRARY_PATH=/usr/lib/ardour7 /usr/lib/ardour7/ardour-vst3-scanner "$vst3_dir/$bundle.vst3" > "$work/scan.log" 2>&1 \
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
        QM_SESSION_DIR="$work/$1" QM_PLUGIN="$plugin" QM_SOURCE="SinGen" QM_PARAMETER="$2" QM_VALUE="$3" \
            QM_PRESET="$preset" timeout 300 ardour7-lua "$here/render.lua" > "$work/$1.log" 2>&1 || status=$?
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

stat() { # file key [sox effects]
    local file="$1" key="$2"
    shift 2
    sox "$file" -n "$@" stat 2>&1 | awk -v key="$key" 'index($0, key) == 1 { print $NF }'
}
rms() { stat "$1" "RMS     amplitude"; }
measure() { # file
    case "$measure" in
        level) rms "$1" ;;
        side) stat "$1" "RMS     amplitude" remix 1,2i ;;
        pitch) stat "$1" "Rough   frequency" remix 1 ;;
        harmonics) stat "$1" "RMS     amplitude" remix 1 sinc 1500 ;;
        *) echo "unknown measure $measure" >&2; exit 1 ;;
    esac
}
# A NaN or infinity anywhere in a float file turns these statistics non-finite.
finite() { awk -v x="$1" 'BEGIN { exit !(x == x + 0 && x < 1e30 && x > -1e30) }'; }

plain=$(render plain "" 0)
set=$(render set "$parameter" "$value")

for f in "$plain" "$set"; do
    for key in "Maximum amplitude" "Minimum amplitude" "RMS     amplitude"; do
        finite "$(stat "$f" "$key")" || { echo "non-finite samples in $f"; exit 1; }
    done
    awk -v r="$(rms "$f")" 'BEGIN { exit !(r > 0.01) }' || { echo "$f is silent"; exit 1; }
done
a=$(measure "$plain"); b=$(measure "$set")
echo "$bundle: $measure $a by default, $b with $parameter at $value ($why)"
awk -v a="$a" -v b="$b" "BEGIN { exit !($changed) }" \
    || { echo "$parameter did not change the render: expected $changed"; exit 1; }

restored=$(QM_SESSION_DIR="$work/set" QM_PLUGIN="$plugin" QM_PARAMETER="$parameter" timeout 300 ardour7-lua "$here/reload.lua" 2>&1 \
    | awk '/^RESTORED/ { print $2 }')
echo "Reloaded session restored $parameter at ${restored:-nothing}"
awk -v r="$restored" -v v="$value" 'BEGIN { exit !(r != "" && r > v - 0.01 && r < v + 0.01) }' \
    || { echo "the session did not restore the plug-in's state"; exit 1; }
echo "1 passed, 0 failed"
