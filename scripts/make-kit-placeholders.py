#!/usr/bin/python3
"""Writes the placeholder pictures of the payment kit's resource bundle
(Resources/SP4QuendaRes.bundle): one flat PNG with a darker one-pixel frame per
picture the kit names, at the size its screens show it. The quick banks' logos
carry each bank's name on a colour of its own, so that their card faces can be
told apart; they are drawn with cairo and Pango (Debian's python3-cairo,
python3-gi and gir1.2-pango-1.0, hence Debian's python3) and a Chinese font
(fonts-wqy-microhei). Replace them with the real artwork by keeping the file
names. Buttons are filled in the colour of their state (orange to act, darker when
pressed, grey when disabled) and the tick boxes and tips carry a drawn mark, so that
a ticked box reads as ticked."""
import math
import os
import struct
import sys
import zlib

PICTURES = {
    # page, title and panel backgrounds
    "bg.png": (40, 40), "bottom_logo.png": (215, 36), "vertical_cash_bg.png": (21, 151), "cash_icon.png": (76, 23),
    "product_line.png": (21, 5), "product_bg.png": (64, 64), "account_line.png": (21, 3), "bank_line.png": (270, 3),
    "bank_bg.png": (710, 400), "bank_protocol_bg.png": (710, 400), "white_rounded_bg.png": (21, 21),
    "keyboard_bg.png": (21, 43), "nopasswordbg.png": (21, 45), "sp_loading_bg.png": (100, 100),
    # buttons and their states
    "button.png": (21, 34), "apbutton.png": (21, 34), "apbutton_disable.png": (21, 34),
    "button_main_normal.png": (21, 34), "button_sub_normal.png": (21, 34), "button_disabled.png": (21, 34),
    "button_small_normal.png": (21, 27), "button_small_click.png": (21, 27),
    "keyboard_confirm.png": (21, 43), "keyboard_confirm_push.png": (21, 43), "keyboard_confirm_disable.png": (21, 43),
    "cash_confirm.png": (21, 44), "cash_confirm_push.png": (21, 44), "cash_confirm_disable.png": (21, 44),
    "bank_confirm.png": (21, 34), "bank_confirm_push.png": (21, 34), "bank_confirm_disable.png": (21, 34),
    "bank_close.png": (34, 34), "bank_button_bg.png": (21, 34), "buttonbackground.png": (21, 21),
    "back.png": (60, 60), "backpush.png": (60, 60), "comfirm.png": (60, 60), "comfirmpush.png": (60, 60),
    "verifyup.png": (40, 40), "banklistback.png": (50, 30),
    "nextarrow.png": (30, 31), "nextarrowgray.png": (30, 31), "nextarrowgraypush.png": (30, 31),
    # fields and their error states
    "bank_input.png": (21, 31), "bank_input_error.png": (21, 31), "keyboard_input.png": (21, 43),
    "keyboard_error.png": (21, 43), "verifybg.png": (21, 43), "verifyerrred.png": (21, 43),
    "carbackerrred.png": (21, 31), "cardinputbg.png": (21, 31), "combobox_bg.png": (21, 31),
    "combobox_arrow.png": (21, 21),
    # error tips and icons
    "error_popup.png": (21, 26), "error_popdown.png": (21, 26), "error_icon.png": (16, 16), "righttip.png": (16, 16),
    "Veritfytip.png": (16, 16), "info_icon.png": (16, 16), "card_info.png": (20, 20), "keyboard_logo.png": (54, 18),
    "account_select_on.png": (27, 24), "account_select_off.png": (27, 24), "bank_select_on.png": (17, 16),
    "bank_identity_select.png": (37, 34), "backnumber.png": (20, 20), "fastpay.png": (60, 20),
    # card faces, bank list and offers
    "bankbackground.png": (336, 209), "carbackred.png": (336, 209), "addbankcardbg.png": (80, 60),
    "addmorecardbg.png": (80, 40), "cardline.png": (186, 2), "bankunselected.png": (21, 34),
    "bankselected.png": (21, 34), "discount.png": (60, 30), "discountimg.png": (60, 30),
}

