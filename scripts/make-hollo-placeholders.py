#!/usr/bin/python3
"""Writes the placeholder pictures of the chat input bar and the emoticon picker
(Resources/Hollo.bundle): simple flat drawings at the size the screens show them.
Replace them with the real artwork by keeping the file names."""
import importlib.util
import math
import os
import sys

# The PNG writer of the payment kit's pictures.
_kit = importlib.util.spec_from_file_location(
    "kit_pictures", os.path.join(os.path.dirname(os.path.abspath(__file__)), "make-kit-pictures.py"))
kit = importlib.util.module_from_spec(_kit)
_kit.loader.exec_module(kit)

SAMPLES = 4  # per axis, for smooth edges


class Canvas:
    def __init__(self, width, height):
        self.width, self.height = width, height
        self.pixels = [[(0.0, 0.0, 0.0, 0.0)] * width for _ in range(height)]

    def fill(self, inside, colour):
        """Paints colour (r, g, b, a in 0..255) over the points where inside(x, y) holds."""
        r, g, b, a = colour
        for py in range(self.height):
            row = self.pixels[py]
            for px in range(self.width):
                hits = sum(inside(px + (i + 0.5) / SAMPLES, py + (j + 0.5) / SAMPLES)
                           for i in range(SAMPLES) for j in range(SAMPLES))
                if not hits:
                    continue
                alpha = a / 255 * hits / SAMPLES ** 2
                dr, dg, db, da = row[px]
                out = alpha + da * (1 - alpha)
                if out <= 0:
                    continue
                mix = lambda s, d: (s * alpha + d * da * (1 - alpha)) / out
                row[px] = (mix(r, dr), mix(g, dg), mix(b, db), out)

    def png(self):
        rows = [[tuple(int(round(v)) for v in (r, g, b, a * 255)) for (r, g, b, a) in row] for row in self.pixels]
        return kit.encode(self.width, self.height, rows)


# ---- shapes (predicates over points)

def rounded(x0, y0, x1, y1, radius):
    def inside(x, y):
        if not (x0 <= x <= x1 and y0 <= y <= y1):
            return False
        cx = min(max(x, x0 + radius), x1 - radius)
        cy = min(max(y, y0 + radius), y1 - radius)
        return (x - cx) ** 2 + (y - cy) ** 2 <= radius ** 2
    return inside


def disc(cx, cy, r):
    return lambda x, y: (x - cx) ** 2 + (y - cy) ** 2 <= r * r


def ring(cx, cy, r, width):
    return lambda x, y: (r - width) ** 2 <= (x - cx) ** 2 + (y - cy) ** 2 <= r * r


def segment(ax, ay, bx, by, width):
    def inside(x, y):
        dx, dy = bx - ax, by - ay
        t = max(0, min(1, ((x - ax) * dx + (y - ay) * dy) / (dx * dx + dy * dy or 1)))
        return (x - ax - t * dx) ** 2 + (y - ay - t * dy) ** 2 <= (width / 2) ** 2
    return inside


def triangle(a, b, c):
    def side(p, q, x, y):
        return (q[0] - p[0]) * (y - p[1]) - (q[1] - p[1]) * (x - p[0])

    def inside(x, y):
        s = [side(a, b, x, y), side(b, c, x, y), side(c, a, x, y)]
        return all(v >= 0 for v in s) or all(v <= 0 for v in s)
    return inside


def arc(cx, cy, r, width, start, end):
    def inside(x, y):
        d = math.hypot(x - cx, y - cy)
        angle = math.degrees(math.atan2(y - cy, x - cx)) % 360
        return abs(d - r) <= width / 2 and start <= angle <= end
    return inside


# ---- pictures

GREY = (96, 104, 114, 255)
DARK = (52, 58, 66, 255)
WHITE = (255, 255, 255, 255)


def microphone(c, cx, top, height, colour, stroke):
    """A microphone of the given height whose capsule starts at top."""
    w = height * 0.36
    head = top + height * 0.62
    c.fill(rounded(cx - w / 2, top, cx + w / 2, head, w / 2), colour)
    c.fill(arc(cx, head - w * 0.55, w * 0.85, stroke, 0, 180), colour)
    c.fill(segment(cx, head - w * 0.55 + w * 0.85, cx, top + height * 0.92, stroke), colour)
    c.fill(segment(cx - w * 0.6, top + height * 0.95, cx + w * 0.6, top + height * 0.95, stroke), colour)


def round_button(glyph, pressed):
    c = Canvas(36, 36)
    c.fill(disc(18, 18, 16.5), (225, 228, 232, 255) if not pressed else (188, 194, 202, 255))
    c.fill(ring(18, 18, 16.5, 1.5), GREY)
    glyph(c, DARK)
    return c


def speak_glyph(c, colour):
    microphone(c, 18, 8, 20, colour, 2)


def text_glyph(c, colour):
    for y, x1 in ((12, 26), (18, 26), (24, 21)):
        c.fill(segment(10, y, x1, y, 2.4), colour)


def keyboard_glyph(c, colour):
    c.fill(rounded(8, 11, 28, 25, 2), colour)
    for row, y in enumerate((14, 18)):
        for col in range(4):
            x = 10.5 + col * 4.5
            c.fill(rounded(x, y, x + 2.6, y + 2.4, 0.5), (230, 232, 236, 255))
    c.fill(rounded(13, 21.5, 23, 23.5, 0.5), (230, 232, 236, 255))


