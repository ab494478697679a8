#!/usr/bin/python3
"""Draws the pictures of the payment kit's resource bundle (Resources/SP4QuendaRes.bundle),
one PNG per name the kit's screens use, at the size they show it, with cairo and Pango
(Debian's python3-cairo, python3-gi and gir1.2-pango-1.0, hence Debian's python3, and the
font of fonts-wqy-microhei):

- buttons and fields are rounded, framed and shaded so that they stretch by the caps the
  kit gives them: caps of half the picture (the centre line stretches), caps of 6 points
  (button.png, apbutton*.png, bank_input_error.png, combobox_bg.png, white_rounded_bg.png),
  the error tips' left cap of 2 and top cap of 15, the keypad's left cap of 1 and top cap of
  8; corners and shading stay inside the caps. Buttons are orange to act, darker when pressed,
  grey when disabled; fields are white with a grey frame, pale red with a red frame in error
  (the dark band's fields, which show white words, are dark);
- icons by their shape: back and next arrows, the close cross, the confirm tick (a success's),
  the exclamation mark (a failure's or tip's confirm), the information "i", the error cross,
  the tick of a passed check;
- marks and logos with their words (the cashier, fast pay, the offer, the keypad's and the
  kit's logos, the quick banks' logos on a colour of their own); plates under white words
  dark enough to read them (the saved cards' count), ribbons high enough for their lines (the
  spend-and-save ribbon's two);
- the card faces, the new-card form's panels, the loading plate, the picture frame and the
  lines and separators.

Run it again after changing a drawing: it writes every picture it knows."""
import math
import os
import struct
import sys
import zlib

import cairo
import gi

gi.require_version("Pango", "1.0")
gi.require_version("PangoCairo", "1.0")
from gi.repository import PangoCairo  # noqa: E402

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import picture_text  # noqa: E402

ORANGE = ((255, 146, 46), (236, 98, 10), (196, 78, 6))          # top, bottom, frame
ORANGE_PUSHED = ((222, 106, 18), (190, 76, 4), (160, 62, 4))
DISABLED = ((236, 236, 236), (212, 212, 212), (178, 178, 178))
GOLD = ((255, 228, 140), (250, 190, 66), (214, 150, 40))         # main buttons, brown titles
SILVER = ((255, 255, 255), (228, 231, 236), (176, 182, 192))     # sub and small buttons, blue titles
SILVER_PUSHED = ((214, 226, 244), (190, 208, 234), (118, 146, 192))
BLUE = (40, 116, 204)
RED = (214, 48, 40)
GREEN = (46, 160, 70)
GREY_TEXT = (102, 102, 102)


def rgb(colour, alpha=1.0):
    return tuple(c / 255 for c in colour[:3]) + (alpha,)


def rounded(context, x, y, w, h, r):
    r = min(r, w / 2, h / 2)
    context.new_sub_path()
    context.arc(x + w - r, y + r, r, -math.pi / 2, 0)
    context.arc(x + w - r, y + h - r, r, 0, math.pi / 2)
    context.arc(x + r, y + h - r, r, math.pi / 2, math.pi)
    context.arc(x + r, y + r, r, math.pi, 3 * math.pi / 2)
    context.close_path()


def fill_rect(context, x, y, width, height, source):
    """Fills a rectangle with a colour (red, green, blue and alpha from 0 to 1) or a pattern."""
    context.rectangle(x, y, width, height)
    if isinstance(source, tuple):
        context.set_source_rgba(*source)
    else:
        context.set_source(source)
    context.fill()


def canvas(size):
    surface = cairo.ImageSurface(cairo.FORMAT_ARGB32, *size)
    context = cairo.Context(surface)
    return surface, context


def vertical(y0, y1, stops):
    gradient = cairo.LinearGradient(0, y0, 0, y1)
    for offset, colour in stops:
        gradient.add_color_stop_rgba(offset, *rgb(colour, colour[3] / 255 if len(colour) > 3 else 1.0))
    return gradient


def words(context, text, size, colour, x, y, bold=False, align="centre", alpha=1.0):
    """The words with their line box centred on y: centred on x, or from x (left), or ending at x (right)."""
    layout = picture_text.text_layout(context, text, size, bold)
    logical = layout.get_pixel_extents()[1]
    left = x - (logical.width / 2 if align == "centre" else logical.width if align == "right" else 0)
    context.move_to(left, y - logical.height / 2)
    context.set_source_rgba(*rgb(colour, alpha))
    PangoCairo.show_layout(context, layout)
    return logical.width


def text_width(text, size, bold=False):
    surface, context = canvas((1, 1))
    return words(context, text, size, (0, 0, 0), 0, 0, bold, "left", 0)


def fitting_size(text, largest, room, bold=False):
    size = largest
    while size > 8 and text_width(text, size, bold) > room:
        size -= 0.5
    return size