# The quick banks' logos, by bank code: the size the card face shows them at, the bank's name and its colour.
BANK_LOGO_SIZE = (120, 36)
BANK_LOGOS = {
    "ICBC.png": ("中国工商银行", (0.78, 0.00, 0.04)),
    "ABC.png": ("中国农业银行", (0.00, 0.55, 0.42)),
    "CCB.png": ("中国建设银行", (0.00, 0.36, 0.70)),
    "COMM.png": ("交通银行", (0.36, 0.17, 0.51)),
    "CMB.png": ("招商银行", (0.91, 0.45, 0.05)),
}
BANK_LOGO_FONT = "WenQuanYi Micro Hei Bold"

# Pictures whose colour says their state: (fill, frame) instead of the grey.
ORANGE, ORANGE_PUSHED, DISABLED = (240, 110, 20, 255), (200, 85, 10, 255), (190, 190, 190, 255)
STATE_COLOURS = {
    **{name: ORANGE for name in ("button.png", "apbutton.png", "button_main_normal.png", "keyboard_confirm.png",
                                 "cash_confirm.png", "bank_confirm.png", "comfirm.png")},
    **{name: ORANGE_PUSHED for name in ("button_small_click.png", "keyboard_confirm_push.png", "cash_confirm_push.png",
                                        "bank_confirm_push.png", "comfirmpush.png", "backpush.png")},
    **{name: DISABLED for name in ("apbutton_disable.png", "button_disabled.png", "keyboard_confirm_disable.png",
                                   "cash_confirm_disable.png", "bank_confirm_disable.png")},
    "bg.png": (226, 226, 226, 255),
    "bankselected.png": (255, 226, 196, 255),
    "bankunselected.png": (250, 250, 250, 255),
    "bank_input_error.png": (255, 232, 232, 255), "keyboard_error.png": (255, 232, 232, 255),
    "verifyerrred.png": (255, 232, 232, 255), "carbackerrred.png": (255, 232, 232, 255),
}
# The page background is tiled: no frame, or the page would show a grid.
STATE_FRAMES = {"bg.png": (226, 226, 226, 255), "bank_input_error.png": (220, 40, 40, 255), "keyboard_error.png": (220, 40, 40, 255),
                "verifyerrred.png": (220, 40, 40, 255), "carbackerrred.png": (220, 40, 40, 255)}

# Tick boxes and tips drawn with a mark: (box fill or None for a round badge, mark, mark colour).
MARKS = {
    "account_select_on.png": ((240, 110, 20), "tick", (255, 255, 255)),
    "account_select_off.png": ((255, 255, 255), None, None),
    "bank_select_on.png": ((240, 110, 20), "tick", (255, 255, 255)),
    "bank_identity_select.png": ((240, 110, 20), "tick", (255, 255, 255)),
    "righttip.png": (None, "tick", (40, 160, 60)),
    "error_icon.png": (None, "cross", (220, 40, 40)),
    "Veritfytip.png": (None, "cross", (220, 40, 40)),
    "info_icon.png": (None, "dot", (40, 110, 200)),
}


def encode(width, height, rows):
    """A PNG of rows of (r, g, b, a) pixels."""
    raw = b"".join(b"\x00" + bytes(c for px in row for c in px) for row in rows)

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")


def png(width, height, fill, frame):
    rows = [[frame if x in (0, width - 1) or y in (0, height - 1) else fill for x in range(width)]
            for y in range(height)]
    return encode(width, height, rows)


