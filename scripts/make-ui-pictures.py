#!/usr/bin/env python3
"""Writes the pictures of the UI framework and the sharing screens that live at the
top of Resources/ (named images and "bundle://" URLs both read them): simple flat drawings at the size the
screens show them. Add a picture to pictures(); replace one with the real artwork by
keeping its file name."""
import importlib.util
import os

# The anti-aliased canvas, shapes and PNG writing of the chat placeholders.
_hollo = importlib.util.spec_from_file_location(
    "hollo_placeholders", os.path.join(os.path.dirname(os.path.abspath(__file__)), "make-hollo-placeholders.py"))
hollo = importlib.util.module_from_spec(_hollo)
_hollo.loader.exec_module(hollo)

ERROR_GREY = (178, 183, 190, 255)
TAG_BORDER = (204, 204, 204, 255)


def common_error():
    """The default picture of the error views: a ring with an exclamation mark."""
    c = hollo.Canvas(100, 100)
    c.fill(hollo.ring(50, 50, 44, 5), ERROR_GREY)
    c.fill(hollo.segment(50, 26, 50, 60, 8), ERROR_GREY)
    c.fill(hollo.disc(50, 73, 5), ERROR_GREY)
    return c


def brand_tag():
    """The brand button's background: a white tag with a thin grey frame; caps of 3
    (top, bottom) and 2 (left, right) keep the frame when it stretches."""
    c = hollo.Canvas(20, 24)
    c.fill(hollo.rounded(0, 0, 20, 24, 2), TAG_BORDER)
    c.fill(hollo.rounded(1, 1, 19, 23, 1.5), hollo.WHITE)
    return c


CORNER_DISC = (52, 58, 66, 200)


def corner_disc():
    """The round ground of the containers' 50 x 50 corner buttons."""
    c = hollo.Canvas(50, 50)
    c.fill(hollo.disc(25, 25, 22), CORNER_DISC)
    c.fill(hollo.ring(25, 25, 22, 1.5), hollo.WHITE)
    return c


def back_arrow():
    """The navigation stack's back button: an arrow pointing left."""
    c = corner_disc()
    c.fill(hollo.segment(15, 25, 35, 25, 3.5), hollo.WHITE)
    c.fill(hollo.segment(15, 25, 23, 17, 3.5), hollo.WHITE)
    c.fill(hollo.segment(15, 25, 23, 33, 3.5), hollo.WHITE)
    return c


def double_chevron(pointing_right):
    """The split view's toggle: two chevrons towards where the master column goes."""
    c = corner_disc()
    sign = 1 if pointing_right else -1
    for shift in (-5, 5):
        tip = 25 + shift + 4 * sign
        back = tip - 8 * sign
        c.fill(hollo.segment(back, 17, tip, 25, 3), hollo.WHITE)
        c.fill(hollo.segment(tip, 25, back, 33, 3), hollo.WHITE)
    return c


def close_button(side):
    """The close button of the sharing screens' bar: a dark disc with a white cross."""
    c = hollo.Canvas(side, side)
    h = side / 2
    c.fill(hollo.disc(h, h, h - 0.5), (96, 100, 108, 255))
    k = side * 0.2
    c.fill(hollo.segment(h - k, h - k, h + k, h + k, side / 9), hollo.WHITE)
    c.fill(hollo.segment(h - k, h + k, h + k, h - k, side / 9), hollo.WHITE)
    return c


def pictures():
    yield "common_error.png", common_error()
    yield "brand_tag.png", brand_tag()
    yield "image_close.png", close_button(24)
    yield "image_close@2x.png", close_button(48)
    yield "feedback_quit.png", back_arrow()
    yield "splitview_arrow_open.png", double_chevron(True)
    yield "splitview_arrow_close.png", double_chevron(False)


def main():
    hollo.write_pictures(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "Resources"), pictures())


if __name__ == "__main__":
    main()
