#!/usr/bin/env python3
"""Draws the carousel pictures of the noise, modulation, saturation and reverb pages as SVG.

    python3 resources/artgen/pictures.py [OUT_DIR]      (default: resources/art)

Every picture is a 42 x 42 design-unit drawing (the carousel fits it into a 42-unit square on its
dark 0xff14171a face, scaled with the desktop). One visual language for all of them:
  * light from the top left: every body is filled with a gradient from its top-left to its
    bottom-right, and sits on a soft elliptical floor shadow;
  * "line-and-fill": silhouettes and part seams are 1-unit strokes on half units, so they are
    crisp at 1x and 2x; bodies are the palette's greys, one module accent marks the active part;
  * corner radii 3 (bodies), 2 (panels), 1 (small parts).
Each file starts with an unpainted rectangle of the design size, because JUCE fits and centres a
drawable by the bounds of its shapes, not by its viewBox. Only what JUCE's SVG parser supports is used: paths and basic shapes, linear and radial gradients
in user space (no element transforms, since JUCE does not carry them over to gradients), opacity.
Standard library only.
"""

import math
import os
import sys

W = H = 42

# The palette shared by both themes.
INK = "#0e0f0f"
GRAPHITE = "#14171a"
CHARCOAL = "#1d2024"
SLATE_DARK = "#373e45"
SLATE_MID = "#4c596a"
STEEL = "#717d8a"
SLATE = "#8897a6"
CLOUD = "#c7d0d9"
MIST = "#d8dce3"
FROST = "#e6ecf2"
ORANGE = "#f06b1f"

ACCENTS = {
    "noise": "#a983d8",
    "modulation": "#f3584c",
    "saturation": "#ff9c6c",
    "reverb": "#6ab4f1",
}


def mix(a, b, t):
    """Colour a moved towards b by t (0..1)."""
    ca = [int(a[i:i + 2], 16) for i in (1, 3, 5)]
    cb = [int(b[i:i + 2], 16) for i in (1, 3, 5)]
    return "#" + "".join("%02x" % round(x + (y - x) * t) for x, y in zip(ca, cb))


def n(v):
    s = ("%.2f" % v).rstrip("0").rstrip(".")
    return "0" if s == "-0" else s


class Pic:
    def __init__(self, name, accent):
        self.name = name
        self.accent = accent
        self.acc_hi = mix(accent, "#ffffff", 0.35)
        self.acc_lo = mix(accent, "#000000", 0.35)
        self.defs = []
        self.items = []
        self.ids = 0

    # ---- paints -------------------------------------------------------------------------
    def linear(self, stops, x1, y1, x2, y2):
        self.ids += 1
        gid = "g%d" % self.ids
        s = "".join('<stop offset="%s" stop-color="%s"%s/>' % (
            n(o), c, "" if a is None else ' stop-opacity="%s"' % n(a)) for o, c, a in
            [(st + (None,))[:3] for st in stops])
        self.defs.append('<linearGradient id="%s" gradientUnits="userSpaceOnUse" x1="%s" y1="%s" '
                         'x2="%s" y2="%s">%s</linearGradient>' % (gid, n(x1), n(y1), n(x2), n(y2), s))
        return "url(#%s)" % gid

    def radial(self, stops, cx, cy, r, squash=1.0):
        self.ids += 1
        gid = "g%d" % self.ids
        s = "".join('<stop offset="%s" stop-color="%s"%s/>' % (
            n(o), c, "" if a is None else ' stop-opacity="%s"' % n(a)) for o, c, a in
            [(st + (None,))[:3] for st in stops])
        tr = ""
        if squash != 1.0:
            tr = ' gradientTransform="matrix(1 0 0 %s 0 %s)"' % (n(squash), n(cy * (1 - squash)))
        self.defs.append('<radialGradient id="%s" gradientUnits="userSpaceOnUse" cx="%s" cy="%s" r="%s"%s>'
                         '%s</radialGradient>' % (gid, n(cx), n(cy), n(r), tr, s))
        return "url(#%s)" % gid

    # Materials, lit from the top left over the given box.
    def metal(self, x, y, w, h):
        return self.linear([(0, FROST), (0.5, CLOUD), (1, SLATE)], x, y, x + w * 0.35, y + h)

    def satin(self, x, y, w, h):
        return self.linear([(0, CLOUD), (1, STEEL)], x, y, x + w * 0.35, y + h)

    def dark(self, x, y, w, h):
        return self.linear([(0, SLATE_MID), (0.55, SLATE_DARK), (1, CHARCOAL)], x, y, x + w * 0.35, y + h)

    def deep(self, x, y, w, h):
        return self.linear([(0, SLATE_DARK), (1, GRAPHITE)], x, y, x + w * 0.35, y + h)

    def acc(self, x, y, w, h):
        return self.linear([(0, self.acc_hi), (1, self.acc_lo)], x, y, x + w * 0.35, y + h)

    # ---- shapes -------------------------------------------------------------------------
    def _style(self, fill, stroke, sw, opacity, extra):
        a = ' fill="%s"' % (fill or "none")
        if stroke:
            a += ' stroke="%s" stroke-width="%s"' % (stroke, n(sw))
        if opacity is not None:
            a += ' opacity="%s"' % n(opacity)
        return a + (extra or "")

    def rect(self, x, y, w, h, r=0, fill=None, stroke=None, sw=1, opacity=None):
        rr = ' rx="%s"' % n(r) if r else ""
        self.items.append('<rect x="%s" y="%s" width="%s" height="%s"%s%s/>' % (
            n(x), n(y), n(w), n(h), rr, self._style(fill, stroke, sw, opacity, None)))

    def box(self, x0, y0, x1, y1, r=0, fill=None, stroke=INK, opacity=None):
        """A stroked box whose outer edge is the integer box (x0, y0)-(x1, y1)."""
        self.rect(x0 + 0.5, y0 + 0.5, x1 - x0 - 1, y1 - y0 - 1, max(r - 0.5, 0) if r else 0, fill, stroke, 1, opacity)

    def body(self, x0, y0, x1, y1, r, fill, light=FROST):
        """A main body: a box with the catch-light that the top-left light leaves on its top edge."""
        self.box(x0, y0, x1, y1, r, fill=fill)
        self.rect(x0 + r, y0 + 1, x1 - x0 - 2 * r, 1, r=0.5, fill=light, opacity=0.6)

    def circle(self, cx, cy, r, fill=None, stroke=None, sw=1, opacity=None):
        self.items.append('<circle cx="%s" cy="%s" r="%s"%s/>' % (
            n(cx), n(cy), n(r), self._style(fill, stroke, sw, opacity, None)))

    def ellipse(self, cx, cy, rx, ry, fill=None, stroke=None, sw=1, opacity=None):
        self.items.append('<ellipse cx="%s" cy="%s" rx="%s" ry="%s"%s/>' % (
            n(cx), n(cy), n(rx), n(ry), self._style(fill, stroke, sw, opacity, None)))

    def path(self, d, fill=None, stroke=None, sw=1, opacity=None, cap="round", join="round"):
        extra = ""
        if stroke:
            extra = ' stroke-linecap="%s" stroke-linejoin="%s"' % (cap, join)
        self.items.append('<path d="%s"%s/>' % (d, self._style(fill, stroke, sw, opacity, extra)))

    def line(self, x1, y1, x2, y2, stroke=INK, sw=1, opacity=None, cap="round"):
        self.path("M%s %sL%s %s" % (n(x1), n(y1), n(x2), n(y2)), None, stroke, sw, opacity, cap)

    def poly(self, pts, close=True):
        d = "M" + "L".join("%s %s" % (n(x), n(y)) for x, y in pts)
        return d + ("Z" if close else "")

    def shadow(self, cx, cy, rx, ry, strength=0.55):
        """Soft floor shadow: a black radial fade squashed to an ellipse."""
        f = self.radial([(0, "#000000", strength), (0.6, "#000000", strength * 0.45), (1, "#000000", 0)],
                        cx, cy, rx, ry / rx)
        self.ellipse(cx, cy, rx, ry, fill=f)

    def screw(self, cx, cy, r=1.5):
        self.circle(cx, cy, r, fill=self.satin(cx - r, cy - r, 2 * r, 2 * r), stroke=INK, sw=0.75)
        self.line(cx - r * 0.6, cy - r * 0.6, cx + r * 0.6, cy + r * 0.6, stroke=SLATE_DARK, sw=0.6, cap="butt")

    def svg(self):
        out = ['<svg xmlns="http://www.w3.org/2000/svg" width="%d" height="%d" viewBox="0 0 %d %d">' % (W, H, W, H)]
        # JUCE fits a drawable by the bounds of its shapes, not by its viewBox: an unpainted
        # frame of the design size keeps every picture at the same scale and position.
        out.append('<rect width="%d" height="%d" fill="none"/>' % (W, H))
        if self.defs:
            out.append("<defs>")
            out.extend("  " + d for d in self.defs)
            out.append("</defs>")
        out.extend(self.items)
        out.append("</svg>")
        return "\n".join(out) + "\n"


