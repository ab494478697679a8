#!/usr/bin/python3
"""Writes the chat's emoticons (Resources/Hollo.bundle/emoticon_NN@2x.png, 64 x 64, shown at
32 points, and the animated ones, <name>@2x.gif of GifEmoticonInfo.plist) with cairo: each drawn as what its title in Hollo.bundle/EmoticonInfo.plist says,
a face with that expression or the thing named (a heart, flowers, a gift box, a cake, a cup
of coffee, a hand making the sign, ...). The table and this list go together: a new entry
gets its drawing here under the same file name.

    /usr/bin/python3 scripts/make-emoticon-pictures.py"""
import math
import os
import plistlib
import sys

import cairo

SIDE = 64

# Colours (r, g, b in 0..255).
FACE_LIGHT, FACE_MID, FACE_DARK = (255, 240, 150), (255, 204, 64), (236, 150, 30)
FACE_RIM = (184, 110, 24)
INK = (86, 46, 18)
WHITE = (255, 255, 255)
TEAR_LIGHT, TEAR_DARK = (190, 232, 255), (60, 150, 235)
BLUSH = (255, 120, 130)
SKIN_LIGHT, SKIN_DARK, SKIN_RIM = (255, 226, 178), (246, 184, 112), (176, 108, 52)
TONGUE = (236, 84, 100)
MOUTH_INSIDE = (150, 40, 40)


def rgb(colour, alpha=1.0):
    return colour[0] / 255, colour[1] / 255, colour[2] / 255, alpha


def set_colour(c, colour, alpha=1.0):
    c.set_source_rgba(*rgb(colour, alpha))


def vertical(c, y0, y1, stops):
    """A top-to-bottom gradient through (offset, colour) stops."""
    g = cairo.LinearGradient(0, y0, 0, y1)
    for offset, colour in stops:
        g.add_color_stop_rgba(offset, *rgb(colour))
    return g


def radial(cx, cy, r, stops, fx=None, fy=None):
    g = cairo.RadialGradient(cx if fx is None else fx, cy if fy is None else fy, 0, cx, cy, r)
    for offset, colour in stops:
        g.add_color_stop_rgba(offset, *rgb(colour))
    return g


def stroke(c, colour, width, alpha=1.0):
    c.set_line_cap(cairo.LINE_CAP_ROUND)
    c.set_line_join(cairo.LINE_JOIN_ROUND)
    set_colour(c, colour, alpha)
    c.set_line_width(width)
    c.stroke()


def rounded_rect(c, x, y, w, h, r):
    c.new_sub_path()
    c.arc(x + w - r, y + r, r, -math.pi / 2, 0)
    c.arc(x + w - r, y + h - r, r, 0, math.pi / 2)
    c.arc(x + r, y + h - r, r, math.pi / 2, math.pi)
    c.arc(x + r, y + r, r, math.pi, 1.5 * math.pi)
    c.close_path()


def shape(c, path, fill, rim=None, rim_width=2.0):
    """Fills the path (a function drawing it) with fill (a colour or a pattern) and outlines it."""
    c.new_path()
    path(c)
    if isinstance(fill, tuple):
        set_colour(c, fill)
    else:
        c.set_source(fill)
    if rim is None:
        c.fill()
        return
    c.fill_preserve()
    stroke(c, rim, rim_width)


def gloss(c, cx, cy, rx, ry, alpha=0.55):
    """A soft white highlight."""
    c.save()
    c.translate(cx, cy)
    c.scale(rx, ry)
    g = cairo.RadialGradient(0, 0, 0, 0, 0, 1)
    g.add_color_stop_rgba(0, 1, 1, 1, alpha)
    g.add_color_stop_rgba(1, 1, 1, 1, 0)
    c.set_source(g)
    c.arc(0, 0, 1, 0, 2 * math.pi)
    c.fill()
    c.restore()


# ---- faces

CX, CY, R = 32, 33, 27


def face(c, light=FACE_LIGHT, mid=FACE_MID, dark=FACE_DARK, rim=FACE_RIM):
    """The round face, lit from the upper left."""
    shape(c, lambda c: c.arc(CX, CY, R, 0, 2 * math.pi),
          radial(CX, CY, R, [(0, light), (0.55, mid), (1, dark)], fx=CX - 9, fy=CY - 11), rim, 2.2)
    gloss(c, CX - 9, CY - 15, 11, 6, 0.5)


def eye(c, x, y, r=3.4, look=(0, 0)):
    """An open eye: a dark oval with a glint."""
    c.save()
    c.translate(x, y)
    c.scale(1, 1.3)
    c.arc(0, 0, r, 0, 2 * math.pi)
    c.restore()
    set_colour(c, INK)
    c.fill()
    c.arc(x - r * 0.35 + look[0], y - r * 0.55 + look[1], r * 0.38, 0, 2 * math.pi)
    set_colour(c, WHITE)
    c.fill()


def big_eye(c, x, y, r=6.0, shine=True):
    """A large glossy eye (pleading, moved)."""
    c.arc(x, y, r, 0, 2 * math.pi)
    set_colour(c, INK)
    c.fill()
    c.arc(x - r * 0.3, y - r * 0.35, r * 0.4, 0, 2 * math.pi)
    set_colour(c, WHITE)
    c.fill()
    if shine:
        c.arc(x + r * 0.35, y + r * 0.35, r * 0.18, 0, 2 * math.pi)
        set_colour(c, WHITE)
        c.fill()


def happy_eye(c, x, y, w=8.0, width=2.6):
    """A closed smiling eye: an arch."""
    c.move_to(x - w / 2, y + 1.5)
    c.curve_to(x - w / 4, y - 3, x + w / 4, y - 3, x + w / 2, y + 1.5)
    stroke(c, INK, width)


def shut_eye(c, x, y, w=8.0, width=2.4):
    """A closed eye at rest: a curve hanging down."""
    c.move_to(x - w / 2, y - 1)
    c.curve_to(x - w / 4, y + 2.5, x + w / 4, y + 2.5, x + w / 2, y - 1)
    stroke(c, INK, width)


def brow(c, x0, y0, x1, y1, width=2.4):
    c.move_to(x0, y0)
    c.line_to(x1, y1)
    stroke(c, INK, width)


def smile(c, x0, x1, y, depth, width=2.6):
    c.move_to(x0, y)
    c.curve_to(x0 + (x1 - x0) * 0.25, y + depth, x1 - (x1 - x0) * 0.25, y + depth, x1, y)
    stroke(c, INK, width)


def open_mouth(c, x0, x1, y, depth, tongue=True, teeth=False):
    """A laughing mouth: a flat top and a round bottom, dark inside."""
    def path(c):
        c.move_to(x0, y)
        c.curve_to(x0 + 2, y + depth * 1.3, x1 - 2, y + depth * 1.3, x1, y)
        c.close_path()
    shape(c, path, MOUTH_INSIDE)
    c.save()
    path(c)
    c.clip()
    if tongue:
        c.arc((x0 + x1) / 2 + 2, y + depth * 1.05, (x1 - x0) * 0.26, 0, 2 * math.pi)
        set_colour(c, TONGUE)
        c.fill()
    if teeth:
        c.rectangle(x0, y - 1, x1 - x0, depth * 0.3 + 1)
        set_colour(c, WHITE)
        c.fill()
    c.restore()
    c.new_path()
    path(c)
    stroke(c, INK, 2.2)


def oval_mouth(c, x, y, rx, ry, tongue=False):
    c.save()
    c.translate(x, y)
    c.scale(rx, ry)
    c.arc(0, 0, 1, 0, 2 * math.pi)
    c.restore()
    set_colour(c, MOUTH_INSIDE)
    c.fill_preserve()
    stroke(c, INK, 2.2)
    if tongue:
        c.save()
        c.translate(x, y + ry * 0.55)
        c.scale(rx * 0.6, ry * 0.35)
        c.arc(0, 0, 1, math.pi, 2 * math.pi)
        c.restore()
        set_colour(c, TONGUE)
        c.fill()


def blush(c, x, y, rx=5.0, ry=3.0, alpha=0.55):
    c.save()
    c.translate(x, y)
    c.scale(rx, ry)
    g = cairo.RadialGradient(0, 0, 0, 0, 0, 1)
    g.add_color_stop_rgba(0, *rgb(BLUSH, alpha))
    g.add_color_stop_rgba(1, *rgb(BLUSH, 0))
    c.set_source(g)
    c.arc(0, 0, 1, 0, 2 * math.pi)
    c.fill()
    c.restore()


