#!/usr/bin/env python3
"""Writes the pictures of the UI framework and the sharing screens that live at the
top of Resources/ (named images and "bundle://" URLs both read them): simple flat drawings at the size the
screens show them. Add a picture to pictures(); replace one with the real artwork by
keeping its file name."""
import importlib.util
import math
import os
import struct

import picture_text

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


def framed_plate(width, height, radius, fill, border):
    """A rounded plate with a one-pixel frame."""
    c = hollo.Canvas(width, height)
    c.fill(hollo.rounded(0, 0, width, height, radius), border)
    c.fill(hollo.rounded(1, 1, width - 1, height - 1, radius - 1), fill)
    return c


def action_button(fill, border=ACTION_BORDER):
    """The error views' action button: a rounded, framed plate; caps of 4 left and
    right keep its ends when it stretches (12 wide, 36 high)."""
    return framed_plate(12, 36, 4, fill, border)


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


VERIFY_GREY = (150, 154, 160, 255)
VERIFY_ORANGE = (255, 102, 0, 255)
REFRESH_GREY = (110, 116, 124, 255)


def verify_button(glyph, pressed):
    """The confirm panel's buttons (60 x 60): a ring with a check or a cross, grey; the
    pressed one an orange disc with a white mark."""
    c = hollo.Canvas(60, 60)
    if pressed:
        c.fill(hollo.disc(30, 30, 28), VERIFY_ORANGE)
        mark = hollo.WHITE
    else:
        c.fill(hollo.ring(30, 30, 28, 3), VERIFY_GREY)
        mark = VERIFY_GREY
    if glyph == "check":
        c.fill(hollo.segment(17, 31, 26, 40, 5), mark)
        c.fill(hollo.segment(26, 40, 43, 21, 5), mark)
    else:
        c.fill(hollo.segment(20, 20, 40, 40, 5), mark)
        c.fill(hollo.segment(20, 40, 40, 20, 5), mark)
    return c


def trade_button_refresh():
    """The refresh button of the trade screens (23 x 28): a circular arrow."""
    c = hollo.Canvas(23, 28)
    c.fill(hollo.arc(11.5, 15, 8, 2.6, 0, 300), REFRESH_GREY)
    c.fill(hollo.triangle((15.5, 3), (22, 8.5), (14.5, 12.5)), REFRESH_GREY)
    return c


SKU_FIELD_BORDER = (204, 204, 204, 255)
SKU_FIELD_SELECTED = (255, 71, 4, 255)


def sku_field(selected):
    """The plate of a choice button (face values, SKU values): white with a thin grey
    frame, or, when chosen, an orange frame with an orange corner at the lower right.
    Stretched around its centre (25 x 25)."""
    c = hollo.Canvas(25, 25)
    if selected:
        c.fill(hollo.rounded(0, 0, 25, 25, 3), SKU_FIELD_SELECTED)
        c.fill(hollo.rounded(2, 2, 23, 23, 1.5), hollo.WHITE)
        c.fill(hollo.triangle((23, 14), (23, 23), (14, 23)), SKU_FIELD_SELECTED)
    else:
        c.fill(hollo.rounded(0, 0, 25, 25, 3), SKU_FIELD_BORDER)
        c.fill(hollo.rounded(1, 1, 24, 24, 2), hollo.WHITE)
    return c


BADGE_RED = (226, 44, 36, 255)
INDICATOR_ORANGE = (255, 90, 0, 255)


def toolbar_item_badge():
    """The badge plate (18 x 18): red with a white rim and corners of 2, so that with caps
    of 2 left and right every middle column is the same and it widens without seams."""
    c = hollo.Canvas(18, 18)
    c.fill(hollo.rounded(0, 0, 18, 18, 2), hollo.WHITE)
    c.fill(hollo.rounded(1.5, 1.5, 16.5, 16.5, 1), BADGE_RED)
    return c


def toolbar_selection_indicator():
    """The toolbar's selection mark (20 x 6): an orange wedge pointing down, hung from
    the toolbar's upper edge."""
    c = hollo.Canvas(20, 6)
    c.fill(hollo.triangle((0, 0), (20, 0), (10, 6)), INDICATOR_ORANGE)
    return c


def toolbar_notice_close():
    """The notice strip's close button (30 x 30): a white cross on the dark strip."""
    c = hollo.Canvas(30, 30)
    c.fill(hollo.segment(10, 10, 20, 20, 2), hollo.WHITE)
    c.fill(hollo.segment(10, 20, 20, 10, 2), hollo.WHITE)
    return c


SINA_RED = (224, 52, 44, 255)
DOUBAN_GREEN = (46, 150, 62, 255)


def icon_tile(side, colour):
    """A sharer's icon ground: a rounded tile of the colour; answers the canvas and the
    unit that scales the 44-point drawing to the side."""
    c = hollo.Canvas(side, side)
    u = side / 44
    c.fill(hollo.rounded(0, 0, side, side, 9 * u), colour)
    return c, u


def sina_icon(side):
    """The Sina microblog sharer's icon: a white speech bubble on a red tile."""
    c, u = icon_tile(side, SINA_RED)
    c.fill(hollo.rounded(9 * u, 11 * u, 35 * u, 29 * u, 6 * u), hollo.WHITE)
    c.fill(hollo.triangle((14 * u, 27 * u), (22 * u, 28 * u), (12 * u, 35 * u)), hollo.WHITE)
    for x in (16, 22, 28):
        c.fill(hollo.disc(x * u, 20 * u, 2 * u), SINA_RED)
    return c


def douban_icon(side):
    """The Douban sharer's icon: three white lines of a saying on a green tile."""
    c, u = icon_tile(side, DOUBAN_GREEN)
    c.fill(hollo.rounded(10 * u, 11 * u, 34 * u, 15 * u, 2 * u), hollo.WHITE)
    c.fill(hollo.rounded(13 * u, 20 * u, 31 * u, 24 * u, 2 * u), hollo.WHITE)
    c.fill(hollo.rounded(8 * u, 29 * u, 36 * u, 33 * u, 2 * u), hollo.WHITE)
    return c


SHARE_ORANGE = (255, 120, 30, 255)
ACTION_BLUE = (52, 120, 220, 255)
ACCOUNT_GREEN = (60, 170, 80, 255)


def account_add():
    """The add-account row's picture: a white plus on a green disc (32 x 32)."""
    c = hollo.Canvas(32, 32)
    c.fill(hollo.disc(16, 16, 15), ACCOUNT_GREEN)
    c.fill(hollo.segment(16, 8, 16, 24, 4), hollo.WHITE)
    c.fill(hollo.segment(8, 16, 24, 16, 4), hollo.WHITE)
    return c


def orange_tableview_bg():
    """The item-share screen's background, stretched over it: a pale orange that
    warms towards the bottom (16 x 64)."""
    c = hollo.Canvas(16, 64)
    for row in range(64):
        t = row / 63
        colour = (255, int(round(236 - 40 * t)), int(round(214 - 80 * t)), 255)
        c.fill(lambda x, y, row=row: row <= y < row + 1, colour)
    return c


def image_share_selected():
    """The mark on the chosen thumbnail: a white check on an orange disc (18 x 18)."""
    c = hollo.Canvas(18, 18)
    c.fill(hollo.disc(9, 9, 8.5), SHARE_ORANGE)
    c.fill(hollo.segment(4.5, 9.5, 7.5, 12.5, 2.2), hollo.WHITE)
    c.fill(hollo.segment(7.5, 12.5, 13.5, 5.5, 2.2), hollo.WHITE)
    return c


def copy_icon(side):
    """The copy action's icon: two overlapping white sheets on a blue tile."""
    c, u = icon_tile(side, ACTION_BLUE)
    c.fill(hollo.rounded(10 * u, 8 * u, 28 * u, 30 * u, 2 * u), (210, 226, 250, 255))
    c.fill(hollo.rounded(16 * u, 14 * u, 34 * u, 36 * u, 2 * u), hollo.WHITE)
    for y in (20, 25, 30):
        c.fill(hollo.segment(20 * u, y * u, 30 * u, y * u, 1.5 * u), ACTION_BLUE)
    return c


def safari_icon(side):
    """The browser action's icon: a compass on a blue tile."""
    c, u = icon_tile(side, ACTION_BLUE)
    c.fill(hollo.disc(22 * u, 22 * u, 15 * u), hollo.WHITE)
    c.fill(hollo.ring(22 * u, 22 * u, 15 * u, 1.5 * u), (180, 200, 230, 255))
    c.fill(hollo.triangle((31 * u, 13 * u), (20 * u, 20 * u), (24 * u, 24 * u)), (220, 50, 50, 255))
    c.fill(hollo.triangle((13 * u, 31 * u), (20 * u, 20 * u), (24 * u, 24 * u)), (120, 130, 140, 255))
    return c


def photo_album_icon(side):
    """The photo album action's icon: a picture with a sun and hills on an orange tile."""
    c, u = icon_tile(side, SHARE_ORANGE)
    c.fill(hollo.rounded(8 * u, 11 * u, 36 * u, 33 * u, 2 * u), hollo.WHITE)
    c.fill(hollo.disc(28 * u, 17 * u, 3 * u), (255, 190, 40, 255))
    c.fill(hollo.triangle((10 * u, 31 * u), (19 * u, 19 * u), (28 * u, 31 * u)), (70, 160, 90, 255))
    c.fill(hollo.triangle((22 * u, 31 * u), (28 * u, 23 * u), (34 * u, 31 * u)), (40, 130, 70, 255))
    return c


STEPPER_BORDER = (200, 203, 208, 255)
STEPPER_FILL = (248, 248, 248, 255)
STEPPER_FILL_PRESSED = (226, 228, 231, 255)
STEPPER_GLYPH = (110, 116, 124, 255)
SKU_ORANGE = (255, 122, 46, 255)
WHITE_EDGE_FRAME = (214, 216, 219, 255)
WHITE_EDGE_SHADOW = (0, 0, 0, 56)
DEFAULT_PICTURE_GREY = (206, 210, 216, 255)


def stepper_button(plus, pressed):
    """The number stepper's plus and minus buttons: a framed rounded plate with the sign
    (30 x 30)."""
    c = hollo.Canvas(30, 30)
    c.fill(hollo.rounded(0, 0, 30, 30, 4), STEPPER_BORDER)
    c.fill(hollo.rounded(1, 1, 29, 29, 3), STEPPER_FILL_PRESSED if pressed else STEPPER_FILL)
    c.fill(hollo.segment(9, 15, 21, 15, 2.5), STEPPER_GLYPH)
    if plus:
        c.fill(hollo.segment(15, 9, 15, 21, 2.5), STEPPER_GLYPH)
    return c


def stepper_field():
    """The number stepper's field: a white box with a grey frame (50 x 30)."""
    c = hollo.Canvas(50, 30)
    c.fill(lambda x, y: True, STEPPER_BORDER)
    c.fill(lambda x, y: 1 <= x < 49 and 1 <= y < 29, hollo.WHITE)
    return c


def buy_count_button(plus):
    """The buy panel's quantity buttons (32 x 30): a framed plate rounded on its outer side
    (left for minus, right for plus) with the sign, so the row reads as one piece."""
    c = hollo.Canvas(32, 30)
    left, right = (0, 38) if not plus else (-6, 32)
    c.fill(hollo.rounded(left, 0, right, 30, 4), STEPPER_BORDER)
    c.fill(hollo.rounded(left + 1, 1, right - 1, 29, 3), STEPPER_FILL)
    c.fill(hollo.segment(10, 15, 22, 15, 2.5), STEPPER_GLYPH)
    if plus:
        c.fill(hollo.segment(16, 9, 16, 21, 2.5), STEPPER_GLYPH)
    return c


def buy_count_field():
    """The buy panel's quantity field (64 x 30): white between a grey line above and below,
    joining the two buttons."""
    c = hollo.Canvas(64, 30)
    c.fill(lambda x, y: True, STEPPER_BORDER)
    c.fill(lambda x, y: 1 <= y < 29, hollo.WHITE)
    return c


def sku_tag():
    """The SKU tags' background: an orange rounded tag; caps of 25 left and right keep
    its ends, the middle column stretches (51 x 20)."""
    c = hollo.Canvas(51, 20)
    c.fill(hollo.rounded(0, 0, 51, 20, 4), SKU_ORANGE)
    return c


def white_edge_and_shadow():
    """The frame of pictures: white with a thin grey frame and a soft shadow at the right
    and the bottom; caps of 2 (top) and 4 (left, bottom, right) keep the edges, the white
    middle stretches (12 x 10)."""
    c = hollo.Canvas(12, 10)
    c.fill(hollo.rounded(1, 1, 12, 10, 2), WHITE_EDGE_SHADOW)
    c.fill(hollo.rounded(0, 0, 11, 9, 1.5), WHITE_EDGE_FRAME)
    c.fill(hollo.rounded(1, 1, 10, 8, 1), hollo.WHITE)
    return c


def default_picture(side):
    """The placeholder of pictures still loading: a grey landscape (a sun over two hills)
    in a rounded frame, drawn on the views' light background."""
    c = hollo.Canvas(side, side)
    k = side / 60
    c.fill(hollo.ring(side / 2, side / 2, 28 * k, 2.5 * k), DEFAULT_PICTURE_GREY)
    c.fill(hollo.disc(38 * k, 22 * k, 5 * k), DEFAULT_PICTURE_GREY)
    c.fill(hollo.triangle((12 * k, 44 * k), (26 * k, 26 * k), (40 * k, 44 * k)), DEFAULT_PICTURE_GREY)
    c.fill(hollo.triangle((28 * k, 44 * k), (38 * k, 32 * k), (48 * k, 44 * k)), DEFAULT_PICTURE_GREY)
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


WEB_BUTTON_GROUND = (52, 58, 66, 190)


def web_toolbar_button(glyph):
    """The web pages' back, forward and refresh buttons (40 x 40): a white glyph on a dark,
    slightly clear disc with a thin white rim, readable over any page."""
    c = hollo.Canvas(40, 40)
    c.fill(hollo.disc(20, 20, 19), WEB_BUTTON_GROUND)
    c.fill(hollo.ring(20, 20, 19, 1.2), hollo.WHITE)
    if glyph == "refresh":
        # A clockwise arc with its head at the upper right, pointing on round.
        c.fill(hollo.arc(20, 20, 8.5, 3, 20, 315), hollo.WHITE)
        c.fill(hollo.triangle((30.0, 18.0), (28.6, 9.2), (21.2, 16.6)), hollo.WHITE)
    else:
        tip, back = (15, 24) if glyph == "back" else (25, 16)
        c.fill(hollo.segment(back, 12, tip, 20, 3.5), hollo.WHITE)
        c.fill(hollo.segment(tip, 20, back, 28, 3.5), hollo.WHITE)
    return c


FORM_CARD_FRAME = (210, 213, 218, 255)
FORM_CARD_SHADOW = (0, 0, 0, 40)
FORM_CARD_RULE = (232, 234, 237, 255)
PAGE_TILE_GROUND = (232, 233, 235, 255)
PAGE_TILE_DOT = (220, 222, 225, 255)
CONFIRM_ORANGE = (255, 102, 0, 255)
CONFIRM_ORANGE_PRESSED = (222, 80, 0, 255)


def user_image_table_background_long():
    """The card behind the form screens' table (21 x 121): white, rounded, a thin grey
    frame and a soft shadow at the bottom, and a rule under the card's head (y 52).
    Caps of 80 (top), 10 (left, right) and 40 (bottom) keep corners and rule; the middle
    row and column stretch."""
    c = hollo.Canvas(21, 121)
    c.fill(hollo.rounded(0, 1, 21, 121, 6), FORM_CARD_SHADOW)
    c.fill(hollo.rounded(0, 0, 21, 119, 6), FORM_CARD_FRAME)
    c.fill(hollo.rounded(1, 1, 20, 118, 5), hollo.WHITE)
    c.fill(lambda x, y: 1 <= x < 20 and 52 <= y < 53, FORM_CARD_RULE)
    return c


def image_background_default():
    """The pattern of the form screens' page (16 x 16): a light grey ground with a faint
    dot on a diagonal grid."""
    c = hollo.Canvas(16, 16)
    c.fill(lambda x, y: True, PAGE_TILE_GROUND)
    c.fill(hollo.disc(4, 4, 1.2), PAGE_TILE_DOT)
    c.fill(hollo.disc(12, 12, 1.2), PAGE_TILE_DOT)
    return c


def charge_image_next(pressed):
    """The form screens' confirm button (355 x 48): an orange rounded plate, darker when
    pressed; the title is drawn over it."""
    c = hollo.Canvas(355, 48)
    c.fill(hollo.rounded(0, 0, 355, 48, 6), CONFIRM_ORANGE_PRESSED if pressed else CONFIRM_ORANGE)
    return c


# The credit level pictures, four tiers per variant: hearts, diamonds, crowns and golden
# crowns, the buyer's and the seller's in colours of their own (16 x 16).
CREDIT_COLOURS = {
    "buyer": [(226, 56, 72, 255), (150, 80, 200, 255), (60, 110, 210, 255), (230, 170, 30, 255)],
    "seller": [(245, 128, 30, 255), (40, 150, 225, 255), (20, 160, 140, 255), (200, 140, 10, 255)],
}


def credit_icon(variant, tier):
    c = hollo.Canvas(16, 16)
    colour = CREDIT_COLOURS[variant][tier - 1]
    if tier == 1:
        c.fill(hollo.disc(5, 6, 3.6), colour)
        c.fill(hollo.disc(11, 6, 3.6), colour)
        c.fill(hollo.triangle((1.6, 7.2), (14.4, 7.2), (8, 14.5)), colour)
    elif tier == 2:
        c.fill(hollo.triangle((2, 6), (14, 6), (8, 15)), colour)
        c.fill(hollo.triangle((4.5, 2), (11.5, 2), (14, 6)), colour)
        c.fill(hollo.triangle((4.5, 2), (14, 6), (2, 6)), colour)
        c.fill(hollo.segment(4, 6, 12, 6, 0.8), hollo.WHITE)
    else:
        c.fill(hollo.rounded(2, 10, 14, 14, 1), colour)
        for (x0, tip, x1) in ((2, 3, 6), (5, 8, 11), (10, 13, 14)):
            c.fill(hollo.triangle((x0, 11), (tip, 3), (x1, 11)), colour)
        for x in (3, 8, 13):
            c.fill(hollo.disc(x, 3, 1.4), colour)
        if tier == 4:
            c.fill(hollo.disc(8, 12, 1.2), hollo.WHITE)
    return c


HISTORY_CLEAR_GROUND = (58, 60, 64, 255)
HISTORY_CLEAR_RING = (120, 124, 130, 255)


def browsing_history_clear():
    """The browsing history's clear button (60 x 60): a waste bin on a dark disc."""
    c = hollo.Canvas(60, 60)
    c.fill(hollo.disc(30, 30, 29), HISTORY_CLEAR_GROUND)
    c.fill(hollo.ring(30, 30, 29, 2), HISTORY_CLEAR_RING)
    c.fill(hollo.rounded(19, 19, 41, 23, 1), hollo.WHITE)
    c.fill(hollo.rounded(26, 15, 34, 20, 1.5), hollo.WHITE)
    c.fill(hollo.triangle((21, 25), (39, 25), (37, 45)), hollo.WHITE)
    c.fill(hollo.triangle((21, 25), (37, 45), (23, 45)), hollo.WHITE)
    for x in (26, 30, 34):
        c.fill(hollo.segment(x, 28, x, 42, 1.4), HISTORY_CLEAR_GROUND)
    return c


