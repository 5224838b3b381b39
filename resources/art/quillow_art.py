#!/usr/bin/env python3
"""Writes the SVG sources of all Quillow pictures into one folder.

This program is the source of the artwork: every picture is drawn here from
plain shapes (circles, ellipses and Bezier paths), so a change to the
figure shows up in every sheet at once.  tools/render-art.sh runs it into a
scratch folder, renders each SVG with rsvg-convert and turns the result
into the BMP and ICO files under resources/.  Python standard library only.

Usage: quillow_art.py OUTDIR                  writes OUTDIR/<name>.svg for every picture
       quillow_art.py --scale PERCENT OUTDIR  writes the sprites only, for a display scaled to PERCENT
       quillow_art.py --list                  prints "<name> <kind>" lines, one a picture

A scaled sprite is the same drawing at a larger pixel size: its SVG keeps the
100 % coordinates in its viewBox and names the scaled width and height, so
the renderer draws the shapes themselves larger (crisp edges, outlines as
thick as the scale asks) rather than enlarging pixels.

Kinds: "sprite" (rendered on a transparent ground, keyed to pure green
later), "opaque:<colour>" (rendered on that ground colour), "icon:<size>".
"""

import math
import os
import sys

# ---------------------------------------------------------------- palette --
INK = "#1e2a1a"          # outline: a very dark green-black
HAT = "#2f9a3c"
HAT_DARK = "#1f6e2a"
HAT_LIGHT = "#62c05a"
BAND = "#2b2622"
GOLD = "#f2c230"
SKIN = "#f8d0a8"
SKIN_DARK = "#eaaa82"
NOSE = "#f1a57f"
CHEEK = "#f49c8c"
HAIR = "#e8752a"
HAIR_DARK = "#c2561a"
COAT = "#45a849"
COAT_DARK = "#2f7f35"
COAT_LIGHT = "#72c866"
SHIRT = "#ffffff"
TROUSERS = "#74502d"
TROUSERS_DARK = "#5a3b20"
SHOE = "#35302c"
MOUTH = "#8a2a2a"
TONGUE = "#e2666a"
PUPIL = "#1b1b1b"
LEAF = "#3fae3f"
LEAF_DARK = "#23812c"
LEAF_LIGHT = "#8cd870"
STEM = "#2e8f34"
TEXT_DARK = "#1c2a4a"

_ids = [0]
_scale = [100]  # percent of the 100 % pixel size that svg() names


def uid(prefix):
    _ids[0] += 1
    return "%s%d" % (prefix, _ids[0])


def f(v):
    """A number as short, stable SVG text."""
    s = "%.2f" % v
    s = s.rstrip("0").rstrip(".")
    return "0" if s in ("-0", "") else s


def pts(*coords):
    return " ".join(f(c) for c in coords)


# ------------------------------------------------------------ primitives --
def shape(d, fill, lw, shade=None, light=None, stroke=INK):
    """A filled path with optional cel shading clipped to it and an outline on top.

    shade and light are (path, colour) pairs; a path may hold a third item,
    True, to be filled with the even-odd rule (a ring)."""
    out = []
    if shade or light:
        cid = uid("s")
        out.append('<clipPath id="%s"><path d="%s"/></clipPath>' % (cid, d))
        out.append('<path d="%s" fill="%s"/>' % (d, fill))
        out.append('<g clip-path="url(#%s)">' % cid)
        for part in (shade, light):
            if part:
                rule = ' fill-rule="evenodd"' if len(part) > 2 and part[2] else ""
                out.append('<path d="%s" fill="%s"%s/>' % (part[0], part[1], rule))
        out.append("</g>")
        if lw:
            out.append('<path d="%s" fill="none" stroke="%s" stroke-width="%s" '
                       'stroke-linejoin="round"/>' % (d, stroke, f(lw)))
    else:
        if lw:
            out.append('<path d="%s" fill="%s" stroke="%s" stroke-width="%s" '
                       'stroke-linejoin="round"/>' % (d, fill, stroke, f(lw)))
        else:
            out.append('<path d="%s" fill="%s"/>' % (d, fill))
    return "".join(out)


def ellipse_d(cx, cy, rx, ry):
    return "M %s A %s 0 1 0 %s A %s 0 1 0 %s Z" % (
        pts(cx - rx, cy), pts(rx, ry), pts(cx + rx, cy), pts(rx, ry), pts(cx - rx, cy))


