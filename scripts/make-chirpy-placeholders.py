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


def tab_button(glyph, selected):
    """A half of the contacts tab's 256-point top bar."""
    c = Canvas(128, 56)
    c.fill(lambda x, y: True, (70, 72, 74, 255) if selected else (52, 54, 56, 255))
    if selected:
        c.fill(lambda x, y: y >= 52, (255, 120, 40, 255))
    glyph(c, (240, 240, 240, 255) if selected else (150, 154, 158, 255))
    return c


def person_glyph(c, colour):
    c.fill(disc(64, 21, 7), colour)
    c.fill(rounded(51, 30, 77, 44, 7), colour)


def clock_glyph(c, colour):
    c.fill(hollo.ring(64, 28, 13, 2.5), colour)
    c.fill(hollo.segment(64, 28, 64, 20, 2.2), colour)
    c.fill(hollo.segment(64, 28, 70, 31, 2.2), colour)


def group_mark(expanded):
    c = Canvas(18, 18)
    colour = (177, 177, 177, 255)
    if expanded:
        c.fill(triangle((3, 6), (15, 6), (9, 13)), colour)
    else:
        c.fill(triangle((6, 3), (6, 15), (13, 9)), colour)
    return c


def white_arrow():
    """The pull-to-refresh arrow, pointing down."""
    c = Canvas(30, 55)
    white = (255, 255, 255, 255)
    c.fill(rounded(12, 2, 18, 40, 2), white)
    c.fill(triangle((4, 36), (26, 36), (15, 52)), white)
    return c


def unhappy_face():
    c = Canvas(96, 96)
    grey = (150, 154, 158, 255)
    c.fill(hollo.ring(48, 48, 44, 4), grey)
    c.fill(disc(34, 38, 5), grey)
    c.fill(disc(62, 38, 5), grey)
    c.fill(hollo.arc(48, 76, 18, 4, 200, 340), grey)
    return c


def dark_action_button(highlighted):
    """Stretched from its 16 × 3 caps."""
    c = Canvas(40, 36)
    c.fill(rounded(0, 0, 40, 36, 5), (100, 104, 108, 255) if not highlighted else (70, 72, 74, 255))
    c.fill(rounded(1, 1, 39, 35, 4), (60, 62, 64, 255) if not highlighted else (40, 41, 42, 255))
    return c


def contact_avatar():
    c = Canvas(36, 36)
    c.fill(rounded(0, 0, 36, 36, 3), (200, 204, 208, 255))
    c.fill(disc(18, 14, 7), (150, 154, 158, 255))
    c.fill(rounded(6, 23, 30, 40, 9), (150, 154, 158, 255))
    return c


def bundle_pictures():
    yield "qdxhollo_icon_107.png", emblem()
    yield "qdxcontact_searchbar_bg.png", search_bar_background()
    yield "qdxcontact_searchbar_text_bg.png", search_field_background()
    yield "qdcontact_default_avatar.png", contact_avatar()


def resource_pictures():
    """The mobile-app suggestion's pictures, at the top of the resources."""
    yield "chirpy_action_button_bg.png", bar_button((255, 120, 40, 255))
    yield "chirpy_action_button_bg_highlighted.png", bar_button((215, 90, 20, 255))
    yield "chirpy_cancel_button_bg.png", bar_button((150, 154, 158, 255))
    yield "chirpy_cancel_button_bg_highlighted.png", bar_button((115, 118, 122, 255))
    yield "chirpy_never_show_unselected.png", check_box(False)
    yield "chirpy_never_show_selected.png", check_box(True)
    # The messaging tab: its error view, the contacts tab's buttons, group marks and the pull arrow.
    yield "image_unhappy_dark.png", unhappy_face()
    yield "action_button_background_dark.png", dark_action_button(False)
    yield "action_button_background_dark_highlighted.png", dark_action_button(True)
    for name, glyph in (("contacts", person_glyph), ("recent", clock_glyph)):
        yield f"qv_tab_{name}_button.png", tab_button(glyph, False)
        yield f"qv_tab_{name}_selected_button.png", tab_button(glyph, True)
    yield "qv_group_expand.png", group_mark(True)
    yield "qv_group_unexpand.png", group_mark(False)
    yield "whiteArrow.png", white_arrow()


if __name__ == "__main__":
    resources = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "Resources")
    hollo.write_pictures(os.path.join(resources, "Hollo.bundle"), bundle_pictures())
    hollo.write_pictures(resources, resource_pictures())