def arc_pts(cx, cy, rx, ry, a0, a1, steps=24):
    return [(cx + rx * math.cos(math.radians(a0 + (a1 - a0) * i / steps)),
             cy + ry * math.sin(math.radians(a0 + (a1 - a0) * i / steps))) for i in range(steps + 1)]


def smooth(pts, close=False):
    """Catmull-Rom through the points, as cubic Beziers."""
    if close:
        p = [pts[-1]] + pts + [pts[0], pts[1]]
    else:
        p = [pts[0]] + pts + [pts[-1]]
    d = "M%s %s" % (n(p[1][0]), n(p[1][1]))
    for i in range(1, len(p) - 2):
        p0, p1, p2, p3 = p[i - 1], p[i], p[i + 1], p[i + 2]
        c1 = (p1[0] + (p2[0] - p0[0]) / 6, p1[1] + (p2[1] - p0[1]) / 6)
        c2 = (p2[0] - (p3[0] - p1[0]) / 6, p2[1] - (p3[1] - p1[1]) / 6)
        d += "C%s %s %s %s %s %s" % (n(c1[0]), n(c1[1]), n(c2[0]), n(c2[1]), n(p2[0]), n(p2[1]))
    return d + ("Z" if close else "")


# =========================================================================================
# Shared objects
# =========================================================================================

def record(p, cx, cy, r, label_r, hole_dx=0.0, hole_dy=0.0, grooves=True):
    """A record seen from above: graphite disc, grooves, accent label, light sheen."""
    p.circle(cx, cy, r, fill=p.radial([(0, SLATE_DARK), (0.7, CHARCOAL), (1, GRAPHITE)], cx - r * 0.3, cy - r * 0.3, r * 1.4),
             stroke=STEEL, sw=1)
    if grooves:
        for k in (0.86, 0.72, 0.58):
            p.circle(cx, cy, r * k, stroke=SLATE_DARK, sw=0.5)
    # sheen: two opposite light wedges
    for a0 in (200, 20):
        pts = [(cx, cy)] + arc_pts(cx, cy, r - 1, r - 1, a0, a0 + 40, 10)
        p.path(p.poly(pts), fill=FROST, opacity=0.10)
    lx, ly = cx + hole_dx, cy + hole_dy
    p.circle(lx, ly, label_r, fill=p.acc(lx - label_r, ly - label_r, 2 * label_r, 2 * label_r), stroke=INK, sw=0.75)
    p.circle(lx, ly, label_r * 0.55, stroke=p.acc_lo, sw=0.5, opacity=0.8)
    p.circle(lx, ly, 1.1, fill=INK)


def cassette(p, x0, y0, x1, y1, worn=False):
    """A compact cassette seen from the front."""
    w, h = x1 - x0, y1 - y0
    p.body(x0, y0, x1, y1, 3, p.satin(x0, y0, w, h))
    # label area
    lx0, ly0, lx1, ly1 = x0 + 3, y0 + 3, x1 - 3, y0 + int(h * 0.62)
    p.box(lx0, ly0, lx1, ly1, 2, fill=p.metal(lx0, ly0, lx1 - lx0, ly1 - ly0), stroke=STEEL)
    # accent stripe across the label
    p.rect(lx0 + 1, ly0 + 2, lx1 - lx0 - 2, 2, fill=p.accent)
    # window with the two hubs
    wx0, wy0, wx1, wy1 = x0 + int(w * 0.27), ly0 + 5, x1 - int(w * 0.27), ly1 - 1
    p.box(wx0, wy0, wx1, wy1, 2, fill=p.deep(wx0, wy0, wx1 - wx0, wy1 - wy0))
    cy = (wy0 + wy1) / 2
    hr = (wy1 - wy0) / 2 - 0.5
    for cx in (wx0 + hr + 1.5, wx1 - hr - 1.5):
        p.circle(cx, cy, hr, fill=CHARCOAL, stroke=STEEL, sw=0.75)
        p.circle(cx, cy, hr * 0.45, fill=FROST)
    # tape pack seen between the hubs
    p.rect(wx0 + hr * 2 + 1.5, cy - 0.5, (wx1 - wx0) - hr * 4 - 3, 1, fill=SLATE_MID)
    # bottom trapezoid with the head openings
    bx0, bx1, by = x0 + int(w * 0.18), x1 - int(w * 0.18), ly1 + 2
    p.path(p.poly([(bx0 + 2.5, by + 0.5), (bx1 - 2.5, by + 0.5), (bx1 - 0.5, y1 - 0.5), (bx0 + 0.5, y1 - 0.5)]),
           fill=p.dark(bx0, by, bx1 - bx0, y1 - by), stroke=INK)
    for hx in (bx0 + 5, (bx0 + bx1) / 2, bx1 - 5):
        p.rect(hx - 1, y1 - 3, 2, 1.5, fill=INK)
    for sx, sy in ((x0 + 2.5, y0 + 2.5), (x1 - 2.5, y0 + 2.5), (x0 + 2.5, y1 - 2.5), (x1 - 2.5, y1 - 2.5)):
        p.circle(sx, sy, 0.9, fill=SLATE_DARK)
    if worn:
        # a torn label corner, scuffs and a spill of slack tape
        p.path(p.poly([(lx1 - 9, ly0 + 0.5), (lx1 - 0.5, ly0 + 0.5), (lx1 - 0.5, ly0 + 7), (lx1 - 4, ly0 + 4.5),
                       (lx1 - 6, ly0 + 5), (lx1 - 7, ly0 + 2.5)]), fill=p.satin(lx1 - 9, ly0, 9, 7), stroke=STEEL, sw=0.6)
        for sx, sy, l in ((lx0 + 3, ly0 + 6, 4), (lx0 + 5, ly0 + 7.5, 3), (x1 - 6, y1 - 6, 3)):
            p.line(sx, sy, sx + l, sy - 1.2, stroke=FROST, sw=0.6, opacity=0.7)


