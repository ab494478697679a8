#include "Platform/Renderer/PangoTextDrawer.h"

#include <pango/pangocairo.h>

#include <memory>

#include "Platform/CoreGraphics/CGContext.h"
#include "Platform/UIKit/CTFrame.h"
#include "Platform/UIKit/CTRun.h"
#include "Platform/UIKit/NSAttributedString.h"
#include "Platform/UIKit/PangoTextMeasurer.h"
#include "Platform/UIKit/UIColor.h"
#include "Platform/UIKit/UIFont.h"

namespace {

// A layout of the measurer's context in the font, one paragraph.
PangoLayout* newLayout(PangoContext* context, const UIFont& font) {
    PangoLayout* layout = pango_layout_new(context);
    PangoFontDescription* description = PangoTextMeasurer::describe(font);
    pango_layout_set_font_description(layout, description);
    pango_font_description_free(description);
    pango_layout_set_single_paragraph_mode(layout, TRUE);
    return layout;
}

// A run's text without its line breaks: the line that ends with one draws no glyph for it
// (a single paragraph would show "↵"); the break has no width in the line.
std::string withoutLineBreaks(std::string text) {
    for (const char* mark : {"\r", "\n", "\u2028", "\u2029"})
        for (size_t at = text.find(mark); at != std::string::npos; at = text.find(mark, at)) text.erase(at, std::string_view(mark).size());
    return text;
}

double layoutBaseline(PangoLayout* layout) { return double(pango_layout_get_baseline(layout)) / PANGO_SCALE; }

// Text measured by other metrics (the fixed ones of tests) keeps their geometry: glyphs
// wider than the measured width are narrowed into it, so that a view sized to its text
// does not cut them and a run does not run into the next.
void narrowToMeasuredWidth(cairo_t* cr, PangoLayout* layout, double measured) {
    if (dynamic_cast<PangoTextMeasurer*>(&TextMeasurer::installed()) || measured <= 0) return;
    PangoRectangle logical;
    pango_layout_get_extents(layout, nullptr, &logical);
    double shaped = double(logical.width) / PANGO_SCALE;
    if (shaped > measured) cairo_scale(cr, measured / shaped, 1);
}

}  // namespace

void PangoTextDrawer::install() {
    setTextDrawer(&PangoTextDrawer::draw);
    CTFrame::setRunDrawer(&PangoTextDrawer::drawRun);
}

PangoTextMeasurer& PangoTextDrawer::pangoMeasurer() {
    if (auto* installed = dynamic_cast<PangoTextMeasurer*>(&TextMeasurer::installed())) return *installed;
    // Another measurer is installed (tests measure with fixed metrics): glyphs still
    // come from Pango, placed on the lines that measurer laid out.
    static PangoTextMeasurer own;
    return own;
}

void PangoTextDrawer::draw(CGContext& ctx, const UITextDrawRequest& request) {
    if (!request.font || request.text.empty()) return;
    const UIFont& font = *request.font;
    CGRect rect = CGRectStandardize(request.rect);
    auto lines = layoutTextInSize(request.text, font, rect.size, request.lineBreakMode, 0);
    if (lines.empty()) return;
    FontMetrics metrics = TextMeasurer::shared().metrics(font);
    PangoTextMeasurer& pango = pangoMeasurer();

    ctx.paintWithFillColor([&](cairo_t* cr) {
        for (size_t i = 0; i < lines.size(); ++i) {
            // The line as it was shaped when it was measured.
            PangoLayout* layout = pango.lineLayout(withoutLineBreaks(std::string(lines[i].text)), font);
            double width = lines[i].width;
            double x = rect.origin.x;
            if (request.alignment == UITextAlignmentCenter) x += (rect.size.width - width) / 2;
            else if (request.alignment == UITextAlignmentRight) x += rect.size.width - width;
            // The baseline sits where the measured line box puts it.
            double baseline = rect.origin.y + double(i) * metrics.lineHeight + metrics.ascender;
            cairo_save(cr);
            cairo_translate(cr, x, baseline - layoutBaseline(layout));
            narrowToMeasuredWidth(cr, layout, width);
            cairo_move_to(cr, 0, 0);
            pango_cairo_show_layout(cr, layout);
            cairo_restore(cr);
        }
    });
}

void PangoTextDrawer::drawRun(CGContext& ctx, const NSAttributedString& text, const CTRun& run, CGPoint origin) {
    if (run.runDelegate() || run.stringRange().length == 0) return;
    auto runText = text.attributedSubstringFromRange(run.stringRange());
    if (!runText || runText->string().empty()) return;
    static const auto fallback = UIFont::fontWithNameSize("Helvetica", 12);
    auto font = run.font() ? run.font() : fallback;
    if (!font) return;
    auto colour = run.attributes().get(kCTForegroundColorAttributeName).objectAs<UIColor>();
    int64_t underline = run.attributes().get(kCTUnderlineStyleAttributeName).integerValue();

    PangoLayout* layout = newLayout(pangoMeasurer().context(), *font);
    std::string utf8 = withoutLineBreaks(PangoTextMeasurer::validUTF8(runText->string()));
    if (utf8.empty()) {
        g_object_unref(layout);
        return;
    }
    pango_layout_set_text(layout, utf8.data(), int(utf8.size()));
    if (underline != kCTUnderlineStyleNone) {
        PangoAttrList* list = pango_attr_list_new();
        pango_attr_list_insert(list, pango_attr_underline_new(underline == kCTUnderlineStyleDouble ? PANGO_UNDERLINE_DOUBLE
                                                                                                   : PANGO_UNDERLINE_SINGLE));
        pango_layout_set_attributes(layout, list);
        pango_attr_list_unref(list);
    }
    ctx.saveGState();
    ctx.setFillColor(colour ? colour->CGColor() : CGColor::white(0));
    // Upright glyphs in the flipped (y up) space of the frame.
    ctx.translateCTM(origin.x, origin.y);
    ctx.scaleCTM(1, -1);
    ctx.paintWithFillColor([&](cairo_t* cr) {
        narrowToMeasuredWidth(cr, layout, run.width());
        cairo_move_to(cr, 0, -layoutBaseline(layout));
        pango_cairo_show_layout(cr, layout);
    });
    ctx.restoreGState();
    g_object_unref(layout);
}