def browsing_history_seperator():
    """The line under the browsing history's header (4 x 2): a grey rule with a lighter
    top; the first column is a cap, the rest stretches."""
    c = hollo.Canvas(4, 2)
    c.fill(lambda x, y: y < 1, (214, 214, 214, 255))
    c.fill(lambda x, y: y >= 1, (160, 160, 160, 255))
    return c


# ---- the item detail header, summary and share pane

DETAIL_ORANGE = (255, 88, 0, 255)
DETAIL_ORANGE_PRESSED = (214, 70, 0, 255)
SEGMENT_BORDER = (196, 198, 202, 255)
SEGMENT_FILL = (250, 250, 250, 255)
SEGMENT_FILL_SELECTED = (226, 228, 231, 255)
DETAIL_GLYPH_GREY = (120, 124, 130, 255)


def detail_summary_separator():
    """The detail rows' separator, repeated: a dashed grey line over a white band
    (6 x 3)."""
    c = hollo.Canvas(6, 3)
    c.fill(lambda x, y: True, hollo.WHITE)
    c.fill(lambda x, y: 1 <= y < 2 and x < 4, (200, 202, 206, 255))
    return c


def detail_orange_button(fill):
    """The buy button's plate: orange, rounded; caps of 8 left and right (20 x 48)."""
    c = hollo.Canvas(20, 48)
    c.fill(hollo.rounded(0, 0, 20, 48, 5), fill)
    return c


def sort_segment(place, selected):
    """One segment of the header's action row (69 x 33): a framed plate rounded on its
    outer ends ("left", "center", "right"), darker when selected."""
    c = hollo.Canvas(69, 33)
    left = -6 if place != "left" else 0
    right = 75 if place != "right" else 69
    c.fill(hollo.rounded(left, 0, right, 33, 5), SEGMENT_BORDER)
    c.fill(hollo.rounded(left + 1, 1, right - 1, 32, 4), SEGMENT_FILL_SELECTED if selected else SEGMENT_FILL)
    return c


def sort_segment_divider():
    """The line between two segments (1 x 33)."""
    c = hollo.Canvas(1, 33)
    c.fill(lambda x, y: True, SEGMENT_BORDER)
    return c


SORT_ARROW_GREY = (136, 136, 136, 255)
SORT_ARROW_ORANGE = (255, 102, 0, 255)


def sort_segment_arrows(up, down, colour):
    """The sort segments' direction mark (12 x 14): a small triangle pointing up, down,
    or both one above the other (price without a direction)."""
    c = hollo.Canvas(12, 14)
    if up and down:
        c.fill(hollo.triangle((6, 1), (1.5, 6), (10.5, 6)), colour)
        c.fill(hollo.triangle((6, 13), (1.5, 8), (10.5, 8)), colour)
    elif up:
        c.fill(hollo.triangle((6, 3), (1, 10), (11, 10)), colour)
    else:
        c.fill(hollo.triangle((6, 11), (1, 4), (11, 4)), colour)
    return c


PAGE_BACK_GREY = (153, 153, 153, 255)
PAGE_BACK_GREY_PRESSED = (90, 90, 90, 255)


def page_back_button(colour):
    """The back mark of a page's large title header (40 x 40): a chevron pointing left."""
    c = hollo.Canvas(40, 40)
    c.fill(hollo.segment(25, 8, 13, 20, 4), colour)
    c.fill(hollo.segment(13, 20, 25, 32, 4), colour)
    return c


def item_share_glyph():
    """Share: an arrow leaving a tray (20 x 20)."""
    c = hollo.Canvas(20, 20)
    c.fill(hollo.segment(10, 3, 10, 13, 2), DETAIL_GLYPH_GREY)
    c.fill(hollo.segment(10, 3, 6, 7, 2), DETAIL_GLYPH_GREY)
    c.fill(hollo.segment(10, 3, 14, 7, 2), DETAIL_GLYPH_GREY)
    c.fill(hollo.segment(3, 11, 3, 17, 2), DETAIL_GLYPH_GREY)
    c.fill(hollo.segment(3, 17, 17, 17, 2), DETAIL_GLYPH_GREY)
    c.fill(hollo.segment(17, 11, 17, 17, 2), DETAIL_GLYPH_GREY)
    return c


def item_heart(filled):
    """Favourite: a heart, outlined grey or filled orange when collected (20 x 20)."""
    c = hollo.Canvas(20, 20)
    heart = lambda x, y: (hollo.disc(7, 8, 4.5)(x, y) or hollo.disc(13, 8, 4.5)(x, y)
                          or hollo.triangle((2.8, 9.8), (17.2, 9.8), (10, 17.5))(x, y))
    if filled:
        c.fill(heart, DETAIL_ORANGE)
    else:
        c.fill(heart, DETAIL_GLYPH_GREY)
        inner = lambda x, y: (hollo.disc(7, 8, 3)(x, y) or hollo.disc(13, 8, 3)(x, y)
                              or hollo.triangle((4.6, 9.6), (15.4, 9.6), (10, 15.2))(x, y))
        c.fill(inner, SEGMENT_FILL)
    return c


def item_cart_glyph():
    """Add to cart: a cart with two wheels (20 x 20)."""
    c = hollo.Canvas(20, 20)
    c.fill(hollo.segment(2, 4, 5, 4, 1.6), DETAIL_GLYPH_GREY)
    c.fill(hollo.segment(5, 4, 7, 13, 1.6), DETAIL_GLYPH_GREY)
    c.fill(hollo.segment(6, 6, 17, 6, 1.6), DETAIL_GLYPH_GREY)
    c.fill(hollo.segment(17, 6, 15, 11, 1.6), DETAIL_GLYPH_GREY)
    c.fill(hollo.segment(7, 13, 16, 13, 1.6), DETAIL_GLYPH_GREY)
    c.fill(hollo.disc(8, 16, 1.6), DETAIL_GLYPH_GREY)
    c.fill(hollo.disc(15, 16, 1.6), DETAIL_GLYPH_GREY)
    return c


def auction_icon_mall():
    """A mall item's mark: a red rounded square with a white bar (12 x 12)."""
    c = hollo.Canvas(12, 12)
    c.fill(hollo.rounded(0, 0, 12, 12, 2), MALL_RED)
    c.fill(hollo.segment(3, 4, 9, 4, 1.5), hollo.WHITE)
    c.fill(hollo.segment(6, 4, 6, 9, 1.5), hollo.WHITE)
    return c


def guarantee_default_icon():
    """A guarantee icon before its picture arrives: a grey ring with a tick (16 x 16)."""
    c = hollo.Canvas(16, 16)
    c.fill(hollo.ring(8, 8, 6.5, 1.5), SEGMENT_BORDER)
    c.fill(hollo.segment(5, 8.5, 7, 10.5, 1.5), SEGMENT_BORDER)
    c.fill(hollo.segment(7, 10.5, 11, 5.5, 1.5), SEGMENT_BORDER)
    return c


def detail_action_button(fill):
    """The share pane's button plate: framed and rounded; caps of 6 (16 x 49)."""
    c = hollo.Canvas(16, 49)
    c.fill(hollo.rounded(0, 0, 16, 49, 5), SEGMENT_BORDER)
    c.fill(hollo.rounded(1, 1, 15, 48, 4), fill)
    return c


WAYBILL_FRAME = (214, 218, 226, 255)
WAYBILL_RED = (226, 64, 52, 255)
WAYBILL_BLUE = (52, 96, 186, 255)
TRACE_TITLE_FILL = (221, 231, 245, 255)
TRACE_TITLE_PLAIN = (232, 234, 238, 255)
TRACE_TITLE_INK = (60, 92, 150, 255)
TRACE_GREEN = (86, 178, 84, 255)
TRACE_RED = (255, 68, 0, 255)
TRACE_DOT_GREY = (190, 196, 206, 255)
TRACE_BLOCK_FILL = (206, 216, 234, 255)
PARCEL_BROWN = (186, 140, 86, 255)
PARCEL_TAPE = (236, 214, 170, 255)