def bank_logo(path, name, colour):
    """A bank's logo: its name in white, as large as fits, on a rounded field of its colour."""
    import cairo
    import gi
    gi.require_version("Pango", "1.0")
    gi.require_version("PangoCairo", "1.0")
    from gi.repository import Pango, PangoCairo

    width, height = BANK_LOGO_SIZE
    surface = cairo.ImageSurface(cairo.FORMAT_ARGB32, width, height)
    context = cairo.Context(surface)
    radius, inset = 6, 1
    context.new_sub_path()
    context.arc(width - inset - radius, inset + radius, radius, -math.pi / 2, 0)
    context.arc(width - inset - radius, height - inset - radius, radius, 0, math.pi / 2)
    context.arc(inset + radius, height - inset - radius, radius, math.pi / 2, math.pi)
    context.arc(inset + radius, inset + radius, radius, math.pi, 3 * math.pi / 2)
    context.close_path()
    context.set_source_rgb(*colour)
    context.fill()

    layout = PangoCairo.create_layout(context)
    layout.set_text(name, -1)
    for size in range(18, 6, -1):
        layout.set_font_description(Pango.FontDescription(f"{BANK_LOGO_FONT} {size}px"))
        text_width, text_height = layout.get_pixel_size()
        if text_width <= width - 12 and text_height <= height - 4:
            break
    context.set_source_rgb(1, 1, 1)
    context.move_to((width - text_width) / 2, (height - text_height) / 2)
    PangoCairo.show_layout(context, layout)
    surface.write_to_png(path)


def marked(path, size, box, mark, colour):
    """A tick box (a rounded square with a grey frame, filled when ticked) or a round tip, with its mark."""
    import cairo

    width, height = size
    surface = cairo.ImageSurface(cairo.FORMAT_ARGB32, width, height)
    context = cairo.Context(surface)
    side = min(width, height) - 2
    x0, y0 = (width - side) / 2, (height - side) / 2
    if box is None:
        context.arc(width / 2, height / 2, side / 2, 0, 2 * math.pi)
        context.set_source_rgb(*[c / 255 for c in colour])
        context.fill()
        colour = (255, 255, 255)
    else:
        radius = side / 6
        context.new_sub_path()
        context.arc(x0 + side - radius, y0 + radius, radius, -math.pi / 2, 0)
        context.arc(x0 + side - radius, y0 + side - radius, radius, 0, math.pi / 2)
        context.arc(x0 + radius, y0 + side - radius, radius, math.pi / 2, math.pi)
        context.arc(x0 + radius, y0 + radius, radius, math.pi, 3 * math.pi / 2)
        context.close_path()
        context.set_source_rgb(*[c / 255 for c in box])
        context.fill_preserve()
        context.set_line_width(1)
        context.set_source_rgb(0.6, 0.6, 0.6)
        context.stroke()
    if mark:
        context.set_source_rgb(*[c / 255 for c in colour])
        context.set_line_width(max(1.5, side / 8))
        context.set_line_cap(cairo.LINE_CAP_ROUND)
        context.set_line_join(cairo.LINE_JOIN_ROUND)
        if mark == "tick":
            context.move_to(x0 + side * 0.22, y0 + side * 0.52)
            context.line_to(x0 + side * 0.42, y0 + side * 0.72)
            context.line_to(x0 + side * 0.78, y0 + side * 0.30)
            context.stroke()
        elif mark == "cross":
            for a, b in (((0.3, 0.3), (0.7, 0.7)), ((0.7, 0.3), (0.3, 0.7))):
                context.move_to(x0 + side * a[0], y0 + side * a[1])
                context.line_to(x0 + side * b[0], y0 + side * b[1])
            context.stroke()
        else:
            context.arc(width / 2, height / 2, side / 8, 0, 2 * math.pi)
            context.fill()
    surface.write_to_png(path)


def main():
    root = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "Resources", "SP4QuendaRes.bundle")
    os.makedirs(root, exist_ok=True)
    for name, (w, h) in sorted(PICTURES.items()):
        if name in MARKS:
            marked(os.path.join(root, name), (w, h), *MARKS[name])
            continue
        shade = 200 + (sum(map(ord, name)) % 40)
        fill = STATE_COLOURS.get(name, (shade, shade, shade, 255))
        frame = STATE_FRAMES.get(name, tuple(int(c * 0.75) for c in fill[:3]) + (255,) if name in STATE_COLOURS
                                 else (120, 120, 120, 255))
        with open(os.path.join(root, name), "wb") as f:
            f.write(png(w, h, fill, frame))
    for name, (bank, colour) in sorted(BANK_LOGOS.items()):
        bank_logo(os.path.join(root, name), bank, colour)
    print(f"{len(PICTURES) + len(BANK_LOGOS)} pictures in {os.path.normpath(root)}", file=sys.stderr)


if __name__ == "__main__":
    main()