def drop(c, x, y, size, light=TEAR_LIGHT, dark=TEAR_DARK, rim=(40, 110, 200)):
    """A drop (a tear, sweat or drool) with its tip at (x, y - size)."""
    def path(c):
        c.move_to(x, y - size)
        c.curve_to(x + size * 0.15, y - size * 0.55, x + size * 0.55, y - size * 0.25, x + size * 0.55, y + size * 0.1)
        c.arc(x, y + size * 0.1, size * 0.55, 0, math.pi)
        c.curve_to(x - size * 0.55, y - size * 0.25, x - size * 0.15, y - size * 0.55, x, y - size)
        c.close_path()
    shape(c, path, radial(x - size * 0.15, y, size * 0.7, [(0, light), (1, dark)]), rim, 1.2)
    gloss(c, x - size * 0.18, y - size * 0.05, size * 0.14, size * 0.22, 0.9)


def text(c, words, x, y, size, colour, bold=True):
    """Words centred on (x, y) in the application's face (Pango)."""
    import gi
    gi.require_version("Pango", "1.0")
    gi.require_version("PangoCairo", "1.0")
    from gi.repository import Pango, PangoCairo
    layout = PangoCairo.create_layout(c)
    description = Pango.FontDescription()
    description.set_family("WenQuanYi Micro Hei")
    description.set_weight(Pango.Weight.BOLD if bold else Pango.Weight.NORMAL)
    description.set_absolute_size(size * Pango.SCALE)
    layout.set_font_description(description)
    layout.set_text(words, -1)
    ink = layout.get_pixel_extents()[0]
    c.move_to(x - ink.x - ink.width / 2, y - ink.y - ink.height / 2)
    set_colour(c, colour)
    PangoCairo.show_layout(c, layout)


def smile_face(c):  # 微笑
    face(c)
    eye(c, 23, 28)
    eye(c, 41, 28)
    blush(c, 17, 38, 4, 2.5, 0.35)
    blush(c, 47, 38, 4, 2.5, 0.35)
    smile(c, 21, 43, 40, 8)


def laugh_face(c):  # 大笑
    face(c)
    happy_eye(c, 22, 27, 10, 3)
    happy_eye(c, 42, 27, 10, 3)
    open_mouth(c, 16, 48, 36, 12, tongue=True, teeth=True)


def shy_face(c):  # 害羞
    face(c)
    blush(c, 18, 37, 8, 5, 0.85)
    blush(c, 46, 37, 8, 5, 0.85)
    for x in (14, 18, 22):  # the blush's strokes
        c.move_to(x, 39)
        c.line_to(x + 2, 35)
        stroke(c, (226, 70, 90), 1.2)
    for x in (42, 46, 50):
        c.move_to(x, 39)
        c.line_to(x + 2, 35)
        stroke(c, (226, 70, 90), 1.2)
    shut_eye(c, 23, 29, 9)
    shut_eye(c, 41, 29, 9)
    smile(c, 28, 36, 44, 3, 2.2)


def tears_face(c):  # 流泪
    face(c)
    brow(c, 17, 22, 25, 19)
    brow(c, 47, 22, 39, 19)
    eye(c, 23, 29)
    eye(c, 41, 29)
    smile(c, 24, 40, 47, -6)
    drop(c, 19, 41, 7)
    drop(c, 45, 44, 6)


def cry_face(c):  # 大哭
    face(c)
    brow(c, 16, 21, 26, 17)
    brow(c, 48, 21, 38, 17)
    shut_eye(c, 22, 27, 10, 3)
    shut_eye(c, 42, 27, 10, 3)
    # Streams of tears down both cheeks.
    for x in (19, 45):
        c.move_to(x - 3, 31)
        c.line_to(x + 3, 31)
        c.line_to(x + 4, 58)
        c.line_to(x - 4, 58)
        c.close_path()
        c.set_source(vertical(c, 31, 58, [(0, TEAR_LIGHT), (1, TEAR_DARK)]))
        c.fill()
    oval_mouth(c, 32, 44, 8, 7, tongue=True)


def angry_face(c):  # 生气
    face(c, (255, 190, 160), (246, 104, 72), (200, 40, 30), (140, 24, 16))
    brow(c, 15, 19, 28, 26, 3.2)
    brow(c, 49, 19, 36, 26, 3.2)
    eye(c, 24, 31, 3.2)
    eye(c, 40, 31, 3.2)
    smile(c, 22, 42, 48, -7, 3)
    # An anger mark at the temple.
    c.save()
    c.translate(50, 12)
    for angle in (0, 90, 180, 270):
        c.save()
        c.rotate(math.radians(angle))
        c.move_to(2, 5)
        c.curve_to(2, 2, 2, 2, 5, 2)
        stroke(c, (220, 20, 20), 2.4)
        c.restore()
    c.restore()


def wow_face(c):  # 惊讶
    face(c)
    c.move_to(16, 19)
    c.curve_to(19, 14, 25, 14, 28, 18)
    stroke(c, INK, 2.4)
    c.move_to(36, 18)
    c.curve_to(39, 14, 45, 14, 48, 19)
    stroke(c, INK, 2.4)
    for x in (22, 42):  # wide open eyes
        c.arc(x, 28, 5.5, 0, 2 * math.pi)
        set_colour(c, WHITE)
        c.fill_preserve()
        stroke(c, INK, 1.8)
        c.arc(x, 28, 2.6, 0, 2 * math.pi)
        set_colour(c, INK)
        c.fill()
    oval_mouth(c, 32, 45, 5, 6.5)


def what_face(c):  # 疑问
    c.save()
    c.translate(-5, 2)
    c.scale(0.92, 0.92)
    face(c)
    brow(c, 17, 18, 27, 15)
    brow(c, 37, 23, 46, 23)
    eye(c, 23, 27)
    eye(c, 41, 28)
    c.move_to(24, 43)
    c.curve_to(29, 41, 35, 45, 40, 42)
    stroke(c, INK, 2.4)
    c.restore()
    # The question mark beside the face.
    text(c, "?", 54, 15, 24, (40, 120, 230))


def sleep_face(c):  # 睡觉
    face(c)
    shut_eye(c, 22, 30, 10)
    shut_eye(c, 42, 30, 10)
    oval_mouth(c, 32, 44, 3, 2.5)
    # A bubble at the nose and the Z's of sleep.
    shape(c, lambda c: c.arc(42, 42, 4.5, 0, 2 * math.pi), (200, 235, 255), (90, 160, 220), 1.2)
    gloss(c, 41, 40.5, 1.5, 1.2, 0.9)
    text(c, "Z", 50, 13, 14, (60, 110, 220))
    text(c, "z", 58, 5, 10, (60, 110, 220))


def yawn_face(c):  # 困
    face(c)
    brow(c, 16, 22, 26, 24)
    brow(c, 48, 22, 38, 24)
    for x in (22, 42):  # heavy lids
        c.move_to(x - 5, 30)
        c.line_to(x + 5, 30)
        stroke(c, INK, 2.8)
        c.arc(x, 30, 3, 0, math.pi)
        set_colour(c, INK)
        c.fill()
    oval_mouth(c, 32, 45, 6.5, 8, tongue=True)
    drop(c, 50, 33, 5)  # a yawn's tear


def cool_face(c):  # 酷
    face(c)
    # Dark glasses with a bridge.
    for x0 in (13, 34):
        def lens(c, x0=x0):
            c.move_to(x0, 22)
            c.line_to(x0 + 17, 22)
            c.curve_to(x0 + 17, 32, x0 + 13, 35, x0 + 8.5, 35)
            c.curve_to(x0 + 4, 35, x0, 32, x0, 22)
            c.close_path()
        shape(c, lens, vertical(c, 22, 35, [(0, (70, 70, 90)), (1, (10, 10, 20))]), (10, 10, 20), 1.5)
        c.move_to(x0 + 3, 25)
        c.line_to(x0 + 7, 25)
        stroke(c, WHITE, 1.6, 0.8)
    c.move_to(30, 23)
    c.line_to(34, 23)
    stroke(c, (10, 10, 20), 2.4)
    c.move_to(13, 23)
    c.line_to(7, 21)
    c.move_to(51, 23)
    c.line_to(57, 21)
    stroke(c, (10, 10, 20), 2)
    # A sideways smirk.
    c.move_to(25, 45)
    c.curve_to(31, 47, 37, 46, 42, 41)
    stroke(c, INK, 2.6)


def proud_face(c):  # 得意
    face(c)
    # Half-shut, looking down the nose; one brow up.
    brow(c, 16, 20, 27, 18)
    brow(c, 37, 18, 48, 20)
    for x in (22, 42):
        c.move_to(x - 5, 27)
        c.line_to(x + 5, 27)
        stroke(c, INK, 2.4)
        c.arc(x + 1, 27, 2.8, 0, math.pi)
        set_colour(c, INK)
        c.fill()
    # A one-sided grin.
    c.move_to(24, 41)
    c.curve_to(30, 45, 38, 44, 44, 37)
    stroke(c, INK, 2.6)
    # Sparkles of pride.
    for x, y, s in ((54, 10, 5), (58, 21, 3)):
        c.move_to(x, y - s)
        c.curve_to(x, y, x, y, x + s, y)
        c.curve_to(x, y, x, y, x, y + s)
        c.curve_to(x, y, x, y, x - s, y)
        c.curve_to(x, y, x, y, x, y - s)
        set_colour(c, (255, 200, 0))
        c.fill()