def waybill_background():
    """The paper behind a logistics trace (346 x 240): white with a thin frame and
    red-and-blue airmail stripes along the top and the bottom edges; caps of 100 (top,
    bottom) keep the stripes, the plain middle rows stretch."""
    c = hollo.Canvas(346, 240)
    c.fill(hollo.rounded(0, 0, 346, 240, 6), WAYBILL_FRAME)
    c.fill(hollo.rounded(1, 1, 345, 239, 5), hollo.WHITE)
    for top in (4, 230):
        c.fill(lambda x, y, t=top: t <= y < t + 6 and 4 <= x < 342 and int((x + y) // 9) % 2 == 0, WAYBILL_RED)
        c.fill(lambda x, y, t=top: t <= y < t + 6 and 4 <= x < 342 and int((x + y) // 9) % 2 == 1, WAYBILL_BLUE)
    return c


def truck(c, x, y, colour):
    """A small delivery truck 22 x 14 with its top left corner at (x, y)."""
    c.fill(hollo.rounded(x, y, x + 14, y + 10, 1), colour)
    c.fill(hollo.rounded(x + 15, y + 3, x + 22, y + 10, 1.5), colour)
    c.fill(hollo.disc(x + 5, y + 11.5, 2.5), colour)
    c.fill(hollo.disc(x + 18, y + 11.5, 2.5), colour)


def trace_title(with_number):
    """The title of the transit steps (306 x 28): a pale band with a truck and "物流跟踪";
    the band is blue in the column layout (beside the waybill number), grey in the panel."""
    c = hollo.Canvas(306, 28)
    c.fill(lambda x, y: True, TRACE_TITLE_FILL if with_number else TRACE_TITLE_PLAIN)
    truck(c, 10, 6, TRACE_TITLE_INK)
    picture_text.draw(c, "物流跟踪", 40, 14, 15, TRACE_TITLE_INK, bold=True)
    return c


def trace_dot(colour):
    """The mark of a transit step (10 x 10)."""
    c = hollo.Canvas(10, 10)
    c.fill(hollo.disc(5, 5, 4.6), colour)
    c.fill(hollo.disc(5, 5, 2), hollo.WHITE)
    return c


def trace_line_separator():
    """The dotted line between transit steps (340 x 1)."""
    c = hollo.Canvas(340, 1)
    c.fill(lambda x, y: int(x) % 4 < 2, TRACE_DOT_GREY)
    return c


def trade_block_title(open_):
    """The title of a trade block in the logistics quick view (306 x 28): a band with a
    parcel and "交易信息" at the left and a chevron at the right, up while open, down
    while closed."""
    c = hollo.Canvas(306, 28)
    c.fill(lambda x, y: True, TRACE_BLOCK_FILL)
    c.fill(hollo.rounded(10, 6, 26, 22, 2), PARCEL_BROWN)
    c.fill(lambda x, y: 17 <= x < 19 and 6 <= y < 22, PARCEL_TAPE)
    picture_text.draw(c, "交易信息", 34, 14, 15, TRACE_TITLE_INK, bold=True)
    tip, back = (10, 18) if open_ else (18, 10)
    c.fill(hollo.segment(284, back, 290, tip, 2.5), TRACE_TITLE_INK)
    c.fill(hollo.segment(290, tip, 296, back, 2.5), TRACE_TITLE_INK)
    return c


def load_failed_refresh(pressed):
    """The retry button of a trace that could not load (46 x 40): a circular arrow."""
    c = hollo.Canvas(46, 40)
    colour = CHECK_ORANGE if pressed else REFRESH_GREY
    c.fill(hollo.arc(23, 21, 13, 3.5, 0, 290), colour)
    c.fill(hollo.triangle((30, 4), (40, 12), (28, 16)), colour)
    return c


def table_separator():
    """The line under a trade's logistics line (8 x 2), stretched to the row's width."""
    c = hollo.Canvas(8, 2)
    c.fill(lambda x, y: y < 1, SEPARATOR_GREY)
    c.fill(lambda x, y: y >= 1, hollo.WHITE)
    return c


def parcel_icon():
    """The logo of an express company without a logo of its own (46 x 46): a parcel."""
    c = hollo.Canvas(46, 46)
    c.fill(hollo.rounded(5, 9, 41, 41, 3), PARCEL_BROWN)
    c.fill(hollo.triangle((5, 9), (23, 3), (41, 9)), PARCEL_TAPE)
    c.fill(lambda x, y: 21 <= x < 25 and 4 <= y < 41, PARCEL_TAPE)
    return c


# The express companies' logos: (picture name, width, height, colour). The
# "LogisticsCompany" list names them by company.
COMPANY_LOGOS = [
    ("logistics_logo_ems", 92, 46, (0, 90, 170, 255)),
    ("logistics_logo_post", 46, 46, (0, 128, 64, 255)),
    ("logistics_logo_sf", 100, 46, (36, 36, 36, 255)),
    ("logistics_logo_sto", 80, 40, (240, 120, 20, 255)),
    ("logistics_logo_yto", 90, 45, (110, 50, 150, 255)),
    ("logistics_logo_zto", 70, 46, (30, 110, 200, 255)),
    ("logistics_logo_yunda", 84, 42, (235, 190, 20, 255)),
    ("logistics_logo_zjs", 72, 48, (200, 30, 40, 255)),
    ("logistics_logo_ttkdex", 60, 40, (0, 150, 150, 255)),
    ("logistics_logo_htky", 76, 38, (170, 60, 90, 255)),
]


def company_logo(width, height, colour):
    """A company logo: a coloured tile with a white word mark of three bars."""
    c = hollo.Canvas(width, height)
    c.fill(hollo.rounded(0, 0, width, height, height / 8), colour)
    bar = height / 7
    for k, share in enumerate((0.7, 0.5, 0.6)):
        y = height / 2 - 2.5 * bar + 2 * bar * k
        c.fill(hollo.rounded(width * 0.15, y, width * (0.15 + share), y + bar, bar / 2), hollo.WHITE)
    return c


def trace_pictures():
    yield "trade_image_waybill_background.png", waybill_background()
    yield "trade_title_tracking.png", trace_title(True)
    yield "trade_title_tracking_without_number.png", trace_title(False)
    yield "trade_image_green_icon.png", trace_dot(TRACE_GREEN)
    yield "trade_image_red_icon.png", trace_dot(TRACE_RED)
    yield "trade_image_line_separator.png", trace_line_separator()
    yield "trade_title_infomation_collapse.png", trade_block_title(True)
    yield "trade_title_infomation_expand.png", trade_block_title(False)
    yield "load_failed_refresh.png", load_failed_refresh(False)
    yield "load_failed_refresh_pressed.png", load_failed_refresh(True)
    yield "icon_arrows_right.png", user_image_accessory()
    yield "common_tableview_seperator.png", table_separator()
    yield "DefaultIcon.png", parcel_icon()
    for name, width, height, colour in COMPANY_LOGOS:
        yield name + ".png", company_logo(width, height, colour)


RATE_STAR_GOLD = (255, 170, 0, 255)
RATE_STAR_GREY = (200, 200, 200, 255)
RATE_SEGMENT_BORDER = (190, 190, 190, 255)
RATE_SEGMENT_FILL = (250, 250, 250, 255)
RATE_SEGMENT_CHOSEN = (255, 236, 214, 255)
RATE_SEGMENT_CHOSEN_BORDER = (255, 136, 0, 255)
RATE_GOOD_RED = (230, 60, 40, 255)
RATE_NORMAL_GREEN = (100, 170, 60, 255)
RATE_BAD_GREY = (120, 120, 120, 255)
RATE_SUBMIT_ORANGE = (255, 102, 0, 255)


def rate_star(lit):
    """A star of the rating's star row (30 x 30): five points, gold when lit, grey when not."""
    points = []
    for i in range(10):
        r = 12 if i % 2 == 0 else 5
        a = math.radians(-90 + 36 * i)
        points.append((15 + r * math.cos(a), 15.5 + r * math.sin(a)))
    c = hollo.Canvas(30, 30)
    for i in range(10):
        c.fill(hollo.triangle((15, 15.5), points[i], points[(i + 1) % 10]), RATE_STAR_GOLD if lit else RATE_STAR_GREY)
    return c


def rate_segment(part, chosen):
    """A segment of the rating's result row (69 x 30, the right one 70): a framed plate,
    rounded on the outer side of the end segments, orange framed when chosen."""
    width = 70 if part == "right" else 69
    c = hollo.Canvas(width, 30)
    border = RATE_SEGMENT_CHOSEN_BORDER if chosen else RATE_SEGMENT_BORDER
    fill = RATE_SEGMENT_CHOSEN if chosen else RATE_SEGMENT_FILL
    left = -6 if part != "left" else 0
    right = width + 6 if part != "right" else width
    c.fill(hollo.rounded(left, 0, right, 30, 5), border)
    c.fill(hollo.rounded(left + 1, 1, right - 1, 29, 4), fill)
    return c


def rate_result_icon(kind):
    """The icons of the results good, neutral and bad (14 x 14): a plus, a bar, a minus on a disc."""
    colour = {"plus": RATE_GOOD_RED, "normal": RATE_NORMAL_GREEN, "minus": RATE_BAD_GREY}[kind]
    c = hollo.Canvas(14, 14)
    c.fill(hollo.disc(7, 7, 6.5), colour)
    c.fill(hollo.segment(3.5, 7, 10.5, 7, 2), hollo.WHITE)
    if kind == "plus":
        c.fill(hollo.segment(7, 3.5, 7, 10.5, 2), hollo.WHITE)
    elif kind == "normal":
        c.fill(hollo.segment(3.5, 4, 10.5, 4, 1.2), hollo.WHITE)
    return c


def rate_input_background():
    """The rating's text fields (30 x 46): a framed white plate; caps of 10 left and right."""
    return framed_plate(30, 46, 4, hollo.WHITE, RATE_SEGMENT_BORDER)


def rate_submit_button_background():
    """The rating's submit button (96 x 34): an orange rounded plate for a white title."""
    c = hollo.Canvas(96, 34)
    c.fill(hollo.rounded(0, 0, 96, 34, 5), RATE_SUBMIT_ORANGE)
    return c


def order_rate_cell_separator():
    """The rating cells' bottom line pattern (6 x 2): a dash and a gap."""
    c = hollo.Canvas(6, 2)
    c.fill(lambda x, y: x < 4, RATE_SEGMENT_BORDER)
    return c


def rate_pictures():
    yield "rate_star.png", rate_star(True)
    yield "rate_unstar.png", rate_star(False)
    for part in ("left", "middle", "right"):
        yield f"rate_segment_{part}.png", rate_segment(part, False)
        yield f"rate_segment_{part}_selected.png", rate_segment(part, True)
    for kind in ("plus", "normal", "minus"):
        yield f"rate_{kind}.png", rate_result_icon(kind)
    yield "rate_input_bkg.png", rate_input_background()
    yield "rate_submit_button_bkg.png", rate_submit_button_background()
    yield "order_rate_cell_separator.png", order_rate_cell_separator()


CONTACT_BLUE = (0, 114, 255, 255)


def charge_image_address():
    """The contact button of phone inputs (30 x 30): a person on an address-book card."""
    c = hollo.Canvas(30, 30)
    c.fill(hollo.rounded(4, 2, 26, 28, 3), CONTACT_BLUE)
    c.fill(hollo.rounded(6, 4, 24, 26, 2), hollo.WHITE)
    c.fill(hollo.disc(15, 11.5, 4), CONTACT_BLUE)
    c.fill(hollo.arc(15, 24, 7.5, 5, 180, 360), CONTACT_BLUE)
    return c


RIGHT_BUTTON_BORDER = (200, 200, 200, 255)
RIGHT_BUTTON_FILL = (250, 250, 250, 255)
RIGHT_BUTTON_FILL_PRESSED = (225, 225, 225, 255)


def right_button(fill):
    """The right button of the order form's choice lists: a framed plate 21 x 34 whose
    caps of 10 left and right keep its rounded ends."""
    return framed_plate(21, 34, 5, fill, RIGHT_BUTTON_BORDER)


# ---- the item result lists and the search lists

SERVICE_COLOURS = {
    "cod": (46, 150, 62, 255),
    "fact": (40, 120, 220, 255),
    "jia1pei3": (226, 44, 36, 255),
    "sevendays_return": (255, 122, 46, 255),
    "thunder_delivery": (236, 170, 20, 255),
    "30days_repair": (96, 110, 132, 255),
}
MALL_RED = (200, 16, 46, 255)
RANK_ORANGE = (255, 71, 4, 255)
RANK_GREY = (150, 154, 160, 255)
CATEGORY_ARROW = (166, 171, 181, 255)
CATEGORY_PLATE = (58, 62, 68, 255)
CATEGORY_PLATE_LINE = (40, 43, 48, 255)
CATEGORY_PLATE_LIGHT = (78, 83, 90, 255)
KEYWORD_HIGHLIGHT = (255, 122, 46, 255)
REFRESH_PRESSED = (255, 102, 0, 255)
PLACEHOLDER_WHITE = (252, 252, 252, 255)

# Segments of a seven-segment digit, in a box 0..1 wide and 0..2 high.
DIGIT_SEGMENTS = {
    "a": ((0, 0), (1, 0)), "b": ((1, 0), (1, 1)), "c": ((1, 1), (1, 2)), "d": ((0, 2), (1, 2)),
    "e": ((0, 1), (0, 2)), "f": ((0, 0), (0, 1)), "g": ((0, 1), (1, 1)),
}
DIGIT_LIT = ["abcdef", "bc", "abged", "abgcd", "fgbc", "afgcd", "afgedc", "abc", "abcdefg", "abcdfg"]


def draw_number(c, number, cx, cy, digit_width, digit_height, stroke, colour):
    """Draws the number with seven-segment digits, centred on (cx, cy)."""
    text = str(number)
    gap = stroke * 1.5
    total = len(text) * digit_width + (len(text) - 1) * gap
    x0 = cx - total / 2
    for i, ch in enumerate(text):
        left = x0 + i * (digit_width + gap)
        top = cy - digit_height / 2
        for seg in DIGIT_LIT[int(ch)]:
            (ax, ay), (bx, by) = DIGIT_SEGMENTS[seg]
            c.fill(hollo.segment(left + ax * digit_width, top + ay * digit_height / 2,
                                 left + bx * digit_width, top + by * digit_height / 2, stroke), colour)


def service_icon(name):
    """A service badge's picture (18 x 18): a coloured rounded plate with a white sign."""
    c = hollo.Canvas(18, 18)
    colour = SERVICE_COLOURS[name]
    c.fill(hollo.rounded(0, 0, 18, 18, 3), colour)
    w = hollo.WHITE
    if name == "cod":  # a coin
        c.fill(hollo.ring(9, 9, 6, 1.6), w)
        c.fill(hollo.segment(9, 5.5, 9, 12.5, 1.6), w)
    elif name == "fact":  # a check mark
        c.fill(hollo.segment(4.5, 9.5, 7.5, 12.5, 2), w)
        c.fill(hollo.segment(7.5, 12.5, 13.5, 5.5, 2), w)
    elif name == "jia1pei3":  # a shield
        c.fill(hollo.triangle((4, 5), (14, 5), (9, 15)), w)
        c.fill(hollo.rounded(4, 3, 14, 8, 1.5), w)
    elif name == "sevendays_return":  # a turning arrow
        c.fill(hollo.arc(9, 9.5, 5, 1.8, 0, 270), w)
        c.fill(hollo.triangle((11, 2), (15.5, 4.5), (11, 7.5)), w)
    elif name == "thunder_delivery":  # a lightning bolt
        c.fill(hollo.triangle((10.5, 2), (5, 10), (9.5, 10)), w)
        c.fill(hollo.triangle((8.5, 8), (13, 8), (7.5, 16)), w)
    else:  # a wrench
        c.fill(hollo.segment(5, 13, 11, 7, 2.4), w)
        c.fill(hollo.ring(12, 6, 3, 1.8), w)
    return c


def regalo_icon():
    """The mall mark of list rows (16 x 16): a red plate with a white gift box."""
    c = hollo.Canvas(16, 16)
    c.fill(hollo.rounded(0, 0, 16, 16, 3), MALL_RED)
    c.fill(hollo.rounded(3.5, 6, 12.5, 13, 1), hollo.WHITE)
    c.fill(hollo.rounded(3, 4.5, 13, 6.5, 0.8), hollo.WHITE)
    c.fill(hollo.segment(8, 4.5, 8, 13, 1.2), MALL_RED)
    c.fill(hollo.ring(6.5, 3.5, 1.6, 1), hollo.WHITE)
    c.fill(hollo.ring(9.5, 3.5, 1.6, 1), hollo.WHITE)
    return c


SHOP_RATE_COLOURS = {"good": (232, 72, 62, 255), "center": (236, 168, 40, 255), "bad": (140, 146, 156, 255)}


def shop_rate_mark(kind):
    """A buyer rating's mark (16 x 16): a round plate, red with a plus for good, amber with
    a bar for neutral, grey with a cross for bad."""
    c = hollo.Canvas(16, 16)
    c.fill(hollo.disc(8, 8, 7.5), SHOP_RATE_COLOURS[kind])
    if kind == "good":
        c.fill(hollo.segment(4, 8, 12, 8, 2), hollo.WHITE)
        c.fill(hollo.segment(8, 4, 8, 12, 2), hollo.WHITE)
    elif kind == "center":
        c.fill(hollo.segment(4, 8, 12, 8, 2), hollo.WHITE)
    else:
        c.fill(hollo.segment(5, 5, 11, 11, 2), hollo.WHITE)
        c.fill(hollo.segment(11, 5, 5, 11, 2), hollo.WHITE)
    return c


def category_arrow(pointing_down):
    """The arrow of a category that has children (10 x 10): down while unfolded, else left."""
    c = hollo.Canvas(10, 10)
    if pointing_down:
        c.fill(hollo.triangle((1, 3), (9, 3), (5, 8)), CATEGORY_ARROW)
    else:
        c.fill(hollo.triangle((7, 1), (7, 9), (2, 5)), CATEGORY_ARROW)
    return c


def section_category_background():
    """The plate behind a category that has children (20 x 44, stretched): dark grey with a
    light line at the top and a dark one at the bottom."""
    c = hollo.Canvas(20, 44)
    c.fill(lambda x, y: True, CATEGORY_PLATE)
    c.fill(lambda x, y: y < 1, CATEGORY_PLATE_LIGHT)
    c.fill(lambda x, y: y >= 43, CATEGORY_PLATE_LINE)
    return c


def keyword_selected_background():
    """The highlight under a suggestion, history or hot-word row (20 x 30, stretched)."""
    c = hollo.Canvas(20, 30)
    c.fill(lambda x, y: True, KEYWORD_HIGHLIGHT)
    return c


def default_picture_130():
    """The placeholder of the 130-point item pictures: the default picture drawn at 130 on
    the views' light background."""
    c = hollo.Canvas(130, 130)
    c.fill(lambda x, y: True, PLACEHOLDER_WHITE)
    drawing = default_picture(130)
    for y in range(130):
        for x in range(130):
            r, g, b, a = drawing.pixels[y][x]
            if a > 0:
                br, bg, bb, _ = c.pixels[y][x]
                c.pixels[y][x] = (r * a + br * (1 - a), g * a + bg * (1 - a), b * a + bb * (1 - a), 1.0)
    return c


SWARM_GREY = (200, 204, 210, 255)
SWARM_ORANGE = (255, 96, 0, 255)
SWARM_LINE = (221, 221, 221, 255)


def swarm_itemview_default():
    """The group-buying picture still loading: a grey price tag with its hole (80 x 80),
    drawn on the item's white picture area."""
    c = hollo.Canvas(80, 80)
    c.fill(hollo.rounded(14, 24, 66, 60, 6), SWARM_GREY)
    c.fill(hollo.triangle((14, 24), (14, 60), (4, 42)), SWARM_GREY)
    c.fill(hollo.disc(20, 42, 4), hollo.WHITE)
    c.fill(hollo.segment(32, 36, 58, 36, 3), hollo.WHITE)
    c.fill(hollo.segment(32, 48, 50, 48, 3), hollo.WHITE)
    return c


def swarm_itemview_priceoff():
    """The discount badge at the picture's bottom-right corner: an orange plate with a
    rounded upper-left corner (72 x 32); the discount is written over it."""
    c = hollo.Canvas(72, 32)
    c.fill(hollo.rounded(0, 0, 80, 40, 8), SWARM_ORANGE)
    return c


def swarm_itemview_seperator():
    """The short line above an item's state text (120 x 1)."""
    c = hollo.Canvas(120, 1)
    c.fill(lambda x, y: True, SWARM_LINE)
    return c


def swarm_cityview_seperator():
    """The lines of the city chooser's header, stretched to their width (4 x 1)."""
    c = hollo.Canvas(4, 1)
    c.fill(lambda x, y: True, (204, 204, 204, 255))
    return c


def swarm_city_button_icon(open_panel):
    """The arrow of the group-buying header's city button (32 x 32): a dark disc with a
    white chevron pointing down while the city panel is closed, up while it shows."""
    c = hollo.Canvas(32, 32)
    c.fill(hollo.disc(16, 16, 15), (34, 34, 34, 255))
    if open_panel:
        c.fill(hollo.segment(9, 19, 16, 12, 3), hollo.WHITE)
        c.fill(hollo.segment(16, 12, 23, 19, 3), hollo.WHITE)
    else:
        c.fill(hollo.segment(9, 13, 16, 20, 3), hollo.WHITE)
        c.fill(hollo.segment(16, 20, 23, 13, 3), hollo.WHITE)
    return c


def loading_failed():
    """The picture of a part of a page whose data could not be loaded: a signal
    crossed out (100 x 100)."""
    c = hollo.Canvas(100, 100)
    for radius in (14, 27, 40):
        c.fill(hollo.arc(50, 74, radius, 6, 225, 315), ERROR_GREY)
    c.fill(hollo.disc(50, 74, 5), ERROR_GREY)
    c.fill(hollo.segment(22, 22, 78, 86, 6), ERROR_GREY)
    return c


SEARCH_FIELD_BORDER = (150, 154, 160, 255)
SEARCH_FIELD_FILL = (250, 250, 250, 255)
SEARCH_FIELD_PRESSED = (255, 232, 214, 255)
SEARCH_ICON_GREY = (120, 124, 130, 255)
SEARCH_PANEL = (40, 42, 46, 240)
SEARCH_PANEL_EDGE = (70, 73, 78, 255)
SEARCH_TITLE_BAND = (52, 55, 60, 255)
SEARCH_CONFIRM_RED = (214, 58, 44, 255)
SEARCH_SWITCH_ICON_GREY = (136, 136, 136, 255)


def magnifier(c, cx, cy, colour):
    """A small magnifying glass centred near (cx, cy)."""
    c.fill(hollo.ring(cx - 2, cy - 2, 5.5, 1.8), colour)
    c.fill(hollo.segment(cx + 2, cy + 2, cx + 6.5, cy + 6.5, 2.2), colour)


def search_field_background():
    """The search field of the toolbar (298 x 30): a white rounded field with a grey frame."""
    c = hollo.Canvas(298, 30)
    c.fill(hollo.rounded(0, 0, 298, 30, 6), SEARCH_FIELD_BORDER)
    c.fill(hollo.rounded(1, 1, 297, 29, 5), SEARCH_FIELD_FILL)
    return c


def search_type_button_background():
    """The search-type button at the field's left (46 x 30): a magnifier and a small
    arrow on a light plate, with a line at its right edge."""
    c = hollo.Canvas(46, 30)
    c.fill(hollo.rounded(0, 0, 46, 30, 6), SEARCH_FIELD_BORDER)
    c.fill(hollo.rounded(1, 1, 46, 29, 5), (236, 237, 239, 255))
    c.fill(lambda x, y: x >= 45 and 1 <= y < 29, SEARCH_FIELD_BORDER)
    magnifier(c, 17, 15, SEARCH_ICON_GREY)
    c.fill(hollo.triangle((31, 13), (39, 13), (35, 18)), SEARCH_ICON_GREY)
    return c


def search_field_button_background(pressed):
    """The searched look's text button (260 x 30): the field's left part with the
    magnifier where the type button is; pressed, a light orange field."""
    c = hollo.Canvas(260, 30)
    c.fill(hollo.rounded(0, 0, 272, 30, 6), SEARCH_FIELD_BORDER)
    c.fill(hollo.rounded(1, 1, 272, 29, 5), SEARCH_FIELD_PRESSED if pressed else SEARCH_FIELD_FILL)
    magnifier(c, 22, 15, SEARCH_ICON_GREY)
    return c


def search_field_clear_button_background(pressed):
    """The searched look's clear button (38 x 30): a grey disc with a white cross at
    the field's right end; pressed, a darker disc."""
    c = hollo.Canvas(38, 30)
    c.fill(hollo.rounded(-12, 0, 38, 30, 6), SEARCH_FIELD_BORDER)
    c.fill(hollo.rounded(-12, 1, 37, 29, 5), SEARCH_FIELD_PRESSED if pressed else SEARCH_FIELD_FILL)
    disc_colour = (90, 94, 100, 255) if pressed else (170, 174, 180, 255)
    c.fill(hollo.disc(19, 15, 8), disc_colour)
    c.fill(hollo.segment(15.5, 11.5, 22.5, 18.5, 1.8), hollo.WHITE)
    c.fill(hollo.segment(15.5, 18.5, 22.5, 11.5, 1.8), hollo.WHITE)
    return c


def search_type_switch_background():
    """The type switch's panel (110 x 100): a dark rounded plate below a small arrow
    that points up at the type button."""
    c = hollo.Canvas(110, 100)
    c.fill(hollo.triangle((15, 7), (31, 7), (23, 0)), SEARCH_PANEL_EDGE)
    c.fill(hollo.rounded(0, 6, 110, 100, 6), SEARCH_PANEL_EDGE)
    c.fill(hollo.triangle((16.5, 8), (29.5, 8), (23, 1.5)), SEARCH_PANEL)
    c.fill(hollo.rounded(1, 7, 109, 99, 5), SEARCH_PANEL)
    return c


def search_list_background():
    """The plate behind the suggestion and history lists (40 x 40, caps of 8): white,
    rounded, with a grey frame."""
    c = hollo.Canvas(40, 40)
    c.fill(hollo.rounded(0, 0, 40, 40, 6), SEARCH_FIELD_BORDER)
    c.fill(hollo.rounded(1, 1, 39, 39, 5), hollo.WHITE)
    return c


def search_history_title_background():
    """The header band of the history and hot-word sections (20 x 30, stretched)."""
    c = hollo.Canvas(20, 30)
    c.fill(lambda x, y: True, SEARCH_TITLE_BAND)
    return c


def search_history_clear_button():
    """The history's clear picture (24 x 24): a white waste bin in a ring; it turns
    half a circle when the confirmation slides in."""
    c = hollo.Canvas(24, 24)
    c.fill(hollo.ring(12, 12, 11, 1.5), (200, 200, 200, 255))
    c.fill(hollo.rounded(7, 7, 17, 8.6, 0.5), hollo.WHITE)
    c.fill(hollo.rounded(10, 5.5, 14, 7.4, 0.5), hollo.WHITE)
    c.fill(hollo.rounded(8, 9.4, 16, 18, 1), hollo.WHITE)
    for x in (10.5, 13.5):
        c.fill(hollo.segment(x, 11, x, 16.5, 0.9), SEARCH_PANEL)
    return c


def search_history_clear_confirm_button():
    """The history's confirm picture (52 x 24): a red plate with the white text mark
    of a check and a bin, the second tap's target."""
    c = hollo.Canvas(52, 24)
    c.fill(hollo.rounded(0, 0, 52, 24, 4), SEARCH_CONFIRM_RED)
    c.fill(hollo.segment(10, 12, 15, 17, 2.2), hollo.WHITE)
    c.fill(hollo.segment(15, 17, 24, 7, 2.2), hollo.WHITE)
    c.fill(hollo.rounded(30, 7, 42, 8.8, 0.5), hollo.WHITE)
    c.fill(hollo.rounded(31.5, 9.6, 40.5, 18, 1), hollo.WHITE)
    return c


def type_switch_icon(kind, selected):
    """The type switch's icons (20 x 20): a heart for items, a shop front for shops;
    grey, white when selected."""
    c = hollo.Canvas(20, 20)
    colour = hollo.WHITE if selected else SEARCH_SWITCH_ICON_GREY
    if kind == "fav":
        c.fill(hollo.disc(6.5, 7.5, 4), colour)
        c.fill(hollo.disc(13.5, 7.5, 4), colour)
        c.fill(hollo.triangle((2.7, 9), (17.3, 9), (10, 17)), colour)
    else:
        c.fill(hollo.triangle((2, 8), (18, 8), (10, 2.5)), colour)
        c.fill(hollo.rounded(4, 8, 16, 17, 0.5), colour)
        c.fill(hollo.rounded(8.5, 11, 11.5, 17, 0.3), SEARCH_PANEL)
    return c


LOGIN_FIELD_FILL = (30, 31, 33, 255)
LOGIN_FIELD_BORDER = (86, 90, 96, 255)
LOGIN_BUTTON_FILL = (255, 102, 0, 255)
LOGIN_BUTTON_BORDER = (204, 82, 0, 255)
LOGIN_CLOSE_GREY = (150, 154, 160, 255)


def login_close():
    """The login panel's close button (40 x 40): a grey ring with a cross."""
    c = hollo.Canvas(40, 40)
    c.fill(hollo.ring(20, 20, 17, 2), LOGIN_CLOSE_GREY)
    c.fill(hollo.segment(13.5, 13.5, 26.5, 26.5, 2.6), LOGIN_CLOSE_GREY)
    c.fill(hollo.segment(13.5, 26.5, 26.5, 13.5, 2.6), LOGIN_CLOSE_GREY)
    return c


def login_field_background(width, dividers):
    """The dark inset ground of the login fields (width x 43) with a thin frame, and a
    faint line between fields at each divider."""
    c = hollo.Canvas(width, 43)
    c.fill(hollo.rounded(0, 0, width, 43, 5), LOGIN_FIELD_BORDER)
    c.fill(hollo.rounded(1, 1, width - 1, 42, 4), LOGIN_FIELD_FILL)
    for x in dividers:
        c.fill(hollo.segment(x, 9, x, 34, 1), LOGIN_FIELD_BORDER)
    return c


def login_button_background():
    """The login and confirm buttons (110 x 43): an orange rounded plate."""
    c = hollo.Canvas(110, 43)
    c.fill(hollo.rounded(0, 0, 110, 43, 5), LOGIN_BUTTON_BORDER)
    c.fill(hollo.rounded(1, 1, 109, 42, 4), LOGIN_BUTTON_FILL)
    return c


def login_field_clear():
    """The user-name field's clear button (18 x 18): a grey disc with a dark cross."""
    c = hollo.Canvas(18, 18)
    c.fill(hollo.disc(9, 9, 8.5), LOGIN_CLOSE_GREY)
    c.fill(hollo.segment(6, 6, 12, 12, 1.8), LOGIN_FIELD_FILL)
    c.fill(hollo.segment(6, 12, 12, 6, 1.8), LOGIN_FIELD_FILL)
    return c


def version_too_low(side, colour):
    """The picture of the screens asking for a newer version: a ring with an arrow up."""
    c = hollo.Canvas(side, side)
    m = side / 2
    c.fill(hollo.ring(m, m, side * 0.44, side * 0.05), colour)
    c.fill(hollo.segment(m, side * 0.30, m, side * 0.72, side * 0.08), colour)
    c.fill(hollo.triangle((m, side * 0.20), (m - side * 0.16, side * 0.40), (m + side * 0.16, side * 0.40)), colour)
    return c


# The address screens: title pictures (a map pin with a mark of the screen and the
# title's bar), the default-address mark, their buttons and the HUD's check mark.
ADDRESS_PIN = (255, 102, 0, 255)
ADDRESS_TITLE_BAR = (90, 96, 104, 255)
ADDRESS_BLUE = (45, 125, 210, 255)
ADDRESS_BLUE_PRESSED = (30, 100, 180, 255)
ADDRESS_RED = (214, 58, 48, 255)
ADDRESS_RED_PRESSED = (180, 40, 32, 255)
ADDRESS_WHITE_PRESSED = (236, 237, 240, 255)
ADDRESS_BORDER = (179, 160, 150, 255)
ADDRESS_BORDER_PRESSED = (245, 240, 236, 255)


# The words of the titles (the screens' titles).
ADDRESS_TITLE_WORDS = {"book": "收货地址", "new": "新建收货地址", "edit": "修改收货地址", "info": "收货地址详情"}
CHARGE_TITLE_WORDS = {"mobile": "话费充值", "game": "网游充值", "qq": "QQ充值"}
MY_INFO_TITLE_WORDS = {"info": "我的信息", "share": "分享账号"}
TITLE_WORDS_SIZE = 18


def title_words(c, text, x, colour):
    """A 158 x 27 title's words: bold, from x to at most 2 points before the right edge,
    centred on the middle row."""
    size = TITLE_WORDS_SIZE
    while size > 10 and x + picture_text.width(text, size, bold=True) > c.width - 2:
        size -= 1
    picture_text.draw(c, text, x, c.height / 2, size, colour, bold=True)


def address_title(mark):
    """A title of the address screens (158 x 27): a pin, a mark beside it ("book":
    lines, "new": a plus, "edit": a pencil stroke, "info": an i) and the screen's title."""
    c = hollo.Canvas(158, 27)
    c.fill(hollo.disc(10, 9, 7), ADDRESS_PIN)
    c.fill(hollo.triangle((4, 12), (16, 12), (10, 25)), ADDRESS_PIN)
    c.fill(hollo.disc(10, 9, 2.6), hollo.WHITE)
    if mark == "book":
        for y in (7, 13, 19):
            c.fill(lambda x, yy, y=y: 24 <= x < 34 and y <= yy < y + 2, ADDRESS_TITLE_BAR)
    elif mark == "new":
        c.fill(hollo.segment(29, 7, 29, 19, 2.4), ADDRESS_TITLE_BAR)
        c.fill(hollo.segment(23, 13, 35, 13, 2.4), ADDRESS_TITLE_BAR)
    elif mark == "edit":
        c.fill(hollo.segment(23, 20, 34, 7, 2.6), ADDRESS_TITLE_BAR)
    else:
        c.fill(hollo.disc(29, 7, 1.6), ADDRESS_TITLE_BAR)
        c.fill(hollo.segment(29, 11, 29, 20, 2.4), ADDRESS_TITLE_BAR)
    title_words(c, ADDRESS_TITLE_WORDS[mark], 42, ADDRESS_TITLE_BAR)
    return c


def charge_title(kind):
    """A title of the voz-up screens (158 x 27): a mark of the kind ("mobile": a phone,
    "game": a pad, "qq": a speech bubble) in orange beside the screen's title."""
    c = hollo.Canvas(158, 27)
    if kind == "mobile":
        c.fill(hollo.rounded(4, 2, 18, 25, 3), ADDRESS_PIN)
        c.fill(lambda x, y: 6 <= x < 16 and 5 <= y < 19, hollo.WHITE)
        c.fill(hollo.disc(11, 22, 1.4), hollo.WHITE)
    elif kind == "game":
        c.fill(hollo.rounded(1, 7, 27, 22, 7), ADDRESS_PIN)
        c.fill(hollo.segment(5, 14.5, 11, 14.5, 2.2), hollo.WHITE)
        c.fill(hollo.segment(8, 11.5, 8, 17.5, 2.2), hollo.WHITE)
        c.fill(hollo.disc(19, 12.5, 1.7), hollo.WHITE)
        c.fill(hollo.disc(22.5, 16.5, 1.7), hollo.WHITE)
    else:
        c.fill(hollo.rounded(2, 3, 26, 19, 7), ADDRESS_PIN)
        c.fill(hollo.triangle((7, 17), (14, 17), (6, 25)), ADDRESS_PIN)
        for x in (8, 14, 20):
            c.fill(hollo.disc(x, 11, 1.7), hollo.WHITE)
    title_words(c, CHARGE_TITLE_WORDS[kind], 36, ADDRESS_TITLE_BAR)
    return c


def charge_image_background():
    """The strip behind a section title of the voz-up confirmations (392 x 32): light grey."""
    c = hollo.Canvas(392, 32)
    c.fill(lambda x, y: True, (244, 245, 247, 255))
    return c


def address_default_mark():
    """The default address's mark (106 x 20): an orange plate with a white check and
    "默认地址"."""
    c = hollo.Canvas(106, 20)
    c.fill(hollo.rounded(0, 0, 106, 20, 4), ADDRESS_PIN)
    c.fill(hollo.segment(8, 10, 12, 14, 2), hollo.WHITE)
    c.fill(hollo.segment(12, 14, 19, 5, 2), hollo.WHITE)
    picture_text.draw(c, "默认地址", 26, 10, 13, hollo.WHITE, bold=True)
    return c


def address_plate(width, height, fill, border=None):
    """A rounded button plate; the title is drawn over it."""
    c = hollo.Canvas(width, height)
    if border:
        c.fill(hollo.rounded(0, 0, width, height, 5), border)
        c.fill(hollo.rounded(1.5, 1.5, width - 1.5, height - 1.5, 4), fill)
    else:
        c.fill(hollo.rounded(0, 0, width, height, 5), fill)
    return c


def address_add_button():
    """The address book's add button (112 x 34): a blue plate with a white plus."""
    c = address_plate(112, 34, ADDRESS_BLUE)
    c.fill(hollo.segment(56, 9, 56, 25, 3), hollo.WHITE)
    c.fill(hollo.segment(48, 17, 64, 17, 3), hollo.WHITE)
    return c


def hud_checkmark():
    """The HUD's success picture (37 x 37): a white check mark."""
    c = hollo.Canvas(37, 37)
    c.fill(hollo.segment(7, 19, 15, 27, 4), hollo.WHITE)
    c.fill(hollo.segment(15, 27, 30, 9, 4), hollo.WHITE)
    return c


def address_pictures():
    yield "user_title_address.png", address_title("book")
    yield "user_title_new_address.png", address_title("new")
    yield "user_title_edit_address.png", address_title("edit")
    yield "user_title_address_info.png", address_title("info")
    yield "user_title_default_address.png", address_default_mark()
    yield "user_image_table_background_short.png", user_image_table_background_long()
    yield "user_button_add_new_address.png", address_add_button()
    yield "user_button_blue.png", address_plate(112, 34, ADDRESS_BLUE)
    yield "user_button_blue_highlighted.png", address_plate(112, 34, ADDRESS_BLUE_PRESSED)
    yield "user_button_border.png", address_plate(112, 34, hollo.WHITE, ADDRESS_BORDER)
    yield "user_button_border_highlighted.png", address_plate(112, 34, ADDRESS_BORDER_PRESSED, ADDRESS_BORDER)
    yield "user_button_red.png", address_plate(355, 48, ADDRESS_RED)
    yield "user_button_red_highlighted.png", address_plate(355, 48, ADDRESS_RED_PRESSED)
    yield "user_button_white.png", address_plate(355, 48, hollo.WHITE, FORM_CARD_FRAME)
    yield "user_button_white_highlighted.png", address_plate(355, 48, ADDRESS_WHITE_PRESSED, FORM_CARD_FRAME)
    yield "hud_checkmark.png", hud_checkmark()


MY_INFO_GREY = (170, 170, 170, 255)
MY_INFO_BORDER = (214, 214, 214, 255)
FAV_EDIT_PLATE = (246, 242, 238, 255)
FAV_EDIT_PLATE_PRESSED = (226, 220, 214, 255)
FAV_EDIT_FRAME = (206, 196, 186, 255)


def my_info_title(mark):
    """A title of my information and its share detail (158 x 27): a person ("info") or
    three linked dots ("share") beside the screen's title."""
    c = hollo.Canvas(158, 27)
    if mark == "info":
        c.fill(hollo.disc(12, 8, 5), ADDRESS_PIN)
        c.fill(hollo.rounded(3, 15, 21, 25, 5), ADDRESS_PIN)
    else:
        for x, y in ((5, 13), (18, 6), (18, 20)):
            c.fill(hollo.disc(x, y, 3.5), ADDRESS_PIN)
        c.fill(hollo.segment(5, 13, 18, 6, 1.6), ADDRESS_PIN)
        c.fill(hollo.segment(5, 13, 18, 20, 1.6), ADDRESS_PIN)
    title_words(c, MY_INFO_TITLE_WORDS[mark], 32, ADDRESS_TITLE_BAR)
    return c


def my_info_avatar_border():
    """The ring around the round avatar of my information (68 x 68)."""
    c = hollo.Canvas(68, 68)
    c.fill(hollo.ring(34, 34, 32.5, 3), MY_INFO_BORDER)
    return c


def my_info_service_icon(width, height, colour, bound):
    """A microblog service's small button: the service's colour (grey when not bound)
    with a white mark, Sina a speech bubble, Douban a line of text."""
    c = hollo.Canvas(width, height)
    fill = colour if bound else MY_INFO_GREY
    c.fill(hollo.rounded(0, 0, width, height, 4), fill)
    if colour == SINA_RED:
        c.fill(hollo.rounded(4, 4, width - 4, height - 7, 3), hollo.WHITE)
        c.fill(hollo.triangle((6, height - 8), (10, height - 8), (5, height - 3)), hollo.WHITE)
    else:
        for y in (5, 9, 13):
            c.fill(hollo.rounded(4, y, width - 4, y + 2, 1), hollo.WHITE)
    return c


def heart_outline(cx, top, lobe, tip, width):
    """The inner band (width wide) of a heart's outline: two round lobes of radius lobe
    whose centres lie lobe * 5 / 6 either side of cx on the line y = top + lobe, and the
    straight sides tangent to them that meet at (cx, tip). Only the heart's own edge is
    drawn: where the lobes cross each other and the sides inside the heart, nothing."""
    cy = top + lobe
    half = lobe * 5 / 6
    dx, dy = -half, cy - tip  # from the tip to the left lobe's centre
    d = math.hypot(dx, dy)
    # The left side touches the left lobe at the point whose radius is square to it.
    turn = math.asin(lobe / d)
    along = math.atan2(dy, dx) - turn
    length = math.sqrt(d * d - lobe * lobe)
    touch = (cx + length * math.cos(along), tip + length * math.sin(along))
    notch = cy - math.sqrt(lobe * lobe - half * half)
    # The left lobe's edge runs over its top from the notch round to the touching point.
    start = math.atan2(notch - cy, half)
    end = math.atan2(touch[1] - cy, touch[0] - (cx - half))

    def side(ax, ay, bx, by, x, y):
        ux, uy = bx - ax, by - ay
        t = max(0.0, min(1.0, ((x - ax) * ux + (y - ay) * uy) / (ux * ux + uy * uy)))
        return math.hypot(x - ax - t * ux, y - ay - t * uy)

    def lobe_edge(x, y):
        ox, oy = x - (cx - half), y - cy
        angle = math.atan2(oy, ox)
        if angle <= start or angle >= end:
            return abs(lobe - math.hypot(ox, oy))
        return min(math.hypot(x - cx, y - notch), math.hypot(x - touch[0], y - touch[1]))

    def inside_heart(x, y):
        if (x - (cx - half)) ** 2 + (y - cy) ** 2 <= lobe * lobe:
            return True
        if y < cy:
            return False
        # Below the centres: between the two sides.
        if y > tip:
            return False
        reach = cx - touch[0] if y <= touch[1] else (cx - touch[0]) * (tip - y) / (tip - touch[1])
        return abs(x - cx) <= reach

    def inside(x, y):
        x = cx - abs(x - cx)  # the right half mirrors the left
        if not inside_heart(x, y):
            return False
        return min(lobe_edge(x, y), side(touch[0], touch[1], cx, tip, x, y)) <= width
    return inside


def fav_empty_picture():
    """The empty favourites picture (140 x 140): a grey heart outline."""
    c = hollo.Canvas(140, 140)
    c.fill(heart_outline(70, 31, 24, 112, 5), MY_INFO_GREY)
    return c


def fav_edit_button(pressed):
    """The favourites' edit button plate (70 x 30); the title is drawn over it."""
    return address_plate(70, 30, FAV_EDIT_PLATE_PRESSED if pressed else FAV_EDIT_PLATE, FAV_EDIT_FRAME)


def my_info_pictures():
    yield "user_title_info.png", my_info_title("info")
    yield "user_title_share.png", my_info_title("share")
    yield "user_image_border.png", my_info_avatar_border()
    yield "user_image_sina_icon.png", my_info_service_icon(24, 20, SINA_RED, True)
    yield "user_image_sina_not_bound_icon.png", my_info_service_icon(24, 20, SINA_RED, False)
    yield "user_image_douban_icon.png", my_info_service_icon(20, 20, DOUBAN_GREEN, True)
    yield "user_image_douban_not_bound_icon.png", my_info_service_icon(20, 20, DOUBAN_GREEN, False)
    yield "fav_bg_empty.png", fav_empty_picture()
    yield "fav_btn_edit1.png", fav_edit_button(False)
    yield "fav_btn_edit2.png", fav_edit_button(True)


PORTAL_BANNER_WARM = ((250, 226, 208, 255), (238, 120, 60, 255), (255, 190, 90, 255))
PORTAL_BANNER_COOL = ((214, 232, 246, 255), (60, 130, 200, 255), (120, 200, 190, 255))


def portal_home_banner(colours):
    """A page of the built-in home page's banner (720 x 200): a flat ground, a band along
    the bottom and three discs, in the colours given (ground, band, discs)."""
    ground, band, discs = colours
    c = hollo.Canvas(720, 200)
    c.fill(lambda x, y: True, ground)
    c.fill(hollo.rounded(0, 140, 720, 200, 0), band)
    for cx, cy, r in ((120, 90, 50), (300, 70, 34), (560, 100, 60)):
        c.fill(hollo.disc(cx, cy, r), discs)
    return c


TRIP_ORANGE = (255, 118, 43, 255)
TRIP_ORANGE_PRESSED = (214, 90, 24, 255)
TRIP_BLUE = (40, 128, 214, 255)
TRIP_PLATE = (238, 238, 238, 255)
TRIP_PLATE_PRESSED = (210, 210, 210, 255)
TRIP_FRAME = (190, 190, 190, 255)
TRIP_GLYPH = (120, 120, 120, 255)


def trip_complete_button(pressed):
    """The flight forms' OK button (268 x 40): an orange plate with a white tick."""
    c = hollo.Canvas(268, 40)
    c.fill(hollo.rounded(0, 0, 268, 40, 6), TRIP_ORANGE_PRESSED if pressed else TRIP_ORANGE)
    c.fill(hollo.segment(122, 20, 131, 29, 4), hollo.WHITE)
    c.fill(hollo.segment(131, 29, 147, 11, 4), hollo.WHITE)
    return c


def trip_small_plate(pressed):
    c = hollo.Canvas(50, 32)
    c.fill(hollo.rounded(0, 0, 50, 32, 5), TRIP_FRAME)
    c.fill(hollo.rounded(1, 1, 49, 31, 4), TRIP_PLATE_PRESSED if pressed else TRIP_PLATE)
    return c


def trip_refresh_button(pressed):
    """The choosers' refresh button (50 x 32): a grey plate with a circular arrow."""
    c = trip_small_plate(pressed)
    c.fill(hollo.arc(25, 16, 8, 2.6, 0, 300), TRIP_GLYPH)
    c.fill(hollo.triangle((29, 5), (35.5, 10.5), (28, 14.5)), TRIP_GLYPH)
    return c


def trip_back_button(pressed):
    """The option list's back button (50 x 32): a grey plate with an arrow to the left."""
    c = trip_small_plate(pressed)
    c.fill(hollo.segment(16, 16, 34, 16, 3), TRIP_GLYPH)
    c.fill(hollo.segment(16, 16, 23, 9, 3), TRIP_GLYPH)
    c.fill(hollo.segment(16, 16, 23, 23, 3), TRIP_GLYPH)
    return c


def trip_blue_button():
    """The passenger chooser's OK button (11 x 40), stretched with a left cap of 5."""
    c = hollo.Canvas(11, 40)
    c.fill(hollo.rounded(0, 0, 11, 40, 5), TRIP_BLUE)
    return c


def trip_choice(ticked):
    """The tick box of the passenger chooser's rows (24 x 24)."""
    c = hollo.Canvas(24, 24)
    c.fill(hollo.rounded(2, 2, 22, 22, 3), TRIP_ORANGE if ticked else TRIP_FRAME)
    c.fill(hollo.rounded(4, 4, 20, 20, 2), TRIP_ORANGE if ticked else hollo.WHITE)
    if ticked:
        c.fill(hollo.segment(7, 12, 11, 16, 2.5), hollo.WHITE)
        c.fill(hollo.segment(11, 16, 18, 8, 2.5), hollo.WHITE)
    return c


def trip_passenger_pictures():
    yield "trip_complete_normal.png", trip_complete_button(False)
    yield "trip_complete_highlight.png", trip_complete_button(True)
    yield "trip_refresh_normal.png", trip_refresh_button(False)
    yield "trip_refresh_highlight.png", trip_refresh_button(True)
    yield "trip_back_normal.png", trip_back_button(False)
    yield "trip_back_highlight.png", trip_back_button(True)
    yield "trip_blue_button.png", trip_blue_button()
    yield "choice.png", trip_choice(True)
    yield "no_choice.png", trip_choice(False)


SAFETY_PANEL_DARK = (44, 47, 54, 255)
SAFETY_PANEL_EDGE = (86, 91, 100, 255)
SAFETY_KEY_DARK = (70, 75, 84, 255)
SAFETY_KEY_DARK_PRESSED = (255, 102, 0, 255)
SAFETY_KEY_LIGHT = (150, 156, 166, 255)
SAFETY_KEY_LIGHT_PRESSED = (222, 80, 0, 255)
SAFETY_BOX_FILL = (250, 250, 250, 255)
SAFETY_BOX_EDGE = (190, 194, 200, 255)
SAFETY_DOT = (40, 42, 46, 255)
SAFETY_ERROR_RED = (204, 38, 38, 255)
SAFETY_TITLE_INK = (255, 102, 0, 255)
SAFETY_BUTTON_FILL = (246, 246, 246, 255)
SAFETY_BUTTON_FILL_PRESSED = (224, 226, 230, 255)


def safety_code_check_background():
    """The safety-code check pop-up (368 x 463): a dark rounded plate with a lighter rim."""
    c = hollo.Canvas(368, 463)
    c.fill(hollo.rounded(0, 0, 368, 463, 12), SAFETY_PANEL_EDGE)
    c.fill(hollo.rounded(2, 2, 366, 461, 10), SAFETY_PANEL_DARK)
    return c


def safety_code_inputbox(width, height):
    """A digit box of the safety-code screens: a white rounded square with a grey rim."""
    c = hollo.Canvas(width, height)
    c.fill(hollo.rounded(0, 0, width, height, 6), SAFETY_BOX_EDGE)
    c.fill(hollo.rounded(1.5, 1.5, width - 1.5, height - 1.5, 5), SAFETY_BOX_FILL)
    return c


def safety_code_key(fill):
    """A keypad key's plate (24 x 58, caps 8 left and right): a rounded plate."""
    c = hollo.Canvas(24, 58)
    c.fill(hollo.rounded(0, 0, 24, 58, 6), fill)
    return c


def code_input_dot():
    """The dot a filled digit box shows (20 x 20)."""
    c = hollo.Canvas(20, 20)
    c.fill(hollo.disc(10, 10, 8), SAFETY_DOT)
    return c


def back_delete():
    """The keypad's delete key (40 x 28): a white tag pointing left with a cross."""
    c = hollo.Canvas(40, 28)
    c.fill(hollo.triangle((2, 14), (13, 2), (13, 26)), hollo.WHITE)
    c.fill(hollo.rounded(12, 2, 38, 26, 3), hollo.WHITE)
    c.fill(hollo.segment(19, 8, 31, 20, 3), SAFETY_KEY_DARK)
    c.fill(hollo.segment(19, 20, 31, 8, 3), SAFETY_KEY_DARK)
    return c


def safetycode_check_error_bg():
    """The red strip behind a wrong code's message (24 x 96, caps 10 left and right)."""
    c = hollo.Canvas(24, 96)
    c.fill(hollo.rounded(0, 0, 24, 96, 8), SAFETY_ERROR_RED)
    return c


def safety_code_setting_title():
    """The safety-code screens' title (158 x 27): an orange padlock and "安全码设置"."""
    c = hollo.Canvas(158, 27)
    c.fill(hollo.arc(12, 11, 6, 2.4, 180, 360), SAFETY_TITLE_INK)
    c.fill(hollo.rounded(3, 11, 21, 26, 2), SAFETY_TITLE_INK)
    c.fill(hollo.disc(12, 17, 2), hollo.WHITE)
    title_words(c, "安全码设置", 30, SAFETY_TITLE_INK)
    return c


def safety_code_setting_button(fill):
    """The setting screen's buttons (20 x 52, caps 5 left and right): a light plate with
    a grey rim."""
    c = hollo.Canvas(20, 52)
    c.fill(hollo.rounded(0, 0, 20, 52, 5), SAFETY_BOX_EDGE)
    c.fill(hollo.rounded(1, 1, 19, 51, 4), fill)
    return c


def safety_code_pictures():
    yield "safety_code_check_background.png", safety_code_check_background()
    yield "safety_code_check_inputbox_background.png", safety_code_inputbox(73, 62)
    yield "safety_code_setting_inputbox_background.png", safety_code_inputbox(73, 73)
    yield "safety_code_check_button_background.png", safety_code_key(SAFETY_KEY_DARK)
    yield "safety_code_check_button_alt_background.png", safety_code_key(SAFETY_KEY_DARK_PRESSED)
    yield "safety_code_setting_button_background.png", safety_code_key(SAFETY_KEY_LIGHT)
    yield "safety_code_setting_button_alt_background.png", safety_code_key(SAFETY_KEY_LIGHT_PRESSED)
    yield "code_input.png", code_input_dot()
    yield "back_delete.png", back_delete()
    yield "safetycode_check_error_bg.png", safetycode_check_error_bg()
    yield "myquenda_safety_code_setting_title.png", safety_code_setting_title()
    yield "myinfo_safety_code_setting_button_background.png", safety_code_setting_button(SAFETY_BUTTON_FILL)
    yield "myinfo_safety_code_setting_button_alt_background.png", safety_code_setting_button(SAFETY_BUTTON_FILL_PRESSED)


def rank_plate(rank, selected, side, radius, digit_height, stroke):
    """A rank (side x side): the number in white on a plate, orange for the first three
    and grey after them; the selected one a white plate with the number in colour."""
    c = hollo.Canvas(side, side)
    colour = RANK_ORANGE if rank <= 3 else RANK_GREY
    c.fill(hollo.rounded(0, 0, side, side, radius), hollo.WHITE if selected else colour)
    digit_width = 4 if rank < 10 else 3
    draw_number(c, rank, side / 2, side / 2, digit_width, digit_height, stroke, colour if selected else hollo.WHITE)
    return c


def hot_search_rank(rank, selected):
    """A hot word's rank under the search field (14 x 14)."""
    return rank_plate(rank, selected, 14, 2.5, 8, 1.3)


ITEM_SEARCH_ICON = (110, 116, 124, 255)
ITEM_SEARCH_ICON_DARK = (245, 245, 245, 255)
LIST_SWITCH_GROUND = (226, 228, 231, 255)
LIST_SWITCH_BORDER = (196, 199, 204, 255)
LIST_SWITCH_GLYPH = (150, 154, 160, 255)
FINISH_ORANGE = (255, 102, 0, 255)
FINISH_BORDER = (204, 82, 0, 255)
HOT_LINE_GREY = (220, 222, 226, 255)
SECTION_HEADER_GROUND = (46, 48, 52, 255)
SECTION_HEADER_LINE = (70, 74, 80, 255)


def list_switch_glyphs(c, colour):
    """The two halves' marks of the list/grid switch: three bars (list) at the left,
    four squares (grid) at the right."""
    for y in (10, 15, 20):
        c.fill(hollo.segment(10, y, 22, y, 2), colour)
    for x, y in ((42, 9), (49, 9), (42, 16), (49, 16)):
        c.fill(hollo.rounded(x, y, x + 5, y + 5, 1), colour)


def list_switch_background():
    """The list/grid switch (64 x 30): a light rounded ground with both marks."""
    c = hollo.Canvas(64, 30)
    c.fill(hollo.rounded(0, 0, 64, 30, 15), LIST_SWITCH_BORDER)
    c.fill(hollo.rounded(1, 1, 63, 29, 14), LIST_SWITCH_GROUND)
    list_switch_glyphs(c, LIST_SWITCH_GLYPH)
    return c


def list_switch_thumb():
    """The switch's thumb (32 x 30): an orange rounded plate."""
    c = hollo.Canvas(32, 30)
    c.fill(hollo.rounded(0, 0, 32, 30, 15), FINISH_BORDER)
    c.fill(hollo.rounded(1, 1, 31, 29, 14), FINISH_ORANGE)
    return c


def item_search_icon(kind):
    """The item search column's icons (40 x 40, grey on the light column): a tree of
    categories, a location pin, a funnel of filters."""
    c = hollo.Canvas(40, 40)
    if kind == "category":
        for y in (10, 20, 30):
            c.fill(hollo.rounded(6, y - 3, 12, y + 3, 1), ITEM_SEARCH_ICON)
            c.fill(hollo.segment(16, y, 34, y, 3), ITEM_SEARCH_ICON)
    elif kind == "location":
        c.fill(hollo.disc(20, 15, 10), ITEM_SEARCH_ICON)
        c.fill(hollo.triangle((11, 19), (29, 19), (20, 35)), ITEM_SEARCH_ICON)
        c.fill(hollo.disc(20, 15, 4), ITEM_SEARCH_ICON_DARK)
    else:
        c.fill(hollo.triangle((5, 7), (35, 7), (20, 23)), ITEM_SEARCH_ICON)
        c.fill(hollo.rounded(17, 20, 23, 34, 1.5), ITEM_SEARCH_ICON)
    return c


SHOP_ONLINE_ORANGE = (255, 102, 0, 255)


def shop_icon(kind):
    """The shop screen's column icons (40 x 40, grey on the light column): an "i" in a
    ring (information), a tree of categories, a star (rates), a speech bubble (chat;
    orange while the seller is online)."""
    c = hollo.Canvas(40, 40)
    if kind == "info":
        c.fill(hollo.ring(20, 20, 15, 3), ITEM_SEARCH_ICON)
        c.fill(hollo.disc(20, 12, 2.5), ITEM_SEARCH_ICON)
        c.fill(hollo.rounded(18, 17, 22, 29, 1), ITEM_SEARCH_ICON)
    elif kind == "category":
        return item_search_icon("category")
    elif kind == "rate":
        points = [(20 + (15 if i % 2 == 0 else 6.5) * math.sin(math.radians(36 * i)),
                   21 - (15 if i % 2 == 0 else 6.5) * math.cos(math.radians(36 * i))) for i in range(10)]
        for i in range(10):
            c.fill(hollo.triangle((20, 21), points[i], points[(i + 1) % 10]), ITEM_SEARCH_ICON)
    else:
        colour = SHOP_ONLINE_ORANGE if kind == "online" else ITEM_SEARCH_ICON
        c.fill(hollo.rounded(5, 7, 35, 28, 6), colour)
        c.fill(hollo.triangle((11, 26), (20, 26), (10, 35)), colour)
        for x in (13, 20, 27):
            c.fill(hollo.disc(x, 17.5, 2), ITEM_SEARCH_ICON_DARK)
    return c


SHOP_FIELD_BORDER = (200, 200, 200, 255)
SHOP_FIELD_FILL = (255, 255, 255, 255)
SHOP_RATE_ARROW = (235, 235, 235, 255)


def shop_star(c, cx, cy, outer, inner, colour):
    points = [(cx + (outer if i % 2 == 0 else inner) * math.sin(math.radians(36 * i)),
               cy - (outer if i % 2 == 0 else inner) * math.cos(math.radians(36 * i))) for i in range(10)]
    for i in range(10):
        c.fill(hollo.triangle((cx, cy), points[i], points[(i + 1) % 10]), colour)


def shop_collect_icon(collected):
    """The shop's collect button (60 x 70, left of the title): a star on a round plate,
    orange once the shop is in the favourites, grey with a light centre before."""
    c = hollo.Canvas(60, 70)
    c.fill(hollo.ring(32, 35, 19, 2), SHOP_ONLINE_ORANGE if collected else ITEM_SEARCH_ICON)
    shop_star(c, 32, 36, 12, 5, SHOP_ONLINE_ORANGE if collected else ITEM_SEARCH_ICON)
    if not collected:
        shop_star(c, 32, 36, 7, 3, ITEM_SEARCH_ICON_DARK)
    return c


def shop_search_background():
    """The in-shop search field (300 x 30): a white rounded plate with a grey rim."""
    c = hollo.Canvas(300, 30)
    c.fill(hollo.rounded(0, 0, 300, 30, 15), SHOP_FIELD_BORDER)
    c.fill(hollo.rounded(1, 1, 299, 29, 14), SHOP_FIELD_FILL)
    return c


def shop_search_icon():
    """The magnifier at the left of the in-shop search field (16 x 16)."""
    c = hollo.Canvas(16, 16)
    c.fill(hollo.ring(6.5, 6.5, 5, 1.8), ITEM_SEARCH_ICON)
    c.fill(hollo.segment(10, 10, 14.5, 14.5, 2.2), ITEM_SEARCH_ICON)
    return c


def shop_pull_mark():
    """The mark above the shop's items, seen when the list is pulled down (80 x 80): a
    round face with two eyes and a smile."""
    c = hollo.Canvas(80, 80)
    c.fill(hollo.disc(40, 40, 32), SHOP_FIELD_BORDER)
    c.fill(hollo.disc(29, 33, 4), ITEM_SEARCH_ICON_DARK)
    c.fill(hollo.disc(51, 33, 4), ITEM_SEARCH_ICON_DARK)
    c.fill(hollo.arc(40, 42, 14, 3, 100, 260), ITEM_SEARCH_ICON_DARK)
    return c


def shop_rate_arrow(up):
    """The arrow beside the rates panel's title (12 x 8): up while the type bar is
    hidden, down while it shows."""
    c = hollo.Canvas(12, 8)
    if up:
        c.fill(hollo.triangle((0, 8), (12, 8), (6, 0)), SHOP_RATE_ARROW)
    else:
        c.fill(hollo.triangle((0, 0), (12, 0), (6, 8)), SHOP_RATE_ARROW)
    return c


def shop_rate_marker(frame):
    """A frame of the rate-type marker (54 x 70): an orange bar under the chosen type,
    growing from the middle over the ten frames."""
    c = hollo.Canvas(54, 70)
    half = 27 * frame / 10
    c.fill(hollo.rounded(27 - half, 64, 27 + half, 68, 2), SHOP_ONLINE_ORANGE)
    return c


def left_icon_loading():
    """The icon column's loading mark (40 x 40): three quarters of a ring."""
    c = hollo.Canvas(40, 40)
    c.fill(hollo.arc(20, 20, 13, 3.5, 0, 270), ITEM_SEARCH_ICON)
    return c


def filter_finish_button():
    """The filter panel's done button (70 x 33): an orange rounded plate."""
    c = hollo.Canvas(70, 33)
    c.fill(hollo.rounded(0, 0, 70, 33, 4), FINISH_BORDER)
    c.fill(hollo.rounded(1, 1, 69, 32, 3.5), FINISH_ORANGE)
    return c


def hot_search_segment_line():
    """The line over the hot words of an empty result (520 x 2)."""
    c = hollo.Canvas(520, 2)
    c.fill(lambda x, y: y < 1, HOT_LINE_GREY)
    return c


def hot_search_voz(rank):
    """A hot word's rank beside an empty result (16 x 16)."""
    return rank_plate(rank, False, 16, 3, 9, 1.4)


def list_section_header_large():
    """The section header of the dark lists (40 x 30, stretched): a dark plate with a
    light line at the bottom."""
    c = hollo.Canvas(40, 30)
    c.fill(lambda x, y: True, SECTION_HEADER_GROUND)
    c.fill(lambda x, y: y >= 29, SECTION_HEADER_LINE)
    return c



MAIN_ICON_NORMAL = (214, 218, 224, 255)
MAIN_ICON_HIGHLIGHTED = (255, 255, 255, 255)
MAIN_ICON_SELECTED = (255, 122, 46, 255)
MAIN_AVATAR_FILL = (120, 128, 140, 255)
MAIN_BAR_DARK = (44, 48, 54, 255)
MAIN_BAR_LIGHT = (58, 63, 70, 255)


def main_toolbar_glyph(c, glyph, colour, side):
    """The strokes of a toolbar or account-list glyph on a square canvas of the side."""
    k = side / 50.0

    def seg(ax, ay, bx, by, w=3.5):
        c.fill(hollo.segment(ax * k, ay * k, bx * k, by * k, w * k), colour)

    if glyph == "home":
        seg(12, 25, 25, 13); seg(25, 13, 38, 25); seg(16, 24, 16, 37); seg(34, 24, 34, 37); seg(16, 37, 34, 37)
    elif glyph == "cart":
        seg(10, 14, 15, 14); seg(15, 14, 19, 31); seg(18, 19, 39, 19); seg(39, 19, 36, 31); seg(19, 31, 36, 31)
        c.fill(hollo.disc(21 * k, 37 * k, 3 * k), colour); c.fill(hollo.disc(34 * k, 37 * k, 3 * k), colour)
    elif glyph == "fav":
        seg(25, 12, 29, 21); seg(29, 21, 38, 22); seg(38, 22, 31, 28); seg(31, 28, 33, 38); seg(33, 38, 25, 33)
        seg(25, 33, 17, 38); seg(17, 38, 19, 28); seg(19, 28, 12, 22); seg(12, 22, 21, 21); seg(21, 21, 25, 12)
    elif glyph == "trade":
        seg(15, 11, 35, 11); seg(35, 11, 35, 39); seg(35, 39, 15, 39); seg(15, 39, 15, 11)
        seg(20, 19, 30, 19, 3); seg(20, 25, 30, 25, 3); seg(20, 31, 27, 31, 3)
    elif glyph == "logistics":
        seg(9, 17, 29, 17); seg(29, 17, 29, 33); seg(9, 33, 41, 33); seg(9, 17, 9, 33); seg(29, 22, 37, 22); seg(37, 22, 41, 28); seg(41, 28, 41, 33)
        c.fill(hollo.disc(16 * k, 36 * k, 3.5 * k), colour); c.fill(hollo.disc(35 * k, 36 * k, 3.5 * k), colour)
    elif glyph == "qv":
        c.fill(hollo.ring(25 * k, 23 * k, 13 * k, 3.5 * k), colour); seg(17, 33, 13, 40); seg(13, 40, 23, 35)
        for x in (19, 25, 31):
            c.fill(hollo.disc(x * k, 23 * k, 2 * k), colour)
    elif glyph == "history":
        c.fill(hollo.ring(25 * k, 25 * k, 14 * k, 3.5 * k), colour); seg(25, 16, 25, 26); seg(25, 26, 32, 30)
    elif glyph == "pay":
        c.fill(hollo.ring(25 * k, 25 * k, 14 * k, 3.5 * k), colour); seg(19, 19, 25, 25); seg(31, 19, 25, 25); seg(25, 25, 25, 33); seg(20, 27, 30, 27)
    elif glyph == "send":
        seg(12, 18, 25, 12); seg(25, 12, 38, 18); seg(12, 18, 12, 34); seg(38, 18, 38, 34); seg(12, 34, 25, 40); seg(38, 34, 25, 40); seg(12, 18, 25, 25); seg(38, 18, 25, 25); seg(25, 25, 25, 40)
    elif glyph == "confirm":
        c.fill(hollo.ring(25 * k, 25 * k, 14 * k, 3.5 * k), colour); seg(18, 25, 23, 31); seg(23, 31, 33, 19)
    elif glyph == "finished":
        seg(15, 11, 35, 11); seg(35, 11, 35, 39); seg(35, 39, 15, 39); seg(15, 39, 15, 11); seg(19, 25, 23, 30); seg(23, 30, 31, 20)
    elif glyph == "mobile":
        seg(18, 10, 32, 10); seg(32, 10, 32, 40); seg(32, 40, 18, 40); seg(18, 40, 18, 10); c.fill(hollo.disc(25 * k, 35 * k, 2 * k), colour)
    elif glyph == "QQ":
        c.fill(hollo.ring(25 * k, 22 * k, 10 * k, 3.5 * k), colour); seg(17, 38, 25, 32); seg(25, 32, 33, 38)
    elif glyph == "game":
        seg(12, 20, 38, 20); seg(38, 20, 38, 32); seg(38, 32, 12, 32); seg(12, 32, 12, 20); seg(17, 26, 23, 26, 3); seg(20, 23, 20, 29, 3)
        c.fill(hollo.disc(31 * k, 24 * k, 2 * k), colour); c.fill(hollo.disc(33 * k, 29 * k, 2 * k), colour)


def main_toolbar_icon(glyph, colour, side=50):
    """A toolbar button or account-list row icon: the glyph in the colour of its state."""
    c = hollo.Canvas(side, side)
    main_toolbar_glyph(c, glyph, colour, side)
    return c


def main_toolbar_avatar():
    """The avatar button's placeholder (50 x 50): a head and shoulders in a circle."""
    c = hollo.Canvas(50, 50)
    c.fill(hollo.disc(25, 25, 16), MAIN_AVATAR_FILL)
    c.fill(hollo.disc(25, 21, 6), hollo.WHITE)
    c.fill(hollo.rounded(15, 29, 35, 40, 8), hollo.WHITE)
    return c


def main_tabbar_pattern():
    """The toolbar's background pattern (8 x 50): a dark strip with a lighter top edge."""
    c = hollo.Canvas(8, 50)
    c.fill(lambda x, y: True, MAIN_BAR_DARK)
    c.fill(lambda x, y: y < 25, MAIN_BAR_LIGHT)
    c.fill(lambda x, y: y < 1, (90, 96, 104, 255))
    return c


def main_screen_pictures():
    """The main screen's toolbar and its account-list icons."""
    yield "toolbar_home.png", main_toolbar_icon("home", MAIN_ICON_NORMAL)
    for glyph in ("cart", "fav", "trade", "logistics", "qv", "history"):
        yield f"toolbar_icon_{glyph}.png", main_toolbar_icon(glyph, MAIN_ICON_NORMAL)
        yield f"toolbar_icon_{glyph}_highlighted.png", main_toolbar_icon(glyph, MAIN_ICON_HIGHLIGHTED)
        yield f"toolbar_icon_{glyph}_selected.png", main_toolbar_icon(glyph, MAIN_ICON_SELECTED)
    yield "toolbar_avatar_default.png", main_toolbar_avatar()
    yield "tabbar_bkg_pattern.png", main_tabbar_pattern()
    for name, glyph in (("wait_buyer_pay", "pay"), ("wait_seller_send", "send"),
                        ("wait_buyer_confirm", "confirm"), ("trade_finished", "finished")):
        yield f"myquenda_list_icon_{name}.png", main_toolbar_icon(glyph, ERROR_GREY, 20)
        yield f"myquenda_list_icon_{name}_selected.png", main_toolbar_icon(glyph, MAIN_ICON_SELECTED, 20)
    for name, selected, glyph in (("mobile", "mobile_seleted", "mobile"), ("QQ", "QQ_selected", "QQ"),
                                  ("game", "game_selected", "game")):
        yield f"icon_charge_{name}.png", main_toolbar_icon(glyph, ERROR_GREY, 20)
        yield f"icon_charge_{selected}.png", main_toolbar_icon(glyph, MAIN_ICON_SELECTED, 20)

SHELL_GREY_LINE = (200, 200, 200, 255)
SHELL_WHITE = (255, 255, 255, 255)
SHELL_ORANGE = (255, 102, 0, 255)
SHELL_ORANGE_DARK = (220, 80, 0, 255)
SHELL_TRADE_FILL = (248, 248, 248, 255)
SHELL_TRADE_PRESSED = (225, 225, 225, 255)
# The short trade plate carries a white title in the trade lists and a black one on the
# about page: a mid-tone orange reads under both.
SHELL_TRADE_SHORT_FILL = (236, 132, 52, 255)
SHELL_TRADE_SHORT_PRESSED = (208, 110, 36, 255)
SHELL_TRADE_SHORT_LINE = (190, 100, 30, 255)
SHELL_COURSE_COLOURS = ((52, 120, 190, 255), (230, 120, 40, 255), (80, 160, 90, 255), (170, 70, 140, 255))


def fill_box(c, inside, colour, box):
    """Like Canvas.fill, but only over the pixels of box (x0, y0, x1, y1): large pictures
    stay quick to draw."""
    r, g, b, a = colour
    n = hollo.SAMPLES
    x0, y0, x1, y1 = (int(max(0, v)) for v in box)
    for py in range(y0, min(c.height, y1)):
        row = c.pixels[py]
        for px in range(x0, min(c.width, x1)):
            hits = sum(inside(px + (i + 0.5) / n, py + (j + 0.5) / n) for i in range(n) for j in range(n))
            if not hits:
                continue
            alpha = a / 255 * hits / n ** 2
            dr, dg, db, da = row[px]
            out = alpha + da * (1 - alpha)
            mix = lambda s, d: (s * alpha + d * da * (1 - alpha)) / out
            row[px] = (mix(r, dr), mix(g, dg), mix(b, db), out)


def flat_box(c, box, colour):
    """Paints an opaque rectangle (x0, y0, x1, y1) in whole pixels."""
    x0, y0, x1, y1 = box
    value = (colour[0], colour[1], colour[2], colour[3] / 255)
    for py in range(max(0, y0), min(c.height, y1)):
        c.pixels[py][max(0, x0):min(c.width, x1)] = [value] * (min(c.width, x1) - max(0, x0))


def framed_field(width, height):
    """A white input field with a grey one-point frame (the feedback input)."""
    c = hollo.Canvas(width, height)
    flat_box(c, (0, 0, width, height), SHELL_GREY_LINE)
    flat_box(c, (1, 1, width - 1, height - 1), SHELL_WHITE)
    return c


def plate_button(width, height, fill, border):
    """A flat button plate with rounded corners and a border of its own colour."""
    c = hollo.Canvas(width, height)
    c.fill(hollo.rounded(0, 0, width, height, 4), border)
    c.fill(hollo.rounded(1, 1, width - 1, height - 1, 3), fill)
    return c


def about_logo():
    """The about page's logo (90 x 32): an orange plate with a white bag glyph and the
    application's name."""
    c = hollo.Canvas(90, 32)
    c.fill(hollo.rounded(0, 0, 90, 32, 6), SHELL_ORANGE)
    c.fill(hollo.rounded(8, 11, 24, 26, 2), SHELL_WHITE)
    c.fill(hollo.arc(16, 11, 4.5, 2, 180, 360), SHELL_WHITE)
    picture_text.draw(c, "趣达HD", 29, 16, 13, SHELL_WHITE, bold=True)
    return c


# The version course on the about page: each step's version and the features it brought.
COURSE_STEPS = (("1.0", ("首页推荐", "宝贝搜索")),
                ("1.5", ("购物车", "快捷支付", "物流跟踪")),
                ("2.0", ("旺旺聊天", "机票预订", "分享宝贝", "话费充值")))


def course_strip(colour, version, features):
    """A step of the about page's version course (560 x 90): a badge with the version and the
    features it brought, each on a plate of the step's colour."""
    c = hollo.Canvas(560, 90)
    flat_box(c, (0, 0, 560, 90), (245, 245, 245, 255))
    fill_box(c, hollo.disc(45, 45, 30), colour, (10, 10, 80, 80))
    picture_text.draw(c, "V" + version, 45, 45, 18, SHELL_WHITE, bold=True, align="centre")
    x = 100
    for feature in features:
        width = picture_text.width(feature, 15, bold=True) + 20
        fill_box(c, hollo.rounded(x, 32, x + width, 58, 6), colour, (x, 32, x + width, 58))
        picture_text.draw(c, feature, x + width / 2, 45, 15, SHELL_WHITE, bold=True, align="centre")
        x += width + 12
    return c


def course_separator():
    """The arrow between two steps of the version course (24 x 30)."""
    c = hollo.Canvas(24, 30)
    c.fill(hollo.segment(12, 2, 12, 18, 3), SHELL_GREY_LINE)
    c.fill(hollo.triangle((12, 28), (3, 16), (21, 16)), SHELL_GREY_LINE)
    return c


# The welcome and version course's pages: each one's headline and line.
COURSE_PAGES = (("全新平板版", "大屏逛街，宝贝看得更清楚"),
                ("搜索更快", "一搜即得，心仪宝贝不再错过"),
                ("快捷支付", "有卡就能付，安全又省心"),
                ("旺旺随身", "和卖家随时聊，放心购物"))


def full_page(width, height, ground, accent, index):
    """A page of the welcome and version course (256 x 192, shown at four times its size in
    landscape): a ground of its colour, a card with the page's headline and line, one dot per
    page with the current one bright; a close mark in the top right corner (the screens' close
    button lies there) and, on the last page, the start button where the screens' one lies."""
    c = hollo.Canvas(width, height)
    flat_box(c, (0, 0, width, height), ground)
    left, top, right, bottom = width // 8, height // 6, width * 7 // 8, height * 5 // 8
    fill_box(c, hollo.rounded(left, top, right, bottom, 8), SHELL_WHITE, (left, top, right, bottom))
    fill_box(c, hollo.rounded(left + 16, top + 14, left + 40, top + 38, 5), accent,
             (left + 16, top + 14, left + 40, top + 38))
    picture_text.draw(c, str(index + 1), left + 28, top + 26, 15, SHELL_WHITE, bold=True, align="centre")
    headline, line = COURSE_PAGES[index]
    picture_text.draw(c, headline, left + 48, top + 26, 18, (51, 51, 51, 255), bold=True)
    picture_text.draw(c, line, (left + right) / 2, top + 60, 12, (102, 102, 102, 255), align="centre")
    for i in range(len(COURSE_PAGES)):
        cx = width // 2 + (i - (len(COURSE_PAGES) - 1) / 2) * 14
        dot = SHELL_WHITE if i == index else (255, 255, 255, 110)
        fill_box(c, hollo.disc(cx, height * 11 // 16, 3), dot, (cx - 4, height * 11 // 16 - 4, cx + 4, height * 11 // 16 + 4))
    cx, cy = width - 26, 22
    fill_box(c, hollo.disc(cx, cy, 9), (0, 0, 0, 70), (cx - 10, cy - 10, cx + 10, cy + 10))
    for a, b in (((-4, -4), (4, 4)), ((4, -4), (-4, 4))):
        fill_box(c, hollo.segment(cx + a[0], cy + a[1], cx + b[0], cy + b[1], 1.6), SHELL_WHITE,
                 (cx - 6, cy - 6, cx + 6, cy + 6))
    if index == len(COURSE_PAGES) - 1:
        box = (174, 144, 236, 170)
        fill_box(c, hollo.rounded(*box, 6), accent, box)
        picture_text.draw(c, "开始体验", (box[0] + box[2]) / 2, (box[1] + box[3]) / 2, 13, SHELL_WHITE, bold=True,
                          align="centre")
    return c


def user_guide(width, height):
    """The search guide over the screen (scaled to it): a dimmed ground with a bright frame
    where the search field is, an arrow to it with what to do there, and how to go on."""
    c = hollo.Canvas(width, height)
    flat_box(c, (0, 0, width, height), (0, 0, 0, 150))
    fx = width - 170
    for box in ((fx, 4, width - 6, 6), (fx, 24, width - 6, 26), (fx, 4, fx + 2, 26), (width - 8, 4, width - 6, 26)):
        flat_box(c, box, SHELL_WHITE)
    fill_box(c, hollo.segment(fx + 40, 40, fx - 40, 120, 4), SHELL_WHITE, (fx - 50, 30, fx + 50, 130))
    fill_box(c, hollo.triangle((fx + 50, 30), (fx + 24, 40), (fx + 40, 56)), SHELL_WHITE, (fx + 20, 26, fx + 56, 60))
    picture_text.draw(c, "在这里搜索宝贝", fx - 40, 138, 20, SHELL_WHITE, bold=True, align="centre")
    picture_text.draw(c, "输入关键字，心仪宝贝一搜即得", fx - 40, 162, 12, SHELL_WHITE, align="centre")
    picture_text.draw(c, "点击任意处继续", width / 2, height - 24, 12, (255, 255, 255, 200), align="centre")
    return c


def shell_pictures():
    yield "feedback_input_bg.png", framed_field(696, 168)
    yield "feedback_submit_button.png", plate_button(106, 44, SHELL_ORANGE, SHELL_ORANGE_DARK)
    yield "feedback_appstore_button.png", plate_button(156, 36, SHELL_TRADE_FILL, SHELL_GREY_LINE)
    yield "trade_button_short.png", plate_button(80, 30, SHELL_TRADE_SHORT_FILL, SHELL_TRADE_SHORT_LINE)
    yield "trade_buttonHighlighted_short.png", plate_button(80, 30, SHELL_TRADE_SHORT_PRESSED, SHELL_TRADE_SHORT_LINE)
    yield "about_logo.png", about_logo()
    for i, (version, features) in enumerate(COURSE_STEPS):
        yield f"image_course{i + 1}.png", course_strip(SHELL_COURSE_COLOURS[i], version, features)
    yield "image_course_sep.png", course_separator()
    for i, colour in enumerate(SHELL_COURSE_COLOURS):
        yield f"image_first_course{i + 1}.png", full_page(256, 192, colour, SHELL_ORANGE, i)
    yield "user_guide_search.png", user_guide(512, 384)
    yield "user_guide_search_v.png", user_guide(384, 512)


TRADE_PAY_FILL = (255, 102, 0, 255)
TRADE_PAY_PRESSED = (220, 80, 0, 255)
TRADE_PLATE_FILL = (248, 248, 248, 255)
TRADE_PLATE_PRESSED = (225, 225, 225, 255)
TRADE_PLATE_LINE = (200, 200, 200, 255)
TRADE_RATE_LINE = (255, 140, 60, 255)
TRADE_DISABLED_FILL = (232, 232, 232, 255)
TRADE_SUBFIELD_FILL = (238, 239, 241, 255)
TRADE_SUBFIELD_LINE = (214, 216, 219, 255)
TRADE_ARROW_GREY = (150, 150, 150, 255)


def trade_plate(width, height, fill, border):
    """A button plate of the bought-trades list with rounded corners."""
    c = hollo.Canvas(width, height)
    c.fill(hollo.rounded(0, 0, width, height, 4), border)
    c.fill(hollo.rounded(1, 1, width - 1, height - 1, 3), fill)
    return c


def trade_background_subfield():
    """The title row of a trade (768 x 51): a light band with a line along its bottom."""
    c = hollo.Canvas(768, 51)
    c.fill(lambda x, y: y < 49, TRADE_SUBFIELD_FILL)
    c.fill(lambda x, y: y >= 49, TRADE_SUBFIELD_LINE)
    return c


def trade_arrow(pointing_up):
    """The fold arrow of a trade's detail row (20 x 14)."""
    c = hollo.Canvas(20, 14)
    if pointing_up:
        c.fill(hollo.triangle((2, 12), (10, 2), (18, 12)), TRADE_ARROW_GREY)
    else:
        c.fill(hollo.triangle((2, 2), (18, 2), (10, 12)), TRADE_ARROW_GREY)
    return c


def trade_list_pictures():
    yield "trade_button_pay.png", trade_plate(94, 36, TRADE_PAY_FILL, TRADE_PAY_PRESSED)
    yield "trade_buttonHighlighted_pay.png", trade_plate(94, 36, TRADE_PAY_PRESSED, TRADE_PAY_PRESSED)
    yield "trade_remindSend_normal.png", trade_plate(136, 36, TRADE_PLATE_FILL, TRADE_PLATE_LINE)
    yield "trade_remindSend_pressed.png", trade_plate(136, 36, TRADE_PLATE_PRESSED, TRADE_PLATE_LINE)
    yield "trade_discuss_normal.png", trade_plate(94, 36, TRADE_PLATE_FILL, TRADE_RATE_LINE)
    yield "trade_discuss_pressed.png", trade_plate(94, 36, TRADE_PLATE_PRESSED, TRADE_RATE_LINE)
    yield "trade_button_disable_long.png", trade_plate(94, 36, TRADE_DISABLED_FILL, TRADE_PLATE_LINE)
    yield "trade_background_subfield.png", trade_background_subfield()
    yield "icon_arrows_up.png", trade_arrow(True)
    yield "icon_arrows_down.png", trade_arrow(False)


CART_GROUND = (232, 238, 244, 255)
CART_HEADER_GROUND = (250, 250, 250, 255)
CART_HEADER_SHADOW = (214, 220, 228, 255)
CART_BUY_ORANGE = (255, 90, 0, 255)
CART_BUY_ORANGE_PRESSED = (224, 72, 0, 255)
CART_BORDER = (190, 196, 204, 255)
CART_BORDER_PRESSED = (232, 234, 237, 255)
CART_BLUE_FILL = (226, 238, 252, 255)
CART_BLUE_FILL_PRESSED = (196, 218, 246, 255)
CART_BLUE_FRAME = (120, 162, 214, 255)
CART_TABLE_HEADER = (240, 243, 247, 255)
CART_POPUP_FRAME = (176, 182, 190, 255)
CART_POPUP_HIGHLIGHT = (255, 236, 222, 255)
CART_GLYPH_GREY = (178, 186, 196, 255)


def cart_ground():
    """The order confirmation's ground (8 x 8): a light blue-grey, stretched whole."""
    c = hollo.Canvas(8, 8)
    c.fill(lambda x, y: True, CART_GROUND)
    return c


def cart_list_header():
    """The cart's header (16 x 142, stretched whole): near-white with a shadow rule at
    its foot; its height is the header's, down to the table below it."""
    c = hollo.Canvas(16, 142)
    c.fill(lambda x, y: y < 140, CART_HEADER_GROUND)
    c.fill(lambda x, y: y >= 140, CART_HEADER_SHADOW)
    return c


def cart_buy_button(fill):
    """The buy button (130 x 40): an orange rounded plate; caps of 64 and 65 keep its
    ends, the middle column stretches."""
    c = hollo.Canvas(130, 40)
    c.fill(hollo.rounded(0, 0, 130, 40, 5), fill)
    return c


def cart_border_button(fill):
    """The bordered button (8 x 32): a rounded grey frame; caps of 3 and 4 keep the
    corners, the middle column stretches."""
    return framed_plate(8, 32, 3, fill, CART_BORDER)


def cart_blue_button(fill):
    """The shipping button (112 x 36): a light blue plate with a blue frame; caps of 46
    left and right."""
    return framed_plate(112, 36, 5, fill, CART_BLUE_FRAME)


def cart_table_header():
    """The section header of the confirmation (16 x 50, stretched whole): a light plate
    with a rule at its foot."""
    c = hollo.Canvas(16, 50)
    c.fill(lambda x, y: y < 49, CART_TABLE_HEADER)
    c.fill(lambda x, y: y >= 49, CART_HEADER_SHADOW)
    return c


def cart_popup_left():
    """The post-mode pop-up's left end (8 x 63): white, rounded, framed."""
    c = hollo.Canvas(8, 63)
    c.fill(hollo.rounded(0, 0, 16, 63, 5), CART_POPUP_FRAME)
    c.fill(hollo.rounded(1, 1, 16, 62, 4), hollo.WHITE)
    return c


def cart_popup_right():
    """The pop-up's right end (16 x 63): the frame closes in an arrow pointing right, at
    the middle, towards the shipping button."""
    c = hollo.Canvas(16, 63)
    c.fill(hollo.rounded(-8, 0, 9, 63, 5), CART_POPUP_FRAME)
    c.fill(hollo.rounded(-8, 1, 8, 62, 4), hollo.WHITE)
    c.fill(hollo.triangle((8, 23.5), (16, 31.5), (8, 39.5)), CART_POPUP_FRAME)
    c.fill(hollo.triangle((7, 25), (14, 31.5), (7, 38)), hollo.WHITE)
    return c


def cart_popup_middle():
    """The pop-up's middle (4 x 63), stretched: white between two frame lines."""
    c = hollo.Canvas(4, 63)
    c.fill(lambda x, y: True, hollo.WHITE)
    c.fill(lambda x, y: y < 1 or y >= 62, CART_POPUP_FRAME)
    return c


def cart_popup_highlight():
    """A pressed option of the pop-up (73 x 63)."""
    c = hollo.Canvas(73, 63)
    c.fill(lambda x, y: 1 <= y < 62, CART_POPUP_HIGHLIGHT)
    return c


def cart_popup_separator():
    """The line between two options (1 x 41)."""
    c = hollo.Canvas(1, 41)
    c.fill(lambda x, y: True, SEPARATOR_GREY)
    return c


def cart_list_empty():
    """The empty picture of the cart screens (140 x 140): an empty cart."""
    c = hollo.Canvas(140, 140)
    c.fill(hollo.segment(18, 34, 36, 34, 6), CART_GLYPH_GREY)
    c.fill(hollo.segment(36, 34, 50, 92, 6), CART_GLYPH_GREY)
    c.fill(hollo.segment(44, 50, 120, 50, 6), CART_GLYPH_GREY)
    c.fill(hollo.segment(120, 50, 110, 84, 6), CART_GLYPH_GREY)
    c.fill(hollo.segment(48, 84, 110, 84, 6), CART_GLYPH_GREY)
    c.fill(hollo.segment(50, 92, 112, 92, 6), CART_GLYPH_GREY)
    c.fill(hollo.disc(58, 108, 8), CART_GLYPH_GREY)
    c.fill(hollo.disc(104, 108, 8), CART_GLYPH_GREY)
    return c


def cart_confirm_no_address():
    """The picture of a user without addresses (140 x 140): a map pin."""
    c = hollo.Canvas(140, 140)
    c.fill(hollo.disc(70, 56, 34), CART_GLYPH_GREY)
    c.fill(hollo.triangle((40, 70), (100, 70), (70, 124)), CART_GLYPH_GREY)
    c.fill(hollo.disc(70, 56, 13), hollo.WHITE)
    return c


def cart_confirm_pictures():
    """The cart's order confirmation (the cart screen shares the header, buttons and
    ground)."""
    yield "image_background_blue.png", cart_ground()
    yield "cart_list_header_bg.png", cart_list_header()
    yield "cart_button_buy1.png", cart_buy_button(CART_BUY_ORANGE)
    yield "cart_button_buy2.png", cart_buy_button(CART_BUY_ORANGE_PRESSED)
    yield "cart_button_boder1.png", cart_border_button(hollo.WHITE)
    yield "cart_button_boder2.png", cart_border_button(CART_BORDER_PRESSED)
    yield "button_bg_image_blue1.png", cart_blue_button(CART_BLUE_FILL)
    yield "button_bg_image_blue2.png", cart_blue_button(CART_BLUE_FILL_PRESSED)
    yield "cart_table_header_bg.png", cart_table_header()
    yield "cart_confirm_cell_post_Bg_left.png", cart_popup_left()
    yield "cart_confirm_cell_post_right.png", cart_popup_right()
    yield "cart_confirm_cell_post_Bg.png", cart_popup_middle()
    yield "cart_confirm_post_highlightBg.png", cart_popup_highlight()
    yield "cart_confirm_cell_post_sperator.png", cart_popup_separator()
    yield "cart_list_empty.png", cart_list_empty()
    yield "cart_confirm_noAddress.png", cart_confirm_no_address()


ORDER_ARROW_GREY = (136, 136, 136, 255)
ORDER_FIELD_BORDER = (200, 200, 200, 255)
ORDER_REFRESH_BLUE = (38, 112, 206, 255)
ORDER_SKU_TAG = (102, 102, 102, 255)


def create_order_section_arrow(down):
    """The order form's section header arrow: a grey triangle pointing down while the
    section is open (10 x 6), right while it is folded (6 x 10)."""
    if down:
        c = hollo.Canvas(10, 6)
        c.fill(hollo.triangle((0, 0), (10, 0), (5, 6)), ORDER_ARROW_GREY)
    else:
        c = hollo.Canvas(6, 10)
        c.fill(hollo.triangle((0, 0), (0, 10), (6, 5)), ORDER_ARROW_GREY)
    return c


def checkcode_refresh_button():
    """The check code's refresh button (96 x 42): a blue circular arrow at the left of a
    clear plate."""
    c = hollo.Canvas(96, 42)
    c.fill(hollo.arc(21, 21, 9, 3, 40, 330), ORDER_REFRESH_BLUE)
    c.fill(hollo.triangle((26, 8), (34, 16), (24, 19)), ORDER_REFRESH_BLUE)
    return c


def checkcode_input_background():
    """The check code's field (112 x 44): white, rounded, with a grey frame."""
    return framed_plate(112, 44, 4, hollo.WHITE, ORDER_FIELD_BORDER)


def auction_info_sku_background():
    """The order split screen's SKU tag (132 x 30): a dark grey rounded plate for white text."""
    c = hollo.Canvas(132, 30)
    c.fill(hollo.rounded(0, 0, 132, 30, 4), ORDER_SKU_TAG)
    return c


CART_CHECK_GREEN = (255, 90, 0, 255)
CART_DELETE_RED = (226, 72, 60, 255)
CART_DELETE_RED_PRESSED = (196, 56, 46, 255)
CART_SAVING_ORANGE = (255, 120, 40, 255)
CART_CLEAR_FILL = (250, 250, 250, 255)
CART_CLEAR_PRESSED = (226, 230, 236, 255)


def cart_check(selected, size):
    """The select buttons of the cart rows and seller headers: a ring, filled with a
    tick when selected."""
    c = hollo.Canvas(size, size)
    r = size / 2 - 1
    if selected:
        c.fill(hollo.disc(size / 2, size / 2, r), CART_CHECK_GREEN)
        c.fill(hollo.segment(size * 0.28, size * 0.52, size * 0.44, size * 0.68, 2), hollo.WHITE)
        c.fill(hollo.segment(size * 0.44, size * 0.68, size * 0.74, size * 0.34, 2), hollo.WHITE)
    else:
        c.fill(hollo.ring(size / 2, size / 2, r, 1.5), CART_BORDER)
    return c


def cart_delete_button(fill):
    """The rows' delete button (70 x 34): a red rounded plate."""
    c = hollo.Canvas(70, 34)
    c.fill(hollo.rounded(0, 0, 70, 34, 4), fill)
    return c


def cart_promotion_state():
    """The saving badge (90 x 20): an orange tag; caps of 45 stretch its middle."""
    c = hollo.Canvas(90, 20)
    c.fill(hollo.rounded(0, 0, 90, 20, 3), CART_SAVING_ORANGE)
    return c


def cart_clear_invalid_button(fill):
    """The footer's "clear invalid entries" button (160 x 40): a framed light plate."""
    return framed_plate(160, 40, 4, fill, CART_BORDER)


def cart_list_pictures():
    """The cart screen's rows, headers and footer (the count row's arrows are the trade
    list's)."""
    yield "cart_button_unselect.png", cart_check(False, 24)
    yield "cart_button_selected.png", cart_check(True, 24)
    yield "cart_title_unselected.png", cart_check(False, 20)
    yield "cart_title_selected.png", cart_check(True, 20)
    yield "cart_button_delete1.png", cart_delete_button(CART_DELETE_RED)
    yield "cart_button_delete2.png", cart_delete_button(CART_DELETE_RED_PRESSED)
    yield "cart_promotion_state.png", cart_promotion_state()
    yield "cart_list_btn_clear_invalid1.png", cart_clear_invalid_button(CART_CLEAR_FILL)
    yield "cart_list_btn_clear_invalid2.png", cart_clear_invalid_button(CART_CLEAR_PRESSED)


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
    yield "cart_cell_increase.png", stepper_button(True, False)
    yield "cart_cell_increase2.png", stepper_button(True, True)
    yield "cart_cell_decrease.png", stepper_button(False, False)
    yield "cart_cell_decrease2.png", stepper_button(False, True)
    yield "cart_cell_num.png", stepper_field()
    yield "cart_sku_bg.png", sku_tag()
    yield "image_whiteEdge_and_shadow.png", white_edge_and_shadow()
    yield "qdx_default_image.png", default_picture(60)
    yield "qdx_default_image_small.png", default_picture(30)
    yield "image_cry.png", image_cry()
    # The logistics quick view's button: the same plate framed in orange.
    yield "action_button_trace_bg.png", action_button(TRACE_FILL, TRACE_BORDER)
    yield "action_button_trace_bg_highlighted.png", action_button(TRACE_FILL_PRESSED, TRACE_BORDER)
    yield "feedback_quit.png", back_arrow()
    yield "splitview_arrow_open.png", double_chevron(True)
    yield "splitview_arrow_close.png", double_chevron(False)
    yield "user_button_gray_check.png", verify_button("check", False)
    yield "user_button_orange_check.png", verify_button("check", True)
    yield "user_button_gray_cross.png", verify_button("cross", False)
    yield "user_button_orange_cross.png", verify_button("cross", True)
    yield "trade_button_refresh.png", trade_button_refresh()
    yield from trace_pictures()
    yield from trade_list_pictures()
    yield from rate_pictures()
    yield "detail_item_sku_field.png", sku_field(False)
    yield "detail_item_sku_field_selected.png", sku_field(True)
    yield "toolbar_item_badge_bkg.png", toolbar_item_badge()
    yield "toolbar_selection_indicator.png", toolbar_selection_indicator()
    yield "toolbar_notice_close.png", toolbar_notice_close()
    yield "service_sina.png", sina_icon(44)
    yield "service_sina@2x.png", sina_icon(88)
    yield "service_douban.png", douban_icon(44)
    yield "service_douban@2x.png", douban_icon(88)
    yield "account_add.png", account_add()
    yield "orange_tableview_bg.png", orange_tableview_bg()
    yield "image_share_selected.png", image_share_selected()
    yield "RLYCopy.png", copy_icon(44)
    yield "RLYCopy@2x.png", copy_icon(88)
    yield "RLYSafari.png", safari_icon(44)
    yield "RLYSafari@2x.png", safari_icon(88)
    yield "RLYPhotoAlbum.png", photo_album_icon(44)
    yield "RLYPhotoAlbum@2x.png", photo_album_icon(88)
    yield "web_toolBar_goBack.png", web_toolbar_button("back")
    yield "web_toolBar_goForward.png", web_toolbar_button("forward")
    yield "web_toolBar_refresh.png", web_toolbar_button("refresh")
    yield "user_image_table_background_long.png", user_image_table_background_long()
    yield "image_background_default.png", image_background_default()
    yield "charge_image_next.png", charge_image_next(False)
    yield "charge_image_next_highlighted.png", charge_image_next(True)
    for variant in ("buyer", "seller"):
        for tier in (1, 2, 3, 4):
            yield "user_image_%s_level%d.png" % (variant, tier), credit_icon(variant, tier)
    yield "BrowsingHistory_clear.png", browsing_history_clear()
    yield "BrowsingHistory_seperator.png", browsing_history_seperator()
    yield "detail_summary_separator.png", detail_summary_separator()
    yield "detail_orange_button_bkg.png", detail_orange_button(DETAIL_ORANGE)
    yield "detail_orange_button_bkg_highlighted.png", detail_orange_button(DETAIL_ORANGE_PRESSED)
    yield "detail_buy_count_stepper_input.png", buy_count_field()
    yield "detail_buy_count_increase.png", buy_count_button(True)
    yield "detail_buy_count_decrease.png", buy_count_button(False)
    for place in ("left", "center", "right"):
        yield "sort_segment_%s_background.png" % place, sort_segment(place, False)
        yield "sort_segment_%s_selected.png" % place, sort_segment(place, True)
    yield "sort_segment_divider.png", sort_segment_divider()
    yield "sort_segment_down_arrow.png", sort_segment_arrows(False, True, SORT_ARROW_GREY)
    yield "sort_segment_price_default.png", sort_segment_arrows(True, True, SORT_ARROW_GREY)
    yield "sort_segment_price_up.png", sort_segment_arrows(True, False, SORT_ARROW_ORANGE)
    yield "sort_segment_price_down.png", sort_segment_arrows(False, True, SORT_ARROW_ORANGE)
    yield "back_button.png", page_back_button(PAGE_BACK_GREY)
    yield "back_button_highlighted.png", page_back_button(PAGE_BACK_GREY_PRESSED)
    yield "item_share_button_image.png", item_share_glyph()
    yield "item_fav_button_image.png", item_heart(False)
    yield "detail_item_faved.png", item_heart(True)
    yield "item_addtocart_button_image.png", item_cart_glyph()
    yield "auction_icon_mall.png", auction_icon_mall()
    yield "guarantee_default_icon.png", guarantee_default_icon()
    yield "detail_action_button_bkg.png", detail_action_button(SEGMENT_FILL)
    yield "detail_action_button_bkg_highlighted.png", detail_action_button(SEGMENT_FILL_SELECTED)
    yield "charge_image_address.png", charge_image_address()
    for kind in ("mobile", "game", "qq"):
        yield f"charge_title_{kind}.png", charge_title(kind)
    yield "charge_image_background.png", charge_image_background()
    yield "right_button_background.png", right_button(RIGHT_BUTTON_FILL)
    yield "right_button_selected_background.png", right_button(RIGHT_BUTTON_FILL_PRESSED)
    for name in SERVICE_COLOURS:
        yield f"auction_icon_{name}.png", service_icon(name)
    yield "regalo-icon_16.png", regalo_icon()
    for kind in SHOP_RATE_COLOURS:
        yield f"shop_rate_{kind}.png", shop_rate_mark(kind)
    for rank in range(1, 11):
        yield f"hot_search_small_{rank}.png", hot_search_rank(rank, False)
        yield f"hot_search_small_selected_{rank}.png", hot_search_rank(rank, True)
    yield "arror_to_left_icon.png", category_arrow(False)
    yield "arror_to_bottom_icon.png", category_arrow(True)
    yield "item_search_section_category_background.png", section_category_background()
    yield "search_keyword_selected_background.png", keyword_selected_background()
    yield "qdx_default_image_130.png", default_picture_130()
    yield "swarm_itemview_default.png", swarm_itemview_default()
    yield "swarm_itemview_priceoff.png", swarm_itemview_priceoff()
    yield "swarm_itemView_seperator.png", swarm_itemview_seperator()
    yield "swarm_cityView_seperator.png", swarm_cityview_seperator()
    yield "swarm_btnIcon_showCity.png", swarm_city_button_icon(False)
    yield "swarm_btnIcon_hideCity.png", swarm_city_button_icon(True)
    yield "loadingFailed.png", loading_failed()
    yield "toolbar_search_field_bkg.png", search_field_background()
    yield "toolbar_search_type_button_bkg.png", search_type_button_background()
    yield "toolbar_search_field_button_bkg.png", search_field_button_background(False)
    yield "toolbar_search_field_button_alt_bkg.png", search_field_button_background(True)
    yield "toolbar_search_field_clear_button_bkg.png", search_field_clear_button_background(False)
    yield "toolbar_search_field_clear_button_alt_bkg.png", search_field_clear_button_background(True)
    yield "search_type_switch_background.png", search_type_switch_background()
    yield "search_suggest_background.png", search_list_background()
    yield "search_history_title_background.png", search_history_title_background()
    yield "search_history_clear_button.png", search_history_clear_button()
    yield "search_history_clear_confirm_button.png", search_history_clear_confirm_button()
    for kind in ("fav", "shopfav"):
        yield f"myquenda_list_icon_{kind}.png", type_switch_icon(kind, False)
        yield f"myquenda_list_icon_{kind}_selected.png", type_switch_icon(kind, True)
    yield "refresh_page_button.png", refresh_page_button()
    yield "not_supported_error.png", version_too_low(100, ERROR_GREY)
    yield "page_not_supported_sign.png", version_too_low(120, PAGE_NOT_SUPPORTED_BLUE)
    yield "brand_tag_selected.png", chosen_tag(BRAND_TAG_CHOSEN)
    yield "album_tag_selected.png", chosen_tag(ALBUM_TAG_CHOSEN)
    yield "access_sign.png", access_sign()
    yield "floating_button_more_item.png", floating_more_item(False)
    yield "floating_button_more_item_selected.png", floating_more_item(True)
    yield "floating_button_history.png", floating_history()
    yield "floating_button_separator.png", floating_separator()
    yield "detail_loadmore_arrow.png", detail_loadmore_arrow()
    yield "detail_item_selected_indicator.png", detail_item_selected_indicator()
    yield "login_close.png", login_close()
    yield "login_field_background.png", login_field_background(466, (233,))
    yield "login_checkcode_field_background.png", login_field_background(110, ())
    yield "login_button_background.png", login_button_background()
    yield "login_field_clear.png", login_field_clear()
    yield from address_pictures()
    yield from my_info_pictures()
    yield "portal_home_banner_1.png", portal_home_banner(PORTAL_BANNER_WARM)
    yield "portal_home_banner_2.png", portal_home_banner(PORTAL_BANNER_COOL)
    yield from trip_passenger_pictures()
    yield from safety_code_pictures()
    yield from message_cell_pictures()
    yield from chat_screen_pictures()
    yield "shop_check_box.png", list_switch_background()
    yield "shop_check_box_thumb.png", list_switch_thumb()
    for kind in ("category", "location"):
        yield f"item_search_{kind}_filter_icon.png", item_search_icon(kind)
    yield "item_search_filter_icon.png", item_search_icon("filter")
    yield "left_icon_loading.png", left_icon_loading()
    for kind in ("info", "category", "rate"):
        yield f"shop_{kind}_icon.png", shop_icon(kind)
    yield "hollo_icon.png", shop_icon("offline")
    yield "hollo_online_icon.png", shop_icon("online")
    yield "shop_collect_icon.png", shop_collect_icon(True)
    yield "shop_uncolloect_icon.png", shop_collect_icon(False)
    yield "shop_inshop_searchBg.png", shop_search_background()
    yield "shop_inshop_searchIcon.png", shop_search_icon()
    yield "shop_icon_qen.png", shop_pull_mark()
    yield "shop_rate_arrow_up.png", shop_rate_arrow(True)
    yield "shop_rate_arrow_down.png", shop_rate_arrow(False)
    for frame in range(1, 11):
        yield f"shop_rate_type_selected_{frame}.png", shop_rate_marker(frame)
    yield "item_search_filter_finish_button.png", filter_finish_button()
    yield "hot_search_segment_line.png", hot_search_segment_line()
    for rank in range(1, 21):
        yield f"hot_search_voz_{rank}.png", hot_search_voz(rank)
    yield "bkg_myquenda_list_section_header_large.png", list_section_header_large()
    yield from shell_pictures()
    yield "detail_webview_zoom.png", detail_webview_zoom()
    yield from item_page_pictures()
    yield from cart_confirm_pictures()
    yield "create_order_section_arrow_down.png", create_order_section_arrow(True)
    yield "create_order_section_arrow_right.png", create_order_section_arrow(False)
    yield "checkcode_refresh_button.png", checkcode_refresh_button()
    yield "checkcode_input_background.png", checkcode_input_background()
    yield "auction_info_sku_background.png", auction_info_sku_background()
    yield from cart_list_pictures()


FLOATING_GLYPH = (235, 235, 235, 255)
FLOATING_GLYPH_SELECTED = (255, 120, 40, 255)
FLOATING_SEPARATOR = (120, 120, 120, 255)
LOADMORE_WHITE = (255, 255, 255, 255)
STRIP_SELECTION_ORANGE = (255, 102, 0, 255)


def floating_more_item(selected):
    """The floating panel's more-items button (50 x 50): a grid of four tiles, orange
    when the strip is open. Clear around the glyph: the panel's dark plate shows."""
    colour = FLOATING_GLYPH_SELECTED if selected else FLOATING_GLYPH
    c = hollo.Canvas(50, 50)
    for x in (14, 27):
        for y in (14, 27):
            c.fill(hollo.rounded(x, y, x + 9, y + 9, 1.5), colour)
    return c


def floating_history():
    """The floating panel's history button (50 x 50): a clock face."""
    c = hollo.Canvas(50, 50)
    c.fill(hollo.ring(25, 25, 12, 2.5), FLOATING_GLYPH)
    c.fill(hollo.segment(25, 25, 25, 16, 2.5), FLOATING_GLYPH)
    c.fill(hollo.segment(25, 25, 31, 28, 2.5), FLOATING_GLYPH)
    return c


def floating_separator():
    """The line between two floating buttons (44 x 1)."""
    c = hollo.Canvas(44, 1)
    c.fill(hollo.rounded(0, 0, 44, 1, 0), FLOATING_SEPARATOR)
    return c


def detail_loadmore_arrow():
    """The pull-to-load-more arrow (40 x 40), pointing right; turned by pi when armed."""
    c = hollo.Canvas(40, 40)
    c.fill(hollo.segment(6, 20, 30, 20, 4), LOADMORE_WHITE)
    c.fill(hollo.triangle((36, 20), (24, 9), (24, 31)), LOADMORE_WHITE)
    return c


def detail_item_selected_indicator():
    """The strip's selected thumbnail (80 x 80): an orange frame, clear inside."""
    c = hollo.Canvas(80, 80)
    for x0, y0, x1, y1 in ((0, 0, 80, 3), (0, 77, 80, 80), (0, 3, 3, 77), (77, 3, 80, 77)):
        c.fill(hollo.rounded(x0, y0, x1, y1, 0), STRIP_SELECTION_ORANGE)
    return c


ZOOM_PLATE = (60, 60, 60, 170)


def detail_webview_zoom():
    """The description's full-screen button (36 x 36): a magnifier over a dark disc."""
    c = hollo.Canvas(36, 36)
    c.fill(hollo.disc(18, 18, 17), ZOOM_PLATE)
    c.fill(hollo.ring(16, 16, 7, 2.5), hollo.WHITE)
    c.fill(hollo.segment(21, 21, 27, 27, 3), hollo.WHITE)
    c.fill(hollo.segment(12.5, 16, 19.5, 16, 2), hollo.WHITE)
    c.fill(hollo.segment(16, 12.5, 16, 19.5, 2), hollo.WHITE)
    return c


TAB_TEXT_GREY = (90, 90, 90, 255)
GO_TO_SHOP_ORANGE = (255, 102, 0, 255)


# The CJK face the renderer draws Chinese text with (Debian's fonts-wqy-microhei, in
# scripts/packages.txt), so captions drawn into pictures match the screens' own text.
CJK_FONT = "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc"
CURVE_STEPS = 8  # straight pieces per quadratic curve of an outline


class TrueTypeFace:
    """The outlines of one face of a TrueType font or collection: enough to draw a few
    characters into a picture (Unicode map of format 4, simple and composite glyphs)."""

    def __init__(self, path, index=0):
        with open(path, "rb") as f:
            self.data = f.read()
        base = struct.unpack_from(">I", self.data, 12 + 4 * index)[0] if self.data[:4] == b"ttcf" else 0
        self.tables = {}
        for i in range(struct.unpack_from(">H", self.data, base + 4)[0]):
            tag, _, offset, _ = struct.unpack_from(">4sIII", self.data, base + 12 + 16 * i)
            self.tables[tag.decode("latin-1")] = offset
        head = self.tables["head"]
        self.units_per_em = struct.unpack_from(">H", self.data, head + 18)[0]
        self.long_offsets = struct.unpack_from(">h", self.data, head + 50)[0] == 1
        self.ascender, self.descender = struct.unpack_from(">hh", self.data, self.tables["hhea"] + 4)

    def glyph_index(self, char):
        data, cmap, code = self.data, self.tables["cmap"], ord(char)
        for i in range(struct.unpack_from(">H", data, cmap + 2)[0]):
            platform, _, offset = struct.unpack_from(">HHI", data, cmap + 4 + 8 * i)
            table = cmap + offset
            if platform not in (0, 3) or struct.unpack_from(">H", data, table)[0] != 4:
                continue
            segments = struct.unpack_from(">H", data, table + 6)[0] // 2
            ends = table + 14
            starts = ends + 2 * segments + 2
            deltas = starts + 2 * segments
            ranges = deltas + 2 * segments
            for k in range(segments):
                if code > struct.unpack_from(">H", data, ends + 2 * k)[0]:
                    continue
                start = struct.unpack_from(">H", data, starts + 2 * k)[0]
                if code < start:
                    break
                delta = struct.unpack_from(">h", data, deltas + 2 * k)[0]
                shift = struct.unpack_from(">H", data, ranges + 2 * k)[0]
                if not shift:
                    return (code + delta) & 0xFFFF
                glyph = struct.unpack_from(">H", data, ranges + 2 * k + shift + 2 * (code - start))[0]
                return (glyph + delta) & 0xFFFF if glyph else 0
            break
        raise ValueError(f"{CJK_FONT} has no glyph for {char!r}")

    def contours(self, glyph):
        """The glyph's contours in font units: lists of (x, y, on the curve)."""
        data, loca = self.data, self.tables["loca"]
        if self.long_offsets:
            start, end = struct.unpack_from(">II", data, loca + 4 * glyph)
        else:
            start, end = (2 * v for v in struct.unpack_from(">HH", data, loca + 2 * glyph))
        if start == end:
            return []
        at = self.tables["glyf"] + start
        count = struct.unpack_from(">h", data, at)[0]
        at += 10
        if count < 0:
            return self._composite(at)
        ends = struct.unpack_from(f">{count}H", data, at)
        at += 2 * count
        at += 2 + struct.unpack_from(">H", data, at)[0]  # instructions
        points = ends[-1] + 1
        flags = []
        while len(flags) < points:
            flag = data[at]
            at += 1
            flags.append(flag)
            if flag & 8:
                flags.extend([flag] * data[at])
                at += 1

        def coordinates(short, same):
            nonlocal at
            values, value = [], 0
            for flag in flags:
                if flag & short:
                    value += data[at] if flag & same else -data[at]
                    at += 1
                elif not flag & same:
                    value += struct.unpack_from(">h", data, at)[0]
                    at += 2
                values.append(value)
            return values

        xs = coordinates(2, 16)
        ys = coordinates(4, 32)
        contours, first = [], 0
        for last in ends:
            contours.append([(xs[i], ys[i], bool(flags[i] & 1)) for i in range(first, last + 1)])
            first = last + 1
        return contours

    def _composite(self, at):
        data, contours = self.data, []
        while True:
            flags, glyph = struct.unpack_from(">HH", data, at)
            at += 4
            if not flags & 2:
                raise ValueError("components placed by matching points are not drawn")
            dx, dy = struct.unpack_from(">hh" if flags & 1 else ">bb", data, at)
            at += 4 if flags & 1 else 2
            xx, xy, yx, yy = 1, 0, 0, 1
            if flags & 8:
                xx = yy = struct.unpack_from(">h", data, at)[0] / 16384
                at += 2
            elif flags & 0x40:
                xx, yy = (v / 16384 for v in struct.unpack_from(">hh", data, at))
                at += 4
            elif flags & 0x80:
                xx, xy, yx, yy = (v / 16384 for v in struct.unpack_from(">hhhh", data, at))
                at += 8
            for contour in self.contours(glyph):
                contours.append([(x * xx + y * yx + dx, x * xy + y * yy + dy, on) for x, y, on in contour])
            if not flags & 0x20:
                return contours


def outline_edges(contours, place):
    """The straight edges of closed TrueType contours, each point mapped by place(x, y);
    between two off-curve points lies an implied on-curve point midway."""
    edges = []
    for contour in contours:
        if not contour:
            continue
        first = next((i for i, p in enumerate(contour) if p[2]), None)
        if first is None:  # all off the curve: start midway between the first two
            a, b = contour[0], contour[1 % len(contour)]
            contour = [((a[0] + b[0]) / 2, (a[1] + b[1]) / 2, True)] + contour[1:] + contour[:1]
            first = 0
        ring = contour[first:] + contour[:first] + [contour[first]]
        pen, control = place(*ring[0][:2]), None
        for x, y, on in ring[1:]:
            point = place(x, y)
            if not on:
                if control is not None:  # implied on-curve point
                    middle = ((control[0] + point[0]) / 2, (control[1] + point[1]) / 2)
                    edges.extend(quadratic_edges(pen, control, middle))
                    pen = middle
                control = point
                continue
            if control is None:
                edges.append((pen, point))
            else:
                edges.extend(quadratic_edges(pen, control, point))
                control = None
            pen = point
    return edges


def quadratic_edges(a, c, b):
    points = [a]
    for k in range(1, CURVE_STEPS + 1):
        t = k / CURVE_STEPS
        u = 1 - t
        points.append((u * u * a[0] + 2 * u * t * c[0] + t * t * b[0], u * u * a[1] + 2 * u * t * c[1] + t * t * b[1]))
    return list(zip(points, points[1:]))


def character_shape(face, char, left, middle, size):
    """The inside predicate (non-zero winding) of a character drawn size pixels per em,
    its em box's left edge at left and the middle of the face's line at middle."""
    scale = size / face.units_per_em
    centre = (face.ascender + face.descender) / 2
    edges = outline_edges(face.contours(face.glyph_index(char)),
                          lambda x, y: (left + x * scale, middle - (y - centre) * scale))
    if not edges:
        return lambda x, y: False
    xs = [p[0] for e in edges for p in e]
    ys = [p[1] for e in edges for p in e]
    x0, x1, y0, y1 = min(xs), max(xs), min(ys), max(ys)
    edges = [(a, b) for a, b in edges if a[1] != b[1]]

    def inside(x, y):
        if not (x0 <= x <= x1 and y0 <= y <= y1):
            return False
        winding = 0
        for (ax, ay), (bx, by) in edges:
            if (ay <= y < by) or (by <= y < ay):
                if ax + (y - ay) * (bx - ax) / (by - ay) > x:
                    winding += 1 if by > ay else -1
        return winding != 0
    return inside


_cjk_face = None


def cjk_face():
    global _cjk_face
    if _cjk_face is None:
        if not os.path.exists(CJK_FONT):
            raise SystemExit(f"{CJK_FONT} is missing: install fonts-wqy-microhei (scripts/install-deps.sh)")
        _cjk_face = TrueTypeFace(CJK_FONT)
    return _cjk_face


TAB_TEXT_SIZE = 13  # pixels per em: a character in each 15-point cell of the caption


def detail_tab_text(caption):
    """A tab's vertical caption (14 x 60): its four characters one below the other,
    each centred in a 14 x 15 cell."""
    c = hollo.Canvas(14, 60)
    for cell, char in enumerate(caption):
        c.fill(character_shape(cjk_face(), char, (14 - TAB_TEXT_SIZE) / 2, cell * 15 + 7.5, TAB_TEXT_SIZE),
               TAB_TEXT_GREY)
    return c


def detail_go_to_shop():
    """The item page's go-to-shop icon (40 x 40): a shop front with an awning and a
    door on an orange disc."""
    c = hollo.Canvas(40, 40)
    c.fill(hollo.disc(20, 20, 19), GO_TO_SHOP_ORANGE)
    c.fill(hollo.rounded(9, 11, 31, 17, 2), hollo.WHITE)
    c.fill(hollo.rounded(11, 17, 29, 30, 0), hollo.WHITE)
    c.fill(hollo.rounded(17, 22, 23, 30, 0), GO_TO_SHOP_ORANGE)
    return c


def item_page_pictures():
    """The item page's tab captions and its go-to-shop icon."""
    yield "detail_tabbar_text_detail.png", detail_tab_text("宝贝详情")
    yield "detail_tabbar_text_review.png", detail_tab_text("评价详情")
    yield "detail_tabbar_text_deal.png", detail_tab_text("成交记录")
    yield "detail_go_to_shop.png", detail_go_to_shop()


REFRESH_PAGE_GREY = (121, 121, 121, 255)
PAGE_NOT_SUPPORTED_BLUE = (70, 130, 200, 255)


def refresh_page_button():
    """The refresh button of a page's title bar (24 x 24): a circular arrow."""
    c = hollo.Canvas(24, 24)
    c.fill(hollo.arc(12, 13, 8, 2.6, 0, 300), REFRESH_PAGE_GREY)
    c.fill(hollo.triangle((16, 2), (22.5, 7.5), (15, 11.5)), REFRESH_PAGE_GREY)
    return c


BRAND_TAG_CHOSEN = (255, 102, 0, 255)
ALBUM_TAG_CHOSEN = (214, 48, 49, 255)
ACCESS_SIGN_GREY = (153, 153, 153, 255)


def chosen_tag(colour):
    """The chosen tag of the brand map's and the category album's panels (20 x 24): a plate
    of the colour for a white title, square so that it fills the button when scaled."""
    c = hollo.Canvas(20, 24)
    c.fill(lambda x, y: True, colour)
    return c


def access_sign():
    """The mall floor title's "more" sign (15 x 10): two small chevrons pointing right."""
    c = hollo.Canvas(15, 10)
    for x in (3, 9):
        c.fill(hollo.segment(x, 1.5, x + 3.5, 5, 1.6), ACCESS_SIGN_GREY)
        c.fill(hollo.segment(x + 3.5, 5, x, 8.5, 1.6), ACCESS_SIGN_GREY)
    return c


INCOMING_BUBBLE_FILL = (255, 255, 255, 255)
INCOMING_BUBBLE_BORDER = (205, 208, 213, 255)
OUTGOING_BUBBLE_FILL = (166, 222, 255, 255)
OUTGOING_BUBBLE_BORDER = (120, 182, 222, 255)
AUDIO_MARK_GREY = (130, 136, 144, 255)
AUDIO_MARK_BLUE = (60, 120, 170, 255)
MESSAGE_PLACEHOLDER_GREY = (200, 204, 210, 255)
MESSAGE_PLACEHOLDER_PLATE = (236, 238, 241, 255)
AVATAR_BACK = (214, 218, 224, 255)
AVATAR_FIGURE = (150, 158, 168, 255)
ITEM_CARD_FILL = (255, 255, 255, 255)
ITEM_CARD_BORDER = (218, 220, 224, 255)
ITEM_BUTTON_FILL = (244, 244, 244, 255)
ITEM_BUTTON_BORDER = (190, 194, 200, 255)


def message_bubble(outgoing):
    """A chat balloon (40 x 40) with its tail at the sender's side, inside the top cap (the
    caps 10, 16, 12, 11 incoming and mirrored outgoing keep tail and corners; the middle
    repeats when the balloon grows)."""
    c = hollo.Canvas(40, 40)
    fill, border = (OUTGOING_BUBBLE_FILL, OUTGOING_BUBBLE_BORDER) if outgoing else (
        INCOMING_BUBBLE_FILL, INCOMING_BUBBLE_BORDER)
    if outgoing:
        body, tail = (0, 0, 34, 40), ((33, 2), (40, 5.5), (33, 9))
        inner_tail = ((32, 3.5), (38, 5.5), (32, 7.5))
    else:
        body, tail = (6, 0, 40, 40), ((7, 2), (0, 5.5), (7, 9))
        inner_tail = ((8, 3.5), (2, 5.5), (8, 7.5))
    x0, y0, x1, y1 = body
    c.fill(hollo.rounded(x0, y0, x1, y1, 6), border)
    c.fill(hollo.triangle(*tail), border)
    c.fill(hollo.rounded(x0 + 1, y0 + 1, x1 - 1, y1 - 1, 5), fill)
    c.fill(hollo.triangle(*inner_tail), fill)
    return c


def audio_wave(cx, cy, r, width, facing_right):
    """An arc of a quarter circle around (cx, cy) facing right or left."""
    def inside(x, y):
        dx, dy = x - cx, y - cy
        if abs((dx * dx + dy * dy) ** 0.5 - r) > width / 2:
            return False
        return (dx > 0 if facing_right else dx < 0) and abs(dy) <= abs(dx)
    return inside


def audio_mark(outgoing, waves, colour):
    """The speaker of a voice bubble (23 x 36): a dot and up to two arcs opening towards
    the bubble's middle; no waves (None) is the blank frame of the animation."""
    c = hollo.Canvas(23, 36)
    if waves is None:
        return c
    cx = 19 if outgoing else 4
    c.fill(hollo.disc(cx, 18, 2.5), colour)
    for i in range(waves):
        c.fill(audio_wave(cx, 18, 7 + 6 * i, 2.2, not outgoing), colour)
    return c


def message_image_placeholder(side):
    """A picture of a message still loading (side x side): a light plate with a grey
    landscape."""
    c = hollo.Canvas(side, side)
    k = side / 80
    c.fill(hollo.rounded(0, 0, side, side, 6 * k), MESSAGE_PLACEHOLDER_PLATE)
    c.fill(hollo.disc(54 * k, 26 * k, 7 * k), MESSAGE_PLACEHOLDER_GREY)
    c.fill(hollo.triangle((14 * k, 62 * k), (34 * k, 32 * k), (54 * k, 62 * k)), MESSAGE_PLACEHOLDER_GREY)
    c.fill(hollo.triangle((40 * k, 62 * k), (54 * k, 44 * k), (68 * k, 62 * k)), MESSAGE_PLACEHOLDER_GREY)
    return c


def default_avatar(side):
    """The avatar of a chat partner without a picture (side x side): a grey figure."""
    c = hollo.Canvas(side, side)
    k = side / 32
    c.fill(hollo.rounded(0, 0, side, side, 4 * k), AVATAR_BACK)
    c.fill(hollo.disc(16 * k, 12 * k, 6 * k), AVATAR_FIGURE)
    c.fill(lambda x, y: y <= 32 * k and (x - 16 * k) ** 2 / (11 * k) ** 2 + (y - 32 * k) ** 2 / (12 * k) ** 2 <= 1,
           AVATAR_FIGURE)
    return c


def message_cell_pictures():
    """The chat's bubbles, voice marks, placeholders and the item card."""
    for outgoing, name in ((False, "left"), (True, "right")):
        yield f"Hollo.bundle/qdxmessage_bubble_{name}.png", message_bubble(outgoing)
        colour = AUDIO_MARK_BLUE if outgoing else AUDIO_MARK_GREY
        yield f"Hollo.bundle/qdmessage_bubble_audio_{name}_mark.png", audio_mark(outgoing, 2, AUDIO_MARK_GREY)
        for waves in (1, 2, 3):
            yield f"Hollo.bundle/qdmessage_bubble_audio_{name}_{waves}.png", audio_mark(outgoing, waves - 1, colour)
    yield "Hollo.bundle/qdmessage_bubble_audio_null.png", audio_mark(False, None, AUDIO_MARK_GREY)
    yield "Hollo.bundle/qdmessage_image_placeholder.png", message_image_placeholder(80)
    yield "Hollo.bundle/qdxhollo_default_avatar.png", default_avatar(32)
    yield "Hollo.bundle/qdmessage_item_bkg.png", framed_plate(306, 142, 6, ITEM_CARD_FILL, ITEM_CARD_BORDER)
    yield "Hollo.bundle/qdmessage_item_button_bkg.png", framed_plate(32, 32, 6, ITEM_BUTTON_FILL, ITEM_BUTTON_BORDER)
    yield "Hollo.bundle/picture_holder_80x80.png", default_picture(80)
    yield from main_screen_pictures()


CHAT_SEND_ITEM_FILL = (255, 120, 40, 255)
CHAT_SEND_ITEM_BORDER = (214, 88, 20, 255)
CHAT_BACKGROUND = (236, 236, 236, 255)
CHAT_BACKGROUND_DOT = (224, 224, 224, 255)
CHAT_CANCEL_GLYPH = (255, 255, 255, 255)


def chat_send_item_button():
    """The chat header's send-item button (90 x 33): an orange rounded plate."""
    c = hollo.Canvas(90, 33)
    c.fill(hollo.rounded(0, 0, 90, 33, 6), CHAT_SEND_ITEM_BORDER)
    c.fill(hollo.rounded(1, 1, 89, 32, 5), CHAT_SEND_ITEM_FILL)
    return c


def chat_background_tile():
    """The full-screen chat's pattern tile (32 x 32): light grey with one faint dot."""
    c = hollo.Canvas(32, 32)
    c.fill(lambda x, y: True, CHAT_BACKGROUND)
    c.fill(hollo.disc(16, 16, 2), CHAT_BACKGROUND_DOT)
    return c


def chat_cancel():
    """The full-screen chat's cancel bar button (30 x 30): a white cross."""
    c = hollo.Canvas(30, 30)
    c.fill(hollo.segment(8, 8, 22, 22, 3), CHAT_CANCEL_GLYPH)
    c.fill(hollo.segment(8, 22, 22, 8, 3), CHAT_CANCEL_GLYPH)
    return c


def chat_screen_pictures():
    """The chat screens' pictures, files of Hollo.bundle."""
    yield "Hollo.bundle/chat_header_send_item_button_bkg.png", chat_send_item_button()
    yield "Hollo.bundle/qdmessage_chat_background.png", chat_background_tile()
    yield "Hollo.bundle/qdmessage_chat_cancel.png", chat_cancel()


def main():
    hollo.write_pictures(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "Resources"), pictures())


if __name__ == "__main__":
    main()
