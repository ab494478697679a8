#!/usr/bin/python3
"""Checks that the chat's emoticons are drawn as their titles say (Hollo.bundle/EmoticonInfo.plist
and its emoticon_NN@2x.png pictures), as far as a program can tell:

- every entry of the table has its picture, 64 x 64;
- no two entries share one drawing in other colours: their line work (where the picture's
  lightness changes sharply: outlines, eyes, mouths, fingers) differs in more than a few pixels;
- an entry titled as a thing (a heart, flowers, a gift, a hand making a sign, ...) is not drawn
  as the round face of 微笑: its outline differs from the face's.

Reads the pictures with GdkPixbuf (Debian's python3-gi and gir1.2-gdkpixbuf-2.0, hence Debian's
python3); the test command runs it as the ctest entry `check_emoticons`.

    /usr/bin/python3 scripts/check-emoticons.py [Hollo.bundle folder]"""
import os
import plistlib
import sys

import gi

gi.require_version("GdkPixbuf", "2.0")
from gi.repository import GdkPixbuf  # noqa: E402

SIDE = 64
# The titles that name things, not faces.
THINGS = {"爱心", "心碎", "鲜花", "礼物", "蛋糕", "咖啡", "啤酒", "太阳", "月亮", "下雨", "强", "弱", "握手",
          "胜利", "好的", "鼓掌", "再见", "购物", "包裹", "钱"}
FACE = "微笑"
# Two drawings whose line work differs in this many pixels or fewer are the same drawing.
SAME_DRAWING_PIXELS = 60
# A step of lightness (0..255, over a mid grey ground) between neighbours that makes a line.
LINE_STEP = 48
# A thing whose outline overlaps the face's this much (shared area over joint area) is a face.
FACE_OVERLAP = 0.92


def pixels(path):
    """The picture's (r, g, b, a) pixels, row by row."""
    picture = GdkPixbuf.Pixbuf.new_from_file(path)
    if not picture.get_has_alpha():
        picture = picture.add_alpha(False, 0, 0, 0)
    width, height, stride = picture.get_width(), picture.get_height(), picture.get_rowstride()
    data = picture.get_pixels()
    rows = [[tuple(data[y * stride + x * 4: y * stride + x * 4 + 4]) for x in range(width)] for y in range(height)]
    return width, height, rows


def line_work(rows):
    """The pixels where the lightness steps sharply to the right or below: the drawing's lines
    whatever its colours (transparent parts count as a mid grey ground)."""
    lightness = [[(0.3 * r + 0.59 * g + 0.11 * b) * a / 255 + 128 * (1 - a / 255) for (r, g, b, a) in row]
                 for row in rows]
    lines = set()
    for y in range(len(rows) - 1):
        for x in range(len(rows[y]) - 1):
            here = lightness[y][x]
            if abs(lightness[y][x + 1] - here) + abs(lightness[y + 1][x] - here) > LINE_STEP:
                lines.add((x, y))
    return lines


def outline(rows):
    """The set of opaque pixels: the drawing's silhouette."""
    return {(x, y) for y, row in enumerate(rows) for x, (_, _, _, a) in enumerate(row) if a > 128}


def main(argv):
    here = os.path.dirname(os.path.abspath(__file__))
    bundle = argv[0] if argv else os.path.join(here, "..", "Resources", "Hollo.bundle")
    with open(os.path.join(bundle, "EmoticonInfo.plist"), "rb") as f:
        table = plistlib.load(f)
    failures = []
    drawings = {}
    for name, value in sorted(table.items()):
        title = value[0]
        path = os.path.join(bundle, f"{name}@2x.png")
        if not os.path.exists(path):
            failures.append(f"{name} ({title}): no picture {os.path.basename(path)}")
            continue
        width, height, rows = pixels(path)
        if (width, height) != (SIDE, SIDE):
            failures.append(f"{name} ({title}): {width} x {height}, not {SIDE} x {SIDE}")
            continue
        drawings[name] = (title, line_work(rows), outline(rows))

    names = sorted(drawings)
    for i, a in enumerate(names):
        for b in names[i + 1:]:
            differing = len(drawings[a][1] ^ drawings[b][1])
            if differing <= SAME_DRAWING_PIXELS:
                failures.append(f"{a} ({drawings[a][0]}) and {b} ({drawings[b][0]}) are one drawing "
                                f"(their lines differ in {differing} pixels)")

    faces = [d for d in drawings.values() if d[0] == FACE]
    if not faces:
        failures.append(f"no entry titled {FACE}: nothing to tell faces by")
    else:
        face = faces[0][2]
        for name in names:
            title, _, shape = drawings[name]
            if title not in THINGS:
                continue
            overlap = len(shape & face) / max(1, len(shape | face))
            if overlap >= FACE_OVERLAP:
                failures.append(f"{name} ({title}) is drawn as a face (its outline is {overlap:.0%} the face's)")

    for failure in failures:
        print(failure, file=sys.stderr)
    print(f"{len(drawings)} emoticons, {len(failures)} faults", file=sys.stderr)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