def tongue_face(c):  # 调皮
    face(c)
    eye(c, 23, 27)
    c.move_to(37, 24)  # the other eye squeezed: >
    c.line_to(45, 28)
    c.line_to(37, 31)
    stroke(c, INK, 2.6)
    smile(c, 20, 44, 39, 7)
    # The tongue sticking out.
    def path(c):
        c.move_to(27, 42)
        c.line_to(39, 42)
        c.line_to(39, 48)
        c.curve_to(39, 54, 27, 54, 27, 48)
        c.close_path()
    shape(c, path, vertical(c, 42, 53, [(0, (250, 120, 130)), (1, (220, 60, 80))]), (150, 30, 40), 1.6)
    c.move_to(33, 43)
    c.line_to(33, 48)
    stroke(c, (170, 40, 60), 1.2)


def wink_face(c):  # 眨眼
    face(c)
    eye(c, 23, 28)
    happy_eye(c, 41, 29, 10, 2.8)
    brow(c, 37, 20, 46, 21)
    smile(c, 21, 43, 39, 9)
    blush(c, 47, 38, 4, 2.5, 0.45)


def heart_path(cx, cy, s):
    """A heart of width 2s, centred on (cx, cy)."""
    def path(c):
        c.move_to(cx, cy + s * 0.95)
        c.curve_to(cx - s * 0.35, cy + s * 0.62, cx - s, cy + s * 0.2, cx - s, cy - s * 0.28)
        c.curve_to(cx - s, cy - s * 0.75, cx - s * 0.55, cy - s * 0.95, cx - s * 0.45, cy - s * 0.95)
        c.curve_to(cx - s * 0.2, cy - s * 0.95, cx - s * 0.02, cy - s * 0.75, cx, cy - s * 0.5)
        c.curve_to(cx + s * 0.02, cy - s * 0.75, cx + s * 0.2, cy - s * 0.95, cx + s * 0.45, cy - s * 0.95)
        c.curve_to(cx + s * 0.55, cy - s * 0.95, cx + s, cy - s * 0.75, cx + s, cy - s * 0.28)
        c.curve_to(cx + s, cy + s * 0.2, cx + s * 0.35, cy + s * 0.62, cx, cy + s * 0.95)
        c.close_path()
    return path


HEART_LIGHT, HEART_MID, HEART_DARK, HEART_RIM = (255, 140, 150), (238, 40, 64), (180, 10, 36), (130, 0, 24)


def small_heart(c, cx, cy, s):
    shape(c, heart_path(cx, cy, s), radial(cx - s * 0.3, cy - s * 0.3, s * 1.4,
                                           [(0, HEART_LIGHT), (0.5, HEART_MID), (1, HEART_DARK)]), HEART_RIM, 1)


def kiss_face(c):  # 亲亲
    face(c)
    shut_eye(c, 22, 28, 9)
    shut_eye(c, 42, 28, 9)
    blush(c, 17, 37, 5, 3, 0.6)
    blush(c, 47, 37, 5, 3, 0.6)
    # Puckered lips.
    c.move_to(30, 38)
    c.curve_to(36, 38, 36, 43, 31, 43)
    c.curve_to(36, 43, 36, 48, 30, 48)
    stroke(c, INK, 2.6)
    small_heart(c, 48, 46, 7)


def love_heart(c):  # 爱心
    shape(c, heart_path(32, 34, 27), radial(24, 22, 36, [(0, HEART_LIGHT), (0.45, HEART_MID), (1, HEART_DARK)]),
          HEART_RIM, 2)
    gloss(c, 20, 20, 7, 4.5, 0.8)


def broken_heart(c):  # 心碎
    crack = [(32, 12), (28, 22), (35, 30), (28, 39), (33, 47), (32, 60)]
    for side, shift in ((-1, -3.5), (1, 3.5)):
        c.save()
        c.translate(shift, 0)
        c.rotate(math.radians(-7 * side) if side < 0 else math.radians(7))
        c.save()
        # Keep this side of the crack only.
        c.move_to(*crack[0])
        for p in crack[1:]:
            c.line_to(*p)
        c.line_to(32 + side * 40, 64)
        c.line_to(32 + side * 40, 0)
        c.close_path()
        c.clip()
        shape(c, heart_path(32, 34, 26), radial(24, 22, 36, [(0, HEART_LIGHT), (0.45, HEART_MID), (1, HEART_DARK)]),
              HEART_RIM, 2)
        c.restore()
        c.move_to(*crack[0])
        for p in crack[1:]:
            c.line_to(*p)
        c.restore()
        c.save()
        c.translate(shift, 0)
        c.rotate(math.radians(-7 * side) if side < 0 else math.radians(7))
        c.move_to(*crack[0])
        for p in crack[1:-1]:
            c.line_to(*p)
        stroke(c, HEART_RIM, 1.6)
        c.restore()
    gloss(c, 18, 22, 5, 3.5, 0.7)


def flower(c):  # 鲜花
    # Stem and leaves.
    c.move_to(32, 36)
    c.curve_to(31, 46, 33, 52, 32, 62)
    stroke(c, (40, 130, 40), 3.2)
    for sx in (-1, 1):
        def leaf(c, sx=sx):
            c.move_to(32, 52)
            c.curve_to(32 + sx * 6, 42, 32 + sx * 16, 44, 32 + sx * 18, 46)
            c.curve_to(32 + sx * 14, 54, 32 + sx * 6, 56, 32, 52)
            c.close_path()
        shape(c, leaf, vertical(c, 42, 56, [(0, (140, 220, 90)), (1, (40, 140, 40))]), (30, 100, 30), 1.2)
    # Five petals around a yellow heart.
    for k in range(5):
        a = math.radians(-90 + k * 72)
        px, py = 32 + math.cos(a) * 11, 22 + math.sin(a) * 11
        c.save()
        c.translate(px, py)
        c.rotate(a)
        c.scale(11, 8.5)
        c.arc(0, 0, 1, 0, 2 * math.pi)
        c.restore()
        c.set_source(radial(32, 22, 22, [(0, (255, 200, 220)), (0.5, (250, 90, 140)), (1, (200, 30, 90))]))
        c.fill_preserve()
        stroke(c, (150, 20, 70), 1.4)
    shape(c, lambda c: c.arc(32, 22, 6, 0, 2 * math.pi),
          radial(30, 20, 7, [(0, (255, 250, 170)), (1, (240, 170, 20))]), (190, 120, 10), 1.2)
    for k in range(6):
        a = math.radians(k * 60 + 20)
        c.arc(32 + math.cos(a) * 3, 22 + math.sin(a) * 3, 0.9, 0, 2 * math.pi)
        set_colour(c, (190, 110, 10))
        c.fill()


def gift(c):  # 礼物
    box_light, box_dark, box_rim = (120, 190, 255), (40, 110, 220), (20, 60, 150)
    ribbon_light, ribbon_dark, ribbon_rim = (255, 120, 120), (220, 30, 40), (140, 10, 20)
    # The box and its lid.
    shape(c, lambda c: c.rectangle(12, 32, 40, 28), vertical(c, 32, 60, [(0, box_light), (1, box_dark)]), box_rim, 1.8)
    shape(c, lambda c: c.rectangle(8, 23, 48, 10), vertical(c, 23, 33, [(0, box_light), (1, box_dark)]), box_rim, 1.8)
    # The ribbon across both.
    shape(c, lambda c: c.rectangle(28, 23, 8, 37), vertical(c, 23, 60, [(0, ribbon_light), (1, ribbon_dark)]),
          ribbon_rim, 1.2)
    # The bow: two loops and a knot.
    for sx in (-1, 1):
        def loop(c, sx=sx):
            c.move_to(32, 22)
            c.curve_to(32 + sx * 4, 8, 32 + sx * 18, 6, 32 + sx * 16, 16)
            c.curve_to(32 + sx * 15, 22, 32 + sx * 6, 23, 32, 22)
            c.close_path()
        shape(c, loop, radial(32 + sx * 10, 14, 12, [(0, ribbon_light), (1, ribbon_dark)]), ribbon_rim, 1.4)
    shape(c, lambda c: rounded_rect(c, 28.5, 17.5, 7, 7, 2), (230, 40, 50), ribbon_rim, 1.2)
    gloss(c, 18, 36, 4, 2.5, 0.6)


