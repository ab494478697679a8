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


def close_button(side):
    """The close button of the sharing screens' bar: a dark disc with a white cross."""
    c = hollo.Canvas(side, side)
    h = side / 2
    c.fill(hollo.disc(h, h, h - 0.5), (96, 100, 108, 255))
    k = side * 0.2
    c.fill(hollo.segment(h - k, h - k, h + k, h + k, side / 9), hollo.WHITE)
    c.fill(hollo.segment(h - k, h + k, h + k, h - k, side / 9), hollo.WHITE)
    return c


SINA_RED = (224, 52, 44, 255)
DOUBAN_GREEN = (46, 150, 62, 255)


def sina_icon(side):
    """The Sina microblog sharer's icon: a white speech bubble on a red tile."""
    c = hollo.Canvas(side, side)
    u = side / 44
    c.fill(hollo.rounded(0, 0, side, side, 9 * u), SINA_RED)
    c.fill(hollo.rounded(9 * u, 11 * u, 35 * u, 29 * u, 6 * u), hollo.WHITE)
    c.fill(hollo.triangle((14 * u, 27 * u), (22 * u, 28 * u), (12 * u, 35 * u)), hollo.WHITE)
    for x in (16, 22, 28):
        c.fill(hollo.disc(x * u, 20 * u, 2 * u), SINA_RED)
    return c


def douban_icon(side):
    """The Douban sharer's icon: three white lines of a saying on a green tile."""
    c = hollo.Canvas(side, side)
    u = side / 44
    c.fill(hollo.rounded(0, 0, side, side, 9 * u), DOUBAN_GREEN)
    c.fill(hollo.rounded(10 * u, 11 * u, 34 * u, 15 * u, 2 * u), hollo.WHITE)
    c.fill(hollo.rounded(13 * u, 20 * u, 31 * u, 24 * u, 2 * u), hollo.WHITE)
    c.fill(hollo.rounded(8 * u, 29 * u, 36 * u, 33 * u, 2 * u), hollo.WHITE)
    return c


def pictures():
    yield "common_error.png", common_error()
    yield "brand_tag.png", brand_tag()
    yield "image_close.png", close_button(24)
    yield "image_close@2x.png", close_button(48)
    yield "service_sina.png", sina_icon(44)
    yield "service_sina@2x.png", sina_icon(88)
    yield "service_douban.png", douban_icon(44)
    yield "service_douban@2x.png", douban_icon(88)


def main():
    hollo.write_pictures(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "Resources"), pictures())


if __name__ == "__main__":
    main()
