/*
 * Paints the platform's look for built-in controls, choosing by each view's dynamic type and
 * drawing in the view's own space from its bounds and fixed colours. The renderer calls three
 * hooks per view: paintBackground before drawRect (text field borders), paintContent after it
 * (caret, spinner, button glyphs and pressed fill, switch, page dots, cell accessories) and
 * paintOverlay after the subviews (table separators). In paintContent each type test returns once
 * it matches, so the cell-accessory check is reached only by views of none of those types.
 * changesWithTime tells the renderer which views must be drawn again while they animate; the
 * spinner reads the media clock to pick its lead spoke.
 */
#include "Platform/Renderer/PlatformViewPainter.h"

#include <algorithm>
#include <cmath>

#include "Platform/CoreGraphics/CGContext.h"
#include "Platform/QuartzCore/CAClock.h"
#include "Platform/UIKit/UIActivityIndicatorView.h"
#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UIColor.h"
#include "Platform/UIKit/UIImageView.h"
#include "Platform/UIKit/UIPageControl.h"
#include "Platform/UIKit/UISwitch.h"
#include "Platform/UIKit/UITableView.h"
#include "Platform/UIKit/UITableViewCell.h"
#include "Platform/UIKit/UITextEditing.h"
#include "Platform/UIKit/UITextField.h"