def cake(c):  # 蛋糕
    # Plate.
    c.save()
    c.translate(32, 58)
    c.scale(28, 4.5)
    c.arc(0, 0, 1, 0, 2 * math.pi)
    c.restore()
    c.set_source(vertical(c, 54, 62, [(0, (250, 250, 255)), (1, (180, 190, 210))]))
    c.fill()
    # Two layers of sponge with cream between and icing on top.
    sponge = vertical(c, 30, 58, [(0, (250, 210, 150)), (1, (210, 150, 80))])
    shape(c, lambda c: rounded_rect(c, 10, 40, 44, 17, 3), sponge, (150, 90, 40), 1.6)
    shape(c, lambda c: rounded_rect(c, 15, 27, 34, 14, 3), sponge, (150, 90, 40), 1.6)
    for y0, x0, x1 in ((40, 10, 54), (27, 15, 49)):
        c.move_to(x0, y0 + 2)
        for k in range(6):
            x = x0 + (x1 - x0) * (k + 0.5) / 6
            c.curve_to(x - 2, y0 + 6, x + 2, y0 + 6, x0 + (x1 - x0) * (k + 1) / 6, y0 + 2)
        c.line_to(x1, y0 - 1)
        c.line_to(x0, y0 - 1)
        c.close_path()
        set_colour(c, (255, 170, 200))
        c.fill_preserve()
        stroke(c, (210, 90, 140), 1.2)
    # Strawberries on the lower layer.
    for x in (16, 48):
        shape(c, lambda c, x=x: c.arc(x, 39, 3, 0, 2 * math.pi), (230, 30, 50), (150, 10, 30), 1)
    # A candle with its flame.
    shape(c, lambda c: c.rectangle(29.5, 13, 5, 14), vertical(c, 13, 27, [(0, (160, 220, 255)), (1, (60, 140, 230))]),
          (30, 80, 160), 1.2)
    for y in (16, 20, 24):
        c.move_to(29.5, y + 2)
        c.line_to(34.5, y)
        stroke(c, WHITE, 1.2)

    def flame(c):
        c.move_to(32, 2)
        c.curve_to(36, 7, 36, 12, 32, 12.5)
        c.curve_to(28, 12, 28, 7, 32, 2)
        c.close_path()
    shape(c, flame, radial(32, 9, 5, [(0, (255, 255, 200)), (0.5, (255, 200, 40)), (1, (240, 90, 20))]))


def steam(c, xs, y0, y1, colour=(150, 150, 160)):
    for x in xs:
        c.move_to(x, y1)
        c.curve_to(x - 4, y1 - (y1 - y0) * 0.35, x + 4, y1 - (y1 - y0) * 0.6, x, y0)
        stroke(c, colour, 2.2, 0.8)


def coffee(c):  # 咖啡
    steam(c, (24, 32, 40), 3, 18)
    # Saucer.
    c.save()
    c.translate(31, 55)
    c.scale(27, 6)
    c.arc(0, 0, 1, 0, 2 * math.pi)
    c.restore()
    c.set_source(vertical(c, 49, 61, [(0, (255, 255, 255)), (1, (180, 186, 200))]))
    c.fill_preserve()
    stroke(c, (120, 126, 140), 1.4)
    # Handle.
    c.arc(48, 35, 7, -math.pi / 2, math.pi / 2)
    stroke(c, (120, 126, 140), 6)
    c.arc(48, 35, 7, -math.pi / 2, math.pi / 2)
    stroke(c, (245, 245, 250), 3)
    # Cup.
    def cup(c):
        c.move_to(11, 22)
        c.line_to(51, 22)
        c.curve_to(51, 42, 44, 54, 31, 54)
        c.curve_to(18, 54, 11, 42, 11, 22)
        c.close_path()
    g = cairo.LinearGradient(11, 0, 51, 0)
    g.add_color_stop_rgba(0, *rgb((210, 214, 226)))
    g.add_color_stop_rgba(0.35, *rgb((255, 255, 255)))
    g.add_color_stop_rgba(1, *rgb((176, 182, 198)))
    shape(c, cup, g, (110, 116, 130), 1.6)
    # The coffee seen in the cup's mouth.
    c.save()
    c.translate(31, 22)
    c.scale(19, 4)
    c.arc(0, 0, 1, 0, 2 * math.pi)
    c.restore()
    c.set_source(radial(31, 22, 19, [(0, (170, 110, 60)), (1, (90, 50, 20))]))
    c.fill_preserve()
    stroke(c, (110, 116, 130), 1.4)
    small_heart(c, 31, 22, 3.2)  # a heart drawn in the foam
    # A brown band on the cup.
    c.move_to(13, 34)
    c.curve_to(25, 37, 37, 37, 49.5, 34)
    stroke(c, (160, 100, 50), 2.4)


def beer(c):  # 啤酒
    # Handle.
    c.arc(46, 36, 9, -math.pi / 2, math.pi / 2)
    stroke(c, (150, 100, 20), 7)
    c.arc(46, 36, 9, -math.pi / 2, math.pi / 2)
    stroke(c, (255, 215, 120), 3.5)
    # The glass full of beer.
    shape(c, lambda c: rounded_rect(c, 10, 18, 34, 42, 4),
          vertical(c, 18, 60, [(0, (255, 220, 90)), (1, (230, 140, 10))]), (150, 100, 20), 2)
    for x, y in ((18, 46), (24, 38), (30, 50), (36, 42), (20, 30)):  # bubbles
        c.arc(x, y, 1.4, 0, 2 * math.pi)
        set_colour(c, (255, 250, 220))
        c.fill()
    c.rectangle(13, 22, 4, 34)
    set_colour(c, WHITE, 0.35)
    c.fill()
    # Foam over the brim.
    def foam(c):
        c.move_to(8, 22)
        for x, r in ((12, 6), (21, 7), (31, 7), (40, 6)):
            c.arc(x, 16, r, math.pi, 2 * math.pi)
        c.line_to(46, 24)
        c.curve_to(40, 26, 38, 22, 34, 25)
        c.curve_to(30, 28, 26, 22, 20, 25)
        c.curve_to(14, 27, 10, 26, 8, 22)
        c.close_path()
    shape(c, foam, vertical(c, 9, 27, [(0, (255, 255, 255)), (1, (230, 230, 225))]), (180, 170, 150), 1.4)


def sun(c):  # 太阳
    for k in range(12):
        a = math.radians(k * 30)
        c.save()
        c.translate(32, 32)
        c.rotate(a)
        c.move_to(19, -4)
        c.line_to(30, 0)
        c.line_to(19, 4)
        c.close_path()
        c.restore()
        set_colour(c, (255, 160, 20))
        c.fill()
    shape(c, lambda c: c.arc(32, 32, 17, 0, 2 * math.pi),
          radial(32, 32, 17, [(0, (255, 250, 170)), (0.6, (255, 210, 40)), (1, (250, 150, 10))], fx=27, fy=26),
          (220, 110, 0), 1.6)
    gloss(c, 26, 25, 6, 4, 0.6)


def moon(c):  # 月亮
    def crescent(c):
        c.arc(28, 34, 25, 0, 2 * math.pi)
        c.new_sub_path()
        c.arc_negative(40, 25, 21, 0, -2 * math.pi)
    c.save()
    c.arc(28, 34, 25, 0, 2 * math.pi)
    c.clip()
    c.new_path()
    crescent(c)
    c.set_fill_rule(cairo.FILL_RULE_EVEN_ODD)
    c.set_source(radial(18, 42, 30, [(0, (255, 250, 200)), (0.6, (255, 220, 80)), (1, (230, 170, 20))]))
    c.fill_preserve()
    c.set_fill_rule(cairo.FILL_RULE_WINDING)
    c.restore()
    # The crescent's edges: the outer arc and the inner one, within the disc.
    c.save()
    c.new_path()
    c.arc(28, 34, 25, 0, 2 * math.pi)
    c.new_sub_path()
    c.arc(40, 25, 21, 0, 2 * math.pi)
    c.set_fill_rule(cairo.FILL_RULE_EVEN_ODD)
    c.clip()
    c.set_fill_rule(cairo.FILL_RULE_WINDING)
    c.arc(28, 34, 25, 0, 2 * math.pi)
    c.clip()
    c.arc(28, 34, 25, 0, 2 * math.pi)
    stroke(c, (200, 140, 10), 3)
    c.arc(40, 25, 21, 0, 2 * math.pi)
    stroke(c, (200, 140, 10), 3)
    c.restore()
    for x, y, s in ((50, 30, 5), (42, 14, 3), (56, 46, 3)):  # stars beside it
        star(c, x, y, s, (255, 220, 60))


