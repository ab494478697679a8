// The picture host's drawings. Figures are drawn in a 100 x 100 box centred on the bitmap
// (scaled to its shorter side) on a light ground that fills it; item figures are filled in
// their colour and shaded from a lit left to a darker right, with a darker outline.
#include "Tools/LocalMarketplace/MarketplacePictures.h"

#include <cairo.h>
#include <pango/pangocairo.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>

#include "Platform/CoreGraphics/CGContext.h"
#include "Platform/CoreGraphics/CGImageDestination.h"
#include "Platform/Security/Digest.h"

namespace MarketplacePictures {

namespace {

using Path = std::function<void(CGContext&)>;

// Converts hue in degrees, with saturation and value in 0..1, to RGB using the standard six-sector
// HSV formula. The double fmod wraps any hue into [0, 360), so -30 becomes 330 and 360 becomes 0.
// Worked example: hue 200, saturation 0.5, value 0.8 gives sector 3 with c 0.4, x about 0.267 and
// m 0.4, so RGB is about (0.4, 0.667, 0.8).
CGColor hsv(double hue, double saturation, double value, double alpha = 1) {
    hue = std::fmod(std::fmod(hue, 360) + 360, 360) / 60;
    const double c = value * saturation, x = c * (1 - std::fabs(std::fmod(hue, 2) - 1)), m = value - c;
    double r = 0, g = 0, b = 0;
    // Sector 5, and anything past it, takes the default branch.
    switch (int(hue)) {
    case 0: r = c, g = x; break;
    case 1: r = x, g = c; break;
    case 2: g = c, b = x; break;
    case 3: g = x, b = c; break;
    case 4: r = x, b = c; break;
    default: r = c, b = x; break;
    }
    return CGColor::rgba(r + m, g + m, b + m, alpha);
}

// Multiplies each channel by factor and clamps it to 0..1, so a factor above 1 lightens and
// saturates at white per channel. Alpha is kept as it is.
CGColor scaled(const CGColor& colour, double factor) {
    auto f = [&](double v) { return std::clamp(v * factor, 0.0, 1.0); };
    return CGColor::rgba(f(colour.red), f(colour.green), f(colour.blue), colour.alpha);
}

// The colours of one picture, from the seed's digest and the view.
struct Palette {
    // The bytes come from an MD5 of the subject's seed (see drawPNG). The methods below read bytes
    // 0, 1 and 2.
    Bytes digest;
    // Clamped to zero or more by drawPNG, so the `view % n` lookups below stay non-negative.
    int view = 0;
    // Maps byte 0 linearly to 0..360 degrees; for example, 128 gives about 180.7.
    double hue() const { return digest[0] * 360.0 / 255; }
    // The subject's colour: the seed's hue, each view a little lighter or darker.
    CGColor main(double saturation = 0.55) const {
        // Picked by view % 4, so views 0 to 3 get different brightnesses and view 4 repeats view
        // 0.
        static constexpr double kTones[] = {0.78, 0.66, 0.86, 0.72};
        // Saturation gains up to 0.2 from byte 1, so the default 0.55 ranges over 0.55..0.75.
        return hsv(hue(), saturation + digest[1] / 255.0 * 0.2, kTones[view % 4]);
    }
    // A colour near a natural hue (food, bamboo, kraft paper), varied a little by the seed.
    CGColor natural(double hue, double saturation, double value) const {
        // Byte 2 shifts the hue by up to ±6 degrees. The value moves by -0.06, 0 or +0.06 for view
        // % 3 of 0, 1 or 2, clamped to 0..1.
        return hsv(hue + (digest[2] / 255.0 - 0.5) * 12, saturation, std::clamp(value + (view % 3 - 1) * 0.06, 0.0, 1.0));
    }
    // The light ground: each view another faint tint.
    CGColor ground() const { return hsv(hue() + 150 + view * 70, 0.07 + (view % 2) * 0.03, 0.97); }
};

// Adds a cubic Bézier from the current point through two control points to (x3, y3), drawing
// directly on the underlying cairo context.
void curve(CGContext& c, double x1, double y1, double x2, double y2, double x3, double y3) {
    cairo_curve_to(c.cairo(), x1, y1, x2, y2, x3, y3);
}

// Moves to the first point, adds lines to the rest and closes the path. An empty list only closes
// the path.
void polygon(CGContext& c, std::initializer_list<CGPoint> points) {
    bool first = true;
    for (const CGPoint& p : points) {
        if (first) c.moveToPoint(p.x, p.y);
        else c.addLineToPoint(p.x, p.y);
        first = false;
    }
    c.closePath();
}

// Starts a fresh path so nothing left over from earlier drawing is filled, then builds the shape
// by calling the path callback.
void fill(CGContext& c, const CGColor& colour, const Path& path) {
    c.beginPath();
    path(c);
    c.setFillColor(colour);
    c.fillPath();
}

// The round cap and join are set on the context without a saved state, so they stay in force for
// later strokes.
void stroke(CGContext& c, const CGColor& colour, double width, const Path& path) {
    c.beginPath();
    path(c);
    c.setStrokeColor(colour);
    c.setLineWidth(width);
    cairo_set_line_cap(c.cairo(), CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(c.cairo(), CAIRO_LINE_JOIN_ROUND);
    c.strokePath();
}

// A filled shape lit from the left: its colour, a light-to-dark sweep across it, an outline.
void shaded(CGContext& c, const CGColor& colour, const Path& path) {
    // The flat colour goes down first; the sweep below only lightens or darkens it.
    fill(c, colour, path);
    cairo_t* cr = c.cairo();
    // The saved state bounds the clip. Once it is restored, later drawing is no longer confined to
    // this shape.
    c.saveGState();
    c.beginPath();
    // The callback is run a second time to rebuild the shape for the clip. Each path callback is
    // called three times in all, so it must produce the same path each time and leave the
    // transform as it found it.
    path(c);
    double x0, y0, x1, y1;
    // Reads the bounding box while the shape is still the current path, before clipping uses it.
    cairo_path_extents(cr, &x0, &y0, &x1, &y1);
    c.clip();
    // The gradient runs from the top-left of the box to its right edge, 30% of the way down, so
    // the light falls slightly diagonally.
    cairo_pattern_t* sweep = cairo_pattern_create_linear(x0, y0, x1, y1 * 0.3 + y0 * 0.7);
    // Stops: white at 30% alpha fading to nothing by 0.45, clear until 0.6, then black rising to
    // 28% at the right.
    cairo_pattern_add_color_stop_rgba(sweep, 0, 1, 1, 1, 0.30);
    cairo_pattern_add_color_stop_rgba(sweep, 0.45, 1, 1, 1, 0);
    cairo_pattern_add_color_stop_rgba(sweep, 0.6, 0, 0, 0, 0);
    cairo_pattern_add_color_stop_rgba(sweep, 1, 0, 0, 0, 0.28);
    cairo_set_source(cr, sweep);
    cairo_paint(cr);
    cairo_pattern_destroy(sweep);
    c.restoreGState();
    // The outline uses 60% of the fill colour, width 1.2, drawn over the gradient's edge after the
    // clip is lifted.
    stroke(c, scaled(colour, 0.6), 1.2, path);
}

// Draws a unit circle under a temporary translate and scale, then restores the matrix. The arc is
// already in the path, so the shape keeps its stretch while later stroke widths stay unscaled.
// cairo_new_sub_path keeps a stray line from joining the arc to any earlier point.
void ellipse(CGContext& c, double x, double y, double w, double h) {
    cairo_t* cr = c.cairo();
    cairo_save(cr);
    cairo_translate(cr, x + w / 2, y + h / 2);
    cairo_scale(cr, w / 2, h / 2);
    cairo_new_sub_path(cr);
    cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
    cairo_restore(cr);
}

void roundedRect(CGContext& c, double x, double y, double w, double h, double radius) {
    // Adds a rounded rectangle to the current path via CGContext, with corner radius radius.
    c.addRoundedRect(CGRectMake(x, y, w, h), radius);
}

// The soft shadow the figure stands on.
void floorShadow(CGContext& c) {
    // Drawn in box units, a flat translucent ellipse spanning x 22..78 under the figure's base.
    fill(c, CGColor::rgba(0, 0, 0, 0.08), [](CGContext& c) { ellipse(c, 22, 88, 56, 7); });
}

// One character (the first of the text), bold, centred on the point.
void character(CGContext& c, const std::string& text, double x, double y, double size, const CGColor& colour) {
    // Counts the bytes of the first UTF-8 character from its lead byte. For example, the lead byte
    // of "团" is 0xE5, giving 3, and that of "¥" is 0xC2, giving 2. Continuation or ASCII bytes
    // count as 1.
    size_t length = 1;
    if (!text.empty()) {
        const unsigned char lead = text[0];
        length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
    }
    // The min guards against a string cut short in the middle of a character; empty text yields
    // nothing and draws nothing.
    const std::string first = text.substr(0, std::min(length, text.size()));
    if (first.empty()) return;
    c.setFillColor(colour);
    c.paintWithFillColor([&](cairo_t* cr) {
        PangoLayout* layout = pango_cairo_create_layout(cr);
        PangoFontDescription* font = pango_font_description_from_string("Sans Bold");
        // The size is absolute in user units, so under drawPNG's scaling a size of 26 is 26% of
        // the 100-unit box.
        pango_font_description_set_absolute_size(font, size * PANGO_SCALE);
        pango_layout_set_font_description(layout, font);
        pango_layout_set_text(layout, first.c_str(), int(first.size()));
        PangoRectangle ink, logical;
        pango_layout_get_extents(layout, &ink, &logical);
        // Uses the ink box rather than the logical box, so the visible glyph, not its line height,
        // is centred on (x, y).
        cairo_move_to(cr, x - (ink.x + ink.width / 2.0) / PANGO_SCALE, y - (ink.y + ink.height / 2.0) / PANGO_SCALE);
        pango_cairo_show_layout(cr, layout);
        // The font description and layout are freed inside the callback once the glyph is shown.
        pango_font_description_free(font);
        g_object_unref(layout);
    });
}

// ---------------------------------------------------------------- clothes

void dress(CGContext& c, const Palette& p) {
    // The outline runs from the left shoulder strap, round a scooped neckline and the other strap,
    // down the bodice to a narrow waist at y 46, then out to a hem curving down to y 92 at its
    // middle.
    const CGColor colour = p.main();
    shaded(c, colour, [](CGContext& c) {
        c.moveToPoint(41, 10);
        c.addLineToPoint(45, 10);
        curve(c, 46, 18, 54, 18, 55, 10);
        c.addLineToPoint(59, 10);
        c.addLineToPoint(62, 30);
        curve(c, 60, 38, 58, 42, 57, 46);
        c.addLineToPoint(78, 86);
        curve(c, 60, 92, 40, 92, 22, 86);
        c.addLineToPoint(43, 46);
        curve(c, 42, 42, 40, 38, 38, 30);
        c.closePath();
    });
    // A darker waist band straddles the join between bodice and skirt.
    fill(c, scaled(colour, 0.7), [](CGContext& c) { roundedRect(c, 42.5, 44, 15, 4.5, 1.5); });
    // The skirt's folds.
    for (double x : {-9.0, 0.0, 9.0})
        stroke(c, scaled(colour, 0.82), 1, [x](CGContext& c) {
            // Each fold fans out from near the centre. For x = 9, it runs from (52.7, 52) to
            // (69.8, 86), following the flare of the skirt.
            c.moveToPoint(50 + x * 0.3, 52);
            c.addLineToPoint(50 + x * 2.2, 86);
        });
}

void cardigan(CGContext& c, const Palette& p) {
    const CGColor colour = p.main();
    shaded(c, colour, [](CGContext& c) {
        // The fifteen points go clockwise from the left of the neck: shoulder, sleeve down to a
        // cuff at y 72–74, underarm, hem at y 82, the mirror-image right side, and the point of
        // the V-neck at (50, 44).
        polygon(c, {{42, 14}, {34, 17}, {22, 40}, {16, 72}, {25, 74}, {31, 48}, {34, 82}, {66, 82}, {69, 48},
                    {75, 74}, {84, 72}, {78, 40}, {66, 17}, {58, 14}, {50, 44}});
    });
    const CGColor rib = scaled(colour, 0.78);
    fill(c, rib, [](CGContext& c) {
        // Darker rib bands along the hem and both cuffs, each sitting just inside the body's
        // outline.
        polygon(c, {{34.2, 77}, {65.8, 77}, {66, 82}, {34, 82}});
        polygon(c, {{16.4, 70}, {25.5, 71.8}, {25, 74}, {16, 72}});
        polygon(c, {{83.6, 70}, {74.5, 71.8}, {75, 74}, {84, 72}});
    });
    stroke(c, rib, 1.4, [](CGContext& c) {
        // Traces the V-neck, then lifts the pen with a second move to draw the front opening
        // straight down from the V to the hem.
        c.moveToPoint(42, 14);
        c.addLineToPoint(50, 44);
        c.addLineToPoint(58, 14);
        c.moveToPoint(50, 44);
        c.addLineToPoint(50, 82);
    });
    // Three buttons 3.4 units across, placed just right of the opening line at x 50.
    for (double y : {52.0, 61.0, 70.0}) fill(c, CGColor::white(0.96), [y](CGContext& c) { ellipse(c, 51.2, y, 3.4, 3.4); });
}

void trenchCoat(CGContext& c, const Palette& p) {
    // Uses saturation 0.35 instead of the default, for a more muted cloth.
    const CGColor colour = p.main(0.35);
    shaded(c, colour, [](CGContext& c) {
        polygon(c, {{40, 10}, {34, 13}, {22, 34}, {16, 70}, {24, 72}, {30, 46}, {29, 92}, {71, 92}, {70, 46}, {76, 72},
                    {84, 70}, {78, 34}, {66, 13}, {60, 10}, {50, 24}});
    });
    const CGColor dark = scaled(colour, 0.72);
    // The lapels are a little darker and shaded separately, so each gets its own outline.
    shaded(c, scaled(colour, 0.9), [](CGContext& c) {
        polygon(c, {{40, 10}, {50, 26}, {45, 38}, {35, 16}});
        polygon(c, {{60, 10}, {50, 26}, {55, 38}, {65, 16}});
    });
    // The belt sits across y 52..57, just inside the coat's sides. The buckle's outline is drawn
    // over it.
    fill(c, dark, [](CGContext& c) { c.addRect(CGRectMake(29.6, 52, 40.8, 5)); });
    stroke(c, scaled(colour, 0.5), 1.2, [](CGContext& c) { c.addRect(CGRectMake(46, 51, 8, 7)); });
    stroke(c, dark, 1, [](CGContext& c) {
        c.moveToPoint(53, 38);
        c.addLineToPoint(53, 92);
    });
    // Two columns of buttons centred on x 44 and 58; y is each button's top edge.
    for (double y : {42.0, 64.0, 74.0})
        for (double x : {44.0, 58.0}) fill(c, scaled(colour, 0.45), [x, y](CGContext& c) { ellipse(c, x - 1.7, y, 3.4, 3.4); });
}

void skirt(CGContext& c, const Palette& p) {
    const CGColor colour = p.main();
    shaded(c, colour, [](CGContext& c) {
        c.moveToPoint(35, 28);
        c.addLineToPoint(65, 28);
        c.addLineToPoint(80, 80);
        curve(c, 60, 86, 40, 86, 20, 80);
        c.closePath();
    });
    // The waistband is drawn after the body, so it covers the body's top edge at y 28.
    shaded(c, scaled(colour, 0.75), [](CGContext& c) { c.addRect(CGRectMake(34, 20, 32, 8)); });
    for (double x : {-8.0, 0.0, 8.0})
        stroke(c, scaled(colour, 0.78), 1.1, [x](CGContext& c) {
            // Three pleat lines fan from y 29 to y 83; the outer ones spread by a factor of 2.1 at
            // the hem.
            c.moveToPoint(50 + x, 29);
            c.addLineToPoint(50 + x * 2.1, 83);
        });
}

// ---------------------------------------------------------------- shoes

void sneaker(CGContext& c, const Palette& p) {
    // Starts at the heel bottom at (14, 64), rises to the collar, runs along the top to the toe at
    // x 88, and closes along y 64.
    const CGColor colour = p.main();
    shaded(c, colour, [](CGContext& c) {
        c.moveToPoint(14, 64);
        curve(c, 14, 54, 28, 52, 40, 48);
        c.addLineToPoint(52, 37);
        curve(c, 58, 34, 66, 33, 72, 35);
        c.addLineToPoint(82, 36);
        curve(c, 86, 44, 88, 54, 88, 64);
        c.closePath();
    });
    // The sole, a stripe and the laces.
    shaded(c, CGColor::white(0.95), [](CGContext& c) { roundedRect(c, 11, 62, 80, 10, 4); });
    // The stripe is nearly white at 90% alpha, so the shoe colour barely shows through.
    stroke(c, CGColor::white(0.97, 0.9), 3, [](CGContext& c) {
        c.moveToPoint(34, 60);
        curve(c, 50, 58, 64, 52, 78, 44);
    });
    // Four lace lines, each 4.5 units right and 3.5 units up from the last. For i = 3, the line
    // runs from (55.5, 39.5) to (62.5, 42.5).
    for (int i = 0; i < 4; ++i)
        stroke(c, CGColor::white(0.98), 1.6, [i](CGContext& c) {
            c.moveToPoint(42 + i * 4.5, 50 - i * 3.5);
            c.addLineToPoint(49 + i * 4.5, 53 - i * 3.5);
        });
}

void leatherShoe(CGContext& c, const Palette& p) {
    // Ignores the palette's main colour and uses a dark tone of the seed's hue instead, with value
    // 0.28, 0.33 or 0.38 by view % 3.
    const CGColor colour = hsv(p.hue(), 0.5, 0.28 + (p.view % 3) * 0.05);
    // The heel is drawn first, so the shoe body covers its top edge.
    fill(c, scaled(colour, 0.6), [](CGContext& c) { c.addRect(CGRectMake(72, 68, 13, 8)); });
    shaded(c, colour, [](CGContext& c) {
        c.moveToPoint(10, 68);
        curve(c, 10, 60, 26, 56, 42, 52);
        c.addLineToPoint(56, 46);
        curve(c, 64, 48, 72, 48, 80, 44);
        curve(c, 86, 50, 88, 60, 87, 70);
        c.addLineToPoint(10, 70);
        c.closePath();
    });
    fill(c, scaled(colour, 0.5), [](CGContext& c) { roundedRect(c, 9, 68, 79, 3.5, 1.5); });
    fill(c, CGColor::white(1, 0.35), [](CGContext& c) { ellipse(c, 18, 58, 14, 4); });
    // A factor of 1.8 lightens the dark leather so the stitching shows, with channels clamped at
    // 1.
    stroke(c, scaled(colour, 1.8), 1, [](CGContext& c) {
        c.moveToPoint(42, 52);
        curve(c, 48, 56, 56, 56, 60, 48);
    });
}

// ---------------------------------------------------------------- digital goods

void headphones(CGContext& c, const Palette& p) {
    const CGColor colour = p.main();
    // In cairo's y-down space, angles from π to 2π sweep over the top, so this is the headband
    // from (19, 52) over (50, 21) to (81, 52).
    stroke(c, scaled(colour, 0.65), 7, [](CGContext& c) { cairo_arc(c.cairo(), 50, 52, 31, M_PI, 2 * M_PI); });
    // A short, lighter arc along the headband's upper left.
    stroke(c, scaled(colour, 1.2), 2, [](CGContext& c) { cairo_arc(c.cairo(), 50, 52, 31, M_PI * 1.15, M_PI * 1.45); });
    shaded(c, colour, [](CGContext& c) {
        roundedRect(c, 12, 46, 17, 32, 7);
        roundedRect(c, 71, 46, 17, 32, 7);
    });
    // Darker pads on the inner side of each ear cup, overlapping the cups' inner edges.
    fill(c, scaled(colour, 0.45), [](CGContext& c) {
        roundedRect(c, 27, 50, 6, 24, 3);
        roundedRect(c, 67, 50, 6, 24, 3);
    });
}

void powerBank(CGContext& c, const Palette& p) {
    const CGColor colour = p.main();
    shaded(c, colour, [](CGContext& c) { roundedRect(c, 31, 12, 38, 76, 8); });
    // A dark port notch on the top edge.
    fill(c, scaled(colour, 0.35), [](CGContext& c) { roundedRect(c, 44, 12.5, 12, 3, 1); });
    fill(c, CGColor::white(1), [](CGContext& c) {
        // A white lightning bolt in six points.
        polygon(c, {{54, 28}, {40, 52}, {49, 52}, {45, 70}, {60, 45}, {51, 45}});
    });
    // Charge dots: the first three are green, the fourth half-transparent white. Their left edges
    // are at x 41.5, 46.5, 51.5 and 56.5.
    for (int i = 0; i < 4; ++i)
        fill(c, i < 3 ? CGColor::rgba(0.55, 1, 0.6) : CGColor::white(1, 0.5), [i](CGContext& c) { ellipse(c, 41.5 + i * 5, 78, 3, 3); });
}

void tabletCase(CGContext& c, const Palette& p) {
    const CGColor colour = p.main();
    shaded(c, colour, [](CGContext& c) { roundedRect(c, 18, 10, 64, 80, 9); });
    stroke(c, CGColor::white(1, 0.6), 0.9, [](CGContext& c) {
        // The dash is set inside the path callback so it is in effect when stroke strokes the
        // path.
        cairo_set_dash(c.cairo(), std::array<double, 2>{2.5, 2}.data(), 2, 0);
        roundedRect(c, 20.5, 12.5, 59, 75, 7);
    });
    // stroke does not restore state, so the dash is cleared here. Otherwise anything stroked
    // afterwards would also be dashed.
    cairo_set_dash(c.cairo(), nullptr, 0, 0);
    fill(c, CGColor::white(0.12), [](CGContext& c) { roundedRect(c, 24, 16, 52, 68, 5); });
    // The screen takes the complementary hue of the seed, at low saturation, drawn over a
    // near-black bezel.
    shaded(c, hsv(p.hue() + 180, 0.25, 0.9), [](CGContext& c) { c.addRect(CGRectMake(27, 21, 46, 56)); });
    fill(c, CGColor::white(0.45), [](CGContext& c) { ellipse(c, 48, 78.5, 4, 4); });
}

void phone(CGContext& c, const Palette& p) {
    // The body is the main colour scaled to 45%, a dark shell.
    const CGColor colour = scaled(p.main(), 0.45);
    shaded(c, colour, [](CGContext& c) { roundedRect(c, 30, 8, 40, 84, 8); });
    shaded(c, hsv(p.hue(), 0.3, 0.95), [](CGContext& c) { c.addRect(CGRectMake(33, 17, 34, 62)); });
    // A 3×3 grid of app icons. Each steps the hue by 40 degrees from the seed's hue, so icon 0 has
    // the seed's hue and icon 8 is shifted by 320 degrees. Their left edges are at x 36, 46.5 and
    // 57.
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 3; ++column)
            fill(c, hsv(p.hue() + (row * 3 + column) * 40, 0.55, 0.85), [=](CGContext& c) {
                roundedRect(c, 36 + column * 10.5, 21 + row * 11, 7, 7, 2);
            });
    fill(c, CGColor::white(0.7), [](CGContext& c) { roundedRect(c, 45, 12, 10, 2, 1); });
    stroke(c, CGColor::white(0.7), 1, [](CGContext& c) { ellipse(c, 47, 82.5, 6, 6); });
}

// The cord is stroked first, so the plug bodies drawn later cover its ends at (25, 44) and (76,
// 56).
void cable(CGContext& c, const Palette& p) {
    const CGColor colour = p.main();
    stroke(c, scaled(colour, 0.8), 4, [](CGContext& c) {
        c.moveToPoint(25, 44);
        curve(c, 25, 80, 50, 92, 60, 70);
        curve(c, 66, 56, 76, 44, 76, 56);
    });
    // The USB plug above, the small plug below.
    shaded(c, CGColor::white(0.8), [](CGContext& c) { c.addRect(CGRectMake(18, 8, 14, 13)); });
    fill(c, CGColor::white(0.35), [](CGContext& c) {
        // Two small dark squares are the contacts in the plug's head.
        c.addRect(CGRectMake(21, 11, 3, 3));
        c.addRect(CGRectMake(26, 11, 3, 3));
    });
    shaded(c, colour, [](CGContext& c) { roundedRect(c, 15, 20, 20, 25, 3); });
    shaded(c, colour, [](CGContext& c) { roundedRect(c, 68, 55, 16, 20, 3); });
    shaded(c, CGColor::white(0.8), [](CGContext& c) { roundedRect(c, 71, 75, 10, 6, 1.5); });
}

// ---------------------------------------------------------------- home goods

void storageBox(CGContext& c, const CGColor& colour, bool slats) {
    // The lid's top face, a parallelogram receding to the right and drawn darkest.
    fill(c, scaled(colour, 0.55), [](CGContext& c) { polygon(c, {{18, 40}, {82, 40}, {88, 30}, {24, 30}}); });
    shaded(c, colour, [](CGContext& c) { c.addRect(CGRectMake(18, 40, 64, 46)); });
    // The right side face, at 75% of the colour, joins the front's right edge to the lid's back
    // corner.
    shaded(c, scaled(colour, 0.75), [](CGContext& c) { polygon(c, {{82, 40}, {88, 30}, {88, 76}, {82, 86}}); });
    if (slats)
        for (double x = 26; x < 82; x += 8)
            stroke(c, scaled(colour, 0.72), 1, [x](CGContext& c) {
                c.moveToPoint(x, 41);
                c.addLineToPoint(x, 85);
            });
    stroke(c, scaled(colour, 0.6), 1.4, [](CGContext& c) {
        c.moveToPoint(18, 46);
        c.addLineToPoint(82, 46);
    });
}

// A storage box in a bamboo-like natural hue of 38 degrees, with slats.
void bambooBox(CGContext& c, const Palette& p) { storageBox(c, p.natural(38, 0.45, 0.82), true); }

void mug(CGContext& c, const Palette& p) {
    const CGColor colour = p.main();
    // The right half of a circle centred at (68, 56), drawn before the body so the body covers the
    // handle's joins.
    stroke(c, scaled(colour, 0.85), 6, [](CGContext& c) { cairo_arc(c.cairo(), 68, 56, 11, -M_PI / 2, M_PI / 2); });
    shaded(c, colour, [](CGContext& c) {
        c.moveToPoint(28, 28);
        c.addLineToPoint(68, 28);
        c.addLineToPoint(68, 78);
        curve(c, 68, 86, 28, 86, 28, 78);
        c.closePath();
    });
    // A darker rim ellipse at the mouth, then a smaller dark brown drink surface inside it.
    fill(c, scaled(colour, 0.55), [](CGContext& c) { ellipse(c, 28, 23, 40, 10); });
    fill(c, p.natural(25, 0.7, 0.35), [](CGContext& c) { ellipse(c, 31, 24.5, 34, 7); });
    // Two steam wisps, each an S-curve rising from y 20 to y 6.
    for (double x : {40.0, 52.0})
        stroke(c, CGColor::white(0.6, 0.8), 1.6, [x](CGContext& c) {
            c.moveToPoint(x, 20);
            curve(c, x - 4, 15, x + 4, 11, x, 6);
        });
}

void cushion(CGContext& c, const Palette& p) {
    const CGColor colour = p.main(0.4);
    // Builds a path callback for a cushion inset by the given amount. Each edge bows inward toward
    // the centre, with corners at a = 18 + inset and b = 82 - inset.
    auto outline = [](double inset) {
        return [inset](CGContext& c) {
            const double a = 18 + inset, b = 82 - inset;
            c.moveToPoint(a, a + 2);
            curve(c, 40, a + 8, 60, a + 8, b, a + 2);
            curve(c, b - 6, 42, b - 6, 58, b, b - 2);
            curve(c, 60, b - 8, 40, b - 8, a, b - 2);
            curve(c, a + 6, 58, a + 6, 42, a, a + 2);
            c.closePath();
        };
    };
    shaded(c, colour, outline(0));
    // With inset 5, the corners are at 23 and 77, giving a seam line just inside the edge.
    stroke(c, scaled(colour, 0.75), 1, outline(5));
    // Starting at 0.25 radians and stepping by π/2 gives 0.25, 1.82, 3.39 and 4.96; the next
    // value, 6.53, passes 6.3, so there are exactly four creases.
    for (double angle = 0.25; angle < 6.3; angle += M_PI / 2)
        stroke(c, scaled(colour, 0.8), 1.2, [angle](CGContext& c) {
            // Each crease runs outward from radius 4 to radius 14 around the centre button at (50,
            // 50).
            c.moveToPoint(50 + 4 * std::cos(angle), 50 + 4 * std::sin(angle));
            c.addLineToPoint(50 + 14 * std::cos(angle), 50 + 14 * std::sin(angle));
        });
    fill(c, scaled(colour, 0.6), [](CGContext& c) { ellipse(c, 47, 47, 6, 6); });
}

void candle(CGContext& c, const Palette& p) {
    const CGColor colour = p.main(0.35);
    // A faint warm glow behind the flame, drawn first so everything else lies over it.
    fill(c, CGColor::rgba(1, 0.85, 0.3, 0.25), [](CGContext& c) { ellipse(c, 36, 18, 28, 34); });
    shaded(c, colour, [](CGContext& c) { roundedRect(c, 30, 42, 40, 44, 4); });
    // The top face, drawn over the body's upper edge so the candle reads as a cylinder.
    fill(c, scaled(colour, 0.8), [](CGContext& c) { ellipse(c, 30, 38, 40, 9); });
    // A white label band across y 60..72, with no outline.
    fill(c, CGColor::white(0.97), [](CGContext& c) { c.addRect(CGRectMake(30, 60, 40, 12)); });
    stroke(c, CGColor::white(0.2), 1.5, [](CGContext& c) {
        c.moveToPoint(50, 43);
        c.addLineToPoint(50, 38);
    });
    // A teardrop flame with its tip at (50, 20) and its base at (50, 39), just above the wick.
    fill(c, CGColor::rgba(1, 0.6, 0.1), [](CGContext& c) {
        c.moveToPoint(50, 20);
        curve(c, 57, 29, 57, 37, 50, 39);
        curve(c, 43, 37, 43, 29, 50, 20);
        c.closePath();
    });
    fill(c, CGColor::rgba(1, 0.92, 0.45), [](CGContext& c) { ellipse(c, 47.5, 29, 5, 8); });
}

// ---------------------------------------------------------------- food

void giftBox(CGContext& c, const Palette& p) {
    const CGColor colour = p.main();
    // The ribbon has a fixed golden hue, whatever the seed.
    const CGColor ribbon = hsv(48, 0.65, 0.95);
    shaded(c, colour, [](CGContext& c) { c.addRect(CGRectMake(20, 44, 60, 42)); });
    // The lid is slightly lighter (factor 1.1) and wider than the box below it.
    shaded(c, scaled(colour, 1.1), [](CGContext& c) { c.addRect(CGRectMake(16, 34, 68, 11)); });
    shaded(c, ribbon, [](CGContext& c) { c.addRect(CGRectMake(45, 34, 10, 52)); });
    // Two bow loops, each a closed curve starting and ending at the ribbon's top centre.
    shaded(c, ribbon, [](CGContext& c) {
        c.moveToPoint(50, 34);
        curve(c, 36, 18, 24, 28, 38, 34);
        c.closePath();
        c.moveToPoint(50, 34);
        curve(c, 64, 18, 76, 28, 62, 34);
        c.closePath();
    });
}

void cookies(CGContext& c, const Palette& p) {
    const CGColor dough = p.natural(33, 0.6, 0.8);
    // The chips have a fixed dark brown, whatever the seed; only the dough follows the palette.
    const CGColor chip = hsv(20, 0.7, 0.3);
    struct Cookie { double x, y, r; };
    // Three cookies given as centre and radius; later ones overlap earlier ones.
    for (Cookie k : {Cookie{34, 58, 20}, Cookie{62, 48, 20}, Cookie{56, 72, 16}}) {
        shaded(c, dough, [k](CGContext& c) { ellipse(c, k.x - k.r, k.y - k.r, 2 * k.r, 2 * k.r); });
        for (int i = 0; i < 5; ++i) {
            // The angle is offset by the cookie's x, so each cookie gets a different chip pattern.
            // The distance cycles through 0.25, 0.37 and 0.49 of the radius; for r = 20, that is
            // 5, 7.4 and 9.8.
            const double angle = i * 1.3 + k.x, distance = k.r * (0.25 + 0.12 * (i % 3));
            fill(c, chip, [&](CGContext& c) {
                ellipse(c, k.x + distance * std::cos(angle) - 2, k.y + distance * std::sin(angle) - 1.6, 4, 3.2);
            });
        }
    }
}

void tea(CGContext& c, const Palette& p) {
    const CGColor colour = p.main(0.3);
    // The saucer comes first, so the cup sits over it.
    shaded(c, scaled(colour, 1.05), [](CGContext& c) { ellipse(c, 14, 76, 72, 12); });
    // The handle is drawn before the cup, as for the mug.
    stroke(c, scaled(colour, 0.8), 5, [](CGContext& c) { cairo_arc(c.cairo(), 74, 56, 8, -M_PI / 2, M_PI / 2); });
    shaded(c, colour, [](CGContext& c) {
        c.moveToPoint(24, 44);
        c.addLineToPoint(76, 44);
        curve(c, 74, 70, 64, 82, 50, 82);
        curve(c, 36, 82, 26, 70, 24, 44);
        c.closePath();
    });
    // The tea surface is a flattened ellipse at the cup's rim.
    fill(c, p.natural(38, 0.75, 0.78), [](CGContext& c) { ellipse(c, 26, 40, 48, 8); });
    // A flower floating in it.
    for (int i = 0; i < 5; ++i)
        fill(c, hsv(340, 0.45, 0.98), [i](CGContext& c) {
            // Five petals, 72 degrees apart, on an orbit squashed to 3.5 by 2 so the flower looks
            // as if it lies flat on the surface.
            const double angle = i * 2 * M_PI / 5;
            ellipse(c, 50 + 3.5 * std::cos(angle) - 2.2, 44 + 2 * std::sin(angle) - 1.4, 4.4, 2.8);
        });
    fill(c, hsv(50, 0.8, 0.95), [](CGContext& c) { ellipse(c, 48.8, 43, 2.4, 2); });
    for (double x : {40.0, 58.0})
        stroke(c, CGColor::white(0.6, 0.8), 1.6, [x](CGContext& c) {
            c.moveToPoint(x, 34);
            curve(c, x - 4, 28, x + 4, 22, x, 16);
        });
}

void snackPouch(CGContext& c, const Palette& p) {
    const CGColor colour = p.main();
    shaded(c, colour, [](CGContext& c) {
        c.moveToPoint(26, 16);
        // Zigzag top edge: x steps by 4 from 30 to 74, and y alternates between 13 for odd i and
        // 16 for even i.
        for (int i = 1; i <= 12; ++i) c.addLineToPoint(26 + i * 4, i % 2 ? 13 : 16);
        c.addLineToPoint(78, 86);
        curve(c, 60, 90, 40, 90, 22, 86);
        c.closePath();
    });
    // The darker seal band sits below the zigzag, just inside the pouch's sides.
    fill(c, scaled(colour, 0.7), [](CGContext& c) { c.addRect(CGRectMake(26.2, 18, 47.6, 5)); });
    // The white window the contents show through.
    fill(c, CGColor::white(0.96), [](CGContext& c) { roundedRect(c, 33, 40, 34, 32, 10); });
    const CGColor meat = p.natural(8, 0.7, 0.5);
    // What it holds, seen through its window: strips lying across one another.
    static constexpr double kStrips[][3] = {{46, 49, 0.18}, {54, 56, -0.12}, {47, 64, 0.08}};
    for (const auto& strip : kStrips)
        shaded(c, meat, [&strip](CGContext& c) {
            // The strip's transform is saved and restored inside the callback. shaded calls it
            // three times, and without this the translate and rotate would pile up on each call.
            cairo_save(c.cairo());
            cairo_translate(c.cairo(), strip[0], strip[1]);
            cairo_rotate(c.cairo(), strip[2]);
            roundedRect(c, -11, -2.8, 22, 5.6, 2.2);
            cairo_restore(c.cairo());
        });
}

// ---------------------------------------------------------------- module tiles

// The tile a module's symbol stands on: a rounded square in the module's colour.
void tile(CGContext& c, double hue) {
    // Spans 6..94 with corner radius 18; the caller's hue is drawn at fixed saturation 0.62 and
    // value 0.9.
    shaded(c, hsv(hue, 0.62, 0.9), [](CGContext& c) { roundedRect(c, 6, 6, 88, 88, 18); });
}

// Rotates about the box centre (50, 50) for the duration of draw, then restores the previous
// transform.
void rotated(CGContext& c, double angle, const std::function<void()>& draw) {
    c.saveGState();
    c.translateCTM(50, 50);
    c.rotateCTM(angle);
    c.translateCTM(-50, -50);
    draw();
    c.restoreGState();
}

void flightModule(CGContext& c) {
    tile(c, 205);
    // The aircraft is drawn pointing up and turned 45 degrees, so it heads to the upper right.
    rotated(c, M_PI / 4, [&] {
        fill(c, CGColor::white(1), [](CGContext& c) {
            c.moveToPoint(50, 14);
            curve(c, 54, 14, 55, 20, 55, 26);
            // Clockwise from the nose: the fuselage's right side, the right wing out to x 84, the
            // right tailplane, the tail, then the left side mirrored about x 50.
            for (CGPoint q : {CGPoint{55, 42}, {84, 58}, {84, 64}, {55, 56}, {55, 74}, {64, 81}, {64, 86}, {50, 82}, {36, 86},
                              {36, 81}, {45, 74}, {45, 56}, {16, 64}, {16, 58}, {45, 42}, {45, 26}})
                c.addLineToPoint(q.x, q.y);
            curve(c, 45, 20, 46, 14, 50, 14);
            c.closePath();
        });
    });
}

void groupBuyModule(CGContext& c) {
    const double hue = 22;
    tile(c, hue);
    // A price tag on its string, marked 团.
    stroke(c, CGColor::white(1, 0.8), 1.6, [](CGContext& c) {
        // The string is drawn outside the rotation, so it stays fixed while the tag turns.
        c.moveToPoint(14, 24);
        curve(c, 18, 36, 24, 44, 30, 50);
    });
    rotated(c, -M_PI / 7, [&] {
        // A five-sided tag with its point at the left, turned -π/7 about the centre.
        fill(c, CGColor::white(1), [](CGContext& c) { polygon(c, {{16, 50}, {32, 30}, {84, 30}, {84, 70}, {32, 70}}); });
        // The hole is filled in the tile's colour, so it looks punched through to the tile.
        fill(c, hsv(hue, 0.62, 0.9), [](CGContext& c) { ellipse(c, 25, 46, 8, 8); });
        // The character is drawn inside the rotation, so it turns with the tag.
        character(c, "团", 58, 50, 26, hsv(hue, 0.7, 0.85));
    });
}

void brandMapModule(CGContext& c) {
    const double hue = 140;
    tile(c, hue);
    // The folded map, then the pin on it.
    fill(c, CGColor::white(1, 0.92), [](CGContext& c) { polygon(c, {{16, 60}, {36, 54}, {36, 84}, {16, 88}}); });
    fill(c, CGColor::white(1, 0.75), [](CGContext& c) { polygon(c, {{36, 54}, {62, 60}, {62, 88}, {36, 84}}); });
    fill(c, CGColor::white(1, 0.92), [](CGContext& c) { polygon(c, {{62, 60}, {84, 54}, {84, 84}, {62, 88}}); });
    // A pin whose round head is centred on (50, 40) and whose tip points down to (50, 76).
    fill(c, hsv(2, 0.75, 0.92), [](CGContext& c) {
        c.moveToPoint(50, 76);
        curve(c, 40, 60, 33, 52, 33, 40);
        curve(c, 33, 30, 41, 22, 50, 22);
        curve(c, 59, 22, 67, 30, 67, 40);
        curve(c, 67, 52, 60, 60, 50, 76);
        c.closePath();
    });
    fill(c, CGColor::white(1), [](CGContext& c) { ellipse(c, 43.5, 33.5, 13, 13); });
}

void albumModule(CGContext& c) {
    tile(c, 275);
    // Three cards fanned from -0.3 to 0.08 radians. Each card's picture hue is 275 + angle × 200,
    // about 215, 251 and 291 degrees.
    for (double angle : {-0.3, -0.12, 0.08}) {
        rotated(c, angle, [&] {
            shaded(c, CGColor::white(0.98), [](CGContext& c) { roundedRect(c, 26, 20, 48, 60, 4); });
            fill(c, hsv(275 + angle * 200, 0.35, 0.85), [](CGContext& c) { c.addRect(CGRectMake(31, 25, 38, 40)); });
        });
    }
    // The front card's picture: a sun over hills.
    rotated(c, 0.08, [&] {
        fill(c, hsv(50, 0.7, 1), [](CGContext& c) { ellipse(c, 54, 30, 9, 9); });
        fill(c, hsv(140, 0.55, 0.65), [](CGContext& c) {
            c.moveToPoint(31, 65);
            c.addLineToPoint(31, 56);
            curve(c, 40, 44, 48, 48, 52, 54);
            curve(c, 57, 46, 64, 46, 69, 52);
            c.addLineToPoint(69, 65);
            c.closePath();
        });
    });
}

void topUpModule(CGContext& c) {
    const double hue = 190;
    tile(c, hue);
    // A white phone outline with a tinted screen inside it and a home button below.
    fill(c, CGColor::white(1), [](CGContext& c) { roundedRect(c, 32, 14, 36, 72, 7); });
    fill(c, hsv(hue, 0.4, 0.98), [](CGContext& c) { c.addRect(CGRectMake(35.5, 22, 29, 52)); });
    fill(c, hsv(hue, 0.62, 0.8), [](CGContext& c) { ellipse(c, 47, 77, 6, 6); });
    character(c, "¥", 50, 48, 28, hsv(hue, 0.8, 0.55));
}

// ---------------------------------------------------------------- shops, people, icons

void shopBadge(CGContext& c, const Palette& p, const std::string& name) {
    // A disc in the seed's hue, with an inner white ring and the first character of the shop's
    // name.
    const CGColor colour = hsv(p.hue(), 0.6, 0.78);
    shaded(c, colour, [](CGContext& c) { ellipse(c, 8, 8, 84, 84); });
    stroke(c, CGColor::white(1, 0.7), 2, [](CGContext& c) { ellipse(c, 15, 15, 70, 70); });
    // An empty name falls back to the fixed character shown here.
    character(c, name.empty() ? "店" : name, 50, 50, 42, CGColor::white(1));
}

void avatar(CGContext& c, const Palette& p) {
    const CGColor disc = hsv(p.hue(), 0.4, 0.82);
    fill(c, disc, [](CGContext& c) { ellipse(c, 6, 6, 88, 88); });
    // The body is clipped to the same disc, so the shoulders are cut off at its edge. The head is
    // drawn after the clip is restored.
    c.saveGState();
    c.beginPath();
    ellipse(c, 6, 6, 88, 88);
    c.clip();
    fill(c, CGColor::white(0.98), [](CGContext& c) {
        c.moveToPoint(16, 96);
        curve(c, 16, 72, 32, 64, 50, 64);
        curve(c, 68, 64, 84, 72, 84, 96);
        c.closePath();
    });
    c.restoreGState();
    fill(c, CGColor::white(0.98), [](CGContext& c) { ellipse(c, 35, 24, 30, 34); });
}

void infoIcon(CGContext& c) {
    const CGColor blue = hsv(210, 0.65, 0.88);
    shaded(c, blue, [](CGContext& c) { ellipse(c, 10, 10, 80, 80); });
    // The dot and stem of an "i" are drawn in a single white fill.
    fill(c, CGColor::white(1), [](CGContext& c) {
        ellipse(c, 44, 22, 12, 12);
        roundedRect(c, 44, 40, 12, 38, 4);
    });
}

void feedbackIcon(CGContext& c) {
    const CGColor green = hsv(150, 0.6, 0.78);
    shaded(c, green, [](CGContext& c) { roundedRect(c, 6, 6, 88, 88, 18); });
    fill(c, CGColor::white(1), [](CGContext& c) {
        // A speech bubble with a tail at its lower left; the tail's triangle overlaps the bubble's
        // bottom edge.
        roundedRect(c, 18, 20, 64, 46, 10);
        polygon(c, {{32, 64}, {30, 82}, {48, 64}});
    });
    // Three text lines stroked in the icon's green; the last one stops at x 56 instead of 71.
    for (double y : {34.0, 44.0, 54.0})
        stroke(c, green, 3.5, [y](CGContext& c) {
            c.moveToPoint(29, y);
            c.addLineToPoint(y == 54 ? 56 : 71, y);
        });
}

void parcel(CGContext& c, const Palette& p) {
    // A kraft-coloured box with no slats.
    const CGColor kraft = p.natural(32, 0.45, 0.78);
    storageBox(c, kraft, false);
    // Redraws the lid's top face in the darker kraft tone, over the box already drawn.
    fill(c, scaled(kraft, 0.55), [](CGContext& c) { polygon(c, {{18, 40}, {82, 40}, {88, 30}, {24, 30}}); });
    // A tape strip down the front, and a white label at the lower left.
    fill(c, hsv(35, 0.25, 0.95), [](CGContext& c) { c.addRect(CGRectMake(44, 40, 12, 46)); });
    fill(c, CGColor::white(0.98), [](CGContext& c) { c.addRect(CGRectMake(24, 56, 16, 11)); });
}

// ---------------------------------------------------------------- anything else

void artwork(CGContext& c, const Bytes& digest, double width, double height) {
    // Blends bytes i..i+2 between light and light + 0.9 × (1 − light). For example, light 0.55
    // with a byte of 255 gives 0.955.
    auto tone = [&](int i, double light) {
        return CGColor::rgba(light + (1 - light) * digest[i] / 255.0 * 0.9, light + (1 - light) * digest[i + 1] / 255.0 * 0.9,
                             light + (1 - light) * digest[i + 2] / 255.0 * 0.9);
    };
    // Works in pixels, not the 100-unit box: a sky fills the whole bitmap, and a darker ground
    // covers its lower 38%.
    c.setFillColor(tone(0, 0.55));
    c.fillRect(CGRectMake(0, 0, width, height));
    c.setFillColor(tone(3, 0.35));
    c.fillRect(CGRectMake(0, height * 0.62, width, height * 0.38));
    for (int i = 0; i < 3; ++i) {
        // The radius is 12% to 30% of the shorter side. Centres sit at 20%, 50% and 80% of the
        // width and 30% to 70% of the height, chosen by bytes 9 to 11. The colours read up to byte
        // 14 of the 16-byte digest.
        const double r = (0.12 + digest[6 + i] / 255.0 * 0.18) * std::min(width, height);
        const double cx = width * (0.2 + 0.3 * i), cy = height * (0.3 + digest[9 + i] / 255.0 * 0.4);
        c.setFillColor(tone(10 + i, 0.2));
        c.fillEllipseInRect(CGRectMake(cx - r, cy - r, 2 * r, 2 * r));
    }
}

// Relies on every item figure lying between Dress and SnackPouch in Figure's order.
bool isItem(Figure f) { return f >= Figure::Dress && f <= Figure::SnackPouch; }

// Dispatches on the figure. Items receive the palette, and so does any figure that follows the
// seed; module tiles and the two fixed icons ignore it.
void drawFigure(CGContext& c, const Subject& subject, const Palette& p) {
    switch (subject.figure) {
    case Figure::Dress: dress(c, p); break;
    case Figure::Cardigan: cardigan(c, p); break;
    case Figure::TrenchCoat: trenchCoat(c, p); break;
    case Figure::Skirt: skirt(c, p); break;
    case Figure::Sneaker: sneaker(c, p); break;
    case Figure::LeatherShoe: leatherShoe(c, p); break;
    case Figure::Headphones: headphones(c, p); break;
    case Figure::PowerBank: powerBank(c, p); break;
    case Figure::TabletCase: tabletCase(c, p); break;
    case Figure::Cable: cable(c, p); break;
    case Figure::Phone: phone(c, p); break;
    case Figure::StorageBox: bambooBox(c, p); break;
    case Figure::Mug: mug(c, p); break;
    case Figure::Cushion: cushion(c, p); break;
    case Figure::Candle: candle(c, p); break;
    case Figure::GiftBox: giftBox(c, p); break;
    case Figure::Cookies: cookies(c, p); break;
    case Figure::Tea: tea(c, p); break;
    case Figure::SnackPouch: snackPouch(c, p); break;
    case Figure::FlightModule: flightModule(c); break;
    case Figure::GroupBuyModule: groupBuyModule(c); break;
    case Figure::BrandMapModule: brandMapModule(c); break;
    case Figure::AlbumModule: albumModule(c); break;
    case Figure::TopUpModule: topUpModule(c); break;
    case Figure::ShopBadge: shopBadge(c, p, subject.text); break;
    case Figure::Avatar: avatar(c, p); break;
    case Figure::InfoIcon: infoIcon(c); break;
    case Figure::FeedbackIcon: feedbackIcon(c); break;
    case Figure::Parcel: parcel(c, p); break;
    // Artwork draws nothing here, because drawPNG draws it separately in pixel space.
    case Figure::Artwork: break;
    }
}

// A plain byte substring search, so UTF-8 words match anywhere in the text.
bool contains(const std::string& text, const char* word) { return text.find(word) != std::string::npos; }

}  // namespace

Figure itemFigure(const std::string& categoryName, const std::string& title) {
    // The title's words first (the most telling first), then the category's kind.
    static const std::pair<const char*, Figure> kWords[] = {
        {"连衣裙", Figure::Dress},       {"半身裙", Figure::Skirt},       {"开衫", Figure::Cardigan},
        {"风衣", Figure::TrenchCoat},    {"外套", Figure::TrenchCoat},    {"裙", Figure::Dress},
        {"皮鞋", Figure::LeatherShoe},   {"鞋", Figure::Sneaker},         {"耳机", Figure::Headphones},
        {"移动电源", Figure::PowerBank}, {"充电宝", Figure::PowerBank},   {"保护套", Figure::TabletCase},
        {"平板", Figure::TabletCase},    {"数据线", Figure::Cable},       {"手机", Figure::Phone},
        {"收纳", Figure::StorageBox},    {"杯", Figure::Mug},             {"抱枕", Figure::Cushion},
        {"枕", Figure::Cushion},         {"蜡烛", Figure::Candle},        {"礼盒", Figure::GiftBox},
        {"饼干", Figure::Cookies},       {"茶", Figure::Tea},             {"牛肉干", Figure::SnackPouch},
    };
    // The first word in table order wins. The longer words come before the shorter ones they
    // contain, so a title with "皮鞋" gives LeatherShoe, not Sneaker, and "连衣裙" matches before "裙".
    for (const auto& [word, figure] : kWords)
        if (contains(title, word)) return figure;
    static const std::pair<const char*, Figure> kCategories[] = {
        {"女装", Figure::Dress}, {"服", Figure::Cardigan},  {"鞋", Figure::Sneaker},         {"数码", Figure::Phone},
        {"手机", Figure::Phone}, {"家居", Figure::StorageBox}, {"零食", Figure::SnackPouch}, {"食", Figure::SnackPouch},
    };
    // Reached only when the title matches no word; the category table is then searched in order.
    for (const auto& [word, figure] : kCategories)
        if (contains(categoryName, word)) return figure;
    // When neither the title nor the category matches, including when both are empty, the item is
    // drawn as a gift box.
    return Figure::GiftBox;
}

// Exact matches only; any other name, including the empty one, gives Artwork.
Figure moduleFigure(const std::string& name) {
    if (name == "flight") return Figure::FlightModule;
    if (name == "swarm") return Figure::GroupBuyModule;
    if (name == "brands") return Figure::BrandMapModule;
    if (name == "album") return Figure::AlbumModule;
    if (name == "topup") return Figure::TopUpModule;
    return Figure::Artwork;
}

Result<Bytes> drawPNG(const Subject& subject, int width, int height) {
    auto context = CGContext::createBitmap(CGSize{double(width), double(height)}, 1, true);
    // If the bitmap cannot be made, the function returns error code 8 in the LocalMarketplace
    // domain instead of drawing.
    if (!context) return NSError::make("LocalMarketplace", 8, "no bitmap");
    CGContext& c = *context;
    // The palette is built from the seed's MD5, so a seed always gives the same colours. A
    // negative view is raised to 0 for the palette.
    const Palette palette{Digest::md5(subject.seed), std::max(0, subject.view)};
    if (subject.figure == Figure::Artwork) {
        artwork(c, palette.digest, width, height);
    } else {
        // Items stand on a tinted ground; tiles, badges and icons on white, as the rows they sit in.
        c.setFillColor(isItem(subject.figure) ? palette.ground() : CGColor::white(1));
        c.fillRect(CGRectMake(0, 0, width, height));
        // The 100 x 100 box, centred and as large as the shorter side allows.
        const double scale = std::min(width, height) / 100.0;
        c.translateCTM(width / 2.0, height / 2.0);
        c.scaleCTM(scale, scale);
        c.translateCTM(-50, -50);
        if (isItem(subject.figure)) {
            // Another view: the other side, a slight turn.
            static constexpr double kTurns[] = {0, 0, -0.12, 0.1};
            // The shadow is drawn before the mirror and turn, so it stays level beneath the
            // figure.
            floorShadow(c);
            c.translateCTM(50, 50);
            // Odd views mirror the figure about x = 50. Views 2 and 3 also turn it by -0.12 and
            // 0.1 radians about the box centre.
            if (subject.view % 2) c.scaleCTM(-1, 1);
            c.rotateCTM(kTurns[subject.view % 4]);
            c.translateCTM(-50, -50);
        }
        drawFigure(c, subject, palette);
    }
    auto image = c.makeImage();
    if (!image) return NSError::make("LocalMarketplace", 8, "no image");
    // The drawn bitmap becomes an image and is encoded as PNG; if no image can be made, the
    // function returns error code 8.
    return CGImageEncodePNG(*image);
}

}  // namespace MarketplacePictures
