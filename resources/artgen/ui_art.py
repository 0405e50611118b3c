#!/usr/bin/env python3
"""Writes the vector art of the controls: knob thumbs and scales, switch tracks and thumbs, icons,
pad backgrounds. Run: python3 resources/artgen/ui_art.py resources/art

House rules the drawing code relies on:
- Every picture carries an unfilled frame rectangle the size of its view box. A JUCE drawable
  fits its content bounds into the target, so the frame makes the view box the content and keeps
  every mark where it was designed to be.
- A colour that code swaps (replaceColour) is written as an opaque solid fill or stroke, never in a
  gradient and never under an opacity, because JUCE only swaps plain opaque colours.
- Only paths, basic shapes, groups, transforms and gradients: JUCE's parser takes nothing else.
"""

import math
import sys
from pathlib import Path

# Palette shared with the drawing code.
GRAPHITE_0 = "#0e0f0f"
GRAPHITE_1 = "#14171a"
GRAPHITE_2 = "#1d2024"
SLATE_DARK = "#373e45"
SLATE = "#8897a6"
LIGHT_0 = "#c7d0d9"
LIGHT_1 = "#d8dce3"
LIGHT_2 = "#e6ecf2"
ORANGE = "#f06b1f"

# Colours that code replaces; they must appear exactly so.
THUMB_PLACEHOLDER = "#d35500"   # knob thumbs: swapped for the page's thumb colour
ICON_IDLE = "#4c596a"           # preset-bar icons, swapped for #bbc5d4 on hover
ICON_HOVER = "#bbc5d4"
RESET_ACCENT = "#8897a6"        # reset icon accent, swapped for #555d6a when disabled
TOOLTIP_ICON = "#8f9bac"        # tooltip icon, swapped for #bbc5d4 when on or hovered
CHAIN = "#a8b4bf"               # link chain, the lit copy swapped for the orange
ARROWS = "#555d6a"              # value-box arrows, swapped for #929aa5 in the dark theme
DOTTED_RING = "#bfc8d4"         # white knob's dotted ring, swapped per theme and for the value
SCALE_LIGHT = "#bfc8d4"         # small knob scale highlight, swapped for #5b6067 in the dark theme
AUTO_GAIN_ICON = "#373e45"      # auto-gain icon, swapped for #8897a6 when lit


def f(v):
    """Numbers with at most three decimals, no trailing zeros."""
    s = f"{v:.3f}".rstrip("0").rstrip(".")
    return "0" if s in ("-0", "") else s


def svg(w, h, body, defs=""):
    defs_block = f"<defs>{defs}</defs>\n" if defs else ""
    return (f'<svg xmlns="http://www.w3.org/2000/svg" width="{f(w)}" height="{f(h)}" '
            f'viewBox="0 0 {f(w)} {f(h)}">\n{defs_block}'
            f'<rect x="0" y="0" width="{f(w)}" height="{f(h)}" fill="none"/>\n{body}</svg>\n')


def lin(id_, x1, y1, x2, y2, stops):
    s = "".join(f'<stop offset="{f(o)}" stop-color="{c}"' + (f' stop-opacity="{f(a)}"' if a < 1 else "") + "/>"
                for o, c, a in [(st + (1.0,))[:3] for st in stops])
    return (f'<linearGradient id="{id_}" gradientUnits="userSpaceOnUse" x1="{f(x1)}" y1="{f(y1)}" '
            f'x2="{f(x2)}" y2="{f(y2)}">{s}</linearGradient>')


def rad(id_, cx, cy, r, stops, fx=None, fy=None):
    s = "".join(f'<stop offset="{f(o)}" stop-color="{c}"' + (f' stop-opacity="{f(a)}"' if a < 1 else "") + "/>"
                for o, c, a in [(st + (1.0,))[:3] for st in stops])
    focus = f' fx="{f(fx)}" fy="{f(fy)}"' if fx is not None else ""
    return (f'<radialGradient id="{id_}" gradientUnits="userSpaceOnUse" cx="{f(cx)}" cy="{f(cy)}" '
            f'r="{f(r)}"{focus}>{s}</radialGradient>')