def ellipse(cx, cy, rx, ry, fill, lw, stroke=INK, rot=0):
    t = ' transform="rotate(%s %s)"' % (f(rot), pts(cx, cy)) if rot else ""
    if lw:
        return '<ellipse cx="%s" cy="%s" rx="%s" ry="%s" fill="%s" stroke="%s" stroke-width="%s"%s/>' % (
            f(cx), f(cy), f(rx), f(ry), fill, stroke, f(lw), t)
    return '<ellipse cx="%s" cy="%s" rx="%s" ry="%s" fill="%s"%s/>' % (
        f(cx), f(cy), f(rx), f(ry), fill, t)


def line(d, col, w, cap="round"):
    return ('<path d="%s" fill="none" stroke="%s" stroke-width="%s" stroke-linecap="%s" '
            'stroke-linejoin="round"/>' % (d, col, f(w), cap))


def limb(points, width, col, lw):
    """A sleeve or trouser leg: a thick round-capped polyline with an outline."""
    d = "M " + " L ".join(pts(x, y) for x, y in points)
    return line(d, INK, width + 2 * lw) + line(d, col, width)


def group(body, transform=None):
    if transform:
        return '<g transform="%s">%s</g>' % (transform, body)
    return "<g>%s</g>" % body


# ---------------------------------------------------------------- clover --
def heart_d(s):
    """One heart-shaped clover leaf, its point at the origin, growing upwards."""
    k = s
    return ("M 0 0 C %s %s %s Z" % (
        pts(-0.18 * k, -0.22 * k, -0.66 * k, -0.42 * k, -0.6 * k, -0.76 * k),
        "C " + pts(-0.55 * k, -1.04 * k, -0.16 * k, -1.1 * k, 0, -0.84 * k),
        "C " + pts(0.16 * k, -1.1 * k, 0.55 * k, -1.04 * k, 0.6 * k, -0.76 * k)
        + " C " + pts(0.66 * k, -0.42 * k, 0.18 * k, -0.22 * k, 0, 0)))


def clover(cx, cy, size, lw, angle=0, stem=True, detail=True):
    """A four-leaf clover centred at (cx, cy); size is one leaf's length."""
    out = []
    if stem:
        d = "M %s Q %s %s" % (pts(0, 0), pts(size * 0.1, size * 0.95), pts(size * 0.7, size * 1.3))
        out.append(line(d, INK, size * 0.16 + 2 * lw))
        out.append(line(d, STEM, size * 0.16))
    for i in range(4):
        rot = 45 + 90 * i
        leaf = heart_d(size)
        body = shape(leaf, LEAF, lw,
                     shade=("M %s L %s L %s Z" % (pts(0, 0), pts(size, -size * 0.2), pts(size, -size * 1.2)),
                            LEAF_DARK) if detail else None)
        if detail:
            body += shape("M %s C %s %s Z" % (
                pts(-size * 0.12, -size * 0.5),
                pts(-size * 0.5, -size * 0.55, -size * 0.55, -size * 0.9, -size * 0.33, -size * 0.9),
                "C " + pts(-size * 0.18, -size * 0.9, -size * 0.12, -size * 0.75, -size * 0.12, -size * 0.5)),
                LEAF_LIGHT, 0)
            body += line("M %s L %s" % (pts(0, -size * 0.08), pts(0, -size * 0.62)), LEAF_DARK, max(lw * 0.55, 0.6))
        out.append(group(body, "rotate(%s)" % f(rot)))
    return group("".join(out), "translate(%s) rotate(%s)" % (pts(cx, cy), f(angle)))


# ----------------------------------------------------------------- figure --
# The figure is drawn in "figure units": the head is a circle of radius 20,
# the top of the hat is at y = 0, the figure's middle at x = 0 and the soles
# of its shoes near y = 147.  Each picture scales it to its own size.