# --- buttons and fields ---------------------------------------------------------------------------

def button(size, colours, radius=5):
    """A raised button: a vertical shade from top to bottom, a lighter upper half, a frame and a
    light line under the top edge."""
    (top, bottom, frame) = colours
    surface, context = canvas(size)
    w, h = size
    rounded(context, 0.5, 0.5, w - 1, h - 1, radius)
    context.set_source(vertical(0, h, [(0, top), (0.5, tuple((a + b) // 2 for a, b in zip(top, bottom))),
                                       (0.52, bottom), (1, tuple(max(0, c - 12) for c in bottom))]))
    context.fill_preserve()
    context.set_source_rgba(*rgb(frame))
    context.set_line_width(1)
    context.stroke()
    context.move_to(radius, 1.5)
    context.line_to(w - radius, 1.5)
    context.set_source_rgba(1, 1, 1, 0.45)
    context.stroke()
    return surface


def field(size, fill=(255, 255, 255), frame=(172, 176, 184), radius=4, arrow=False):
    """A sunken text field: its fill, a frame and an inner shadow under the top edge."""
    surface, context = canvas(size)
    w, h = size
    rounded(context, 0.5, 0.5, w - 1, h - 1, radius)
    context.set_source_rgba(*rgb(fill))
    context.fill_preserve()
    context.set_source_rgba(*rgb(frame))
    context.set_line_width(1)
    context.stroke()
    context.move_to(radius - 1, 1.5)
    context.line_to(w - radius + 1, 1.5)
    context.set_source_rgba(0, 0, 0, 0.10)
    context.stroke()
    context.move_to(radius - 1, 2.5)
    context.line_to(w - radius + 1, 2.5)
    context.set_source_rgba(0, 0, 0, 0.04)
    context.stroke()
    if arrow:  # a picker: a small chevron inside the right cap
        context.set_source_rgba(*rgb((130, 134, 142)))
        context.set_line_width(1.6)
        context.move_to(w - 8, h / 2 - 3)
        context.line_to(w - 5, h / 2 + 0.5)
        context.line_to(w - 8, h / 2 + 4)
        context.stroke()
    return surface


def panel(size, fill=(255, 255, 255), frame=(196, 200, 206), radius=5):
    surface, context = canvas(size)
    w, h = size
    rounded(context, 0.5, 0.5, w - 1, h - 1, radius)
    context.set_source_rgba(*rgb(fill))
    context.fill_preserve()
    context.set_source_rgba(*rgb(frame))
    context.set_line_width(1)
    context.stroke()
    return surface


def row(size, fill_top, fill_bottom, frame):
    """A list row: a soft shade with a frame."""
    surface, context = canvas(size)
    w, h = size
    rounded(context, 0.5, 0.5, w - 1, h - 1, 4)
    context.set_source(vertical(0, h, [(0, fill_top), (1, fill_bottom)]))
    context.fill_preserve()
    context.set_source_rgba(*rgb(frame))
    context.set_line_width(1)
    context.stroke()
    return surface


def error_tip(pointer_up):
    """A field's error tip (21 x 26, left cap 2, top cap 15): a red bubble whose pointer, inside the
    part that stays at the right end, points at the field (up when the tip hangs below it)."""
    surface, context = canvas((21, 26))
    body_top, body_bottom = (6, 26) if pointer_up else (0, 20)
    tip_x = 9
    context.new_path()
    r = 2
    context.move_to(0, body_top + r)
    context.arc(r, body_top + r, r, math.pi, 3 * math.pi / 2)
    if pointer_up:
        context.line_to(tip_x - 5, body_top)
        context.line_to(tip_x, 0)
        context.line_to(tip_x + 5, body_top)
    context.arc(21 - r, body_top + r, r, 3 * math.pi / 2, 2 * math.pi)
    context.arc(21 - r, body_bottom - r, r, 0, math.pi / 2)
    if not pointer_up:
        context.line_to(tip_x + 5, body_bottom)
        context.line_to(tip_x, 26)
        context.line_to(tip_x - 5, body_bottom)
    context.arc(r, body_bottom - r, r, math.pi / 2, math.pi)
    context.close_path()
    context.set_source(vertical(body_top, body_bottom, [(0, (226, 70, 58)), (1, (196, 40, 32))]))
    context.fill()
    return surface


# --- icons ---------------------------------------------------------------------------------------

def disc(context, cx, cy, radius, top, bottom, frame=None):
    context.arc(cx, cy, radius, 0, 2 * math.pi)
    context.set_source(vertical(cy - radius, cy + radius, [(0, top), (1, bottom)]))
    context.fill_preserve()
    if frame:
        context.set_source_rgba(*rgb(frame))
        context.set_line_width(1)
        context.stroke()
    context.new_path()


def stroke_shape(context, points, colour, width, alpha=1.0):
    context.set_source_rgba(*rgb(colour, alpha))
    context.set_line_width(width)
    context.set_line_cap(cairo.LINE_CAP_ROUND)
    context.set_line_join(cairo.LINE_JOIN_ROUND)
    context.move_to(*points[0])
    for point in points[1:]:
        context.line_to(*point)
    context.stroke()


def arrow_points(cx, cy, s, direction):
    """An arrow of size s: a shaft and a head, pointing left or right."""
    k = -1 if direction == "left" else 1
    return ([(cx - k * s * 0.45, cy), (cx + k * s * 0.45, cy)],
            [(cx + k * s * 0.05, cy - s * 0.42), (cx + k * s * 0.47, cy), (cx + k * s * 0.05, cy + s * 0.42)])


def round_button(size, colours, glyph, glyph_colour):
    """A round button with its glyph: "back" (an arrow to the left), "tick", "close" (a cross), "next" (a chevron),
    "notice" (an exclamation mark)."""
    top, bottom, frame = colours
    surface, context = canvas(size)
    w, h = size
    radius = min(w, h) / 2 - 1.5
    cx, cy = w / 2, h / 2
    # a soft shadow under the button
    context.arc(cx, cy + 1, radius + 0.5, 0, 2 * math.pi)
    context.set_source_rgba(0, 0, 0, 0.18)
    context.fill()
    disc(context, cx, cy, radius, top, bottom, frame)
    # a gloss on the upper half
    context.save()
    context.arc(cx, cy, radius - 1, 0, 2 * math.pi)
    context.clip()
    context.arc(cx, cy - radius * 0.9, radius * 1.05, 0, 2 * math.pi)
    context.set_source_rgba(1, 1, 1, 0.18)
    context.fill()
    context.restore()
    s = radius
    line = max(2.0, radius / 5.5)
    if glyph == "back":
        shaft, head = arrow_points(cx, cy, s * 1.05, "left")
        stroke_shape(context, shaft, glyph_colour, line)
        stroke_shape(context, head, glyph_colour, line)
    elif glyph == "tick":
        stroke_shape(context, [(cx - s * 0.45, cy + s * 0.02), (cx - s * 0.12, cy + s * 0.35),
                               (cx + s * 0.48, cy - s * 0.32)], glyph_colour, line * 1.1)
    elif glyph == "close":
        for a, b in (((-1, -1), (1, 1)), ((1, -1), (-1, 1))):
            stroke_shape(context, [(cx + a[0] * s * 0.36, cy + a[1] * s * 0.36),
                                   (cx + b[0] * s * 0.36, cy + b[1] * s * 0.36)], glyph_colour, line)
    elif glyph == "notice":
        stroke_shape(context, [(cx, cy - s * 0.45), (cx, cy + s * 0.12)], glyph_colour, line * 1.1)
        context.arc(cx, cy + s * 0.4, line * 0.75, 0, 2 * math.pi)
        context.set_source_rgba(*rgb(glyph_colour))
        context.fill()
    elif glyph == "next":
        stroke_shape(context, [(cx - s * 0.18, cy - s * 0.42), (cx + s * 0.26, cy), (cx - s * 0.18, cy + s * 0.42)],
                     glyph_colour, line * 1.1)
    return surface


def badge(size, fill, mark, mark_colour=(255, 255, 255), frame=None):
    """A small round mark: "i" (information), "!" , "cross" (an error), "tick" (passed)."""
    surface, context = canvas(size)
    w, h = size
    radius = min(w, h) / 2 - 0.5
    cx, cy = w / 2, h / 2
    top = tuple(min(255, c + 30) for c in fill)
    disc(context, cx, cy, radius, top, fill, frame)
    s = radius
    if mark == "i":
        context.arc(cx, cy - s * 0.48, s * 0.15, 0, 2 * math.pi)
        context.set_source_rgba(*rgb(mark_colour))
        context.fill()
        stroke_shape(context, [(cx, cy - s * 0.12), (cx, cy + s * 0.55)], mark_colour, s * 0.26)
    elif mark == "cross":
        for a, b in (((-1, -1), (1, 1)), ((1, -1), (-1, 1))):
            stroke_shape(context, [(cx + a[0] * s * 0.38, cy + a[1] * s * 0.38),
                                   (cx + b[0] * s * 0.38, cy + b[1] * s * 0.38)], mark_colour, max(1.6, s * 0.24))
    elif mark == "tick":
        stroke_shape(context, [(cx - s * 0.5, cy + s * 0.02), (cx - s * 0.12, cy + s * 0.4), (cx + s * 0.5, cy - s * 0.36)],
                     mark_colour, max(1.6, s * 0.24))
    return surface


def tick_box(size, ticked, fill=(240, 110, 20)):
    """A tick box: a rounded square with a grey frame, filled and ticked when on."""
    surface, context = canvas(size)
    w, h = size
    side = min(w, h) - 2
    x0, y0 = (w - side) / 2, (h - side) / 2
    rounded(context, x0, y0, side, side, side / 6)
    if ticked:
        context.set_source(vertical(y0, y0 + side, [(0, tuple(min(255, c + 25) for c in fill)), (1, fill)]))
    else:
        context.set_source(vertical(y0, y0 + side, [(0, (255, 255, 255)), (1, (236, 236, 236))]))
    context.fill_preserve()
    context.set_line_width(1)
    context.set_source_rgba(*rgb((160, 160, 160) if not ticked else tuple(int(c * 0.8) for c in fill)))
    context.stroke()
    if ticked:
        stroke_shape(context, [(x0 + side * 0.22, y0 + side * 0.52), (x0 + side * 0.42, y0 + side * 0.72),
                               (x0 + side * 0.78, y0 + side * 0.30)], (255, 255, 255), max(1.5, side / 8))
    return surface


# --- marks, logos and plates ----------------------------------------------------------------------

def shield(context, x, y, w, h, colour):
    context.move_to(x + w / 2, y)
    context.curve_to(x + w * 0.75, y + h * 0.12, x + w, y + h * 0.12, x + w, y + h * 0.12)
    context.curve_to(x + w, y + h * 0.62, x + w * 0.7, y + h * 0.88, x + w / 2, y + h)
    context.curve_to(x + w * 0.3, y + h * 0.88, x, y + h * 0.62, x, y + h * 0.12)
    context.curve_to(x, y + h * 0.12, x + w * 0.25, y + h * 0.12, x + w / 2, y)
    context.close_path()
    context.set_source(vertical(y, y + h, [(0, tuple(min(255, c + 40) for c in colour)), (1, colour)]))
    context.fill()
    stroke_shape(context, [(x + w * 0.28, y + h * 0.5), (x + w * 0.45, y + h * 0.67), (x + w * 0.74, y + h * 0.34)],
                 (255, 255, 255), max(1.5, w / 9))


def bottom_logo():
    """The kit's logo under the cashier: a shield and the service's words."""
    surface, context = canvas((215, 36))
    shield(context, 6, 3, 26, 30, (226, 96, 16))
    words(context, "币泉安全支付", 18, (88, 92, 100), 40, 13, bold=True, align="left")
    words(context, "快捷 · 安全 · 有保障", 10, (140, 144, 150), 41, 29, align="left")
    return surface


def keyboard_logo():
    """The pay-password field's logo: a padlock and the service's name."""
    surface, context = canvas((54, 18))
    # padlock: a shackle over a body
    context.set_line_width(1.6)
    context.set_source_rgba(*rgb((226, 96, 16)))
    context.arc(8, 7.5, 3.6, math.pi, 2 * math.pi)
    context.move_to(4.4, 7.5)
    context.line_to(4.4, 9)
    context.move_to(11.6, 7.5)
    context.line_to(11.6, 9)
    context.stroke()
    rounded(context, 2.5, 8.5, 11, 8.5, 1.5)
    context.set_source(vertical(8.5, 17, [(0, (250, 140, 50)), (1, (220, 90, 10))]))
    context.fill()
    context.arc(8, 12.5, 1.3, 0, 2 * math.pi)
    context.set_source_rgba(1, 1, 1, 1)
    context.fill()
    words(context, "币泉", 13, (226, 96, 16), 17, 9.5, bold=True, align="left")
    return surface


def cash_icon():
    """The cashier's mark on its title band: a coin with the yuan sign and "收银台"."""
    surface, context = canvas((76, 23))
    disc(context, 11.5, 11.5, 10.5, (255, 170, 70), (230, 100, 12), (200, 84, 8))
    words(context, "¥", 14, (255, 255, 255), 11.5, 11.5, bold=True)
    words(context, "收银台", 16, (68, 72, 80), 25, 11.5, bold=True, align="left")
    return surface


def tag(size, colour, text=None, text_size=13):
    """A ribbon tag: a rounded field of its colour with a notch at its left end and a hole."""
    surface, context = canvas(size)
    w, h = size
    notch = h * 0.3
    r = 3
    context.move_to(notch, 0.5)
    context.line_to(w - r - 0.5, 0.5)
    context.arc(w - r - 0.5, r + 0.5, r, -math.pi / 2, 0)
    context.arc(w - r - 0.5, h - r - 0.5, r, 0, math.pi / 2)
    context.line_to(notch, h - 0.5)
    context.line_to(0.5, h / 2)
    context.close_path()
    context.set_source(vertical(0, h, [(0, tuple(min(255, c + 36) for c in colour)), (1, colour)]))
    context.fill_preserve()
    context.set_source_rgba(*rgb(tuple(int(c * 0.8) for c in colour)))
    context.set_line_width(1)
    context.stroke()
    context.arc(notch - 1, h / 2, 1.8, 0, 2 * math.pi)
    context.set_source_rgba(1, 1, 1, 0.9)
    context.fill()
    if text:
        words(context, text, fitting_size(text, text_size, w - notch - 6, True), (255, 255, 255),
              (notch + w) / 2 + 1, h / 2, bold=True)
    return surface


def fastpay():
    """The fast-pay mark: its words on an orange field."""
    surface, context = canvas((60, 20))
    rounded(context, 0.5, 0.5, 59, 19, 4)
    context.set_source(vertical(0, 20, [(0, (255, 150, 50)), (1, (232, 96, 10))]))
    context.fill()
    # a lightning flash
    context.move_to(8.5, 3)
    context.line_to(4.5, 11)
    context.line_to(8, 11)
    context.line_to(6.5, 17)
    context.line_to(11.5, 8.5)
    context.line_to(8, 8.5)
    context.line_to(10, 3)
    context.close_path()
    context.set_source_rgba(1, 0.93, 0.6, 1)
    context.fill()
    words(context, "快捷支付", fitting_size("快捷支付", 12, 44, True), (255, 255, 255), 35, 10, bold=True)
    return surface


def count_badge():
    """The round plate under the count of saved cards: deep orange, for the white count over it."""
    surface, context = canvas((20, 20))
    disc(context, 10, 10, 9.5, (236, 104, 24), (200, 72, 8), (170, 60, 6))
    return surface


def hanging_ribbon(size, colour):
    """A ribbon hanging from a card's top edge, its lower end cut in a swallowtail; its lines of
    words (two at most, 14 points high from y 5 and y 24) lie on it."""
    surface, context = canvas(size)
    w, h = size
    tail = 5
    context.move_to(0.5, 0)
    context.line_to(w - 0.5, 0)
    context.line_to(w - 0.5, h - 0.5)
    context.line_to(w / 2, h - tail)
    context.line_to(0.5, h - 0.5)
    context.close_path()
    context.set_source(vertical(0, h, [(0, tuple(min(255, c + 36) for c in colour)), (1, colour)]))
    context.fill_preserve()
    context.set_source_rgba(*rgb(tuple(int(c * 0.8) for c in colour)))
    context.set_line_width(1)
    context.stroke()
    return surface


def loading_plate():
    """The loading overlay's dark rounded plate (a white indicator turns over it)."""
    surface, context = canvas((100, 100))
    rounded(context, 0, 0, 100, 100, 12)
    context.set_source(vertical(0, 100, [(0, (40, 40, 40, 200)), (1, (10, 10, 10, 215))]))
    context.fill()
    rounded(context, 0.5, 0.5, 99, 99, 12)
    context.set_source_rgba(1, 1, 1, 0.12)
    context.set_line_width(1)
    context.stroke()
    return surface


def picture_frame():
    """The frame around an item's picture (the picture lies 6 points inside it)."""
    surface, context = canvas((64, 64))
    rounded(context, 1, 2, 62, 62, 3)
    context.set_source_rgba(0, 0, 0, 0.12)
    context.fill()
    rounded(context, 0.5, 0.5, 62, 62, 3)
    context.set_source_rgba(1, 1, 1, 1)
    context.fill_preserve()
    context.set_source_rgba(*rgb((196, 200, 206)))
    context.set_line_width(1)
    context.stroke()
    # a faint picture sign for an item without a picture: a sun and two hills
    fill_rect(context, 6, 6, 51, 51, rgb((242, 244, 247)))
    context.arc(22, 23, 5, 0, 2 * math.pi)
    context.set_source_rgba(*rgb((214, 218, 224)))
    context.fill()
    context.move_to(8, 52)
    context.line_to(24, 34)
    context.line_to(34, 44)
    context.line_to(42, 36)
    context.line_to(56, 52)
    context.close_path()
    context.fill()
    return surface


def title_band():
    """The cashier's title band (stretched across the screen): a soft shade with a line at its foot."""
    surface, context = canvas((21, 151))
    fill_rect(context, 0, 0, 21, 151, vertical(0, 151, [(0, (252, 252, 253)), (1, (236, 238, 241))]))
    fill_rect(context, 0, 149, 21, 1, rgb((206, 210, 216)))
    fill_rect(context, 0, 150, 21, 1, (1, 1, 1, 1))
    return surface


def keypad_background():
    """The pay-password bar (left cap 1, top cap 8): a light shade under a top edge."""
    surface, context = canvas((21, 43))
    fill_rect(context, 0, 0, 21, 43, vertical(0, 9, [(0, (250, 250, 251)), (1, (230, 232, 236))]))
    fill_rect(context, 0, 9, 21, 34, rgb((230, 232, 236)))
    fill_rect(context, 0, 0, 21, 1, rgb((176, 180, 188)))
    fill_rect(context, 0, 42, 21, 1, rgb((200, 204, 210)))
    return surface


def card_face(fill_top, fill_bottom, frame, stripe):
    """A bank card's face: a rounded card with a soft shade, a frame and a band of light across it."""
    surface, context = canvas((336, 209))
    rounded(context, 2, 3, 333, 205, 14)
    context.set_source_rgba(0, 0, 0, 0.10)
    context.fill()
    rounded(context, 0.5, 0.5, 333, 205, 14)
    context.set_source(vertical(0, 206, [(0, fill_top), (1, fill_bottom)]))
    context.fill_preserve()
    context.set_source_rgba(*rgb(frame))
    context.set_line_width(1)
    context.stroke()
    context.save()
    rounded(context, 1, 1, 332, 204, 14)
    context.clip()
    context.move_to(0, 150)
    context.curve_to(110, 110, 220, 190, 336, 120)
    context.line_to(336, 209)
    context.line_to(0, 209)
    context.close_path()
    context.set_source_rgba(*rgb(stripe, 0.35))
    context.fill()
    context.restore()
    return surface


def add_card(size, stacked):
    """The add-a-card face's picture: a card drawn in dashes with a plus (two cards for "more")."""
    surface, context = canvas(size)
    w, h = size
    context.set_line_width(1.5)
    context.set_dash([4, 3])
    if stacked:
        rounded(context, 10.5, 2.5, w - 21, h - 12, 5)
        context.set_source_rgba(*rgb((190, 194, 200)))
        context.stroke()
        rounded(context, 4.5, 8.5, w - 21, h - 12, 5)
    else:
        rounded(context, 4.5, 4.5, w - 9, h - 9, 6)
    context.set_source_rgba(*rgb((150, 156, 164)))
    context.stroke_preserve()
    context.set_dash([])
    context.set_source_rgba(*rgb((248, 249, 251)))
    context.fill()
    cx = (4.5 + (w - 21) / 2 + 4.5) if stacked else w / 2
    cy = (8.5 + (h - 12) / 2) if stacked else h / 2
    radius = min(w, h) * (0.2 if stacked else 0.22)
    disc(context, cx, cy, radius, (255, 160, 70), (236, 100, 12))
    for a, b in (((-1, 0), (1, 0)), ((0, -1), (0, 1))):
        stroke_shape(context, [(cx + a[0] * radius * 0.5, cy + a[1] * radius * 0.5),
                               (cx + b[0] * radius * 0.5, cy + b[1] * radius * 0.5)], (255, 255, 255), 2)
    return surface


def list_back():
    """The bank list's back button: a rounded button with an arrow to the left."""
    surface = button((50, 30), SILVER, radius=6)
    context = cairo.Context(surface)
    shaft, head = arrow_points(25, 15, 17, "left")
    stroke_shape(context, shaft, (90, 96, 106), 2.2)
    stroke_shape(context, head, (90, 96, 106), 2.2)
    return surface


def verify_up():
    """The identity check's and the code panel's back button, on their dark band: a ring with an arrow."""
    surface, context = canvas((40, 40))
    context.arc(20, 20, 17.5, 0, 2 * math.pi)
    context.set_source_rgba(1, 1, 1, 0.12)
    context.fill_preserve()
    context.set_source_rgba(1, 1, 1, 0.85)
    context.set_line_width(2)
    context.stroke()
    shaft, head = arrow_points(20, 20, 17, "left")
    stroke_shape(context, shaft, (255, 255, 255), 2.4)
    stroke_shape(context, head, (255, 255, 255), 2.4)
    return surface


def form_panel(protocol):
    """The new-card form's background: a white panel; the card's summary on the left half is set off
    by a soft tint and a line; the agreement's panel has a band at its top for the confirm button."""
    surface, context = canvas((710, 400))
    rounded(context, 0.5, 0.5, 709, 399, 8)
    context.set_source(vertical(0, 400, [(0, (255, 255, 255)), (1, (246, 247, 249))]))
    context.fill_preserve()
    context.set_source_rgba(*rgb((190, 194, 202)))
    context.set_line_width(1)
    context.stroke()
    context.save()
    rounded(context, 1, 1, 708, 398, 8)
    context.clip()
    if protocol:
        fill_rect(context, 1, 1, 708, 62, vertical(0, 62, [(0, (250, 250, 251)), (1, (236, 238, 242))]))
        fill_rect(context, 1, 62, 708, 1, rgb((210, 214, 220)))
    else:
        fill_rect(context, 1, 1, 354, 398, vertical(0, 400, [(0, (248, 249, 251)), (1, (238, 240, 244))]))
        fill_rect(context, 355, 20, 1, 360, rgb((214, 218, 224)))
    context.restore()
    return surface


def line(size, dark, light=(255, 255, 255), dark_row=None):
    """A separator: a grey line over a white one (a groove), transparent elsewhere."""
    surface, context = canvas(size)
    w, h = size
    y = (h - 2) // 2 if dark_row is None else dark_row
    fill_rect(context, 0, y, w, 1, rgb(dark))
    if y + 1 < h:
        fill_rect(context, 0, y + 1, w, 1, rgb(light))
    return surface


def plain(size, colour):
    surface, context = canvas(size)
    fill_rect(context, 0, 0, *size, rgb(colour))
    return surface


def combobox_arrow():
    surface, context = canvas((21, 21))
    context.move_to(5.5, 8)
    context.line_to(15.5, 8)
    context.line_to(10.5, 14)
    context.close_path()
    context.set_source_rgba(*rgb((96, 100, 108)))
    context.fill()
    return surface


# The quick banks' logos, by bank code: the size the card face shows them at, the bank's name and its colour.
BANK_LOGO_SIZE = (120, 36)
BANK_LOGOS = {
    "ICBC.png": ("中国工商银行", (0.78, 0.00, 0.04)),
    "ABC.png": ("中国农业银行", (0.00, 0.55, 0.42)),
    "CCB.png": ("中国建设银行", (0.00, 0.36, 0.70)),
    "COMM.png": ("交通银行", (0.36, 0.17, 0.51)),
    "CMB.png": ("招商银行", (0.91, 0.45, 0.05)),
}


def bank_logo(name, colour):
    """A bank's logo: its name in white, as large as fits, on a rounded field of its colour."""
    width, height = BANK_LOGO_SIZE
    surface, context = canvas(BANK_LOGO_SIZE)
    rounded(context, 1, 1, width - 2, height - 2, 6)
    context.set_source_rgb(*colour)
    context.fill()
    size = fitting_size(name, 18, width - 12, True)
    words(context, name, size, (255, 255, 255), width / 2, height / 2, bold=True)
    return surface


FIELD_ERROR = dict(fill=(255, 240, 240), frame=(220, 64, 56))

PICTURES = {
    # page, title and panel backgrounds
    "bg.png": lambda: plain((40, 40), (236, 237, 239)),
    "vertical_cash_bg.png": title_band,
    "cash_icon.png": cash_icon,
    "bottom_logo.png": bottom_logo,
    "product_line.png": lambda: line((21, 5), (214, 217, 222)),
    "product_bg.png": picture_frame,
    "account_line.png": lambda: line((21, 3), (214, 217, 222)),
    "bank_line.png": lambda: line((270, 3), (222, 224, 228)),
    "cardline.png": lambda: line((186, 2), (214, 217, 222), dark_row=0),
    "bank_bg.png": lambda: form_panel(False),
    "bank_protocol_bg.png": lambda: form_panel(True),
    "white_rounded_bg.png": lambda: panel((21, 21)),
    "keyboard_bg.png": keypad_background,
    "nopasswordbg.png": lambda: row((21, 45), (255, 255, 255), (244, 245, 247), (200, 204, 210)),
    "sp_loading_bg.png": loading_plate,
    # buttons and their states
    "button.png": lambda: button((21, 34), ORANGE),
    "apbutton.png": lambda: button((21, 34), SILVER),
    "apbutton_disable.png": lambda: button((21, 34), DISABLED),
    "button_main_normal.png": lambda: button((21, 34), GOLD),
    "button_sub_normal.png": lambda: button((21, 34), SILVER),
    "button_disabled.png": lambda: button((21, 34), DISABLED),
    "button_small_normal.png": lambda: button((21, 27), SILVER, radius=4),
    "button_small_click.png": lambda: button((21, 27), SILVER_PUSHED, radius=4),
    "keyboard_confirm.png": lambda: button((21, 43), ORANGE, radius=6),
    "keyboard_confirm_push.png": lambda: button((21, 43), ORANGE_PUSHED, radius=6),
    "keyboard_confirm_disable.png": lambda: button((21, 43), DISABLED, radius=6),
    "cash_confirm.png": lambda: button((21, 44), ORANGE, radius=6),
    "cash_confirm_push.png": lambda: button((21, 44), ORANGE_PUSHED, radius=6),
    "cash_confirm_disable.png": lambda: button((21, 44), DISABLED, radius=6),
    "bank_confirm.png": lambda: button((21, 34), ORANGE),
    "bank_confirm_push.png": lambda: button((21, 34), ORANGE_PUSHED),
    "bank_confirm_disable.png": lambda: button((21, 34), DISABLED),
    "buttonbackground.png": lambda: button((21, 21), ORANGE, radius=5),
    "bank_button_bg.png": lambda: field((21, 34), radius=4),
    "bank_close.png": lambda: round_button((34, 34), ((178, 182, 190), (128, 134, 144), (110, 116, 126)), "close",
                                           (255, 255, 255)),
    "back.png": lambda: round_button((60, 60), SILVER, "back", (88, 94, 104)),
    "backpush.png": lambda: round_button((60, 60), ((208, 212, 220), (176, 182, 192), (140, 146, 156)), "back",
                                         (60, 64, 72)),
    "comfirm.png": lambda: round_button((60, 60), ORANGE, "tick", (255, 255, 255)),
    "comfirmpush.png": lambda: round_button((60, 60), ORANGE_PUSHED, "tick", (255, 236, 220)),
    # a failure's or a tip's confirm: no tick over what did not succeed
    "tipconfirm.png": lambda: round_button((60, 60), ORANGE, "notice", (255, 255, 255)),
    "tipconfirmpush.png": lambda: round_button((60, 60), ORANGE_PUSHED, "notice", (255, 236, 220)),
    "verifyup.png": verify_up,
    "banklistback.png": list_back,
    "nextarrow.png": lambda: round_button((30, 31), ORANGE, "next", (255, 255, 255)),
    "nextarrowgray.png": lambda: round_button((30, 31), ((206, 210, 216), (170, 175, 184), (150, 155, 164)), "next",
                                              (255, 255, 255)),
    "nextarrowgraypush.png": lambda: round_button((30, 31), ((160, 165, 174), (124, 130, 140), (108, 114, 124)),
                                                  "next", (255, 255, 255)),
    # fields and their error states
    "bank_input.png": lambda: field((21, 31)),
    "bank_input_error.png": lambda: field((21, 31), **FIELD_ERROR),
    "keyboard_input.png": lambda: field((21, 43), radius=5),
    "keyboard_error.png": lambda: field((21, 43), radius=5, **FIELD_ERROR),
    # the dark band's fields, whose words are white
    "verifybg.png": lambda: field((21, 43), fill=(30, 31, 34), frame=(104, 107, 112), radius=5),
    "verifyerrred.png": lambda: field((21, 43), fill=(62, 30, 30), frame=(226, 70, 60), radius=5),
    "carbackerrred.png": lambda: field((21, 31), **FIELD_ERROR),
    "cardinputbg.png": lambda: field((21, 31)),
    "combobox_bg.png": lambda: field((21, 31)),
    "combobox_arrow.png": combobox_arrow,
    # error tips and icons
    "error_popup.png": lambda: error_tip(True),
    "error_popdown.png": lambda: error_tip(False),
    "error_icon.png": lambda: badge((16, 16), RED, "cross"),
    "righttip.png": lambda: badge((16, 16), GREEN, "tick"),
    "Veritfytip.png": lambda: badge((16, 16), BLUE, "i"),
    "info_icon.png": lambda: badge((16, 16), BLUE, "i"),
    "card_info.png": lambda: badge((20, 20), BLUE, "i"),
    "keyboard_logo.png": keyboard_logo,
    "account_select_on.png": lambda: tick_box((27, 24), True),
    "account_select_off.png": lambda: tick_box((27, 24), False),
    "bank_select_on.png": lambda: tick_box((17, 16), True),
    "bank_identity_select.png": lambda: tick_box((37, 34), True),
    "backnumber.png": count_badge,
    "fastpay.png": fastpay,
    # card faces, bank list and offers
    "bankbackground.png": lambda: card_face((252, 252, 253), (226, 231, 238), (186, 192, 202), (255, 255, 255)),
    "carbackred.png": lambda: card_face((255, 244, 242), (250, 214, 208), (220, 80, 70), (255, 255, 255)),
    "addbankcardbg.png": lambda: add_card((80, 60), False),
    "addmorecardbg.png": lambda: add_card((80, 40), True),
    "bankunselected.png": lambda: row((21, 34), (255, 255, 255), (242, 243, 245), (206, 210, 216)),
    "bankselected.png": lambda: row((21, 34), (255, 240, 224), (255, 222, 190), (236, 128, 40)),
    "discount.png": lambda: hanging_ribbon((60, 46), (222, 52, 40)),
    "discountimg.png": lambda: tag((60, 30), (222, 52, 40), "优惠", 14),
}


def encode(width, height, rows):
    """A PNG of rows of (r, g, b, a) pixels (used by the chat pictures' script)."""
    raw = b"".join(b"\x00" + bytes(c for px in row for c in px) for row in rows)

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")


def main():
    root = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "Resources", "SP4QuendaRes.bundle")
    os.makedirs(root, exist_ok=True)
    for name, draw in sorted(PICTURES.items()):
        draw().write_to_png(os.path.join(root, name))
    for name, (bank, colour) in sorted(BANK_LOGOS.items()):
        bank_logo(bank, colour).write_to_png(os.path.join(root, name))
    print(f"{len(PICTURES) + len(BANK_LOGOS)} pictures in {os.path.normpath(root)}", file=sys.stderr)


if __name__ == "__main__":
    main()