namespace {

// kSelectionBlue fills pressed rounded-rect buttons and the caret; kButtonBlue is the switch's on
// track and the disc of the disclosure and add glyphs.
const CGColor kSelectionBlue = CGColor::rgba(0.02, 0.45, 0.96);
const CGColor kButtonBlue = CGColor::rgba(0.22, 0.46, 0.84);
const CGColor kAccessoryGray = CGColor::white(0.5);
const CGColor kCheckBlue = CGColor::rgba(0.2, 0.31, 0.52);
const CGColor kDeleteRed = CGColor::rgba(0.86, 0.16, 0.13);
const CGColor kInsertGreen = CGColor::rgba(0.3, 0.69, 0.25);

// Strokes one open path through the points in order, with the given colour and width; a single
// point only moves the pen, so nothing is drawn.
void strokePolyline(CGContext& ctx, const CGColor& colour, double width, std::initializer_list<CGPoint> points) {
    ctx.setStrokeColor(colour);
    ctx.setLineWidth(width);
    ctx.beginPath();
    bool first = true;
    for (CGPoint p : points) {
        if (first) ctx.moveToPoint(p.x, p.y);
        else ctx.addLineToPoint(p.x, p.y);
        first = false;
    }
    ctx.strokePath();
}

// Twelve spokes, the leading one brightest; one turn a second on the run loop's clock.
void paintActivityIndicator(UIActivityIndicatorView& v, CGContext& ctx) {
    CGRect b = v.bounds();
    double size = std::min(b.size.width, b.size.height);
    if (size <= 0) return;
    CGColor colour = v.activityIndicatorViewStyle() == UIActivityIndicatorViewStyleGray ? CGColor::white(0.45)
                                                                                      : CGColor::white(1);
    // The lead spoke is the fraction of the current second times 12: at 3.4 s, 0.4 × 12 = 4.8, so
    // spoke 4 leads. A stopped indicator keeps spoke 0.
    int lead = v.isAnimating() ? int(std::fmod(CACurrentMediaTime(), 1.0) * 12) % 12 : 0;
    double cx = CGRectGetMidX(b), cy = CGRectGetMidY(b), r = size / 2;
    for (int i = 0; i < 12; ++i) {
        // Spoke 0 points up (−π/2) and each later spoke is 30° further round.
        double angle = -M_PI / 2 + i * M_PI / 6;
        // Steps spoke i trails the lead, wrapping round: lead 4, spoke 6 gives (4 − 6 + 12) % 12 =
        // 10.
        int behind = (lead - i + 12) % 12;
        // Fades 0.07 per step with a floor of 0.25: 10 steps behind gives 0.3, 11 gives 0.23
        // raised to 0.25. A stopped indicator draws every spoke at 0.6.
        double alpha = v.isAnimating() ? std::max(0.25, 1.0 - behind * 0.07) : 0.6;
        double c = std::cos(angle), s = std::sin(angle);
        // Each spoke runs from 45% to 92% of the radius and is 9% of the smaller side wide; the
        // fade multiplies the style colour's own alpha.
        strokePolyline(ctx, colour.withAlpha(colour.alpha * alpha), size * 0.09,
                       {{cx + c * r * 0.45, cy + s * r * 0.45}, {cx + c * r * 0.92, cy + s * r * 0.92}});
    }
}

void paintSwitch(UISwitch& v, CGContext& ctx) {
    // Inset by half a point so the 1-point outline stroked on this rect stays inside the bounds.
    CGRect b = CGRectInset(v.bounds(), 0.5, 0.5);
    double radius = b.size.height / 2;
    ctx.setFillColor(v.isOn() ? kButtonBlue : CGColor::white(0.93));
    ctx.beginPath();
    ctx.addRoundedRect(b, radius);
    ctx.fillPath();
    ctx.setStrokeColor(CGColor::white(0.6));
    ctx.setLineWidth(1);
    ctx.beginPath();
    ctx.addRoundedRect(b, radius);
    ctx.strokePath();
    double knob = b.size.height;
    // The knob is a circle as tall as the track, at the right end when on and at the left end when
    // off.
    CGRect k = CGRectMake(v.isOn() ? CGRectGetMaxX(b) - knob : b.origin.x, b.origin.y, knob, knob);
    ctx.setFillColor(CGColor::white(1));
    ctx.fillEllipseInRect(k);
    ctx.setStrokeColor(CGColor::white(0.55));
    ctx.beginPath();
    // A rounded rect whose radius is half its side is a circle; it outlines the knob with the
    // width of 1 set for the track.
    ctx.addRoundedRect(k, knob / 2);
    ctx.strokePath();
}

void paintPageControl(UIPageControl& v, CGContext& ctx) {
    if (!v.showsDots()) return;
    int pages = v.numberOfPages();
    CGRect b = v.bounds();
    // Total width of the row of dots, which is centred on the bounds' midpoint. With zero pages
    // the loop below draws nothing.
    double width = pages * UIPageControl::kDotSize + (pages - 1) * UIPageControl::kDotSpacing;
    double x = CGRectGetMidX(b) - width / 2, y = CGRectGetMidY(b) - UIPageControl::kDotSize / 2;
    for (int i = 0; i < pages; ++i) {
        // The displayed page's dot is opaque white; every other dot is white at 0.3.
        ctx.setFillColor(CGColor::white(1, i == v.displayedPage() ? 1 : 0.3));
        ctx.fillEllipseInRect(CGRectMake(x + i * (UIPageControl::kDotSize + UIPageControl::kDotSpacing), y,
                                         UIPageControl::kDotSize, UIPageControl::kDotSize));
    }
}

// The round glyph of the detail disclosure, info and add buttons.
void paintButtonGlyph(UIButton& v, CGContext& ctx) {
    CGRect b = v.bounds();
    // The glyph is designed on a 22-point grid: d is capped at 22 and by the smaller side, and u
    // scales the grid, so an 11-point button gets u = 0.5 and strokes 1.5 wide.
    double d = std::min({b.size.width, b.size.height, 22.0});
    if (d <= 0) return;
    CGRect circle = CGRectMake(CGRectGetMidX(b) - d / 2, CGRectGetMidY(b) - d / 2, d, d);
    double cx = CGRectGetMidX(b), cy = CGRectGetMidY(b), u = d / 22;
    UIButtonType type = v.buttonType();
    CGColor disc = type == UIButtonTypeInfoLight ? CGColor::white(1)
                   : type == UIButtonTypeInfoDark ? CGColor::white(0.35)
                                                   : kButtonBlue;
    CGColor mark = type == UIButtonTypeInfoLight ? CGColor::white(0.2) : CGColor::white(1);
    // A pressed button shows its disc at 0.6 alpha; the mark keeps its colour.
    if (v.isHighlighted()) disc = disc.withAlpha(0.6);
    ctx.setFillColor(disc);
    ctx.fillEllipseInRect(circle);
    switch (type) {
        case UIButtonTypeDetailDisclosure:
            // A chevron pointing right, 10 units tall.
            strokePolyline(ctx, mark, 3 * u, {{cx - 2 * u, cy - 5 * u}, {cx + 3 * u, cy}, {cx - 2 * u, cy + 5 * u}});
            break;
        case UIButtonTypeContactAdd:
            strokePolyline(ctx, mark, 3 * u, {{cx - 6 * u, cy}, {cx + 6 * u, cy}});
            strokePolyline(ctx, mark, 3 * u, {{cx, cy - 6 * u}, {cx, cy + 6 * u}});
            break;
        // A dot above a bar, filled with the mark colour.
        default:  // the info buttons: "i"
            ctx.setFillColor(mark);
            ctx.fillEllipseInRect(CGRectMake(cx - 1.7 * u, cy - 7 * u, 3.4 * u, 3.4 * u));
            ctx.fillRect(CGRectMake(cx - 1.5 * u, cy - 2 * u, 3 * u, 9 * u));
            break;
    }
}

// The editing control of a cell in a table being edited: a red disc with a white bar
// (delete), a green one with a white cross (insert), in the middle of the control.
void paintCellEditingControl(UIButton& v, UITableViewCell& cell, CGContext& ctx) {
    // Only the button the cell holds as its editing control is painted; other buttons in the cell
    // fall through to the type switch in paintButton.
    if (cell.editingControl().get() != &v) return;
    const bool insert = cell.editingStyleInternal() == UITableViewCellEditingStyleInsert;
    CGRect b = v.bounds();
    // Keeps a 2-point margin on each side, capped at 22; a control 4 points or smaller draws
    // nothing.
    double d = std::min({b.size.width - 4, b.size.height - 4, 22.0});
    if (d <= 0) return;
    double cx = CGRectGetMidX(b), cy = CGRectGetMidY(b), u = d / 22;
    ctx.setFillColor(insert ? kInsertGreen : kDeleteRed);
    ctx.fillEllipseInRect(CGRectMake(cx - d / 2, cy - d / 2, d, d));
    ctx.setFillColor(CGColor::white(1));
    ctx.fillRect(CGRectMake(cx - 6 * u, cy - 1.5 * u, 12 * u, 3 * u));
    if (insert) ctx.fillRect(CGRectMake(cx - 1.5 * u, cy - 6 * u, 3 * u, 12 * u));
}

void paintButton(UIButton& v, CGContext& ctx) {
    // The editing control is painted first, then the type switch below still runs for the same
    // button.
    if (auto* cell = dynamic_cast<UITableViewCell*>(v.superviewPointer())) paintCellEditingControl(v, *cell, ctx);
    switch (v.buttonType()) {
        case UIButtonTypeRoundedRect:
            if (v.isHighlighted()) {
                ctx.setFillColor(kSelectionBlue);
                ctx.beginPath();
                ctx.addRoundedRect(v.bounds(), v.layer()->cornerRadius());
                ctx.fillPath();
            }
            break;
        case UIButtonTypeDetailDisclosure:
        case UIButtonTypeInfoLight:
        case UIButtonTypeInfoDark:
        case UIButtonTypeContactAdd: paintButtonGlyph(v, ctx); break;
        default: break;
    }
}

// The accessory view a cell built for its accessory type is a plain transparent
// view; its chevron or check mark is drawn here.
void paintCellAccessory(UIView& v, UITableViewCell& cell, CGContext& ctx) {
    // Only the view the cell currently shows as its accessory is considered.
    if (cell.currentAccessoryView().get() != &v) return;
    bool editing = cell.isEditing();
    // When the cell shows a custom accessory view for its current mode, nothing is drawn; the
    // chevron and check mark belong to the plain view built for an accessory type.
    if (editing ? cell.editingAccessoryView() : cell.accessoryView()) return;
    auto type = editing ? cell.editingAccessoryType() : cell.accessoryType();
    CGRect b = v.bounds();
    if (type == UITableViewCellAccessoryDisclosureIndicator) {
        // The chevron is inset 2 points on the left, 3 on the right and 1 at top and bottom, with
        // its tip at the vertical middle.
        double x = b.origin.x + 2, w = b.size.width - 5, h = b.size.height - 2;
        // On a highlighted or selected cell the mark turns white.
        strokePolyline(ctx, cell.isHighlighted() || cell.isSelected() ? CGColor::white(1) : kAccessoryGray, 2.5,
                       {{x, b.origin.y + 1}, {x + w, b.origin.y + 1 + h / 2}, {x, b.origin.y + 1 + h}});
    } else if (type == UITableViewCellAccessoryCheckmark) {
        double x = b.origin.x, y = b.origin.y, w = b.size.width, h = b.size.height;
        strokePolyline(ctx, cell.isHighlighted() || cell.isSelected() ? CGColor::white(1) : kCheckBlue, 2.5,
                       {{x + w * 0.1, y + h * 0.55}, {x + w * 0.4, y + h * 0.85}, {x + w * 0.95, y + h * 0.1}});
    }
}

void paintTextFieldBorder(UITextField& field, CGContext& ctx) {
    // A field with a background image draws no border style.
    if (field.background()) return;
    CGRect b = CGRectInset(field.borderRectForBounds(field.bounds()), 0.5, 0.5);
    double radius = 0;
    CGColor line = CGColor::white(0);
    // Each style sets the corner radius and line colour. The line style keeps a square black
    // outline with no fill; the others fill white under their outline.
    switch (field.borderStyle()) {
        case UITextBorderStyleNone: return;
        case UITextBorderStyleLine: break;
        case UITextBorderStyleBezel: line = CGColor::white(0.45); break;
        case UITextBorderStyleRoundedRect: radius = 7, line = CGColor::white(0.65); break;
    }
    if (field.borderStyle() != UITextBorderStyleLine) {
        ctx.setFillColor(CGColor::white(1));
        ctx.beginPath();
        ctx.addRoundedRect(b, radius);
        ctx.fillPath();
    }
    ctx.setStrokeColor(line);
    ctx.setLineWidth(1);
    ctx.beginPath();
    ctx.addRoundedRect(b, radius);
    ctx.strokePath();
}

// A steady caret at the insertion point while the field is edited.
void paintCaret(UITextField& field, CGContext& ctx) {
    // A caret is drawn only while editing with an empty selection.
    if (!field.isEditing() || field.selectedRange().length > 0) return;
    const UIFont& font = *field.font();
    CGRect r = field.editingRectForBounds(field.bounds());
    // The line is placed as the field places its text.
    double line = std::ceil(font.lineHeight());
    double y = r.origin.y;
    if (field.contentVerticalAlignment() == UIControlContentVerticalAlignmentCenter)
        y += std::floor((r.size.height - line) / 2);
    else if (field.contentVerticalAlignment() == UIControlContentVerticalAlignmentBottom)
        y = CGRectGetMaxY(r) - line;
    r = CGRectMake(r.origin.x, y, r.size.width, line);
    // A secure field shows a dot for each character: the caret stands after the dots.
    std::string text = field.text();
    // The text is replaced by one dot per character, so the measured prefix below is a run of
    // dots.
    if (field.isSecureTextEntry()) {
        text.clear();
        for (size_t i = 0, n = UITextEditing::length(field.text()); i < n; ++i) text += "\u25CF";
    }
    size_t length = UITextEditing::length(text);
    // The caret index is clamped to the text length; the prefix is the text with everything from
    // the caret on removed.
    size_t at = std::min<size_t>(field.selectedRange().location, length);
    std::string before = UITextEditing::replaceRange(text, NSMakeRange(at, length - at), "");
    auto& measurer = TextMeasurer::shared();
    // The prefix width places the caret, while the width of the whole line gives the alignment
    // offset, as for the drawn text.
    double whole = measurer.lineWidth(text, font), prefix = measurer.lineWidth(before, font);
    double x = r.origin.x + prefix;
    if (field.textAlignment() == UITextAlignmentCenter) x += (r.size.width - whole) / 2;
    else if (field.textAlignment() == UITextAlignmentRight) x += r.size.width - whole;
    ctx.setFillColor(kSelectionBlue);
    // The 2-point caret is held back so that it never passes the editing rect's right edge.
    ctx.fillRect(CGRectMake(std::min(x, CGRectGetMaxX(r) - 2), r.origin.y, 2, r.size.height));
}

// Draws a 1-point line along the bottom edge of each visible cell, using the cell frames in the
// table's space. Painted over the subviews, so the cells never cover it; without a separator
// colour the line is light gray (0.88).
void paintSeparators(UITableView& table, CGContext& ctx) {
    if (table.separatorStyle() == UITableViewCellSeparatorStyleNone) return;
    auto colour = table.separatorColor() ? table.separatorColor()->CGColor() : CGColor::white(0.88);
    ctx.setFillColor(colour);
    for (auto& view : table.subviews()) {
        auto* cell = dynamic_cast<UITableViewCell*>(view.get());
        if (!cell || cell->isHidden()) continue;
        CGRect f = cell->frame();
        ctx.fillRect(CGRectMake(f.origin.x, CGRectGetMaxY(f) - 1, f.size.width, 1));
    }
}

}  // namespace