# =========================================================================================
# Noise categories
# =========================================================================================

def vinyl(p):
    p.shadow(21, 37.5, 16, 3.5)
    # the sleeve peeking out behind the record
    p.box(4, 6, 30, 32, 2, fill=p.satin(4, 6, 26, 26), stroke=INK)
    p.rect(6, 8, 3, 22, fill=p.accent, opacity=0.9)
    record(p, 25, 20, 14, 4.8)


def tape_noise(p):
    p.shadow(21, 34, 18, 3.5)
    cassette(p, 3, 9, 39, 32)


def vhs(p):
    p.shadow(21, 34.5, 18, 3.5)
    x0, y0, x1, y1 = 3, 10, 39, 32
    p.body(x0, y0, x1, y1, 2, p.dark(x0, y0, x1 - x0, y1 - y0), light=SLATE)
    # top lip and label on the spine side
    p.box(x0 + 3, y0 + 3, x0 + 14, y1 - 3, 1, fill=p.metal(x0 + 3, y0 + 3, 11, y1 - y0 - 6), stroke=STEEL)
    for k in range(3):
        p.rect(x0 + 5, y0 + 6 + k * 3, 7, 1, fill=SLATE, opacity=0.8)
    p.rect(x0 + 5, y1 - 7, 7, 2, fill=p.accent)
    # the window with two tape packs of different size
    wx0, wy0, wx1, wy1 = x0 + 16, y0 + 4, x1 - 3, y0 + 13
    p.box(wx0, wy0, wx1, wy1, 1, fill=p.deep(wx0, wy0, wx1 - wx0, wy1 - wy0), stroke=STEEL)
    cy = (wy0 + wy1) / 2
    p.circle(wx0 + 5, cy, 3.6, fill=SLATE_DARK, stroke=INK, sw=0.5)
    p.circle(wx0 + 5, cy, 1.3, fill=CLOUD)
    p.circle(wx1 - 5, cy, 2.6, fill=SLATE_DARK, stroke=INK, sw=0.5)
    p.circle(wx1 - 5, cy, 1.3, fill=CLOUD)
    # ribs along the bottom
    for k in range(5):
        p.rect(wx0 + 1 + k * 4, y1 - 6, 2, 3, r=0.5, fill=CHARCOAL)


def gramophone(p):
    p.shadow(19, 38, 17, 3)
    # cabinet with a front panel
    p.body(4, 25, 32, 37, 2, p.satin(4, 25, 28, 12))
    p.box(7, 29, 29, 35, 1, fill=p.linear([(0, STEEL), (1, SLATE_MID)], 7, 29, 9, 35), stroke=SLATE_DARK)
    p.circle(18, 32, 1.2, fill=p.accent)
    # record on the platter
    p.ellipse(15, 24.6, 9.5, 2.2, fill=p.linear([(0, SLATE_DARK), (1, GRAPHITE)], 6, 23, 12, 27), stroke=INK, sw=0.75)
    p.ellipse(15, 24.6, 2.6, 0.7, fill=p.accent)
    # neck from the tone arm to the horn
    p.path("M26 25C26 20 24.5 17 21 15", stroke=INK, sw=3.4)
    p.path("M26 25C26 20 24.5 17 21 15", stroke=p.satin(20, 15, 6, 10), sw=2.2)
    # horn flaring up and to the right
    horn = "M20.5 16.5C18 12 17 10 16 4.5C22 2.5 32 3 38 9.5C33 11 27 14 22.5 18Z"
    p.path(horn, fill=p.linear([(0, FROST), (0.45, CLOUD), (1, STEEL)], 16, 4, 32, 18), stroke=INK)
    # bell mouth
    p.path("M16 4.5C22 2.5 32 3 38 9.5C33 11.5 24 11 16 4.5Z", fill=p.linear([(0, p.acc_lo), (1, p.accent)], 16, 4, 38, 10),
           stroke=INK, sw=0.75)
    p.path("M18.5 5.3C24 4.2 31 5 35.5 8.6", stroke=mix(p.acc_lo, "#000000", 0.3), sw=0.75)
    # horn seams
    p.path("M19 10.5C24 9 30 9.8 34.5 10.6", stroke=SLATE, sw=0.5, opacity=0.8)
    # crank
    p.line(32, 31, 35, 31, stroke=STEEL, sw=1.2)
    p.line(35.5, 31, 35.5, 28, stroke=STEEL, sw=1.2)


def radio(p):
    p.shadow(21, 36.5, 18, 3.2)
    x0, y0, x1, y1 = 4, 11, 38, 34
    # antenna
    p.line(30, 11, 35, 3, stroke=STEEL, sw=1)
    p.circle(35, 3, 1.1, fill=CLOUD, stroke=INK, sw=0.5)
    # handle
    p.path("M11 11.5V8.5Q11 6.5 13 6.5H22Q24 6.5 24 8.5V11.5", stroke=INK, sw=2.6)
    p.path("M11 11.5V8.5Q11 6.5 13 6.5H22Q24 6.5 24 8.5V11.5", stroke=SLATE, sw=1.4)
    p.body(x0, y0, x1, y1, 4, p.satin(x0, y0, x1 - x0, y1 - y0))
    # speaker grille
    gx0, gy0, gx1, gy1 = x0 + 3, y0 + 4, x0 + 17, y1 - 4
    p.box(gx0, gy0, gx1, gy1, 2, fill=p.deep(gx0, gy0, gx1 - gx0, gy1 - gy0))
    for k in range(5):
        yy = gy0 + 3 + k * 3
        p.line(gx0 + 2.5, yy, gx1 - 2.5, yy, stroke=SLATE_MID, sw=1, cap="round")
    # dial window with the tuning needle
    dx0, dy0, dx1, dy1 = x0 + 19, y0 + 4, x1 - 3, y0 + 11
    p.box(dx0, dy0, dx1, dy1, 1, fill=p.linear([(0, FROST), (1, CLOUD)], dx0, dy0, dx0, dy1), stroke=SLATE_DARK)
    for k in range(6):
        p.line(dx0 + 2.5 + k * 2.2, dy0 + 2, dx0 + 2.5 + k * 2.2, dy0 + (3 if k % 2 else 4), stroke=STEEL, sw=0.5, cap="butt")
    p.line(dx0 + 9.5, dy0 + 1.5, dx0 + 9.5, dy1 - 1.5, stroke=p.accent, sw=1, cap="butt")
    # two knobs
    for kx in (x0 + 22.5, x1 - 5.5):
        p.circle(kx, y1 - 6.5, 3, fill=p.dark(kx - 3, y1 - 9.5, 6, 6), stroke=INK, sw=0.75)
        p.line(kx, y1 - 6.5, kx, y1 - 8.8, stroke=CLOUD, sw=0.75)


