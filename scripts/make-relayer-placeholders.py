#!/usr/bin/env python3
"""Writes the placeholder pictures of the sharing component (Resources/): simple flat
drawings at the size the screens show them. Replace them with the real artwork by
keeping the file names."""
import importlib.util
import os

# The canvas and shapes of the chat placeholders.
_hollo = importlib.util.spec_from_file_location(
    "hollo_placeholders", os.path.join(os.path.dirname(os.path.abspath(__file__)), "make-hollo-placeholders.py"))
hollo = importlib.util.module_from_spec(_hollo)
_hollo.loader.exec_module(hollo)

WHITE = (255, 255, 255, 255)


def close_button(side):
    """The close button of the sharing screens' bar: a dark disc with a white cross."""
    c = hollo.Canvas(side, side)
    h = side / 2
    c.fill(hollo.disc(h, h, h - 0.5), (96, 100, 108, 255))
    k = side * 0.2
    c.fill(hollo.segment(h - k, h - k, h + k, h + k, side / 9), WHITE)
    c.fill(hollo.segment(h - k, h + k, h + k, h - k, side / 9), WHITE)
    return c


def pictures():
    yield "image_close.png", close_button(24)
    yield "image_close@2x.png", close_button(48)


def main():
    hollo.write_pictures(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "Resources"), pictures())


if __name__ == "__main__":
    main()