def polar(cx, cy, r, deg):
    """Point at an angle measured clockwise from twelve o'clock, as the knobs measure it."""
    a = math.radians(deg)
    return cx + r * math.sin(a), cy - r * math.cos(a)


def line(x1, y1, x2, y2, colour, width, cap="round"):
    return (f'<path d="M{f(x1)} {f(y1)}L{f(x2)} {f(y2)}" fill="none" stroke="{colour}" '
            f'stroke-width="{f(width)}" stroke-linecap="{cap}"/>\n')


# ---------------------------------------------------------------------------------------------
# Knobs

KNOB_SWEEP = 144.0  # the knobs turn from -144 to +144 degrees (JUCE's default rotary range)


def large_thumb():
    # A finger dimple pressed into the knob face: a dished ring, dark at the top and light at the
    # bottom as a hollow catches the light, with the accent dot that pages recolour in its middle.
    # The dimple keeps a margin inside its 22-unit square so it reads as part of the face.
    defs = (lin("ring", 0, 2.5, 0, 19.5, [(0, "#717d8a"), (1, LIGHT_0)])
            + lin("dish", 0, 4, 0, 18, [(0, "#8a96a3"), (1, "#b3bec9")])
            + lin("lip", 0, 7, 0, 15, [(0, "#4f5964"), (1, "#9aa6b2")]))
    body = ('<circle cx="11" cy="11" r="8.5" fill="url(#ring)"/>\n'
            '<circle cx="11" cy="11" r="7.4" fill="url(#dish)"/>\n'
            '<circle cx="11" cy="11" r="4.5" fill="url(#lip)"/>\n'
            f'<circle cx="11" cy="11" r="3.8" fill="{THUMB_PLACEHOLDER}"/>\n')
    return svg(22, 22, body, defs)


def medium_thumb():
    defs = lin("g", 0, 0, 0, 7, [(0, GRAPHITE_1), (1, "#717d8a")])
    body = ('<circle cx="3.5" cy="3.5" r="3.5" fill="url(#g)"/>\n'
            f'<circle cx="3.5" cy="3.5" r="1.7" fill="{THUMB_PLACEHOLDER}"/>\n')
    return svg(7, 7, body, defs)


def fitted_centre(view_w, view_h, box_x, box_y, box_w, box_h, target_x, target_y):
    """Where, in view-box units, a point must lie so that it lands on (target_x, target_y) when the
    picture is drawn centred into the box, keeping its proportions."""
    k = min(box_w / view_w, box_h / view_h)
    ox = box_x + (box_w - view_w * k) / 2
    oy = box_y + (box_h - view_h * k) / 2
    return (target_x - ox) / k, (target_y - oy) / k, k


def ticks(cx, cy, count, r_in, r_out, colour, width, major_every=0, major_extra=0.0, cap="round",
          offset=(0.0, 0.0)):
    out = ""
    for i in range(count):
        deg = -KNOB_SWEEP + 2 * KNOB_SWEEP * i / (count - 1)
        major = major_every and i % major_every == 0
        ro = r_out + (major_extra if major else 0)
        x1, y1 = polar(cx, cy, r_in, deg)
        x2, y2 = polar(cx, cy, ro, deg)
        out += line(x1 + offset[0], y1 + offset[1], x2 + offset[0], y2 + offset[1], colour,
                    width * (1.25 if major else 1), cap)
    return out


def small_scale():
    # Drawn centred into the small knob's 43 x 44 area; the knob's centre sits 1.5 below that
    # area's middle. Eleven engraved marks: a slate groove with a pale lower lip.
    cx, cy, k = fitted_centre(41, 38, 10, 20, 43, 44, 31.5, 43.5)
    r_in, r_out = 17.6 / k, 20.6 / k
    body = ticks(cx, cy, 11, r_in, r_out, SCALE_LIGHT, 1.0, offset=(0.0, 0.55))
    body += ticks(cx, cy, 11, r_in, r_out, "#525c66", 1.1)
    return svg(41, 38, body)