void PlatformViewPainter::paintBackground(UIView& view, CGContext& ctx) {
    if (auto* field = dynamic_cast<UITextField*>(&view)) paintTextFieldBorder(*field, ctx);
}

// Stops at the first matching control type, so each view gets at most one of these looks.
void PlatformViewPainter::paintContent(UIView& view, CGContext& ctx) {
    if (auto* field = dynamic_cast<UITextField*>(&view)) return paintCaret(*field, ctx);
    if (auto* indicator = dynamic_cast<UIActivityIndicatorView*>(&view)) return paintActivityIndicator(*indicator, ctx);
    if (auto* button = dynamic_cast<UIButton*>(&view)) return paintButton(*button, ctx);
    if (auto* toggle = dynamic_cast<UISwitch*>(&view)) return paintSwitch(*toggle, ctx);
    if (auto* dots = dynamic_cast<UIPageControl*>(&view)) return paintPageControl(*dots, ctx);
    // A view of none of the types above may be its cell's accessory view.
    if (auto* cell = dynamic_cast<UITableViewCell*>(view.superviewPointer())) paintCellAccessory(view, *cell, ctx);
}

void PlatformViewPainter::paintOverlay(UIView& view, CGContext& ctx) {
    if (auto* table = dynamic_cast<UITableView*>(&view)) paintSeparators(*table, ctx);
}

// Only a running activity indicator or an image view that is animating changes by itself; other
// views are redrawn only when changed.
bool PlatformViewPainter::changesWithTime(const UIView& view) {
    if (auto* indicator = dynamic_cast<const UIActivityIndicatorView*>(&view)) return indicator->isAnimating();
    if (auto* images = dynamic_cast<const UIImageView*>(&view)) return images->isAnimating();
    return false;
}