def hat(lw, side=False):
    out = []
    # brim
    brim = ellipse_d(0, 30, 27 if not side else 26, 5.5 if not side else 4.5)
    out.append(shape(brim, HAT, lw, shade=("M -30 30 L 30 30 L 30 40 L -30 40 Z", HAT_DARK)))
    # crown
    crown = "M -15 31 L -18 4.5 Q 0 7.5 18 4.5 L 15 31 Q 0 34 -15 31 Z"
    out.append(shape(crown, HAT, lw,
                     shade=("M 8 0 L 20 0 L 20 40 L 7 40 Z", HAT_DARK),
                     light=("M -13.5 6 L -10.5 6 L -9 26 L -12 26 Z", HAT_LIGHT)))
    out.append(shape(ellipse_d(0, 4.5, 18, 3.6), HAT_LIGHT, lw))
    # band and buckle
    band = "M -16.3 21 Q 0 23 16.3 21 L 15.4 29 Q 0 31.5 -15.4 29 Z"
    out.append(shape(band, BAND, lw))
    if side:
        out.append(shape("M 7 21 L 14.5 20.5 L 14 29.2 L 7 30 Z", GOLD, lw * 0.8))
        out.append(shape("M 9.3 23.5 L 12.3 23.3 L 12.1 27.2 L 9.3 27.5 Z", BAND, 0))
    else:
        out.append(shape("M -5.5 20.5 L 5.5 20.5 L 5.5 30.2 L -5.5 30.2 Z", GOLD, lw * 0.8))
        out.append(shape("M -2.6 23.2 L 2.6 23.2 L 2.6 27.5 L -2.6 27.5 Z", BAND, 0))
    return "".join(out)


def eyes_front(lw, look=(0, 0), mood="happy"):
    out = []
    rx, ry = (3.7, 5.3) if mood == "surprised" else (3.3, 4.6)
    for ex in (-7.5, 7.5):
        px, py = ex + look[0], 45.5 + look[1]
        out.append(ellipse(px, py, rx, ry, PUPIL, 0))
        out.append(ellipse(px - 1.1, py - 1.7, 1.4, 1.5, "#ffffff", 0))
    # eyebrows
    lift = -1.5 if mood == "surprised" else 0
    for ex in (-7.5, 7.5):
        d = "M %s Q %s %s" % (pts(ex - 4.5, 37.2 + lift), pts(ex, 34.5 + lift), pts(ex + 4.5, 37.2 + lift))
        out.append(line(d, HAIR_DARK, 2.2))
    return "".join(out)


def mouth_front(lw, mood):
    if mood == "open":
        d = "M -8 57 Q 0 59.5 8 57 Q 7 67.5 0 67.5 Q -7 67.5 -8 57 Z"
        cid = uid("m")
        return ('<clipPath id="%s"><path d="%s"/></clipPath><path d="%s" fill="%s"/>'
                '<g clip-path="url(#%s)">%s</g>%s' % (
                    cid, d, d, MOUTH, cid, ellipse(0, 67, 5, 3.4, TONGUE, 0),
                    '<path d="%s" fill="none" stroke="%s" stroke-width="%s" stroke-linejoin="round"/>'
                    % (d, INK, f(lw * 0.8))))
    if mood == "surprised":
        return ellipse(0, 61, 2.6, 3.2, MOUTH, lw * 0.7)
    return line("M -7 58 Q 0 64.5 7 58", INK, lw * 0.85)


def head_front(lw, look=(0, 0), mood="happy"):
    out = []
    # hair tufts on both sides, under the hat
    for sx in (-1, 1):
        for (hx, hy, r) in ((19.5, 43, 7), (21, 51.5, 6), (17.5, 58, 5)):
            out.append(ellipse(sx * hx, hy, r, r, HAIR, lw))
    for sx in (-1, 1):
        out.append(ellipse(sx * 19.5, 50.5, 5.2, 5.6, SKIN, lw))
        out.append(ellipse(sx * 19.8, 50.8, 2.2, 2.8, SKIN_DARK, 0))
    head = ellipse_d(0, 48, 20, 20)
    # shade: the crescent on the lower right left over by an offset circle
    out.append(shape(head, SKIN, lw, shade=(ellipse_d(-5, 43, 21, 22) + " M -40 0 L 40 0 L 40 80 L -40 80 Z",
                                             SKIN_DARK, True)))
    out.append(ellipse(-12.5, 54.5, 4, 2.6, CHEEK, 0))
    out.append(ellipse(12.5, 54.5, 4, 2.6, CHEEK, 0))
    out.append(eyes_front(lw, look, mood))
    out.append(ellipse(0, 52, 4, 3.4, NOSE, lw * 0.6, stroke="#b8694a"))
    out.append(ellipse(-1.2, 51, 1.3, 1, "#fbd9c3", 0))
    out.append(mouth_front(lw, mood))
    return "".join(out)


