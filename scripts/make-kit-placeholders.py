#!/usr/bin/env python3
"""Writes the placeholder pictures of the payment kit's resource bundle
(Resources/SP4QuendaRes.bundle): one flat PNG with a darker one-pixel frame per
picture the kit names, at the size its screens show it. Replace them with the
real artwork by keeping the file names."""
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
    # logos of the quick banks, by bank code
    "ICBC.png": (120, 36), "ABC.png": (120, 36), "CCB.png": (120, 36), "COMM.png": (120, 36), "CMB.png": (120, 36),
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


def main():
    root = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "Resources", "SP4QuendaRes.bundle")
    os.makedirs(root, exist_ok=True)
    for name, (w, h) in sorted(PICTURES.items()):
        shade = 200 + (sum(map(ord, name)) % 40)
        with open(os.path.join(root, name), "wb") as f:
            f.write(png(w, h, (shade, shade, shade, 255), (120, 120, 120, 255)))
    print(f"{len(PICTURES)} pictures in {os.path.normpath(root)}", file=sys.stderr)


if __name__ == "__main__":
    main()