def emoticon_glyph(c, colour):
    c.fill(ring(18, 18, 10, 2), colour)
    c.fill(disc(14.5, 15, 1.6), colour)
    c.fill(disc(21.5, 15, 1.6), colour)
    c.fill(arc(18, 18, 5.5, 2, 20, 160), colour)


def image_button(pressed):
    c = Canvas(24, 24)
    colour = DARK if not pressed else (20, 24, 30, 255)
    c.fill(rounded(2, 4, 22, 20, 2.5), colour)
    c.fill(rounded(4, 6, 20, 18, 1), (236, 238, 241, 255) if not pressed else (200, 205, 212, 255))
    c.fill(triangle((5, 17), (11, 10), (16, 17)), colour)
    c.fill(triangle((12, 17), (16, 12.5), (19.5, 17)), colour)
    c.fill(disc(16.5, 9, 1.6), colour)
    return c


def field_background():
    c = Canvas(21, 41)
    # Square enough for its 2-point side caps: the middle is tiled to the field's width.
    c.fill(rounded(0, 0, 21, 41, 2), (160, 166, 174, 255))
    c.fill(rounded(1, 1, 20, 40, 1), WHITE)
    return c


def press_to_talk(width, pressed):
    c = Canvas(width, 41)
    c.fill(rounded(0, 0, width, 41, 7), (120, 128, 138, 255))
    c.fill(rounded(1, 1, width - 1, 40, 6), (236, 238, 241, 255) if not pressed else (178, 186, 196, 255))
    microphone(c, width / 2, 9, 23, DARK, 2)
    return c


def speaker_icon():
    c = Canvas(28, 53)
    microphone(c, 14, 2, 49, WHITE, 3)
    return c


def power_level(level):
    c = Canvas(20, 56)
    for bar in range(5):  # from the bottom
        y1 = 54 - bar * 11
        width = 8 + bar * 3
        on = bar < level
        c.fill(rounded(0, y1 - 7, width, y1, 2), WHITE if on else (255, 255, 255, 60))
    return c


def alert_mark():
    c = Canvas(40, 40)
    c.fill(ring(20, 20, 19, 3), WHITE)
    c.fill(segment(20, 10, 20, 24, 4), WHITE)
    c.fill(disc(20, 30.5, 2.4), WHITE)
    return c


def close_icon(side, plate):
    """The cancel icon under the level panel: a plate with a white ring and cross."""
    c = Canvas(side, side)
    h = side / 2
    c.fill(disc(h, h, h - 0.5), plate)
    c.fill(ring(h, h, h - 0.5, max(1.5, side / 30)), WHITE)
    k = side * 0.2
    c.fill(segment(h - k, h - k, h + k, h + k, side / 10), WHITE)
    c.fill(segment(h - k, h + k, h + k, h - k, side / 10), WHITE)
    return c


def preview_background():
    c = Canvas(76, 110)
    border = (150, 156, 164, 255)
    c.fill(rounded(0, 0, 76, 96, 10), border)
    c.fill(triangle((26, 94), (50, 94), (38, 110)), border)
    c.fill(rounded(1.5, 1.5, 74.5, 94.5, 9), (250, 250, 251, 255))
    c.fill(triangle((28.5, 93), (47.5, 93), (38, 107.5)), (250, 250, 251, 255))
    return c


def pictures():
    yield "qdxmessage_input_bkg.png", field_background()
    for pressed, suffix in ((False, ""), (True, "_alt")):
        yield f"qdxmessage_button_image{suffix}.png", image_button(pressed)
        for name, glyph in (("speak", speak_glyph), ("text", text_glyph), ("emoticon", emoticon_glyph),
                            ("keyboard", keyboard_glyph)):
            yield f"qdxmessage_button_{name}{suffix}.png", round_button(glyph, pressed)
        for name, width in (("_small", 176), ("", 383), ("_long", 621)):
            yield f"qdxmessage_button_press_speak{name}{suffix}.png", press_to_talk(width, pressed)
    yield "qdmessage_speaker_icon.png", speaker_icon()
    for level in range(6):
        yield f"qdmessage_speaker_power_{level}.png", power_level(level)
    yield "qdmessage_alert_mark.png", alert_mark()
    # While recording, the hint is as dark as the level panel above it (a red cross there read as a mark on
    # the message behind it); once the finger has left the bar, lifting cancels: then it is red.
    yield "qdmessage_speaker_small_close.png", close_icon(40, (0, 0, 0, 128))
    yield "qdmessage_speaker_big_close.png", close_icon(60, (214, 64, 56, 235))
    yield "emoticon_preview_background.png", preview_background()


def write_pictures(root, named_canvases):
    """Writes each (file name, canvas) as a PNG into root."""
    os.makedirs(root, exist_ok=True)
    count = 0
    for name, canvas in named_canvases:
        with open(os.path.join(root, name), "wb") as f:
            f.write(canvas.png())
        count += 1
    print(f"{count} pictures in {os.path.normpath(root)}", file=sys.stderr)


def main():
    write_pictures(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "Resources", "Hollo.bundle"),
                   pictures())


if __name__ == "__main__":
    main()