def coat_front(lw, legs=False):
    out = []
    if legs:
        for sx in (-1, 1):
            out.append(limb([(sx * 9, 104), (sx * 10, 136)], 13, TROUSERS, lw))
            out.append(shape("M %s Q %s %s Q %s %s Z" % (
                pts(sx * 4, 146), pts(sx * 4, 135), pts(sx * 13, 135.5),
                pts(sx * 25, 137), pts(sx * 24, 146)), SHOE, lw))
            out.append(shape("M %s L %s L %s L %s Z" % (
                pts(sx * 10, 136.5), pts(sx * 15, 136.5), pts(sx * 15, 140.5), pts(sx * 10, 140.5)),
                GOLD, lw * 0.5))
    coat = "M -12 64 Q -28 65 -31 82 L -32.5 110 Q 0 114 32.5 110 L 31 82 Q 28 65 12 64 Z"
    out.append(shape(coat, COAT, lw,
                     shade=("M 17 60 Q 24 90 20 125 L 40 125 L 40 60 Z", COAT_DARK),
                     light=("M -26 74 Q -29 90 -29 112 L -25 112 Q -25 90 -22 74 Z", COAT_LIGHT)))
    # white shirt in the V of the coat, with a small bow tie
    out.append(shape("M -11 64.5 L 0 80 L 11 64.5 Q 0 67 -11 64.5 Z", SHIRT, lw * 0.8))
    out.append(shape("M 0 69 L -7 65 L -7 73 Z M 0 69 L 7 65 L 7 73 Z", HAT_DARK, lw * 0.7))
    out.append(ellipse(0, 69, 2.2, 2.2, HAT_DARK, lw * 0.6))
    out.append(line("M 0 80 L 0 98", COAT_DARK, 1.6))
    for by in (85.5, 92.5):
        out.append(ellipse(0, by, 2.4, 2.4, GOLD, lw * 0.6))
    # belt
    belt = "M -32 97 Q 0 100.5 32 97 L 32.3 104 Q 0 107.5 -32.3 104 Z"
    out.append(shape(belt, BAND, lw))
    out.append(shape("M -6 96.5 L 6 96.5 L 6 106 L -6 106 Z", GOLD, lw * 0.8))
    out.append(shape("M -2.8 99 L 2.8 99 L 2.8 103.4 L -2.8 103.4 Z", BAND, 0))
    return "".join(out)


def hand(x, y, lw, r=6.2):
    return ellipse(x, y, r, r, SKIN, lw) + ellipse(x + r * 0.35, y + r * 0.35, r * 0.45, r * 0.4, SKIN_DARK, 0)


def waving_hand(x, y, lw, tilt=0):
    """An open palm with four fingers and a thumb, fingers up."""
    out = []
    for i, dx in enumerate((-4.5, -1.5, 1.5, 4.5)):
        h = 7.5 if i in (1, 2) else 6.5
        out.append(shape("M %s L %s A 1.6 1.6 0 0 1 %s L %s Z" % (
            pts(x + dx - 1.6, y - 2), pts(x + dx - 1.6, y - 2 - h + 1.6), pts(x + dx + 1.6, y - 2 - h + 1.6),
            pts(x + dx + 1.6, y - 2)), SKIN, lw * 0.7))
    out.append(shape("M %s Q %s %s Z" % (pts(x - 5, y + 1), pts(x - 12, y - 4), pts(x - 6, y - 3)), SKIN, lw * 0.7))
    out.append(ellipse(x, y + 1.5, 6.5, 5.5, SKIN, lw))
    body = "".join(out)
    if tilt:
        body = group(body, "rotate(%s %s)" % (f(tilt), pts(x, y)))
    return body


def gripping_hand(x, y, lw, flip=False):
    """A hand holding on to the edge below it: a mitten seen from above, fingers down."""
    s = -1 if flip else 1
    out = [shape("M %s Q %s %s Q %s %s L %s Q %s %s Z" % (
        pts(x - 8, y + 8), pts(x - 9, y - 4), pts(x, y - 5), pts(x + 9, y - 4), pts(x + 8, y + 8),
        pts(x + 8, y + 9), pts(x, y + 10), pts(x - 8, y + 9)), SKIN, lw)]
    for dx in (-3, 1.5, 5.5):
        out.append(line("M %s L %s" % (pts(x + s * dx, y + 2), pts(x + s * dx, y + 8)), "#b8694a", lw * 0.55))
    out.append(ellipse(x - s * 6, y + 0.5, 3, 4.2, SKIN, lw * 0.8))
    return "".join(out)


