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


ACTION_BORDER = (196, 199, 204, 255)
ACTION_FILL = (246, 246, 246, 255)
ACTION_FILL_PRESSED = (222, 224, 227, 255)
SMILE_GREY = (190, 194, 200, 255)
PROMPT_RED = (224, 52, 40, 255)
CHECK_ORANGE = (255, 90, 0, 255)
SEPARATOR_GREY = (214, 216, 219, 255)
ACCESSORY_GREY = (150, 154, 160, 255)


def action_button(fill, border=ACTION_BORDER):
    """The error views' action button: a rounded, framed plate; caps of 4 left and
    right keep its ends when it stretches (12 wide, 36 high)."""
    c = hollo.Canvas(12, 36)
    c.fill(hollo.rounded(0, 0, 12, 36, 4), border)
    c.fill(hollo.rounded(1, 1, 11, 35, 3), fill)
    return c


def image_smile():
    """The empty view's picture: a smiling face (140 x 140)."""
    c = hollo.Canvas(140, 140)
    c.fill(hollo.ring(70, 70, 64, 6), SMILE_GREY)
    c.fill(hollo.disc(48, 56, 8), SMILE_GREY)
    c.fill(hollo.disc(92, 56, 8), SMILE_GREY)
    c.fill(hollo.arc(70, 72, 34, 6, 25, 155), SMILE_GREY)
    return c


def user_image_prompt():
    """The prompt banner's icon: a red disc with an exclamation mark (16 x 16)."""
    c = hollo.Canvas(16, 16)
    c.fill(hollo.disc(8, 8, 7.8), PROMPT_RED)
    c.fill(hollo.segment(8, 3.5, 8, 9, 2), hollo.WHITE)
    c.fill(hollo.disc(8, 12, 1.2), hollo.WHITE)
    return c


def custom_cell_selected_icon():
    """The checked mark of the shared cells (20 x 20)."""
    c = hollo.Canvas(20, 20)
    c.fill(hollo.segment(3, 10.5, 8, 15.5, 3), CHECK_ORANGE)
    c.fill(hollo.segment(8, 15.5, 17, 4.5, 3), CHECK_ORANGE)
    return c


def user_image_separator_line():
    """The line at the bottom of the control, text and caption rows: as wide as the
    separator frame (374), a grey line over a white one and a clear row (3 high)."""
    c = hollo.Canvas(374, 3)
    c.fill(lambda x, y: y < 1, SEPARATOR_GREY)
    c.fill(lambda x, y: 1 <= y < 2, hollo.WHITE)
    return c


def user_image_accessory():
    """The arrow of text rows with a tap target (10 x 16)."""
    c = hollo.Canvas(10, 16)
    c.fill(hollo.segment(2.5, 2.5, 7.5, 8, 2), ACCESSORY_GREY)
    c.fill(hollo.segment(7.5, 8, 2.5, 13.5, 2), ACCESSORY_GREY)
    return c


CRY_GREY = (178, 183, 190, 255)
TEAR_BLUE = (120, 170, 225, 255)
TRACE_BORDER = (236, 120, 40, 255)
TRACE_FILL = (255, 244, 232, 255)
TRACE_FILL_PRESSED = (252, 222, 196, 255)


def image_cry():
    """The picture of the session errors: a sad face with a tear (100 x 100)."""
    c = hollo.Canvas(100, 100)
    c.fill(hollo.ring(50, 50, 44, 5), CRY_GREY)
    c.fill(hollo.disc(35, 40, 5), CRY_GREY)
    c.fill(hollo.disc(65, 40, 5), CRY_GREY)
    c.fill(hollo.arc(50, 82, 20, 5, 215, 325), CRY_GREY)
    c.fill(hollo.triangle((33, 50), (29, 58), (37, 58)), TEAR_BLUE)
    c.fill(hollo.disc(33, 59, 4), TEAR_BLUE)
    return c


def pictures():
    yield "common_error.png", common_error()
    yield "brand_tag.png", brand_tag()
    yield "image_close.png", close_button(24)
    yield "image_close@2x.png", close_button(48)
    yield "action_button_bg.png", action_button(ACTION_FILL)
    yield "action_button_bg_highlighted.png", action_button(ACTION_FILL_PRESSED)
    yield "image_smile.png", image_smile()
    yield "user_image_prompt.png", user_image_prompt()
    yield "custom_cell_selected_icon.png", custom_cell_selected_icon()
    yield "user_image_separator_line.png", user_image_separator_line()
    yield "user_image_accessory.png", user_image_accessory()
    yield "image_cry.png", image_cry()
    # The logistics quick view's button: the same plate framed in orange.
    yield "action_button_trace_bg.png", action_button(TRACE_FILL, TRACE_BORDER)
    yield "action_button_trace_bg_highlighted.png", action_button(TRACE_FILL_PRESSED, TRACE_BORDER)
    yield "feedback_quit.png", back_arrow()
    yield "splitview_arrow_open.png", double_chevron(True)
    yield "splitview_arrow_close.png", double_chevron(False)


def main():
    hollo.write_pictures(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "Resources"), pictures())


if __name__ == "__main__":
    main()
