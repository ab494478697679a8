#!/usr/bin/env python3
"""Writes the pictures of the flight home into Resources/: the city switch button, the
tick of the service promises and the quick-purchase badge. Simple flat drawings at the
size the form shows them; replace one with the real artwork by keeping its file name."""
import importlib.util
import os

_here = os.path.dirname(os.path.abspath(__file__))
_hollo = importlib.util.spec_from_file_location("hollo_placeholders",
                                                os.path.join(_here, "make-hollo-placeholders.py"))
hollo = importlib.util.module_from_spec(_hollo)
_hollo.loader.exec_module(hollo)

ARROWS = (200, 200, 200, 255)
TICK = (255, 118, 43, 255)
BOLT = (240, 180, 30, 255)


def switch_city():
    """The switch button (30 x 30): an arrow down beside an arrow up."""
    c = hollo.Canvas(30, 30)
    c.fill(hollo.segment(11, 7, 11, 21, 2), ARROWS)
    c.fill(hollo.triangle((6, 19), (16, 19), (11, 25)), ARROWS)
    c.fill(hollo.segment(19, 9, 19, 23, 2), ARROWS)
    c.fill(hollo.triangle((14, 11), (24, 11), (19, 5)), ARROWS)
    return c


def trip_tick():
    """The tick before a promise (20 x 20)."""
    c = hollo.Canvas(20, 20)
    c.fill(hollo.disc(10, 10, 9.5), TICK)
    c.fill(hollo.segment(5, 10, 8.5, 13.5, 2), hollo.WHITE)
    c.fill(hollo.segment(8.5, 13.5, 15, 6.5, 2), hollo.WHITE)
    return c


def lightning():
    """The quick-purchase badge (20 x 20): a bolt on a rounded plate."""
    c = hollo.Canvas(20, 20)
    c.fill(hollo.rounded(0, 0, 20, 20, 4), BOLT)
    c.fill(hollo.triangle((11, 2), (5, 11), (10, 11)), hollo.WHITE)
    c.fill(hollo.triangle((10, 9), (15, 9), (8, 18)), hollo.WHITE)
    return c


def pictures():
    yield "switch_city.png", switch_city()
    yield "tripgou.png", trip_tick()
    yield "shandiangoupiao.png", lightning()


def main():
    hollo.write_pictures(os.path.join(_here, "..", "Resources"), pictures())


if __name__ == "__main__":
    main()