def figure_front(lw, look=(0, 0), mood="happy", arms="down", legs=False):
    """The figure seen from the front, to the waist or (legs=True) whole.  arms: 'down' or 'wave'."""
    out = []
    if arms == "wave":
        # left arm (viewer's left) hangs, right arm waves above the shoulder
        out.append(limb([(-25, 72), (-31, 86), (-31, 98)], 11, COAT, lw))
        out.append(coat_front(lw, legs))
        out.append(limb([(25, 72), (37, 64), (40, 46)], 11, COAT, lw))
        out.append(waving_hand(40.5, 41, lw, tilt=12))
        out.append(hand(-31, 101, lw))
        out.append(head_front(lw, look, mood))
        out.append(hat(lw))
    elif arms == "down":
        out.append(limb([(-25, 72), (-31, 86), (-31, 98)], 11, COAT, lw))
        out.append(limb([(25, 72), (31, 86), (31, 98)], 11, COAT, lw))
        out.append(coat_front(lw, legs))
        out.append(hand(-31, 101, lw))
        out.append(hand(31, 101, lw))
        out.append(head_front(lw, look, mood))
        out.append(hat(lw))
    else:
        raise ValueError(arms)
    return "".join(out)


def head_side(lw):
    out = []
    # hair at the back of the head
    for (hx, hy, r) in ((-16, 42, 8), (-19.5, 50, 7.5), (-16.5, 58.5, 6.5), (-9, 62.5, 5)):
        out.append(ellipse(hx, hy, r, r, HAIR, lw))
    head = ellipse_d(0, 48, 20, 20)
    out.append(shape(head, SKIN, lw))
    out.append(ellipse(-6.5, 52, 3.2, 4.4, SKIN_DARK, 1.3, stroke="#c07b57"))
    out.append(ellipse(8.5, 55, 4, 2.6, CHEEK, 0))
    # eyes: the near one, then the far one a bit narrower
    for ex, rx in ((6.5, 3.5), (15.2, 2.9)):
        out.append(ellipse(ex, 45.5, rx, 5, PUPIL, 0))
        out.append(ellipse(ex - 1, 43.6, 1.3, 1.5, "#ffffff", 0))
    out.append(line("M 2.5 37.5 Q 6.5 34.8 10.5 37", HAIR_DARK, 2.2))
    out.append(line("M 12.8 37 Q 15.5 35.2 18 36.8", HAIR_DARK, 2))
    out.append(ellipse(20.5, 52, 4.6, 3.8, NOSE, lw * 0.6, stroke="#b8694a"))
    out.append(ellipse(19.5, 50.9, 1.4, 1, "#fbd9c3", 0))
    out.append(line("M 6.5 58.5 Q 12 63.5 17.5 58", INK, lw * 0.85))
    return "".join(out)


def figure_side(lw, near_leg, far_leg, near_arm, far_arm, lift_near=0, lift_far=0):
    """The figure walking to the right.  Angles in degrees from the vertical, positive = forwards."""
    out = []

    def leg(hip, ang, lift, col):
        a = math.radians(ang)
        length = 35 - lift
        fx, fy = hip[0] + length * math.sin(a), hip[1] + length * math.cos(a)
        s = limb([hip, (fx, fy)], 12, col, lw)
        tilt = ang * 0.35 if ang < 0 else ang * 0.15
        shoe = shape("M %s Q %s %s Q %s %s Z" % (
            pts(fx - 7, fy + 4.5), pts(fx - 7, fy - 6), pts(fx + 3, fy - 5),
            pts(fx + 15, fy - 3), pts(fx + 13, fy + 4.5)), SHOE, lw)
        shoe += shape("M %s L %s L %s L %s Z" % (
            pts(fx - 1, fy - 4.5), pts(fx + 3.5, fy - 4.5), pts(fx + 3.5, fy - 0.5), pts(fx - 1, fy - 0.5)),
            GOLD, lw * 0.5)
        return s + group(shoe, "rotate(%s %s)" % (f(-tilt if ang < 0 else tilt), pts(fx, fy)))

    def arm(ang, col, hand_col):
        a = math.radians(ang)
        b = math.radians(ang + 18)
        sx, sy = 0, 74
        ex, ey = sx + 14 * math.sin(a), sy + 14 * math.cos(a)
        hx, hy = ex + 13 * math.sin(b), ey + 13 * math.cos(b)
        return limb([(sx, sy), (ex, ey), (hx, hy)], 10.5, col, lw) + ellipse(hx, hy + 1, 5.6, 5.6, hand_col, lw)

    out.append(arm(far_arm, COAT_DARK, SKIN_DARK))
    out.append(leg((-3, 105), far_leg, lift_far, TROUSERS_DARK))
    out.append(leg((3, 105), near_leg, lift_near, TROUSERS))
    coat = "M -12 64 Q 14 62 17 82 Q 19.5 100 15.5 110 Q 0 113 -15.5 110 Q -18.5 96 -17 82 Q -16 67 -12 64 Z"
    out.append(shape(coat, COAT, lw,
                     shade=("M -30 60 L -10 60 Q -14 90 -9 125 L -30 125 Z", COAT_DARK),
                     light=("M 10 72 Q 15 85 15 100 L 12 100 Q 12 85 7 72 Z", COAT_LIGHT)))
    out.append(shape("M 5 64 Q 11 64.5 13.5 68 L 8 78 Z", SHIRT, lw * 0.8))
    out.append(shape("M 11 69 L 6 65 L 6 73 Z M 11 69 L 16 66 L 15.5 72.5 Z", HAT_DARK, lw * 0.7))
    for by, bx in ((81, 14.5), (89.5, 15.6)):
        out.append(ellipse(bx, by, 2.2, 2.2, GOLD, lw * 0.6))
    belt = "M -18 96 Q 0 99 18.5 96 L 18.6 103 Q 0 106 -18 103 Z"
    cid = uid("b")
    out.append('<clipPath id="%s"><path d="%s"/></clipPath>' % (cid, coat))
    out.append('<g clip-path="url(#%s)">%s</g>' % (cid, shape(belt, BAND, lw)))
    out.append(shape("M 8 96 L 18 95.5 L 18 104.5 L 8 105 Z", GOLD, lw * 0.8))
    out.append(shape("M 10.6 98.5 L 15.4 98.3 L 15.4 102.3 L 10.6 102.5 Z", BAND, 0))
    out.append(line(coat.replace(" Z", ""), INK, lw))
    out.append(head_side(lw))
    out.append(group(hat(lw, side=True), "rotate(-4 0 30)"))
    out.append(arm(near_arm, COAT, SKIN))
    return "".join(out)


