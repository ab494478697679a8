#!/usr/bin/python3
"""Lists every picture under Resources/ (PNG and GIF) with its size and its number of distinct
colours, and fails when a picture of two colours or fewer is not listed in scripts/README.md
as a plain background, line or separator: such a picture is a flat placeholder, not a drawing
of what it stands for. Reads the pictures with GdkPixbuf (Debian's python3-gi and
gir1.2-gdkpixbuf-2.0, hence Debian's python3).

    /usr/bin/python3 scripts/check-pictures.py [--quiet] [resources folder] [README]

The README's list is the section "## Plain pictures": every `path` in backticks in it names a
picture by its path under Resources/. A listed picture that no longer exists, or that has more
than two colours now, is reported (not failed), so that the list can be kept true."""
import os
import re
import sys

import gi

gi.require_version("GdkPixbuf", "2.0")
from gi.repository import GdkPixbuf  # noqa: E402

EXTENSIONS = (".png", ".gif")
MOST_COLOURS_OF_A_PLACEHOLDER = 2


def colours(path):
    """The picture's size and the number of its distinct colours (transparent pixels all count as one)."""
    picture = GdkPixbuf.Pixbuf.new_from_file(path)
    if not picture.get_has_alpha():
        picture = picture.add_alpha(False, 0, 0, 0)
    width, height, stride = picture.get_width(), picture.get_height(), picture.get_rowstride()
    data = picture.get_pixels()
    seen = set()
    for y in range(height):
        row = memoryview(data[y * stride: y * stride + width * 4]).cast("I")
        seen.update(row)
    # Fully transparent pixels are one colour whatever their red, green and blue.
    transparent = {value for value in seen if (value.to_bytes(4, "little")[3]) == 0}
    count = len(seen) - len(transparent) + (1 if transparent else 0)
    return width, height, count


def plain_list(readme):
    """The paths listed in the README's section "## Plain pictures"."""
    with open(readme, encoding="utf-8") as f:
        text = f.read()
    match = re.search(r"^## Plain pictures\n(.*?)(?=^## |\Z)", text, re.S | re.M)
    if not match:
        return set()
    return set(re.findall(r"`([^`]+\.(?:png|gif))`", match.group(1)))


def main(argv):
    here = os.path.dirname(os.path.abspath(__file__))
    args = [a for a in argv if not a.startswith("--")]
    quiet = "--quiet" in argv
    resources = args[0] if args else os.path.join(here, "..", "Resources")
    readme = args[1] if len(args) > 1 else os.path.join(here, "README.md")
    listed = plain_list(readme)
    failures, found = [], set()
    for folder, _, names in sorted(os.walk(resources)):
        for name in sorted(names):
            if not name.lower().endswith(EXTENSIONS):
                continue
            path = os.path.join(folder, name)
            relative = os.path.relpath(path, resources)
            found.add(relative)
            try:
                width, height, count = colours(path)
            except Exception as error:  # an unreadable picture is a fault of its own
                failures.append(f"{relative}: cannot be read ({error})")
                continue
            if not quiet:
                print(f"{relative}\t{width} x {height}\t{count} colours")
            if count <= MOST_COLOURS_OF_A_PLACEHOLDER and relative not in listed:
                failures.append(f"{relative}: {width} x {height} of {count} colour(s), a flat placeholder "
                                f"(draw it, or list it in scripts/README.md as a plain background, line or separator)")
            elif count > MOST_COLOURS_OF_A_PLACEHOLDER and relative in listed:
                print(f"note: {relative} is listed as plain but has {count} colours", file=sys.stderr)
    for relative in sorted(listed - found):
        print(f"note: {relative} is listed as plain but there is no such picture", file=sys.stderr)
    for failure in failures:
        print(f"FAIL {failure}", file=sys.stderr)
    print(f"{len(found)} pictures, {len(failures)} failing", file=sys.stderr)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
