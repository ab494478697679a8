#!/usr/bin/env python3
"""Writes the pictures of the flight search result page into Resources/: the sort
buttons, the flight rows' arrows and badges, the buy button, the price calendar's day
plates, the agents' service icons and one logo per airline of ticket_airline.json
(named by its code). Simple flat drawings at the size the screens show them; replace
one with the real artwork by keeping its file name."""
import importlib.util
import json
import os
import zlib

_here = os.path.dirname(os.path.abspath(__file__))
_hollo = importlib.util.spec_from_file_location("hollo_placeholders",
                                                os.path.join(_here, "make-hollo-placeholders.py"))
hollo = importlib.util.module_from_spec(_hollo)
_hollo.loader.exec_module(hollo)

ORANGE = (255, 118, 43, 255)
ORANGE_PRESSED = (214, 90, 24, 255)
FRAME = (200, 200, 200, 255)
PLATE = (255, 255, 255, 255)
PLATE_SELECTED = (226, 226, 226, 255)
GLYPH = (136, 136, 136, 255)
ROW_GROUND = (244, 244, 244, 255)
DAY_SELECTED = (40, 128, 214, 255)


def sort_half(left, selected):
    """A half of the sort switch (69 x 30): rounded on its outer side, framed."""
    c = hollo.Canvas(69, 30)
    x0, x1 = (0, 75) if left else (-6, 69)
    c.fill(hollo.rounded(x0, 0, x1, 30, 4), FRAME)
    c.fill(hollo.rounded(x0 + 1, 1, x1 - 1, 29, 3), PLATE_SELECTED if selected else PLATE)
    return c


def sort_split():
    c = hollo.Canvas(1, 30)
    c.fill(lambda x, y: True, FRAME)
    return c


def sort_arrow(direction):
    """The sort state after the title (4 x 12): both heads, or the one of the order. The button's
    insets put it right after its two-character title only when it is at most 4 wide."""
    c = hollo.Canvas(4, 12)
    up = hollo.triangle((2, 0.5), (3.9, 4.5), (0.1, 4.5))
    down = hollo.triangle((2, 11.5), (3.9, 7.5), (0.1, 7.5))
    if direction in ("normal", "up"):
        c.fill(up, GLYPH if direction == "up" else FRAME)
    if direction in ("normal", "down"):
        c.fill(down, GLYPH if direction == "down" else FRAME)
    return c


def arrow_gray():
    """The arrow of the flight rows and the flight order cards (16 x 16), pointing down; they turn it open."""
    c = hollo.Canvas(16, 16)
    c.fill(hollo.segment(3, 5.5, 8, 10.5, 2), GLYPH)
    c.fill(hollo.segment(8, 10.5, 13, 5.5, 2), GLYPH)
    return c


def arrow_down():
    """The notch of an open flight (17 x 10): a wedge of the cabin rows' ground pointing up."""
    c = hollo.Canvas(17, 10)
    c.fill(hollo.triangle((8.5, 0), (17, 10), (0, 10)), ROW_GROUND)
    return c


def badge_plate():
    """The few-seats, stop and cabin class badges' ground (20 x 12), stretched to the badge."""
    c = hollo.Canvas(20, 12)
    c.fill(hollo.rounded(0, 0, 20, 12, 2.5), ORANGE)
    return c


def buy_button(pressed):
    c = hollo.Canvas(90, 33)
    c.fill(hollo.rounded(0, 0, 90, 33, 5), ORANGE_PRESSED if pressed else ORANGE)
    return c


def day_plate(selected):
    """A day of the price calendar (12 x 45), stretched with a left cap of 5."""
    c = hollo.Canvas(12, 45)
    if selected:
        c.fill(hollo.rounded(0, 0, 12, 45, 4), DAY_SELECTED)
    else:
        c.fill(hollo.rounded(0, 0, 12, 45, 4), FRAME)
        c.fill(hollo.rounded(1, 1, 11, 44, 3), PLATE)
    return c


def service_icon(kind):
    """An agent's service mark (15 x 15): a certificate, a shield, a clock."""
    colours = {"cert": (60, 150, 90, 255), "shield": (40, 128, 214, 255), "clock": (255, 118, 43, 255)}
    c = hollo.Canvas(15, 15)
    c.fill(hollo.rounded(0, 0, 15, 15, 3), colours[kind])
    if kind == "cert":
        c.fill(hollo.segment(3.5, 7.5, 6.5, 10.5, 1.8), hollo.WHITE)
        c.fill(hollo.segment(6.5, 10.5, 11.5, 4.5, 1.8), hollo.WHITE)
    elif kind == "shield":
        c.fill(hollo.triangle((3, 4), (12, 4), (7.5, 12.5)), hollo.WHITE)
    else:
        c.fill(hollo.ring(7.5, 7.5, 4.5, 1.4), hollo.WHITE)
        c.fill(hollo.segment(7.5, 7.5, 7.5, 4.5, 1.2), hollo.WHITE)
        c.fill(hollo.segment(7.5, 7.5, 9.8, 8.8, 1.2), hollo.WHITE)
    return c


def airline_logo(code):
    """An airline's mark (20 x 20): a disc of a colour of its own with a white wing."""
    seed = zlib.crc32(code.encode())
    colour = (60 + seed % 160, 60 + (seed >> 8) % 140, 80 + (seed >> 16) % 150, 255)
    c = hollo.Canvas(20, 20)
    c.fill(hollo.disc(10, 10, 9.5), colour)
    c.fill(hollo.triangle((4, 12), (16, 6), (9, 14)), hollo.WHITE)
    return c


def pictures():
    yield "left_sort_normal.png", sort_half(True, False)
    yield "left_sort_select.png", sort_half(True, True)
    yield "right_sort_normal.png", sort_half(False, False)
    yield "right_sort_select.png", sort_half(False, True)
    yield "sort_split.png", sort_split()
    yield "icon_arrownormal.png", sort_arrow("normal")
    yield "icon_arrowup.png", sort_arrow("up")
    yield "icon_arrowdown.png", sort_arrow("down")
    yield "arrow_gray.png", arrow_gray()
    yield "arrowdown.png", arrow_down()
    yield "lessback.png", badge_plate()
    yield "trip_buy_normal.png", buy_button(False)
    yield "trip_buy_highlight.png", buy_button(True)
    yield "price_normal.png", day_plate(False)
    yield "price_select.png", day_plate(True)
    yield "xiehuirenzheng.png", service_icon("cert")
    yield "xiaobaofuwu.png", service_icon("shield")
    yield "24xiaoshi.png", service_icon("clock")
    with open(os.path.join(_here, "..", "Resources", "ticket_airline.json"), encoding="utf-8") as f:
        for airline in json.load(f):
            yield airline["airline_code"] + ".png", airline_logo(airline["airline_code"])


def main():
    hollo.write_pictures(os.path.join(_here, "..", "Resources"), pictures())


if __name__ == "__main__":
    main()