# --------------------------------------------------------------- sheets --
def svg(width, height, body, background=None):
    """A picture of width x height units, as many pixels at 100 % and proportionally more when scaled."""
    if (width * _scale[0]) % 100 or (height * _scale[0]) % 100:
        raise ValueError("%d x %d is no whole number of pixels at %d %%" % (width, height, _scale[0]))
    bg = '<rect width="%d" height="%d" fill="%s"/>' % (width, height, background) if background else ""
    return ('<?xml version="1.0" encoding="UTF-8"?>\n'
            '<svg xmlns="http://www.w3.org/2000/svg" width="%d" height="%d" viewBox="0 0 %d %d">\n'
            '%s%s\n</svg>\n' % (width * _scale[0] // 100, height * _scale[0] // 100, width, height, bg, body))


def cells(width, height, cols, rows, drawings):
    """Places one drawing per cell, each clipped to its cell."""
    cw, ch = width // cols, height // rows
    out = []
    for i, d in enumerate(drawings):
        x, y = (i % cols) * cw, (i // cols) * ch
        cid = uid("cell")
        out.append('<clipPath id="%s"><rect x="%d" y="%d" width="%d" height="%d"/></clipPath>' % (
            cid, x, y, cw, ch))
        out.append('<g clip-path="url(#%s)"><g transform="translate(%d %d)">%s</g></g>' % (cid, x, y, d))
    return "\n".join(out)


WALK_W, WALK_H = 64, 100
WALK_SCALE = 0.635
POP = 100
POP_SCALE = 0.86


def walk_frames():
    """Four walking frames facing right: contact, passing, contact, passing."""
    s = WALK_SCALE
    lw = 2.0 / s
    poses = [
        # near leg, far leg, near arm, far arm, lift near, lift far, bob (px)
        (26, -24, -34, 30, 0, 0, 0),
        (3, -10, -8, 6, 0, 8, -2),
        (-24, 26, 30, -34, 0, 0, 0),
        (-10, 3, 6, -8, 8, 0, -2),
    ]
    frames = []
    for nl, fl, na, fa, ln, lf, bob in poses:
        body = figure_side(lw, nl, fl, na, fa, ln, lf)
        frames.append(group(body, "translate(%s) scale(%s)" % (pts(29.5, 98.5 - 147 * s + bob), f(s))))
    return frames


def walkright():
    return svg(WALK_W * 4, WALK_H, cells(WALK_W * 4, WALK_H, 4, 1, walk_frames()))


def walkleft():
    frames = [group(fr, "translate(%d 0) scale(-1 1)" % WALK_W) for fr in walk_frames()]
    return svg(WALK_W * 4, WALK_H, cells(WALK_W * 4, WALK_H, 4, 1, frames))


def forearm(x, y):
    """A sleeve rising from below the cell's bottom edge to a hand at (x, y), in pixels."""
    return limb([(x, y + 4), (x, y + 30)], 11 * POP_SCALE, COAT, 2.0)


def pop_stages():
    """Five stages of the figure rising out of the bottom edge of a POP x POP cell."""
    s = POP_SCALE
    lw = 2.0 / s
    stages = []
    # stage 1: nothing at all; the resting sprite stays on screen between events
    stages.append("")
    # stage 2: the top of the hat
    stages.append(group(group(hat(lw), "rotate(-6 0 30)"),
                        "translate(%s) scale(%s)" % (pts(50, 76), f(s))))
    # stage 3: hat and wide eyes peeking over the edge, fingers on the edge
    peek = group(head_front(lw, look=(1.2, -0.5), mood="surprised") + group(hat(lw), "rotate(-6 0 30)"),
                 "translate(%s) scale(%s)" % (pts(50, 45), f(s)))
    peek += forearm(24, 94.5) + forearm(76, 94.5)
    peek += gripping_hand(24, 94.5, 2.0) + gripping_hand(76, 94.5, 2.0, flip=True)
    stages.append(peek)
    # stage 4: head and shoulders, smiling, both hands on the edge
    body = coat_front(lw) + head_front(lw, look=(0, 0.5), mood="happy") + group(hat(lw), "rotate(-6 0 30)")
    st4 = group(body, "translate(%s) scale(%s)" % (pts(50, 22), f(s)))
    st4 += forearm(17, 93.5) + forearm(83, 93.5)
    st4 += gripping_hand(17, 93.5, 2.0) + gripping_hand(83, 93.5, 2.0, flip=True)
    stages.append(st4)
    # stage 5: out to the waist, waving
    stages.append(group(figure_front(lw, look=(0, 0), mood="open", arms="wave"),
                        "translate(%s) scale(%s)" % (pts(47, 4), f(s))))
    return stages


def popsheet(edge):
    stages = pop_stages()
    if edge == "bottom":
        return svg(POP * 5, POP, cells(POP * 5, POP, 5, 1, stages))
    if edge == "top":
        return svg(POP * 5, POP, cells(POP * 5, POP, 5, 1,
                                       [group(st, "rotate(180 50 50)") for st in stages]))
    if edge == "left":
        return svg(POP, POP * 5, cells(POP, POP * 5, 1, 5,
                                       [group(st, "rotate(90 50 50)") for st in stages]))
    if edge == "right":
        return svg(POP, POP * 5, cells(POP, POP * 5, 1, 5,
                                       [group(st, "rotate(-90 50 50)") for st in stages]))
    raise ValueError(edge)


def clover_sprite():
    return svg(40, 40, clover(18, 17, 14.2, 2.0, angle=0))


LOGO_FONT = 'font-family="URW Bookman" font-weight="bold" font-style="italic"'


def logo_sprite():
    w, h = 160, 64
    body = clover(22, 23, 14.5, 2.0, angle=-12) + clover(13, 47, 9.5, 1.8, angle=18, stem=False)
    body += ('<text x="38" y="47" %s font-size="28" fill="%s" stroke="%s" stroke-width="4.5" '
             'stroke-linejoin="round" paint-order="stroke">Quillow</text>' % (LOGO_FONT, COAT_LIGHT, INK))
    return svg(w, h, body)


# ------------------------------------------------- the program's pictures --
def preview():
    body = clover(41, 44, 30, 2.2, angle=-10) + clover(110, 44, 30, 2.2, angle=10)
    body += ('<text x="75.5" y="110" text-anchor="middle" font-family="DejaVu Sans" font-stretch="condensed" '
             'font-style="oblique" font-weight="bold" font-size="9.5" fill="%s">www.zelvosoftware.example</text>'
             % TEXT_DARK)
    return svg(151, 119, body, "#ffffff")


def aboutlogo():
    body = clover(21, 30, 16, 2.0, angle=-12) + clover(33, 64, 11, 1.8, angle=15, stem=False)
    body += ('<text x="47" y="46" %s font-size="28" fill="%s" stroke="%s" stroke-width="1.2" '
             'paint-order="stroke">Quillow</text>' % (LOGO_FONT, COAT, INK))
    body += ('<text x="53" y="68" font-family="DejaVu Sans" font-weight="bold" font-size="13" fill="%s">'
             'Screen Saver</text>' % TEXT_DARK)
    s = 0.56
    fig = figure_front(2.0 / s, look=(-1, 0), mood="open", arms="wave", legs=True)
    body += group(fig, "translate(%s) scale(%s)" % (pts(194, 5), f(s)))
    return svg(228, 91, body, "#ffffff")


def website():
    # a small monitor, the invitation and a blue arrow
    mon = ('<rect x="2.5" y="2.5" width="15" height="10" rx="1" fill="#e8e8e8" stroke="#202020"/>'
           '<rect x="4" y="4" width="12" height="7" fill="#2a6fd6"/>'
           '<path d="M 5 10 L 8 7 L 10 9 L 12 6.5 L 15 10 Z" fill="#7fd46a"/>'
           '<rect x="8" y="13" width="4" height="1.5" fill="#505050"/>'
           '<rect x="5" y="14.5" width="10" height="1.5" fill="#303030"/>')
    text = ('<text x="21" y="12.5" font-family="Liberation Sans Narrow" font-size="11" '
            'fill="#000000">Visit our web site</text>')
    arrow = ('<path d="M 91.5 6 L 95.5 6 L 95.5 2.5 L 101 8.5 L 95.5 14.5 L 95.5 11 L 91.5 11 Z" '
             'fill="#1f5fd0" stroke="#0c2f73"/>')
    return svg(102, 17, mon + text + arrow, "#d4d0c8")


VGA_COLOURS = {INK: "#000000", LEAF: "#008000", LEAF_DARK: "#008000", LEAF_LIGHT: "#00ff00", STEM: "#008000",
               HAT: "#008000", HAT_DARK: "#008000", HAT_LIGHT: "#00ff00", BAND: "#000000", GOLD: "#ffff00"}


def icon(size, vga=False):
    """A clover wearing a little green top hat.  Drawn on a 256 grid, simplified for small sizes.

    vga: flat colours of the 16 standard Windows colours, drawn without anti-aliasing."""
    small = size <= 32
    lw = {16: 19.0, 32: 10.0, 48: 7.5}.get(size, 5.0)
    body = clover(110, 130, 86, lw, angle=0, stem=True, detail=not small)
    hat_lw = {16: 13.0, 32: 7.0}.get(size, lw)
    body += group(group(hat(hat_lw / 2.0), "rotate(16 0 30)"), "translate(186 20) scale(2.0)")
    body = group(body, "scale(%s)" % f(size / 256.0))
    if vga:
        for colour, flat in VGA_COLOURS.items():
            body = body.replace('"%s"' % colour, '"%s"' % flat)
        body = '<g shape-rendering="crispEdges">%s</g>' % body
    return svg(size, size, body)


PICTURES = [
    ("logo", "sprite", logo_sprite),
    ("walkright", "sprite", walkright),
    ("walkleft", "sprite", walkleft),
    ("popbottom", "sprite", lambda: popsheet("bottom")),
    ("poptop", "sprite", lambda: popsheet("top")),
    ("popleft", "sprite", lambda: popsheet("left")),
    ("popright", "sprite", lambda: popsheet("right")),
    ("clover", "sprite", clover_sprite),
    ("preview", "opaque", preview),
    ("aboutlogo", "opaque", aboutlogo),
    ("website", "opaque", website),
    ("icon16", "icon", lambda: icon(16)),
    ("icon32", "icon", lambda: icon(32)),
    ("icon32vga", "icon", lambda: icon(32, vga=True)),
    ("icon48", "icon", lambda: icon(48)),
    ("icon256", "icon", lambda: icon(256)),
]


def main(argv):
    args = argv[1:]
    if args == ["--list"]:
        for name, kind, _ in PICTURES:
            print(name, kind)
        return
    kinds = None
    if len(args) == 3 and args[0] == "--scale" and args[1].isdigit() and int(args[1]) >= 100:
        _scale[0] = int(args[1])
        kinds = ("sprite",)
        args = args[2:]
    if len(args) != 1 or args[0].startswith("-"):
        sys.exit(__doc__)
    outdir = args[0]
    os.makedirs(outdir, exist_ok=True)
    for name, kind, make in PICTURES:
        if kinds and kind not in kinds:
            continue
        _ids[0] = 0
        with open(os.path.join(outdir, name + ".svg"), "w", encoding="utf-8", newline="\n") as fh:
            fh.write(make())


if __name__ == "__main__":
    main(sys.argv)