def film_projector(p):
    p.shadow(19, 37, 17, 3.2)
    # light beam from the lens
    p.path(p.poly([(33, 25), (42, 19), (42, 35)]), fill=p.linear([(0, p.accent, 0.55), (1, p.accent, 0)], 33, 27, 42, 27))
    # two reels on arms
    p.line(12, 22, 11, 13, stroke=SLATE_DARK, sw=2)
    p.line(24, 22, 27, 14, stroke=SLATE_DARK, sw=2)
    for cx, cy, r in ((11, 11, 7.5), (27, 12, 6.5)):
        p.circle(cx, cy, r, fill=p.satin(cx - r, cy - r, 2 * r, 2 * r), stroke=INK)
        p.circle(cx, cy, r - 2.2, fill=CHARCOAL)
        for a in (90, 210, 330):
            x = cx + (r - 2.2) * math.cos(math.radians(a))
            y = cy + (r - 2.2) * math.sin(math.radians(a))
            p.line(cx, cy, x, y, stroke=SLATE, sw=1.5, cap="butt")
        p.circle(cx, cy, 1.4, fill=p.accent, stroke=INK, sw=0.5)
    # film running between the reels
    p.path("M4 13C4 24 10 26 14 26", stroke=SLATE_MID, sw=0.75)
    # body
    p.body(6, 22, 30, 35, 3, p.metal(6, 22, 24, 13), light="#ffffff")
    p.rect(9, 26, 12, 1, fill=STEEL)
    p.rect(9, 28.5, 12, 1, fill=STEEL)
    p.rect(9, 31, 12, 1, fill=STEEL)
    # lens barrel
    p.box(29, 25, 35, 33, 1, fill=p.dark(29, 25, 6, 8))
    p.ellipse(34.5, 29, 1.3, 3, fill=p.linear([(0, FROST), (1, p.accent)], 34, 26, 35, 32), stroke=INK, sw=0.5)
    # feet
    p.rect(8, 35, 3, 1.5, fill=INK)
    p.rect(25, 35, 3, 1.5, fill=INK)


def noises(p):
    p.shadow(21, 36.5, 18, 3.2)
    x0, y0, x1, y1 = 3, 8, 39, 34
    p.body(x0, y0, x1, y1, 3, p.satin(x0, y0, x1 - x0, y1 - y0))
    sx0, sy0, sx1, sy1 = x0 + 3, y0 + 3, x1 - 3, y1 - 7
    p.box(sx0, sy0, sx1, sy1, 2, fill=p.radial([(0, SLATE_DARK), (1, GRAPHITE)], 21, 18, 18))
    # graticule
    for k in range(1, 4):
        xx = sx0 + k * (sx1 - sx0) / 4
        p.line(xx, sy0 + 1.5, xx, sy1 - 1.5, stroke=SLATE_MID, sw=0.5, opacity=0.6, cap="butt")
    p.line(sx0 + 1.5, (sy0 + sy1) / 2, sx1 - 1.5, (sy0 + sy1) / 2, stroke=SLATE_MID, sw=0.5, opacity=0.6, cap="butt")
    # a band of noise: a deterministic jagged trace with a soft glow behind it
    import random
    rnd = random.Random(7)
    cy = (sy0 + sy1) / 2
    pts = []
    x = sx0 + 2
    while x <= sx1 - 2:
        amp = 5.2 * (0.45 + 0.55 * abs(math.sin((x - sx0) * 0.35)))
        pts.append((x, cy + rnd.uniform(-amp, amp)))
        x += 0.9
    d = "M" + "L".join("%s %s" % (n(a), n(b)) for a, b in pts)
    p.path(d, stroke=p.accent, sw=1.6, opacity=0.25)
    p.path(d, stroke=p.acc_hi, sw=0.7)
    # knobs and a power light under the screen
    for kx in (x0 + 6, x0 + 12):
        p.circle(kx, y1 - 3.5, 2, fill=p.dark(kx - 2, y1 - 5.5, 4, 4), stroke=INK, sw=0.5)
    for k in range(4):
        p.rect(x1 - 17 + k * 3, y1 - 5, 1.5, 3, r=0.5, fill=SLATE_DARK)
    p.circle(x1 - 4.5, y1 - 3.5, 1, fill=p.accent)


def weather(p):
    # rain first, so the cloud's lower edge sits over it
    for k, (x, y) in enumerate(((11, 27), (17, 30), (23, 27), (29, 30), (14, 33.5), (26, 33.5), (20, 36.5))):
        p.line(x, y, x - 1.8, y + 3.6, stroke=p.acc_hi if k % 2 else p.accent, sw=1.5)
    cloud = ("M10 27.5C5.8 27.5 3.5 24.8 3.5 21.8C3.5 18.6 6 16.2 9.2 16.2C9.9 11.2 13.8 7.8 18.8 7.8"
             "C23 7.8 26.3 10.2 27.7 13.6C28.7 13.2 29.7 13 30.8 13C35.1 13 38.5 16.3 38.5 20.3"
             "C38.5 24.3 35.3 27.5 31.2 27.5Z")
    p.path(cloud, fill=p.linear([(0, FROST), (0.55, CLOUD), (1, SLATE)], 8, 8, 20, 28), stroke=INK)
    # underside shade and a highlight rim
    p.path("M6 24C8 26.4 10 26.6 12 26.6H30.5C33 26.6 35.6 25.4 36.8 23.4", stroke=STEEL, sw=1, opacity=0.7)
    p.path("M11 15.8C11.8 12.4 14.6 10 18.4 9.8", stroke="#ffffff", sw=1, opacity=0.6)
    # a small lightning bolt
    p.path(p.poly([(24, 21), (20, 28.5), (23, 28.5), (21, 34), (27.5, 25.5), (24.2, 25.5), (26, 21)]),
           fill=p.linear([(0, FROST), (1, p.accent)], 20, 21, 27, 34), stroke=INK, sw=0.75)


# =========================================================================================
# Modulation styles
# =========================================================================================

def turntable(p):
    p.shadow(21, 37, 19, 3.2)
    x0, y0, x1, y1 = 2, 7, 40, 35
    p.body(x0, y0, x1, y1, 3, p.satin(x0, y0, x1 - x0, y1 - y0))
    # platter and record
    p.circle(17, 21, 12.5, fill=p.dark(4.5, 8.5, 25, 25), stroke=INK)
    record(p, 17, 21, 11, 3.6)
    # tone arm: pivot, arm and head shell resting on the record
    p.circle(33.5, 11.5, 2.6, fill=p.metal(31, 9, 5, 5), stroke=INK, sw=0.75)
    p.path("M33.5 11.5L34 23L26.5 29", stroke=INK, sw=2.2)
    p.path("M33.5 11.5L34 23L26.5 29", stroke=CLOUD, sw=1.1)
    p.path(p.poly([(24.2, 27.6), (27.4, 30.6), (26, 32), (22.8, 29)]), fill=p.accent, stroke=INK, sw=0.6)
    # start button and speed light
    p.box(32, 28, 38, 33, 1, fill=p.dark(32, 28, 6, 5))
    p.circle(35, 25, 0.9, fill=p.accent)


