"""Words on the pictures of the make-* scripts, drawn by a real text renderer (cairo and
Pango, as the application's renderer draws its labels) in the application's fonts: the
stand-in faces the style sheet's fonts resolve to. Needs Debian's python3-gi,
gir1.2-pango-1.0 and python3-cairo (run the scripts with /usr/bin/python3).

    import picture_text
    picture_text.draw(canvas, "收货地址", x=42, y=13.5, size=18, colour=(90, 96, 104, 255), bold=True)

The words are laid over the canvas (a hollo.Canvas: rows of (r, g, b, a) with r, g, b in
0..255 and a in 0..1), with their left edge at x (or centred on x with align="centre",
ending at x with align="right") and their line box centred on y."""
import gi

gi.require_version("Pango", "1.0")
gi.require_version("PangoCairo", "1.0")
import cairo  # noqa: E402
from gi.repository import Pango, PangoCairo  # noqa: E402

# The face every sans-serif font of the application stands in for (the style sheet's
# fonts and the system fonts alike).
FACE = "WenQuanYi Micro Hei"


def text_layout(context, text, size, bold=False):
    """A layout of the words in the application's face, unhinted, to show on the context."""
    layout = PangoCairo.create_layout(context)
    options = cairo.FontOptions()
    options.set_antialias(cairo.ANTIALIAS_GRAY)
    options.set_hint_style(cairo.HINT_STYLE_NONE)
    options.set_hint_metrics(cairo.HINT_METRICS_OFF)
    PangoCairo.context_set_font_options(layout.get_context(), options)
    description = Pango.FontDescription()
    description.set_family(FACE)
    description.set_weight(Pango.Weight.BOLD if bold else Pango.Weight.NORMAL)
    description.set_absolute_size(size * Pango.SCALE)
    layout.set_font_description(description)
    layout.set_text(text, -1)
    return layout


def width(text, size, bold=False):
    """The advance width of the words, in points."""
    surface = cairo.ImageSurface(cairo.FORMAT_ARGB32, 1, 1)
    logical = text_layout(cairo.Context(surface), text, size, bold).get_pixel_extents()[1]
    return logical.width


def draw(canvas, text, x, y, size, colour, bold=False, align="left"):
    """Lays the words over the canvas (see above)."""
    surface = cairo.ImageSurface(cairo.FORMAT_ARGB32, canvas.width, canvas.height)
    context = cairo.Context(surface)
    layout = text_layout(context, text, size, bold)
    logical = layout.get_pixel_extents()[1]
    left = x - (logical.width / 2 if align == "centre" else logical.width if align == "right" else 0)
    context.move_to(left, y - logical.height / 2)
    r, g, b, a = colour
    context.set_source_rgba(r / 255, g / 255, b / 255, a / 255)
    PangoCairo.show_layout(context, layout)
    surface.flush()
    stride, data = surface.get_stride(), surface.get_data()
    for py in range(canvas.height):
        row = canvas.pixels[py]
        for px in range(canvas.width):
            offset = py * stride + px * 4
            # Premultiplied, native byte order (little endian: blue, green, red, alpha).
            alpha = data[offset + 3] / 255
            if alpha <= 0:
                continue
            sr, sg, sb = (data[offset + 2] / 255 / alpha * 255, data[offset + 1] / 255 / alpha * 255,
                          data[offset] / 255 / alpha * 255)
            dr, dg, db, da = row[px]
            out = alpha + da * (1 - alpha)
            mix = lambda s, d: (s * alpha + d * da * (1 - alpha)) / out  # noqa: E731
            row[px] = (mix(sr, dr), mix(sg, dg), mix(sb, db), out)