def cloud(c, x, y, s, light=(255, 255, 255), dark=(170, 185, 205), rim=(110, 125, 150)):
    """A cloud of width about 4s whose flat bottom is at y."""
    def path(c):
        c.move_to(x - 1.8 * s, y)
        c.arc(x - 1.2 * s, y - 0.6 * s, 0.7 * s, math.radians(110), math.radians(270))
        c.arc(x - 0.1 * s, y - 1.1 * s, 1.05 * s, math.radians(190), math.radians(340))
        c.arc(x + 1.1 * s, y - 0.6 * s, 0.75 * s, math.radians(260), math.radians(80))
        c.close_path()
    shape(c, path, vertical(c, y - 2.2 * s, y, [(0, light), (1, dark)]), rim, 1.8)


def rain(c):  # 下雨
    cloud(c, 33, 34, 13, (240, 244, 250), (150, 160, 180), (90, 100, 120))
    for x, y in ((18, 46), (30, 52), (42, 46), (24, 61), (48, 58)):
        drop(c, x, y, 7)


def hand_fill(c, path, y0=4, y1=60):
    """Fills a hand's outline in skin."""
    shape(c, path, vertical(c, y0, y1, [(0, SKIN_LIGHT), (1, SKIN_DARK)]), SKIN_RIM, 2)