def warped_lp(p):
    p.shadow(21, 34, 19, 4)
    cx, cy, rx, ry = 21, 19.5, 18.5, 9.5

    def warp(a):
        # a saddle: the record's left and right edges curl up, its near and far edges dip
        return -3.2 * math.cos(math.radians(a) * 2 - 0.35)

    def ring(k, a):
        return (cx + rx * k * math.cos(math.radians(a)), cy + ry * k * math.sin(math.radians(a)) + warp(a) * k)

    rim = [ring(1, a) for a in range(0, 360, 10)]
    # the record's edge: the near half of the rim and the same shifted down by its thickness
    near = [ring(1, a) for a in range(0, 181, 10)]
    p.path(smooth(near + [(x, y + 1.8) for x, y in reversed(near)], True), fill=GRAPHITE, stroke=INK, sw=0.75)
    p.path(smooth(rim, True), fill=p.radial([(0, SLATE_DARK), (0.75, CHARCOAL), (1, GRAPHITE)], cx - 5, cy - 3, 20, 0.5),
           stroke=STEEL)
    for k in (0.82, 0.64):
        p.path(smooth([ring(k, a) for a in range(0, 360, 10)], True), stroke=SLATE_DARK, sw=0.5)
    lab = [(cx + rx * 0.34 * math.cos(math.radians(a)), cy + ry * 0.34 * math.sin(math.radians(a)) + warp(a) * 0.2)
           for a in range(0, 360, 15)]
    p.path(smooth(lab, True), fill=p.acc(cx - 7, cy - 3.5, 14, 7), stroke=INK, sw=0.6)
    p.ellipse(cx, cy + warp(90) * 0.05, 1.1, 0.6, fill=INK)
    # sheen along the far edge, where the light falls
    p.path(smooth([ring(0.9, a) for a in range(200, 300, 10)]), stroke=FROST, sw=0.8, opacity=0.35)


def off_center(p):
    p.shadow(21, 37.5, 16, 3)
    # the path that the spindle traces, eccentric to the record's centre
    record(p, 21, 20, 15.5, 5, hole_dx=3.2, hole_dy=-2.4)
    p.circle(21, 20, 4.8, stroke=p.acc_hi, sw=0.75, opacity=0.9)
    p.circle(21, 20, 0.9, fill=p.acc_hi)
    # arrows showing the wobble
    p.path("M6 7.5A17 17 0 0 1 14 3.6", stroke=p.accent, sw=1.2)
    p.path(p.poly([(14.8, 2), (15.8, 4.4), (13.2, 5.2)]), fill=p.accent)
    p.path("M36 32.5A17 17 0 0 1 28 36.4", stroke=p.accent, sw=1.2)
    p.path(p.poly([(27.2, 38), (26.2, 35.6), (28.8, 34.8)]), fill=p.accent)


def reel_to_reel(p):
    p.shadow(21, 38, 19, 3)
    x0, y0, x1, y1 = 3, 3, 39, 37
    p.body(x0, y0, x1, y1, 3, p.satin(x0, y0, x1 - x0, y1 - y0))
    # two open reels
    for cx in (12, 30):
        cy, r = 13, 7.5
        p.circle(cx, cy, r, fill=p.metal(cx - r, cy - r, 2 * r, 2 * r), stroke=INK)
        p.circle(cx, cy, r - 1.6, fill=mix(CHARCOAL, SLATE_DARK, 0.4))
        p.circle(cx, cy, r - 3.6, fill=p.metal(cx - 4, cy - 4, 8, 8), stroke=INK, sw=0.5)
        for a in (30, 150, 270):
            x = cx + 2.4 * math.cos(math.radians(a))
            y = cy + 2.4 * math.sin(math.radians(a))
            p.circle(x, y, 1.1, fill=SLATE_DARK)
        p.circle(cx, cy, 0.9, fill=INK)
    # tape path past the head block
    p.path("M5.6 15.5L12 27.5H30L36.4 15.5", stroke=SLATE_DARK, sw=1)
    p.box(17, 25, 25, 30, 1, fill=p.dark(17, 25, 8, 5))
    p.rect(19, 25.5, 4, 1, fill=p.accent)
    # guide rollers
    for gx in (12, 30):
        p.circle(gx, 27.5, 1.5, fill=CLOUD, stroke=INK, sw=0.5)
    # transport keys
    for k in range(4):
        kx = 9 + k * 6
        p.box(kx, 31, kx + 5, 35, 1, fill=p.dark(kx, 31, 5, 4) if k else p.acc(kx, 31, 5, 4))


def worn_cassette(p):
    p.shadow(21, 35, 18, 3.2)
    cassette(p, 3, 7, 39, 30, worn=True)
    # slack tape spilling from the bottom edge
    p.path("M16 29C14 33 17 37 21 35.5C25 34 22 31 26 31.5C29 32 30 35 33 34.5", stroke=INK, sw=2.2)
    p.path("M16 29C14 33 17 37 21 35.5C25 34 22 31 26 31.5C29 32 30 35 33 34.5", stroke=p.accent, sw=1.2)


def microcassette(p):
    p.shadow(21, 34.5, 15, 3)
    x0, y0, x1, y1 = 7, 10, 35, 32
    p.body(x0, y0, x1, y1, 2, p.satin(x0, y0, x1 - x0, y1 - y0))
    # a wide window across the upper half, hubs close together
    wx0, wy0, wx1, wy1 = x0 + 3, y0 + 3, x1 - 3, y0 + 11
    p.box(wx0, wy0, wx1, wy1, 2, fill=p.deep(wx0, wy0, wx1 - wx0, wy1 - wy0))
    cy = (wy0 + wy1) / 2
    for cx in (16.5, 25.5):
        p.circle(cx, cy, 3.2, fill=SLATE_DARK, stroke=STEEL, sw=0.6)
        p.circle(cx, cy, 1.3, fill=FROST)
    # label below the window
    p.box(x0 + 3, y0 + 13, x1 - 3, y1 - 3, 1, fill=p.metal(x0 + 3, y0 + 13, x1 - x0 - 6, 6), stroke=STEEL)
    p.rect(x0 + 5, y0 + 15, 10, 1.5, fill=p.accent)
    p.rect(x0 + 5, y0 + 17.5, 6, 1, fill=STEEL)
    # the write-protect tab and the pinch-roller notches along the bottom edge
    p.rect(x1 - 7, y1 - 2.5, 3, 1.5, fill=SLATE_DARK)
    for hx in (x0 + 6, x0 + 9):
        p.rect(hx, y1 - 2.5, 1.5, 1.5, fill=SLATE_DARK)


