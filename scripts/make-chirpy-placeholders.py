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


def pictures():
    yield "qdxhollo_icon_107.png", emblem()
    yield "qdxcontact_searchbar_bg.png", search_bar_background()
    yield "qdxcontact_searchbar_text_bg.png", search_field_background()


if __name__ == "__main__":
    hollo.write_pictures(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "Resources", "Hollo.bundle"),
                         pictures())