def medium_scale():
    # Drawn centred into the medium knob's 64 x 64 area, around the knob's centre (41.5, 52.5).
    cx, cy, k = fitted_centre(63, 63, 10, 18, 64, 64, 41.5, 52.5)
    body = ticks(cx, cy, 21, 27.2 / k, 29.6 / k, "#717d8a", 0.9, major_every=5, major_extra=1.8 / k)
    return svg(63, 63, body)


def large_scale():
    # Drawn centred into the large knob's 110 x 110 area, around the knob's centre (58, 88).
    cx, cy, k = fitted_centre(108, 101, 3, 28, 110, 110, 58, 88)
    body = ticks(cx, cy, 31, 46.5 / k, 50.0 / k, "#717d8a", 1.0, major_every=5, major_extra=3.0 / k)
    return svg(108, 101, body)


def dotted_ring():
    # The white knob's ring of dots; the knob draws it whole in the background colour and again,
    # clipped to the value, in the value colour. One colour only.
    cx, cy, r = 20.5, 20.6, 17.4
    body = ""
    n = 25
    for i in range(n):
        deg = -KNOB_SWEEP + 2 * KNOB_SWEEP * i / (n - 1)
        x, y = polar(cx, cy, r, deg)
        rr = 1.15 if i in (0, n // 2, n - 1) else 0.85
        body += f'<circle cx="{f(x)}" cy="{f(y)}" r="{f(rr)}" fill="{DOTTED_RING}"/>\n'
    return svg(41, 36, body)


# ---------------------------------------------------------------------------------------------
# Sliders, switches and their thumbs

def pill(x, y, w, h, fill, r=None):
    r = h / 2 if r is None else r
    return f'<rect x="{f(x)}" y="{f(y)}" width="{f(w)}" height="{f(h)}" rx="{f(r)}" ry="{f(r)}" fill="{fill}"/>\n'


def adv_track(top, bottom):
    # The recessed track of the small slide switch: darker at the top, where the recess shades it.
    defs = lin("t", 0, 0, 0, 20, [(0, top), (1, bottom)])
    return svg(34, 20, pill(0, 0, 34, 20, "url(#t)"), defs)


def round_thumb(size, rim_top, rim_bottom, face_top, face_bottom, highlight):
    c = size / 2
    defs = (lin("rim", 0, 0, 0, size, [(0, rim_top), (1, rim_bottom)])
            + lin("face", 0, 0, 0, size, [(0, face_top), (1, face_bottom)])
            + rad("sheen", c, size * 0.28, size * 0.42, [(0, highlight, 0.55), (1, highlight, 0.0)]))
    body = (f'<circle cx="{f(c)}" cy="{f(c)}" r="{f(c)}" fill="url(#rim)"/>\n'
            f'<circle cx="{f(c)}" cy="{f(c)}" r="{f(c - size / 16)}" fill="url(#face)"/>\n'
            f'<circle cx="{f(c)}" cy="{f(c)}" r="{f(c - size / 16)}" fill="url(#sheen)"/>\n')
    return svg(size, size, body, defs)


def slider_thumb_light_theme():
    # The horizontal sliders' thumb on light pages: a dark graphite bead.
    return round_thumb(9, "#5d6670", GRAPHITE_0, SLATE_DARK, GRAPHITE_2, "#8897a6")


def slider_thumb_dark_theme():
    # On dark pages the bead is pale metal.
    return round_thumb(9, "#f2f8ff", "#5d6874", LIGHT_0, "#717d8a", "#ffffff")


def resampling_background(track_top, track_bottom, icon):
    # The mode switch's plate: the thumb's track in the middle, a smooth wave at the left for the
    # sampler mode (switch off) and a staircase at the right for the digital mode (switch on).
    defs = lin("t", 0, 1.5, 0, 18.5, [(0, track_top), (1, track_bottom)])
    body = pill(20, 1.5, 28, 17, "url(#t)")
    wave = "M4 10C5.5 4.2 8 4.2 10 10S14.5 15.8 16 10"
    body += f'<path d="{wave}" fill="none" stroke="{icon}" stroke-width="1.3" stroke-linecap="round"/>\n'
    steps = "M52.5 14.5H55.5V11.5H58.5V8.5H61.5V5.5H64.5"
    body += (f'<path d="{steps}" fill="none" stroke="{icon}" stroke-width="1.3" '
             'stroke-linecap="round" stroke-linejoin="round"/>\n')
    return svg(68, 20, body, defs)


def value_box():
    # The vector value box (the PNG forms carry its shadow): a pale inset field.
    defs = lin("t", 0, 0, 0, 25, [(0, LIGHT_1), (1, LIGHT_2)])
    body = (f'<rect x="0.5" y="0.5" width="53" height="24" rx="8" ry="8" fill="url(#t)" '
            f'stroke="{LIGHT_0}" stroke-width="1"/>\n')
    return svg(54, 25, body, defs)


def up_down_arrows():
    body = (f'<path d="M4.5 6.2L7.5 3.2L10.5 6.2M4.5 8.8L7.5 11.8L10.5 8.8" fill="none" stroke="{ARROWS}" '
            'stroke-width="1.5" stroke-linecap="round" stroke-linejoin="round"/>\n')
    return svg(15, 15, body)


def fader_cap_dark():
    # Vector form of the meter's fader cap: a graphite cap with a pale index line.
    defs = (lin("cap", 0, 0, 0, 14, [(0, "#4a525b"), (0.5, GRAPHITE_2), (1, "#2a2f35")])
            + lin("edge", 0, 0, 0, 14, [(0, "#6b7580"), (1, GRAPHITE_0)]))
    body = ('<rect x="0" y="0" width="36" height="14" rx="3" ry="3" fill="url(#edge)"/>\n'
            '<rect x="1" y="1" width="34" height="12" rx="2.4" ry="2.4" fill="url(#cap)"/>\n'
            f'<rect x="3" y="6.4" width="30" height="1.2" rx="0.6" fill="{LIGHT_2}"/>\n')
    return svg(36, 14, body, defs)


# ---------------------------------------------------------------------------------------------
# Pads

def pad_background(w, h, dark_top, dark_bottom, grid, axis, with_centre_cross):
    defs = (lin("bg", 0, 0, 0, h, [(0, dark_top), (1, dark_bottom)])
            + rad("glow", w / 2, h * 0.45, max(w, h) * 0.62, [(0, "#2a3038", 0.55), (1, "#2a3038", 0.0)]))
    body = f'<rect x="0" y="0" width="{f(w)}" height="{f(h)}" rx="14" ry="14" fill="url(#bg)"/>\n'
    body += f'<rect x="0" y="0" width="{f(w)}" height="{f(h)}" rx="14" ry="14" fill="url(#glow)"/>\n'
    cols, rows = 8, 4
    for i in range(1, cols):
        x = w * i / cols
        body += line(x, 6, x, h - 6, grid, 0.6, "butt")
    for j in range(1, rows):
        y = h * j / rows
        body += line(6, y, w - 6, y, grid, 0.6, "butt")
    if with_centre_cross:
        body += line(w / 2, 4, w / 2, h - 4, axis, 0.8, "butt")
    body += line(4, h / 2, w - 4, h / 2, axis, 0.8, "butt")
    # fine dots on the grid crossings give the pad a printed-scale feel
    for i in range(1, cols):
        for j in range(1, rows):
            body += f'<circle cx="{f(w * i / cols)}" cy="{f(h * j / rows)}" r="0.9" fill="{axis}"/>\n'
    body += (f'<rect x="0.5" y="0.5" width="{f(w - 1)}" height="{f(h - 1)}" rx="13.5" ry="13.5" '
             f'fill="none" stroke="#262b31" stroke-width="1"/>\n')
    return svg(w, h, body, defs)


def age_width_pad():
    return pad_background(145, 91, "#171a1e", GRAPHITE_1, "#1f2328", "#2c323a", True)


def rate_depth_pad():
    return pad_background(150, 120, "#171a1e", GRAPHITE_1, "#1d2126", "#2a3037", False)


# ---------------------------------------------------------------------------------------------
# Icons

def stroke(d, colour, width, extra=""):
    return (f'<path d="{d}" fill="none" stroke="{colour}" stroke-width="{f(width)}" '
            f'stroke-linecap="round" stroke-linejoin="round"{extra}/>\n')


def save_icon():
    # A floppy disk: the body with its shutter and label.
    d = ("M8 7.5H17.2L20 10.3V18.5A1 1 0 0 1 19 19.5H8A1 1 0 0 1 7 18.5V8.5A1 1 0 0 1 8 7.5Z"
         "M10 7.5V11H16V7.5M10 19.5V15H17V19.5")
    return svg(27, 27, stroke(d, ICON_IDLE, 1.5))


def undo_icon():
    body = stroke("M9.5 11.5H16A4 4 0 0 1 16 19.5H11.5", ICON_IDLE, 1.5)
    body += stroke("M12.5 8.5L9.5 11.5L12.5 14.5", ICON_HOVER, 1.5)
    return svg(27, 27, body)


def redo_icon():
    body = stroke("M17.5 11.5H11A4 4 0 0 0 11 19.5H15.5", ICON_IDLE, 1.5)
    body += stroke("M14.5 8.5L17.5 11.5L14.5 14.5", ICON_IDLE, 1.5)
    return svg(27, 27, body)


def tooltips_icon():
    # A speech bubble with an "i".
    d = "M4 3.5H16A1.5 1.5 0 0 1 17.5 5V12.5A1.5 1.5 0 0 1 16 14H9L5.5 17V14H4A1.5 1.5 0 0 1 2.5 12.5V5A1.5 1.5 0 0 1 4 3.5Z"
    body = stroke(d, TOOLTIP_ICON, 1.3)
    body += stroke("M10 8.6V11.4", TOOLTIP_ICON, 1.5)
    body += f'<circle cx="10" cy="6.3" r="0.95" fill="{TOOLTIP_ICON}"/>\n'
    return svg(20, 20, body)


def circular_arrow(cx, cy, r, colour, width, head=2.6):
    # An open ring turning anticlockwise, its head at the upper left, as on a reset control.
    a0, a1 = -55.0, 235.0
    x0, y0 = polar(cx, cy, r, a0)
    x1, y1 = polar(cx, cy, r, a1)
    body = stroke(f"M{f(x0)} {f(y0)}A{f(r)} {f(r)} 0 1 1 {f(x1)} {f(y1)}", colour, width)
    a = math.radians(a0)
    tx, ty = -math.cos(a), -math.sin(a)      # anticlockwise tangent
    nx, ny = math.sin(a), -math.cos(a)       # outward normal
    tip = (x0 + tx * head * 0.55, y0 + ty * head * 0.55)
    w1 = (tip[0] - tx * head + nx * head * 0.75, tip[1] - ty * head + ny * head * 0.75)
    w2 = (tip[0] - tx * head - nx * head * 0.75, tip[1] - ty * head - ny * head * 0.75)
    body += stroke(f"M{f(w1[0])} {f(w1[1])}L{f(tip[0])} {f(tip[1])}L{f(w2[0])} {f(w2[1])}", colour, width)
    return body


def reset_icon(plate_fill, ring, dot):
    body = ""
    if plate_fill:
        body += f'<circle cx="10" cy="10" r="9.2" fill="{plate_fill}"/>\n'
    body += f'<circle cx="10" cy="10" r="9.2" fill="none" stroke="{ring}" stroke-width="0.9"/>\n'
    body += circular_arrow(10, 10, 5.0, RESET_ACCENT, 1.5, 2.3)
    body += f'<circle cx="10" cy="10" r="1.05" fill="{dot}"/>\n'
    return svg(20, 20, body)


# Monoline capitals for the few words that buttons carry; 5 wide, 8 high, stroked.
GLYPHS = {
    "R": "M0 8V0H3.2A2.2 2.2 0 0 1 3.2 4.4H0M2.6 4.4L5 8",
    "E": "M5 0H0V8H5M0 4H4",
    "S": "M5 1.1A2.6 2.6 0 0 0 2.6 0A2.3 2.1 0 0 0 2.6 4A2.3 2.1 0 0 1 2.6 8A2.6 2.6 0 0 1 0 6.9",
    "T": "M0 0H5M2.5 0V8",
    "A": "M0 8L2.5 0L5 8M0.9 5.2H4.1",
    "L": "M0 0V8H4.6",
}


def word(text, x, y, colour, width, advance=6.6, space=4.0):
    body = ""
    for ch in text:
        if ch == " ":
            x += space
            continue
        body += f'<g transform="translate({f(x)} {f(y)})">{stroke(GLYPHS[ch], colour, width).strip()}</g>\n'
        x += advance
    return body


def reset_all_button():
    body = (f'<rect x="0.75" y="0.75" width="112.5" height="25.5" rx="12.75" ry="12.75" fill="none" '
            f'stroke="{ICON_IDLE}" stroke-width="1.2"/>\n')
    body += circular_arrow(17, 13.5, 4.6, ICON_IDLE, 1.4, 2.2)
    body += word("RESET ALL", 31, 9.5, ICON_IDLE, 1.3)
    return svg(114, 27, body)


def link_chain():
    body = '<g transform="rotate(-45 8 8)">\n'
    body += f'<rect x="0.9" y="5.6" width="8.2" height="4.8" rx="2.4" ry="2.4" fill="none" stroke="{CHAIN}" stroke-width="1.5"/>\n'
    body += f'<rect x="6.9" y="5.6" width="8.2" height="4.8" rx="2.4" ry="2.4" fill="none" stroke="{CHAIN}" stroke-width="1.5"/>\n'
    body += '</g>\n'
    return svg(16, 16, body)


def power_glyph(cx, cy, r, colour, width):
    x0, y0 = polar(cx, cy, r, 35)
    x1, y1 = polar(cx, cy, r, 325)
    d = f"M{f(x0)} {f(y0)}A{f(r)} {f(r)} 0 1 1 {f(x1)} {f(y1)}M{f(cx)} {f(cy - r - 1.2)}V{f(cy - 0.6)}"
    return stroke(d, colour, width)


def master_bypass(lit):
    # The master bypass as a round machined button; lit (plug-in running) it glows orange.
    defs = (lin("rim", 0, 0, 0, 32, [(0, "#4a525b"), (1, GRAPHITE_0)])
            + lin("face", 0, 3, 0, 29, [(0, "#2d3238"), (1, "#1a1d21")])
            + rad("halo", 16, 16, 15, [(0, ORANGE, 0.0), (0.55, ORANGE, 0.0), (0.78, ORANGE, 0.35), (1, ORANGE, 0.0)]))
    body = '<circle cx="16" cy="16" r="15.5" fill="url(#rim)"/>\n'
    if lit:
        body += '<circle cx="16" cy="16" r="15.5" fill="url(#halo)"/>\n'
    body += '<circle cx="16" cy="16" r="12.8" fill="url(#face)"/>\n'
    body += power_glyph(16, 16.6, 5.6, ORANGE if lit else ARROWS, 1.9)
    return svg(32, 32, body, defs)


def drag_dots():
    # The grip of every page header: two rows of three dots.
    body = ""
    for row in range(2):
        for col in range(3):
            body += f'<circle cx="{f(3.5 + col * 4)}" cy="{f(5.9 + row * 4.2)}" r="1.25" fill="#717d8a"/>\n'
    return svg(15, 16, body)


def auto_gain_chain():
    # The auto-gain switch's icon: two links joined, drawn in the colour the switch swaps.
    body = '<g transform="rotate(-45 6.5 6.5)">\n'
    body += f'<rect x="0.8" y="4.6" width="6.6" height="3.8" rx="1.9" ry="1.9" fill="none" stroke="{AUTO_GAIN_ICON}" stroke-width="1.3"/>\n'
    body += f'<rect x="5.6" y="4.6" width="6.6" height="3.8" rx="1.9" ry="1.9" fill="none" stroke="{AUTO_GAIN_ICON}" stroke-width="1.3"/>\n'
    body += '</g>\n'
    return svg(13, 13, body)


def auto_gain_makeup():
    # Make-up gain: a level bar with arrows that meet it from above and below.
    body = stroke("M2 6.5H11", AUTO_GAIN_ICON, 1.4)
    body += stroke("M6.5 1.2V4.2M4.9 2.8L6.5 4.4L8.1 2.8", AUTO_GAIN_ICON, 1.2)
    body += stroke("M6.5 11.8V8.8M4.9 10.2L6.5 8.6L8.1 10.2", AUTO_GAIN_ICON, 1.2)
    return svg(13, 13, body)


def link_line(right):
    # From the auto-gain switch (at the box's lower inner corner) out to a knob, turning up.
    d = "M25.5 8.5H6A3.5 3.5 0 0 1 2.5 5V1.5" if not right else "M0.5 8.5H20A3.5 3.5 0 0 0 23.5 5V1.5"
    return svg(26, 10, stroke(d, "#717d8a", 1.0))


ART = {
    # main window
    "masterBypassOn.svg": lambda: master_bypass(True),
    "masterBypassButton_OFF.svg": lambda: master_bypass(False),
    "linkButton_chain.svg": link_chain,
    "saveButton.svg": save_icon,
    "undoButton.svg": undo_icon,
    "redoButton.svg": redo_icon,
    "resetAllButton.svg": reset_all_button,
    "showTooltips.svg": tooltips_icon,
    "dragThumb_background.svg": age_width_pad,
    # tab buttons and the EQ section
    "adv_button_bg_light.svg": lambda: adv_track(SLATE, LIGHT_0),
    "adv_button_dark_bg.svg": lambda: adv_track(GRAPHITE_0, SLATE_DARK),
    "adv_button_thumb_light.svg": lambda: round_thumb(16, "#f2f8ff", "#949eac", "#e5ebf4", "#ced6e0", "#ffffff"),
    "adv_button_thumb_dark.svg": lambda: round_thumb(16, "#7a838d", "#16181b", "#474e56", "#23272c", "#a5b0ba"),
    "resampling_mode_background.svg": lambda: resampling_background(SLATE, LIGHT_0, "#555d6a"),
    "resampling_mode_background_dark.svg": lambda: resampling_background(GRAPHITE_0, SLATE_DARK, SLATE),
    "Duvo_Vivu_zadu_REVE_rad": drag_dots,
    "Drag_Icon_dots_MURK.svg": drag_dots,
    # knobs, sliders and buttons
    "large_slider_thumb.svg": large_thumb,
    "medium_slider_thumb.svg": medium_thumb,
    "small_dial_scale.svg": medium_scale,
    "vivi_rezuz_uzevo_dera_15vi_144zoz_evo": large_scale,
    "knob_large_lines_murk_15px_144deg.svg": large_scale,
    "small_slider_lines.svg": small_scale,
    "sliderTHumb.svg": slider_thumb_light_theme,
    "thumbPNGDARK_horizontal_slider.svg": slider_thumb_dark_theme,
    "resetIcon.svg": lambda: reset_icon(None, ICON_IDLE, "#929aa5"),
    "resetIcon_DARK.svg": lambda: reset_icon(GRAPHITE_2, SLATE_DARK, "#5b6067"),
    "rangeSlider_bg.svg": value_box,
    "upDownArrows_timeSection.svg": up_down_arrows,
    "SliderTHumb_dark.svg": fader_cap_dark,
    "rate_depth_rectangle_background.svg": rate_depth_pad,
    "smallSlider_Dotted_lines.svg": dotted_ring,
    "vovoReviz_odud_azo": auto_gain_chain,
    "distChain_murk.svg": auto_gain_chain,
    "distMakeupButton_DARK.svg": auto_gain_makeup,
    "distMakeupLeftLine.svg": lambda: link_line(False),
    "distMakeupRightLine.svg": lambda: link_line(True),
}


def main():
    out = Path(sys.argv[1] if len(sys.argv) > 1 else "resources/art")
    out.mkdir(parents=True, exist_ok=True)
    for name, make in ART.items():
        (out / name).write_text(make(), encoding="utf-8")
    print(f"wrote {len(ART)} pictures to {out}")


if __name__ == "__main__":
    main()