def vhs_camcorder(p):
    p.shadow(21, 36.5, 19, 3.2)
    # hand strap and viewfinder on top
    p.box(17, 6, 33, 11, 2, fill=p.dark(17, 6, 16, 5))
    p.box(30, 5, 38, 11, 2, fill=p.dark(30, 5, 8, 6))
    p.ellipse(37.4, 8, 0.8, 2, fill=SLATE_MID)
    # body
    x0, y0, x1, y1 = 9, 10, 37, 33
    p.body(x0, y0, x1, y1, 3, p.satin(x0, y0, x1 - x0, y1 - y0))
    # cassette door
    p.box(17, 16, 34, 29, 2, fill=p.metal(17, 16, 17, 13), stroke=STEEL)
    p.rect(20, 19, 11, 1, fill=STEEL)
    p.rect(20, 21.5, 11, 1, fill=STEEL)
    p.rect(20, 24, 7, 1, fill=STEEL)
    # lens barrel out of the front
    p.box(2, 14, 11, 27, 2, fill=p.dark(2, 14, 9, 13))
    p.ellipse(3.2, 20.5, 1.6, 5, fill=p.radial([(0, p.acc_hi), (0.5, SLATE_MID), (1, GRAPHITE)], 3.2, 19, 5), stroke=INK, sw=0.75)
    p.line(6.5, 14.5, 6.5, 26.5, stroke=SLATE_MID, sw=0.75, cap="butt")
    # record light
    p.circle(13, 14, 1.4, fill=p.accent, stroke=INK, sw=0.5)
    p.circle(12.6, 13.6, 0.45, fill="#ffffff", opacity=0.8)


# =========================================================================================
# Saturation models
# =========================================================================================

def tape_reel(p):
    p.shadow(21, 38.5, 16, 3)
    cx, cy, r = 21, 20, 16.5
    flange = p.metal(cx - r, cy - r, 2 * r, 2 * r)
    p.circle(cx, cy, r, fill=flange, stroke=INK)
    # three wide cut-outs with rounded corners, showing the wound tape pack behind the flange
    for a in (-90, 30, 150):
        half = 42
        outer = arc_pts(cx, cy, r - 2.5, r - 2.5, a - half, a + half, 12)
        inner = arc_pts(cx, cy, 7.5, 7.5, a + half - 8, a - half + 8, 6)
        p.path(smooth(outer + inner, True), fill=p.radial([(0, SLATE_DARK), (0.55, CHARCOAL), (0.56, SLATE_DARK), (1, GRAPHITE)],
                                                          cx, cy, r - 2.5), stroke=INK, sw=0.75)
    # rings of the wound tape pack
    for k in (11.5, 13.5):
        p.circle(cx, cy, k, stroke=SLATE_MID, sw=0.4, opacity=0.8)
    p.circle(cx, cy, r - 1.2, stroke="#ffffff", sw=0.5, opacity=0.25)
    # hub with its three drive notches
    p.circle(cx, cy, 5.5, fill=p.satin(cx - 5.5, cy - 5.5, 11, 11), stroke=INK, sw=0.75)
    p.circle(cx, cy, 2.2, fill=GRAPHITE)
    for a in (-90, 30, 150):
        p.line(cx + 2 * math.cos(math.radians(a)), cy + 2 * math.sin(math.radians(a)),
               cx + 3.3 * math.cos(math.radians(a)), cy + 3.3 * math.sin(math.radians(a)), stroke=GRAPHITE, sw=1.3, cap="butt")
    # the loose end of the tape, with its coloured leader
    p.path("M34 27.5C36 31 37.5 33.5 40.5 36", stroke=INK, sw=2.4)
    p.path("M34 27.5C36 31 37.5 33.5 40.5 36", stroke=p.accent, sw=1.4)


def soft_clipper(p):
    p.shadow(21, 37.5, 18, 3.2)
    x0, y0, x1, y1 = 4, 5, 38, 35
    p.body(x0, y0, x1, y1, 3, p.satin(x0, y0, x1 - x0, y1 - y0))
    sx0, sy0, sx1, sy1 = x0 + 3, y0 + 3, x1 - 3, y1 - 8
    p.box(sx0, sy0, sx1, sy1, 2, fill=p.radial([(0, SLATE_DARK), (1, GRAPHITE)], 21, 16, 18))
    cx, cy = (sx0 + sx1) / 2, (sy0 + sy1) / 2
    hw, hh = (sx1 - sx0) / 2 - 2, (sy1 - sy0) / 2 - 2
    p.line(sx0 + 1.5, cy, sx1 - 1.5, cy, stroke=SLATE_MID, sw=0.5, cap="butt")
    p.line(cx, sy0 + 1.5, cx, sy1 - 1.5, stroke=SLATE_MID, sw=0.5, cap="butt")
    # straight line (no clipping) as a faint reference and the soft tanh knee over it
    p.line(cx - hh, cy + hh, cx + hh, cy - hh, stroke=SLATE, sw=0.5, opacity=0.5)
    pts = [(cx + hw * t, cy - hh * 0.82 * math.tanh(2.2 * t) / math.tanh(2.2)) for t in [i / 20 - 1 for i in range(41)]]
    d = smooth(pts)
    p.path(d, stroke=p.accent, sw=2.2, opacity=0.25)
    p.path(d, stroke=p.acc_hi, sw=1.1)
    # input and output knobs
    for kx in (x0 + 8, x1 - 8):
        p.circle(kx, y1 - 4, 2.5, fill=p.dark(kx - 2.5, y1 - 6.5, 5, 5), stroke=INK, sw=0.6)
        p.line(kx, y1 - 4, kx - 1.2, y1 - 5.8, stroke=CLOUD, sw=0.6)
    p.circle(21, y1 - 4, 1, fill=p.accent)


def tube(p):
    p.shadow(21, 39, 11, 2.5)
    # glow behind the glass
    p.circle(21, 21, 12, fill=p.radial([(0, ORANGE, 0.35), (1, ORANGE, 0)], 21, 21, 12))
    # glass envelope
    glass = "M13.5 32.5V12C13.5 6 16.5 3.5 21 3.5C25.5 3.5 28.5 6 28.5 12V32.5Z"
    p.path(glass, fill=p.linear([(0, SLATE_DARK, 0.9), (0.5, CHARCOAL, 0.85), (1, SLATE_DARK, 0.9)], 13, 0, 29, 0), stroke=STEEL)
    # getter flash at the top
    p.path("M15.2 9.5C15.8 6.4 18 5 21 5C24 5 26.2 6.4 26.8 9.5Z", fill=SLATE, opacity=0.55)
    # plate structure and the glowing filament
    p.box(16, 12, 26, 27, 1, fill=p.linear([(0, STEEL), (1, SLATE_DARK)], 16, 12, 26, 27), stroke=INK)
    p.line(21, 13, 21, 26, stroke=INK, sw=2.4, cap="butt")
    p.line(21, 14, 21, 25, stroke=p.radial([(0, "#fff1d6"), (0.5, p.accent), (1, ORANGE)], 21, 19.5, 6), sw=1.4, cap="round")
    p.line(17.5, 27, 17.5, 31, stroke=STEEL, sw=0.75, cap="butt")
    p.line(24.5, 27, 24.5, 31, stroke=STEEL, sw=0.75, cap="butt")
    p.line(21, 12, 21, 10, stroke=STEEL, sw=0.75, cap="butt")
    # glass highlight
    p.path("M15.6 28V12.5C15.6 9 17 6.7 19 5.8", stroke="#ffffff", sw=1, opacity=0.45)
    # base and pins
    p.box(12, 31, 30, 37, 2, fill=p.dark(12, 31, 18, 6))
    p.rect(13, 32, 16, 1, fill=SLATE, opacity=0.6)
    for px in (15, 19, 23, 27):
        p.rect(px - 0.5, 37, 1, 2.5, fill=CLOUD)