def sleeve(c, x, y, w, h, colour=(70, 130, 220)):
    shape(c, lambda c: rounded_rect(c, x, y, w, h, 2),
          vertical(c, y, y + h, [(0, tuple(min(255, v + 60) for v in colour)), (1, colour)]),
          tuple(v // 2 for v in colour), 1.6)


def fist_with_thumb(c):
    """A fist with the thumb up, drawn upright in the 64-point box."""
    sleeve(c, 16, 50, 30, 12)

    def thumb(c):
        rounded_rect(c, 16, 4, 11, 26, 5.5)

    def fist(c):
        rounded_rect(c, 14, 24, 36, 27, 7)
    hand_fill(c, thumb)
    hand_fill(c, fist)
    # The folded fingers.
    for y in (31, 38, 45):
        c.move_to(50, y)
        c.line_to(34, y)
        stroke(c, SKIN_RIM, 1.6)
    c.move_to(27, 24)
    c.curve_to(30, 28, 34, 30, 38, 30)
    stroke(c, SKIN_RIM, 1.6)
    # The thumb's nail.
    shape(c, lambda c: rounded_rect(c, 18.5, 6.5, 6, 7, 3), (255, 236, 220), (200, 140, 110), 1)


def thumbs_up(c):  # 强
    fist_with_thumb(c)


def thumbs_down(c):  # 弱
    c.translate(64, 64)
    c.rotate(math.pi)
    fist_with_thumb(c)


def finger(c, x, y, length, width, angle):
    """A finger from its root (x, y), pointing at angle (degrees, 0 = up)."""
    c.save()
    c.translate(x, y)
    c.rotate(math.radians(angle))
    rounded_rect(c, -width / 2, -length, width, length + width / 2, width / 2)
    c.restore()


def draw_hand(c, parts, y0=4, y1=62):
    """Fills the union of several outline parts in skin with one outer outline."""
    c.new_path()
    for part in parts:
        part(c)
    set_colour(c, SKIN_RIM)
    c.set_line_width(4)
    c.set_line_join(cairo.LINE_JOIN_ROUND)
    c.stroke_preserve()
    c.set_source(vertical(c, y0, y1, [(0, SKIN_LIGHT), (1, SKIN_DARK)]))
    c.fill()


def handshake(c):  # 握手
    # Two cuffs from the sides and the hands clasped between them.
    sleeve(c, 0, 26, 12, 20, (70, 130, 220))
    sleeve(c, 52, 20, 12, 20, (230, 90, 60))
    # The left hand underneath, its thumb over the other's back.
    draw_hand(c, [lambda c: rounded_rect(c, 9, 27, 34, 18, 8)], 26, 46)
    # The right hand over it, fingers wrapping round to the left.
    draw_hand(c, [lambda c: rounded_rect(c, 19, 20, 35, 20, 9)], 20, 42)
    for x in (24, 30, 36):
        c.move_to(x, 23)
        c.curve_to(x - 2, 30, x - 1, 34, x - 3, 39)
        stroke(c, SKIN_RIM, 1.4)
    draw_hand(c, [lambda c: finger(c, 16, 38, 16, 8, 62)], 20, 46)
    c.move_to(11, 44)
    c.curve_to(20, 47, 32, 47, 42, 44)
    stroke(c, SKIN_RIM, 1.4)


def victory(c):  # 胜利
    sleeve(c, 18, 52, 28, 10, (90, 180, 90))
    draw_hand(c, [lambda c: finger(c, 26, 34, 28, 9, -14),
                  lambda c: finger(c, 38, 34, 28, 9, 14),
                  lambda c: rounded_rect(c, 17, 30, 30, 24, 8)])
    # The folded fingers and the thumb over them.
    for y in (38, 44):
        c.move_to(34, y)
        c.line_to(47, y)
        stroke(c, SKIN_RIM, 1.4)
    draw_hand(c, [lambda c: finger(c, 19, 48, 16, 8, 60)])
    for x, a in ((22.5, -14), (41.5, 14)):  # nails
        c.save()
        c.translate(x, 8)
        c.rotate(math.radians(a))
        rounded_rect(c, -2.5, -1, 5, 6, 2.5)
        c.restore()
        set_colour(c, (255, 236, 220))
        c.fill()


def ok_sign(c):  # 好的
    sleeve(c, 18, 52, 28, 10, (150, 90, 200))
    draw_hand(c, [lambda c: finger(c, 34, 32, 24, 8, -2),
                  lambda c: finger(c, 42, 33, 22, 8, 10),
                  lambda c: finger(c, 49, 36, 18, 7, 22),
                  lambda c: rounded_rect(c, 20, 28, 32, 26, 9)])
    # The ring made by the thumb and the index finger.
    c.arc(19, 28, 9, 0, 2 * math.pi)
    set_colour(c, SKIN_RIM)
    c.set_line_width(10)
    c.stroke()
    c.arc(19, 28, 9, 0, 2 * math.pi)
    c.set_source(vertical(c, 18, 38, [(0, SKIN_LIGHT), (1, SKIN_DARK)]))
    c.set_line_width(6.5)
    c.stroke()
    for x in (38, 45.5):
        c.move_to(x, 22)
        c.line_to(x + 0.5, 40)
        stroke(c, SKIN_RIM, 1.3)


def clap(c):  # 鼓掌
    for sx, colour in ((-1, (70, 130, 220)), (1, (230, 90, 60))):
        c.save()
        c.translate(32, 36)
        c.scale(sx, 1)
        c.rotate(math.radians(-18))
        draw_hand(c, [lambda c: rounded_rect(c, -15, -16, 14, 36, 6),
                      lambda c: finger(c, -13, 4, 12, 6, -40)])
        sleeve(c, -16, 17, 16, 9, colour)
        for y in (-10, -4, 2):
            c.move_to(-13, y)
            c.line_to(-5, y)
            stroke(c, SKIN_RIM, 1.2)
        c.restore()
    # The clap's burst.
    for a in (-60, -90, -120):
        r = math.radians(a)
        c.move_to(32 + math.cos(r) * 22, 30 + math.sin(r) * 22)
        c.line_to(32 + math.cos(r) * 29, 30 + math.sin(r) * 29)
        stroke(c, (240, 160, 0), 2.6)


def please(c):  # 拜托
    # A pleading face above hands pressed together.
    c.save()
    c.translate(32, 23)
    c.scale(0.72, 0.72)
    c.translate(-32, -33)
    face(c)
    brow(c, 14, 18, 25, 13, 3)
    brow(c, 50, 18, 39, 13, 3)
    big_eye(c, 22, 28, 7)
    big_eye(c, 42, 28, 7)
    smile(c, 26, 38, 46, -3, 2.6)
    c.restore()
    for sx in (-1, 1):
        c.save()
        c.translate(32, 0)
        c.scale(sx, 1)
        draw_hand(c, [lambda c: rounded_rect(c, 0, 38, 11, 26, 5)], 38, 64)
        c.restore()
    c.move_to(32, 40)
    c.line_to(32, 63)
    stroke(c, SKIN_RIM, 1.6)


def bye(c):  # 再见
    sleeve(c, 21, 52, 24, 10, (70, 130, 220))
    c.save()
    c.translate(33, 40)
    c.rotate(math.radians(-12))
    draw_hand(c, [lambda c: finger(c, -9, -8, 20, 7, -8),
                  lambda c: finger(c, -2, -10, 24, 7, -2),
                  lambda c: finger(c, 5, -10, 22, 7, 4),
                  lambda c: finger(c, 11, -7, 17, 6.5, 12),
                  lambda c: finger(c, -12, 4, 14, 7.5, -58),
                  lambda c: rounded_rect(c, -13, -12, 28, 24, 8)], -34, 14)
    c.restore()
    # Waving marks.
    for r in (24, 29):
        c.arc(33, 36, r, math.radians(-170), math.radians(-140))
        stroke(c, (240, 150, 0), 2.2)
        c.arc(33, 36, r, math.radians(-40), math.radians(-10))
        stroke(c, (240, 150, 0), 2.2)


def spiral(c, x, y, turns=2.2, r=6.5):
    steps = 60
    for k in range(steps + 1):
        t = k / steps
        a = t * turns * 2 * math.pi
        rr = r * t
        (c.line_to if k else c.move_to)(x + math.cos(a) * rr, y + math.sin(a) * rr)
    stroke(c, INK, 1.8)


def star(c, x, y, s, colour=(255, 200, 0)):
    c.move_to(x, y - s)
    for k in range(1, 10):
        a = math.radians(-90 + k * 36)
        r = s if k % 2 == 0 else s * 0.45
        c.line_to(x + math.cos(a) * r, y + math.sin(a) * r)
    c.close_path()
    set_colour(c, colour)
    c.fill_preserve()
    stroke(c, (200, 130, 0), 0.8)


def dizzy_face(c):  # 晕
    face(c)
    spiral(c, 22, 29)
    spiral(c, 42, 29)
    c.move_to(22, 45)
    c.curve_to(25, 41, 28, 41, 30, 44)
    c.curve_to(32, 47, 35, 47, 37, 44)
    c.curve_to(39, 41, 41, 41, 43, 44)
    stroke(c, INK, 2.4)
    for x, y, s in ((14, 8, 5), (32, 3.5, 4), (50, 8, 5)):
        star(c, x, y, s)


def sweat_face(c):  # 流汗
    face(c)
    for x in (22, 42):  # dashes for eyes
        c.move_to(x - 4, 29)
        c.line_to(x + 4, 29)
        stroke(c, INK, 2.8)
    brow(c, 16, 21, 27, 21)
    brow(c, 37, 21, 48, 21)
    c.move_to(24, 44)
    c.line_to(40, 44)
    stroke(c, INK, 2.6)
    drop(c, 51, 22, 12)


def awkward_face(c):  # 尴尬
    face(c)
    brow(c, 16, 19, 26, 22)
    brow(c, 48, 19, 38, 22)
    eye(c, 22, 29, 3.2, (1.2, 0))
    eye(c, 42, 29, 3.2, (1.2, 0))
    # A grimace with clenched teeth.
    shape(c, lambda c: rounded_rect(c, 19, 38, 26, 10, 4), WHITE, INK, 2.2)
    c.move_to(19, 43)
    c.line_to(45, 43)
    for x in (25.5, 32, 38.5):
        c.move_to(x, 38)
        c.line_to(x, 48)
    stroke(c, INK, 1.2)
    # Blush lines and a bead of sweat.
    for x in (11, 15):
        c.move_to(x, 40)
        c.line_to(x + 2, 36)
    for x in (49, 53):
        c.move_to(x, 40)
        c.line_to(x + 2, 36)
    stroke(c, (226, 70, 90), 1.4)
    drop(c, 14, 22, 6)


def wronged_face(c):  # 委屈
    face(c)
    brow(c, 15, 22, 26, 17, 2.6)
    brow(c, 49, 22, 38, 17, 2.6)
    for x in (22, 42):  # eyes brimming with tears
        c.arc(x, 29, 4.8, 0, 2 * math.pi)
        set_colour(c, INK)
        c.fill()
        c.arc(x, 33, 4.8, math.radians(20), math.radians(160))
        stroke(c, (90, 170, 240), 2.2)
        c.arc(x - 1.6, 27.2, 1.7, 0, 2 * math.pi)
        set_colour(c, WHITE)
        c.fill()
    # A trembling pout.
    c.move_to(23, 47)
    c.curve_to(25, 42, 28, 42, 30, 45)
    c.curve_to(31, 43, 33, 43, 34, 45)
    c.curve_to(36, 42, 39, 42, 41, 47)
    stroke(c, INK, 2.4)


def pity_face(c):  # 可怜
    face(c)
    brow(c, 14, 20, 24, 15, 2.6)
    brow(c, 50, 20, 40, 15, 2.6)
    big_eye(c, 22, 29, 7.5)
    big_eye(c, 42, 29, 7.5)
    c.arc(32, 47, 3, math.pi, 2 * math.pi)
    stroke(c, INK, 2.2)
    blush(c, 14, 40, 4, 2.5, 0.5)
    blush(c, 50, 40, 4, 2.5, 0.5)


def sly_face(c):  # 坏笑
    face(c)
    brow(c, 16, 23, 27, 25, 2.6)
    brow(c, 37, 17, 48, 21, 2.6)
    for x, y in ((22, 30), (42, 29)):  # narrowed eyes looking aside
        c.move_to(x - 5, y)
        c.line_to(x + 5, y)
        stroke(c, INK, 2.2)
        c.arc(x + 2.5, y, 2.6, 0, math.pi)
        set_colour(c, INK)
        c.fill()
    # A crooked grin showing teeth.
    def grin(c):
        c.move_to(20, 40)
        c.curve_to(28, 44, 38, 43, 46, 35)
        c.curve_to(44, 45, 34, 51, 24, 45)
        c.close_path()
    shape(c, grin, WHITE, INK, 2.2)
    c.move_to(30, 43)
    c.line_to(31, 47.5)
    c.move_to(38, 41)
    c.line_to(39, 46)
    stroke(c, INK, 1.1)
    # Devil's horns.
    for sx in (-1, 1):
        def horn(c, sx=sx):
            c.move_to(32 + sx * 12, 9)
            c.curve_to(32 + sx * 17, 4, 32 + sx * 20, 2, 32 + sx * 23, 0)
            c.curve_to(32 + sx * 23, 6, 32 + sx * 22, 10, 32 + sx * 19, 13)
            c.close_path()
        shape(c, horn, (200, 40, 60), (120, 10, 30), 1.2)


def giggle_face(c):  # 偷笑
    face(c)
    happy_eye(c, 22, 27, 10, 2.8)
    happy_eye(c, 42, 27, 10, 2.8)
    blush(c, 16, 36, 5, 3, 0.6)
    blush(c, 48, 36, 5, 3, 0.6)
    # A hand over the mouth.
    draw_hand(c, [lambda c: rounded_rect(c, 20, 37, 26, 15, 7),
                  lambda c: finger(c, 22, 44, 11, 7, -70)], 36, 56)
    for x in (27, 33, 39):
        c.move_to(x, 39)
        c.line_to(x, 46)
        stroke(c, SKIN_RIM, 1.2)
    # Little giggles.
    for x, y in ((52, 52), (57, 44)):
        c.move_to(x - 2, y - 2)
        c.line_to(x + 2, y + 2)
        c.move_to(x + 2, y - 2)
        c.line_to(x - 2, y + 2)
        stroke(c, (240, 150, 0), 1.6)


def daze_face(c):  # 发呆
    face(c)
    for x in (22, 42):  # blank staring eyes
        c.arc(x, 28, 5.5, 0, 2 * math.pi)
        set_colour(c, WHITE)
        c.fill_preserve()
        stroke(c, INK, 1.8)
        c.arc(x, 28, 1.4, 0, 2 * math.pi)
        set_colour(c, INK)
        c.fill()
    oval_mouth(c, 32, 45, 2.2, 2.8)
    for x in (46, 51, 56):  # ...
        c.arc(x, 56, 1.6, 0, 2 * math.pi)
        set_colour(c, (110, 110, 120))
        c.fill()


def think_face(c):  # 思考
    c.save()
    c.translate(-3, 4)
    c.scale(0.9, 0.9)
    face(c)
    brow(c, 16, 19, 26, 17)
    brow(c, 37, 17, 47, 20)
    eye(c, 23, 26, 3.2, (0.6, -0.6))
    eye(c, 42, 26, 3.2, (0.6, -0.6))
    c.move_to(27, 44)
    c.line_to(38, 42)
    stroke(c, INK, 2.4)
    c.restore()
    # A hand at the chin.
    draw_hand(c, [lambda c: rounded_rect(c, 28, 46, 20, 13, 6),
                  lambda c: finger(c, 30, 50, 12, 6.5, -35)], 40, 60)
    for y in (50, 54):
        c.move_to(36, y)
        c.line_to(47, y)
        stroke(c, SKIN_RIM, 1.2)
    # Thought bubbles.
    for x, y, r in ((50, 14, 2), (54, 8, 3), (59, 2.5, 1.6)):
        shape(c, lambda c, x=x, y=y, r=r: c.arc(x, y, r, 0, 2 * math.pi), (250, 250, 255), (120, 130, 150), 1)


def hush_face(c):  # 嘘
    face(c)
    eye(c, 22, 27)
    happy_eye(c, 42, 28, 9, 2.6)
    c.arc(32, 44, 4, 0, 2 * math.pi)
    set_colour(c, MOUTH_INSIDE)
    c.fill()
    # The finger over the lips.
    draw_hand(c, [lambda c: finger(c, 32, 58, 24, 7.5, 0),
                  lambda c: rounded_rect(c, 24, 50, 18, 14, 6)], 34, 64)
    shape(c, lambda c: rounded_rect(c, 29.5, 35.5, 5, 5, 2.2), (255, 236, 220))
    text(c, "嘘", 53, 9, 13, (90, 110, 140))


def fight_face(c):  # 奋斗
    face(c)
    # A red headband with its knot.
    c.save()
    c.arc(CX, CY, R, 0, 2 * math.pi)
    c.clip()
    c.rectangle(0, 13, 64, 7)
    set_colour(c, (220, 30, 40))
    c.fill()
    c.restore()
    c.move_to(55, 16)
    c.line_to(62, 10)
    c.move_to(55, 17)
    c.line_to(63, 19)
    stroke(c, (220, 30, 40), 3)
    brow(c, 15, 22, 27, 27, 3)
    brow(c, 49, 22, 37, 27, 3)
    eye(c, 22, 31, 3.2)
    eye(c, 42, 31, 3.2)
    open_mouth(c, 22, 42, 40, 7, tongue=False, teeth=True)
    # A raised fist.
    draw_hand(c, [lambda c: rounded_rect(c, 44, 40, 17, 17, 6)], 40, 58)
    for y in (45, 50):
        c.move_to(46, y)
        c.line_to(60, y)
        stroke(c, SKIN_RIM, 1.2)


def hungry_face(c):  # 饥饿
    face(c)
    for x in (22, 42):  # longing eyes
        c.arc(x, 27, 5, 0, 2 * math.pi)
        set_colour(c, INK)
        c.fill()
        star(c, x, 27, 3.2, (255, 255, 255))
    open_mouth(c, 20, 44, 37, 9, tongue=True)
    drop(c, 24, 51, 6)  # drool


def shopping(c):  # 购物
    # A shopping bag with handles.
    c.arc(32, 20, 9, math.pi, 2 * math.pi)
    stroke(c, (170, 70, 0), 3)

    def bag(c):
        c.move_to(12, 20)
        c.line_to(52, 20)
        c.line_to(56, 60)
        c.line_to(8, 60)
        c.close_path()
    shape(c, bag, vertical(c, 20, 60, [(0, (255, 170, 60)), (1, (240, 100, 20))]), (170, 70, 0), 2)
    c.arc(23, 25, 1.8, 0, 2 * math.pi)
    c.arc(41, 25, 1.8, 0, 2 * math.pi)
    set_colour(c, (170, 70, 0))
    c.fill()
    text(c, "购", 32, 42, 20, WHITE)


def parcel(c):  # 包裹
    # A taped cardboard box seen from above and the front.
    def top(c):
        c.move_to(6, 22)
        c.line_to(30, 10)
        c.line_to(58, 18)
        c.line_to(34, 30)
        c.close_path()

    def left(c):
        c.move_to(6, 22)
        c.line_to(34, 30)
        c.line_to(34, 60)
        c.line_to(6, 50)
        c.close_path()

    def right(c):
        c.move_to(34, 30)
        c.line_to(58, 18)
        c.line_to(58, 48)
        c.line_to(34, 60)
        c.close_path()
    shape(c, top, (232, 186, 120), (130, 80, 30), 1.6)
    shape(c, left, vertical(c, 22, 60, [(0, (214, 160, 90)), (1, (184, 128, 60))]), (130, 80, 30), 1.6)
    shape(c, right, vertical(c, 18, 60, [(0, (190, 136, 70)), (1, (160, 106, 44))]), (130, 80, 30), 1.6)
    # Tape over the top and down the front.
    c.move_to(18, 16)
    c.line_to(46, 24)
    stroke(c, (250, 230, 170), 5)
    c.move_to(20, 26)
    c.line_to(20, 55)
    stroke(c, (250, 230, 170), 5)
    # "This side up" arrows on the right face.
    for x in (43, 50):
        c.move_to(x, 44 - (x - 43) * 0.5)
        c.line_to(x, 34 - (x - 43) * 0.5)
        stroke(c, (110, 60, 20), 1.6)
        c.move_to(x - 2.5, 37 - (x - 43) * 0.5)
        c.line_to(x, 33 - (x - 43) * 0.5)
        c.line_to(x + 2.5, 37 - (x - 43) * 0.5)
        stroke(c, (110, 60, 20), 1.6)


def money(c):  # 钱
    # A banknote behind a stack of gold coins.
    c.save()
    c.translate(30, 22)
    c.rotate(math.radians(-12))
    shape(c, lambda c: rounded_rect(c, -26, -13, 52, 26, 3),
          vertical(c, -13, 13, [(0, (180, 235, 170)), (1, (80, 170, 90))]), (30, 100, 40), 1.6)
    c.arc(0, 0, 8, 0, 2 * math.pi)
    stroke(c, (30, 110, 40), 1.4)
    text(c, "¥", 0, 0, 12, (30, 110, 40))
    c.restore()
    for k in range(3):  # coins stacked
        y = 56 - k * 5
        c.save()
        c.translate(40, y)
        c.scale(16, 5)
        c.arc(0, 0, 1, 0, 2 * math.pi)
        c.restore()
        c.set_source(vertical(c, y - 5, y + 5, [(0, (255, 230, 110)), (1, (220, 150, 10))]))
        c.fill_preserve()
        stroke(c, (160, 100, 0), 1.2)
    c.save()
    c.translate(40, 41)
    c.scale(16, 5)
    c.arc(0, 0, 1, 0, 2 * math.pi)
    c.restore()
    c.set_source(radial(36, 40, 14, [(0, (255, 250, 180)), (1, (240, 180, 30))]))
    c.fill_preserve()
    stroke(c, (160, 100, 0), 1.2)
    text(c, "¥", 40, 41, 8, (170, 110, 0))


# The drawing of each entry of EmoticonInfo.plist, by file name, with the title it stands for.
DRAWINGS = {
    "emoticon_01": ("微笑", smile_face),
    "emoticon_02": ("大笑", laugh_face),
    "emoticon_03": ("害羞", shy_face),
    "emoticon_04": ("流泪", tears_face),
    "emoticon_05": ("大哭", cry_face),
    "emoticon_06": ("生气", angry_face),
    "emoticon_07": ("惊讶", wow_face),
    "emoticon_08": ("疑问", what_face),
    "emoticon_09": ("睡觉", sleep_face),
    "emoticon_10": ("困", yawn_face),
    "emoticon_11": ("酷", cool_face),
    "emoticon_12": ("得意", proud_face),
    "emoticon_13": ("调皮", tongue_face),
    "emoticon_14": ("眨眼", wink_face),
    "emoticon_15": ("亲亲", kiss_face),
    "emoticon_16": ("爱心", love_heart),
    "emoticon_17": ("心碎", broken_heart),
    "emoticon_18": ("鲜花", flower),
    "emoticon_19": ("礼物", gift),
    "emoticon_20": ("蛋糕", cake),
    "emoticon_21": ("咖啡", coffee),
    "emoticon_22": ("啤酒", beer),
    "emoticon_23": ("太阳", sun),
    "emoticon_24": ("月亮", moon),
    "emoticon_25": ("下雨", rain),
    "emoticon_26": ("强", thumbs_up),
    "emoticon_27": ("弱", thumbs_down),
    "emoticon_28": ("握手", handshake),
    "emoticon_29": ("胜利", victory),
    "emoticon_30": ("好的", ok_sign),
    "emoticon_31": ("鼓掌", clap),
    "emoticon_32": ("拜托", please),
    "emoticon_33": ("再见", bye),
    "emoticon_34": ("晕", dizzy_face),
    "emoticon_35": ("流汗", sweat_face),
    "emoticon_36": ("尴尬", awkward_face),
    "emoticon_37": ("委屈", wronged_face),
    "emoticon_38": ("可怜", pity_face),
    "emoticon_39": ("坏笑", sly_face),
    "emoticon_40": ("偷笑", giggle_face),
    "emoticon_41": ("发呆", daze_face),
    "emoticon_42": ("思考", think_face),
    "emoticon_43": ("嘘", hush_face),
    "emoticon_44": ("奋斗", fight_face),
    "emoticon_45": ("饥饿", hungry_face),
    "emoticon_46": ("购物", shopping),
    "emoticon_47": ("包裹", parcel),
    "emoticon_48": ("钱", money),
}


# ---- animated emoticons (Hollo.bundle/<name>@2x.gif, GifEmoticonInfo.plist)

def plain_face(c):
    face(c)
    eye(c, 23, 28)
    eye(c, 41, 28)
    smile(c, 21, 43, 40, 8)


def waving_hand(c, angle):
    c.save()
    c.translate(50, 50)
    c.rotate(math.radians(angle))
    c.scale(0.5, 0.5)
    c.translate(-33, -58)
    sleeve(c, 21, 52, 24, 10, (70, 130, 220))
    draw_hand(c, [lambda c: finger(c, 24, 32, 20, 7, -8),
                  lambda c: finger(c, 31, 30, 24, 7, -2),
                  lambda c: finger(c, 38, 30, 22, 7, 4),
                  lambda c: finger(c, 44, 33, 17, 6.5, 12),
                  lambda c: finger(c, 21, 44, 14, 7.5, -58),
                  lambda c: rounded_rect(c, 20, 28, 28, 26, 8)], 6, 54)
    c.restore()


def wave_frame(k):  # 挥手: a smiling face waving its hand to and fro
    angle = 25 * math.sin(k / 6 * 2 * math.pi)

    def draw(c):
        c.save()
        c.translate(-4, -3)
        c.scale(0.9, 0.9)
        plain_face(c)
        c.restore()
        waving_hand(c, angle)
    return draw


def jump_frame(k):  # 跳跃: a face crouching and leaping, its shadow shrinking in the air
    height = [0, 0, 6, 13, 16, 13, 6, 0][k]
    squash = [0.12, 0.04, -0.05, -0.03, 0, -0.03, -0.05, 0.04][k]

    def draw(c):
        shadow = 1 - height / 24
        c.save()
        c.translate(32, 60)
        c.scale(16 * shadow, 2.6 * shadow)
        c.arc(0, 0, 1, 0, 2 * math.pi)
        c.restore()
        set_colour(c, (150, 150, 160))  # opaque: a GIF's pixels are either drawn or clear
        c.fill()
        c.save()
        c.translate(32, 58 - height)
        c.scale(0.78 * (1 + squash), 0.78 * (1 - squash))
        c.translate(-32, -60)
        face(c)
        happy_eye(c, 22, 27, 10, 3)
        happy_eye(c, 42, 27, 10, 3)
        open_mouth(c, 20, 44, 37, 9, tongue=True)
        c.restore()
    return draw


def nod_frame(k):  # 点头: the face's features dip and come back up as the head nods
    dip = [0, 3, 6, 3, 0, 0][k]

    def draw(c):
        face(c)
        c.save()
        c.arc(CX, CY, R - 1, 0, 2 * math.pi)
        c.clip()
        c.translate(0, dip)
        c.scale(1, 1 - dip / 40)
        if dip >= 6:
            shut_eye(c, 23, 28, 9)
            shut_eye(c, 41, 28, 9)
        else:
            eye(c, 23, 28)
            eye(c, 41, 28)
        smile(c, 22, 42, 40, 7)
        blush(c, 17, 38, 4, 2.5, 0.4)
        blush(c, 47, 38, 4, 2.5, 0.4)
        c.restore()
    return draw


def spin_frame(k):  # 转圈: the face turning round once, with the arcs of its turn
    def draw(c):
        for a in (200, 20):
            c.arc(32, 33, 30, math.radians(a + k * 45), math.radians(a + k * 45 + 70))
            stroke(c, (240, 150, 0), 2.4)
        c.save()
        c.translate(32, 33)
        c.rotate(math.radians(k * 45))
        c.scale(0.86, 0.86)
        c.translate(-32, -33)
        face(c)
        happy_eye(c, 22, 27, 10, 3)
        happy_eye(c, 42, 27, 10, 3)
        smile(c, 20, 44, 38, 10)
        c.restore()
    return draw


# Each animated entry by file name: its title, its frames and the delay of each frame (hundredths of a second).
ANIMATIONS = {
    "wave": ("挥手", [wave_frame(k) for k in range(6)], 10),
    "jump": ("跳跃", [jump_frame(k) for k in range(8)], 8),
    "nod": ("点头", [nod_frame(k) for k in range(6)], 12),
    "spin": ("转圈", [spin_frame(k) for k in range(8)], 8),
}


def palette_index(r, g, b):
    """The colour of the 6 x 7 x 6 cube nearest to (r, g, b); index 0 is transparent."""
    return 1 + round(r / 51) * 42 + round(g / 42.5) * 6 + round(b / 51)


def palette():
    colours = [(0, 0, 0)]
    for ri in range(6):
        for gi in range(7):
            for bi in range(6):
                colours.append((ri * 51, round(gi * 42.5), bi * 51))
    colours += [(0, 0, 0)] * (256 - len(colours))
    return colours


def indices(surface):
    """The frame's pixels as palette indices; half-transparent edges become opaque or clear."""
    data, stride = surface.get_data(), surface.get_stride()
    out = bytearray()
    for y in range(SIDE):
        for x in range(SIDE):
            o = y * stride + x * 4
            b, g, r, a = data[o], data[o + 1], data[o + 2], data[o + 3]
            if a < 128:
                out.append(0)
            else:
                out.append(palette_index(r * 255 / a, g * 255 / a, b * 255 / a))
    return bytes(out)


def lzw(pixels, min_code_size=8):
    """GIF's variable-length LZW coding of the indices, packed into bytes."""
    clear, end = 1 << min_code_size, (1 << min_code_size) + 1
    table = {bytes([i]): i for i in range(clear)}
    next_code, size = end + 1, min_code_size + 1
    bits, count, out = 0, 0, bytearray()

    def emit(code):
        nonlocal bits, count
        bits |= code << count
        count += size
        while count >= 8:
            out.append(bits & 0xFF)
            bits >>= 8
            count -= 8
    emit(clear)
    run = b""
    for p in pixels:
        grown = run + bytes([p])
        if grown in table:
            run = grown
            continue
        emit(table[run])
        if next_code < 4096:
            table[grown] = next_code
            next_code += 1
            if next_code > (1 << size) and size < 12:
                size += 1
        else:
            emit(clear)
            table = {bytes([i]): i for i in range(clear)}
            next_code, size = end + 1, min_code_size + 1
        run = bytes([p])
    if run:
        emit(table[run])
    emit(end)
    if count:
        out.append(bits & 0xFF)
    return bytes(out)


def gif(frames, delay):
    """An endlessly looping GIF89a of the frames (cairo surfaces), index 0 transparent."""
    out = bytearray(b"GIF89a")
    out += SIDE.to_bytes(2, "little") * 2 + bytes([0xF7, 0, 0])
    for colour in palette():
        out += bytes(colour)
    out += b"\x21\xFF\x0BNETSCAPE2.0\x03\x01\x00\x00\x00"
    for surface in frames:
        # Each frame is whole and clears the last (disposal 2), with index 0 transparent.
        out += b"\x21\xF9\x04\x09" + delay.to_bytes(2, "little") + b"\x00\x00"
        out += b"\x2C" + (0).to_bytes(2, "little") * 2 + SIDE.to_bytes(2, "little") * 2 + b"\x00"
        data = lzw(indices(surface))
        out.append(8)
        for i in range(0, len(data), 255):
            chunk = data[i:i + 255]
            out.append(len(chunk))
            out += chunk
        out.append(0)
    out += b"\x3B"
    return bytes(out)


def render(draw):
    surface = cairo.ImageSurface(cairo.FORMAT_ARGB32, SIDE, SIDE)
    c = cairo.Context(surface)
    c.set_antialias(cairo.ANTIALIAS_BEST)
    draw(c)
    surface.flush()
    return surface


def main():
    root = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "Resources", "Hollo.bundle")
    with open(os.path.join(root, "EmoticonInfo.plist"), "rb") as f:
        table = plistlib.load(f)
    # The drawings must follow the table: the same file names, each drawn for its title.
    for name, value in sorted(table.items()):
        if name not in DRAWINGS:
            sys.exit(f"{name} ({value[0]}) has no drawing")
        if DRAWINGS[name][0] != value[0]:
            sys.exit(f"{name} is drawn as {DRAWINGS[name][0]} but titled {value[0]}")
    for name, (_, draw) in sorted(DRAWINGS.items()):
        if name in table:
            render(draw).write_to_png(os.path.join(root, f"{name}@2x.png"))
    with open(os.path.join(root, "GifEmoticonInfo.plist"), "rb") as f:
        animated = plistlib.load(f)
    for name, value in sorted(animated.items()):
        if name not in ANIMATIONS or ANIMATIONS[name][0] != value[0]:
            sys.exit(f"{name} ({value[0]}) has no animation of its title")
    for name, (_, frames, delay) in sorted(ANIMATIONS.items()):
        if name in animated:
            with open(os.path.join(root, f"{name}@2x.gif"), "wb") as f:
                f.write(gif([render(frame) for frame in frames], delay))
    print(f"{len(table)} emoticons and {len(animated)} animated ones in {os.path.normpath(root)}", file=sys.stderr)


if __name__ == "__main__":
    main()
