#!/usr/bin/env python3
"""Writes the pictures of the flight order form and the flight order list at the top of
Resources/: simple flat drawings at the size the screens show them, in the colours of
the other flight pictures. Replace one with the real artwork by keeping its file name."""
import importlib.util
import os

_ui = importlib.util.spec_from_file_location(
    "ui_pictures", os.path.join(os.path.dirname(os.path.abspath(__file__)), "make-ui-pictures.py"))
ui = importlib.util.module_from_spec(_ui)
_ui.loader.exec_module(ui)
hollo = ui.hollo

DASH_GREY = (190, 190, 190, 255)
ORDER_PLATE_BORDER = (200, 200, 200, 255)


def form_button(pressed):
    """The order form's section buttons (110 x 32): a light plate with a thin frame."""
    c = hollo.Canvas(110, 32)
    c.fill(hollo.rounded(0, 0, 110, 32, 5), ui.TRIP_FRAME)
    c.fill(hollo.rounded(1, 1, 109, 31, 4), ui.TRIP_PLATE_PRESSED if pressed else ui.TRIP_PLATE)
    return c


def submit_button(pressed):
    """The order form's submit button (134 x 40): an orange plate."""
    c = hollo.Canvas(134, 40)
    c.fill(hollo.rounded(0, 0, 134, 40, 6), ui.TRIP_ORANGE_PRESSED if pressed else ui.TRIP_ORANGE)
    return c


def pecked_line():
    """The dashed divider's tile (1 x 6): three grey points and a gap."""
    c = hollo.Canvas(1, 6)
    c.fill(hollo.rounded(0, 0, 1, 3, 0), DASH_GREY)
    return c


def fly_icon():
    """The plane between the two times (37 x 37), flying to the right."""
    c = hollo.Canvas(37, 37)
    c.fill(hollo.segment(6, 18.5, 32, 18.5, 4), ui.TRIP_ORANGE)
    c.fill(hollo.triangle((15, 18.5), (22, 18.5), (14, 5)), ui.TRIP_ORANGE)
    c.fill(hollo.triangle((15, 18.5), (22, 18.5), (14, 32)), ui.TRIP_ORANGE)
    c.fill(hollo.triangle((5, 18.5), (10, 18.5), (4, 11)), ui.TRIP_ORANGE)
    c.fill(hollo.triangle((5, 18.5), (10, 18.5), (4, 26)), ui.TRIP_ORANGE)
    return c


def card_button(fill, border):
    """A card button's ground (11 x 30), stretched with a left cap of 5."""
    c = hollo.Canvas(11, 30)
    c.fill(hollo.rounded(0, 0, 11, 30, 5), border)
    c.fill(hollo.rounded(1, 1, 10, 29, 4), fill)
    return c


def pictures():
    yield "trip_form_button_normal.png", form_button(False)
    yield "trip_form_button_select.png", form_button(True)
    yield "trip_submit_normal.png", submit_button(False)
    yield "trip_submit_highlight.png", submit_button(True)
    yield "pecked-line.png", pecked_line()
    yield "fly-icon.png", fly_icon()
    yield "cancel_normal.png", card_button(ui.TRIP_PLATE, ORDER_PLATE_BORDER)
    yield "cancel_highlight.png", card_button(ui.TRIP_PLATE_PRESSED, ORDER_PLATE_BORDER)
    yield "pay_normal.png", card_button(ui.TRIP_ORANGE, ui.TRIP_ORANGE_PRESSED)
    yield "pay_highlight.png", card_button(ui.TRIP_ORANGE_PRESSED, ui.TRIP_ORANGE_PRESSED)


def main():
    hollo.write_pictures(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "Resources"), pictures())


if __name__ == "__main__":
    main()