def fuzz(p):
    p.shadow(21, 39, 14, 2.5)
    x0, y0, x1, y1 = 8, 3, 34, 38
    p.body(x0, y0, x1, y1, 3, p.acc(x0, y0, x1 - x0, y1 - y0), light="#ffffff")
    # three knobs
    for kx, ky in ((13.5, 9.5), (28.5, 9.5), (21, 15)):
        p.circle(kx, ky + 0.6, 3.2, fill=INK, opacity=0.35)
        p.circle(kx, ky, 3.2, fill=p.dark(kx - 3, ky - 3, 6, 6), stroke=INK, sw=0.75)
        p.line(kx, ky, kx + 1.6, ky - 2.2, stroke=FROST, sw=0.75)
    # LED
    p.circle(21, 22, 1.3, fill=p.radial([(0, "#ffd0b8"), (1, "#d9361f")], 20.6, 21.6, 1.6), stroke=INK, sw=0.5)
    # panel and footswitch
    p.box(11, 25, 31, 36, 2, fill=p.linear([(0, SLATE_MID), (1, CHARCOAL)], 11, 25, 15, 36))
    p.circle(21, 30.5, 3.6, fill=p.metal(17.4, 26.9, 7.2, 7.2), stroke=INK, sw=0.75)
    p.circle(21, 30.5, 2, stroke=SLATE, sw=0.6)
    # jacks on the sides
    p.rect(6, 10, 2, 4, fill=SLATE_DARK)
    p.rect(34, 10, 2, 4, fill=SLATE_DARK)


def diode(p):
    p.shadow(21, 35, 17, 2.5)
    # leads
    p.line(2.5, 25, 11, 25, stroke=INK, sw=2.2)
    p.line(31, 25, 39.5, 25, stroke=INK, sw=2.2)
    p.line(2.5, 25, 11, 25, stroke=p.linear([(0, FROST), (1, SLATE)], 0, 24, 0, 26), sw=1.2)
    p.line(31, 25, 39.5, 25, stroke=p.linear([(0, FROST), (1, SLATE)], 0, 24, 0, 26), sw=1.2)
    # body with its cathode band
    p.box(10, 19, 32, 31, 5, fill=p.linear([(0, SLATE_MID), (0.35, SLATE_DARK), (1, GRAPHITE)], 0, 19, 0, 31))
    p.rect(25, 19.5, 3.5, 11, fill=p.linear([(0, p.acc_hi), (1, p.acc_lo)], 0, 19, 0, 31))
    p.rect(11, 20.5, 20, 1.2, r=0.6, fill="#ffffff", opacity=0.18)
    # the symbol the diode is known by, printed above it
    p.path(p.poly([(13, 7.5), (13, 15.5), (21, 11.5)]), fill=p.accent, stroke=INK, sw=0.5)
    p.line(21.5, 7, 21.5, 16, stroke=p.accent, sw=1.5, cap="butt")
    p.line(7, 11.5, 13, 11.5, stroke=SLATE, sw=1, cap="butt")
    p.line(22, 11.5, 29, 11.5, stroke=SLATE, sw=1, cap="butt")


# =========================================================================================
# Reverb types
# =========================================================================================

def spring(p):
    p.shadow(21, 34, 19, 3)
    # the pan
    x0, y0, x1, y1 = 2, 11, 40, 31
    p.body(x0, y0, x1, y1, 2, p.satin(x0, y0, x1 - x0, y1 - y0))
    p.box(x0 + 2, y0 + 2, x1 - 2, y1 - 2, 1, fill=p.deep(x0 + 2, y0 + 2, x1 - x0 - 4, y1 - y0 - 4), stroke=SLATE_DARK)
    # transducers at both ends
    for tx in (5, 32):
        p.box(tx, y0 + 4, tx + 5, y1 - 4, 1, fill=p.metal(tx, y0 + 4, 5, y1 - y0 - 8))
        p.rect(tx + 1, y0 + 6, 3, 1, fill=STEEL)
    # two coiled springs
    for cy in (17, 25):
        x = 10.5
        d = "M10 %s" % n(cy)
        while x < 31.5:
            d += "C%s %s %s %s %s %s" % (n(x + 0.2), n(cy - 3.2), n(x + 1.5), n(cy - 3.2), n(x + 1.4), n(cy))
            d += "C%s %s %s %s %s %s" % (n(x + 1.3), n(cy + 3.2), n(x + 0.1), n(cy + 3.2), n(x + 1.4), n(cy))
            x += 1.4
        p.path(d, stroke=INK, sw=1.2)
        p.path(d, stroke=p.linear([(0, p.acc_hi), (1, p.acc_lo)], 0, cy - 3, 0, cy + 3), sw=0.6)


def room(p):
    p.shadow(21, 38, 19, 2.5)
    # an open box: back wall, floor, two side walls, seen from the front
    bx0, by0, bx1, by1 = 12, 9, 30, 25
    p.path(p.poly([(3, 3), (12, 9), (12, 25), (3, 34)]), fill=p.linear([(0, CLOUD), (1, STEEL)], 3, 3, 12, 34), stroke=INK)
    p.path(p.poly([(39, 3), (30, 9), (30, 25), (39, 34)]), fill=p.linear([(0, STEEL), (1, SLATE_MID)], 30, 3, 39, 34), stroke=INK)
    p.path(p.poly([(3, 3), (39, 3), (30, 9), (12, 9)]), fill=p.linear([(0, SLATE), (1, STEEL)], 0, 3, 0, 9), stroke=INK)
    p.path(p.poly([(3, 34), (12, 25), (30, 25), (39, 34)]), fill=p.linear([(0, SLATE_MID), (1, SLATE_DARK)], 0, 25, 0, 34), stroke=INK)
    p.rect(bx0, by0, bx1 - bx0, by1 - by0, fill=p.metal(bx0, by0, bx1 - bx0, by1 - by0), stroke=INK)
    # a window on the back wall and a speaker sending waves into the room
    p.box(23, 11, 29, 16, 1, fill=p.linear([(0, FROST), (1, p.acc_hi)], 23, 11, 29, 16), stroke=STEEL)
    p.line(26, 11.5, 26, 15.5, stroke=STEEL, sw=0.5, cap="butt")
    p.box(14, 15, 19, 24, 1, fill=p.dark(14, 15, 5, 9))
    p.circle(16.5, 18, 1.1, fill=SLATE)
    p.circle(16.5, 21.5, 1.5, fill=SLATE)
    for k, r in enumerate((4, 6.8, 9.6)):
        pts = arc_pts(17, 21.5, r, r * 0.8, -40, 40, 12)
        p.path(smooth(pts), stroke=p.accent, sw=1.2, opacity=1 - k * 0.28)


