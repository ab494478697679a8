#!/usr/bin/env python3
"""Writes the placeholder pictures of the messaging tab and its contact lists
(Resources/Hollo.bundle): flat drawings at the size the screens show them.
Replace them with the real artwork by keeping the file names."""
import importlib.util
import os

_hollo = importlib.util.spec_from_file_location(
    "hollo_placeholders", os.path.join(os.path.dirname(os.path.abspath(__file__)), "make-hollo-placeholders.py"))
hollo = importlib.util.module_from_spec(_hollo)
_hollo.loader.exec_module(hollo)

Canvas, rounded, disc, triangle = hollo.Canvas, hollo.rounded, hollo.disc, hollo.triangle


def emblem():
    """The module's emblem on the default screen: a speech bubble on a rounded tile."""
    c = Canvas(107, 107)
    c.fill(rounded(0, 0, 107, 107, 22), (70, 74, 78, 255))
    c.fill(rounded(22, 26, 85, 70, 14), (236, 238, 240, 255))
    c.fill(triangle((36, 66), (52, 66), (32, 84)), (236, 238, 240, 255))
    for x in (40, 53.5, 67):
        c.fill(disc(x, 48, 4.5), (70, 74, 78, 255))
    return c


def search_bar_background():
    """Stretched sideways from its 1-point left cap."""
    c = Canvas(3, 44)
    c.fill(lambda x, y: True, (60, 62, 64, 255))
    c.fill(lambda x, y: y >= 43, (40, 41, 42, 255))
    return c


def search_field_background():
    """Stretched sideways from its 2-point left cap."""
    c = Canvas(5, 26)
    c.fill(rounded(0, 0, 5, 26, 2), (40, 42, 44, 255))
    c.fill(rounded(0.5, 0.5, 4.5, 25.5, 1.5), (230, 232, 234, 255))
    return c


def bar_button(colour):
    """A rounded button background stretched sideways from its 8-point left cap."""
    c = Canvas(17, 45)
    c.fill(rounded(0, 0, 17, 45, 6), colour)
    return c


def check_box(selected):
    c = Canvas(20, 20)
    c.fill(rounded(1, 1, 19, 19, 3), (120, 124, 128, 255))
    c.fill(rounded(2.5, 2.5, 17.5, 17.5, 2), (255, 255, 255, 255))
    if selected:
        c.fill(hollo.segment(5, 10, 8.5, 14, 2.4), (60, 150, 60, 255))
        c.fill(hollo.segment(8.5, 14, 15, 6, 2.4), (60, 150, 60, 255))
    return c


def bundle_pictures():
    yield "qdxhollo_icon_107.png", emblem()
    yield "qdxcontact_searchbar_bg.png", search_bar_background()
    yield "qdxcontact_searchbar_text_bg.png", search_field_background()


def resource_pictures():
    """The mobile-app suggestion's pictures, at the top of the resources."""
    yield "chirpy_action_button_bg.png", bar_button((255, 120, 40, 255))
    yield "chirpy_action_button_bg_highlighted.png", bar_button((215, 90, 20, 255))
    yield "chirpy_cancel_button_bg.png", bar_button((150, 154, 158, 255))
    yield "chirpy_cancel_button_bg_highlighted.png", bar_button((115, 118, 122, 255))
    yield "chirpy_never_show_unselected.png", check_box(False)
    yield "chirpy_never_show_selected.png", check_box(True)


if __name__ == "__main__":
    resources = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "Resources")
    hollo.write_pictures(os.path.join(resources, "Hollo.bundle"), bundle_pictures())
    hollo.write_pictures(resources, resource_pictures())