def hall(p):
    p.shadow(21, 38.5, 19, 2.5)
    # pediment
    p.path(p.poly([(3, 13), (21, 3.5), (39, 13)]), fill=p.metal(3, 3, 36, 10), stroke=INK)
    p.path(p.poly([(11, 11.5), (21, 6.3), (31, 11.5)]), fill=p.linear([(0, p.acc_hi), (1, p.acc_lo)], 11, 6, 31, 12), stroke=INK, sw=0.6)
    p.box(3, 12, 39, 16, 1, fill=p.satin(3, 12, 36, 4))
    # columns on the back wall shadow
    p.rect(5, 16, 32, 17, fill=p.deep(5, 16, 32, 17))
    for k in range(5):
        cx = 7 + k * 7
        p.box(cx, 16, cx + 4, 33, 0, fill=p.linear([(0, FROST), (0.5, CLOUD), (1, STEEL)], cx, 0, cx + 4, 0))
        p.rect(cx - 0.5, 16, 5, 1.5, fill=CLOUD, stroke=INK, sw=0.5)
    # steps
    p.box(3, 33, 39, 36, 0, fill=p.satin(3, 33, 36, 3))
    p.box(1, 35, 41, 38, 0, fill=p.linear([(0, SLATE), (1, STEEL)], 0, 35, 0, 38))


def chamber(p):
    p.shadow(21, 38.5, 18, 2.5)
    # a vaulted, tiled echo chamber in section: arch wall, tiled inside, speaker and microphone
    outer = "M3 37.5V17C3 9 11 3.5 21 3.5C31 3.5 39 9 39 17V37.5Z"
    inner = "M7 37.5V18C7 11.5 13 7.5 21 7.5C29 7.5 35 11.5 35 18V37.5Z"
    p.path(outer, fill=p.satin(3, 3, 36, 35), stroke=INK)
    p.path(inner, fill=p.linear([(0, CLOUD), (1, SLATE)], 7, 7, 20, 38), stroke=INK)
    # tile grid
    for y in range(12, 37, 4):
        half = 14 if y > 17 else 14 - (18 - y) * 0.9
        xl = 21 - (math.sqrt(max(0, 14 ** 2 - (18 - y) ** 2 * 1.45)) if y < 18 else 14)
        xr = 42 - xl
        p.line(xl + 0.6, y + 0.5, xr - 0.6, y + 0.5, stroke=STEEL, sw=0.5, opacity=0.8, cap="butt")
    for x in range(11, 34, 5):
        p.line(x + 0.5, 18, x + 0.5, 37, stroke=STEEL, sw=0.5, opacity=0.8, cap="butt")
    # speaker (left) and microphone (right) with reflections between them
    p.box(8, 28, 14, 36, 1, fill=p.dark(8, 28, 6, 8))
    p.circle(11, 32, 1.6, fill=SLATE)
    p.path("M13 30L21 13L26 31L29.5 23", stroke=p.accent, sw=1, opacity=0.95)
    p.path("M13 33L17 21L24 34", stroke=p.acc_hi, sw=0.75, opacity=0.6)
    p.line(31, 26, 31, 36.5, stroke=INK, sw=0.75)
    p.path("M29.4 20.5C29.4 19.5 30.1 19 31 19C31.9 19 32.6 19.5 32.6 20.5V24.5C32.6 25.5 31.9 26 31 26C30.1 26 29.4 25.5 29.4 24.5Z",
           fill=p.metal(29, 19, 4, 7), stroke=INK, sw=0.6)


def plate(p):
    p.shadow(21, 38.5, 19, 2.5)
    # frame
    x0, y0, x1, y1 = 2, 4, 40, 36
    p.body(x0, y0, x1, y1, 3, p.dark(x0, y0, x1 - x0, y1 - y0), light=SLATE)
    p.box(x0 + 2, y0 + 2, x1 - 2, y1 - 2, 2, fill=GRAPHITE, stroke=INK)
    # the plate, hung from its corners by short springs
    px0, py0, px1, py1 = 9, 10, 33, 30
    for (ax, ay), (bx, by) in (((x0 + 4, y0 + 4), (px0 + 1, py0 + 1)), ((x1 - 4, y0 + 4), (px1 - 1, py0 + 1)),
                               ((x0 + 4, y1 - 4), (px0 + 1, py1 - 1)), ((x1 - 4, y1 - 4), (px1 - 1, py1 - 1))):
        p.line(ax, ay, bx, by, stroke=SLATE, sw=1.6, opacity=0.9)
        p.line(ax, ay, bx, by, stroke=GRAPHITE, sw=0.6, opacity=0.9, cap="butt")
        p.circle(ax, ay, 1, fill=STEEL)
    p.box(px0, py0, px1, py1, 1, fill=p.linear([(0, FROST), (0.45, CLOUD), (0.5, MIST), (1, SLATE)], px0, py0, px1, py1))
    # the driver at the centre and ripples spreading over the plate
    for k, r in enumerate((4.5, 7, 9.5)):
        p.ellipse(21, 20, r, r * 0.72, stroke=p.accent, sw=0.75, opacity=0.9 - k * 0.25)
    p.circle(21, 20, 2.6, fill=p.dark(18.4, 17.4, 5.2, 5.2), stroke=INK, sw=0.6)
    p.circle(21, 20, 1, fill=p.accent)


PICTURES = [
    ("vinyl.svg", "noise", vinyl),
    ("Tape_noise.svg", "noise", tape_noise),
    ("VHS.svg", "noise", vhs),
    ("Gramophone.svg", "noise", gramophone),
    ("Radio.svg", "noise", radio),
    ("Film_Projector.svg", "noise", film_projector),
    ("Noises.svg", "noise", noises),
    ("Weather.svg", "noise", weather),
    ("turntable.svg", "modulation", turntable),
    ("waped_LP.svg", "modulation", warped_lp),
    ("Off_center.svg", "modulation", off_center),
    ("Reel_to_Reel.svg", "modulation", reel_to_reel),
    ("Worn_Casette.svg", "modulation", worn_cassette),
    ("Microcasette.svg", "modulation", microcassette),
    ("VHS_Camcorder.svg", "modulation", vhs_camcorder),
    ("Tape.svg", "saturation", tape_reel),
    ("Soft_Clipper.svg", "saturation", soft_clipper),
    ("Tube.svg", "saturation", tube),
    ("Fuzz.svg", "saturation", fuzz),
    ("Diode.svg", "saturation", diode),
    ("Spring_icon.svg", "reverb", spring),
    ("Room_icon.svg", "reverb", room),
    ("Hall_icon.svg", "reverb", hall),
    ("Chamber_icon.svg", "reverb", chamber),
    ("Plate_icon.svg", "reverb", plate),
]


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, "..", "art")
    os.makedirs(out, exist_ok=True)
    for file, module, draw in PICTURES:
        p = Pic(file, ACCENTS[module])
        draw(p)
        with open(os.path.join(out, file), "w", encoding="utf-8", newline="\n") as f:
            f.write(p.svg())
    print("wrote %d pictures to %s" % (len(PICTURES), os.path.normpath(out)))


if __name__ == "__main__":
    main()
