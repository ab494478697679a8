#include "Platform/Renderer/PangoTextDrawer.h"

#include <pango/pangocairo.h>

#include <memory>

#include "Platform/CoreGraphics/CGContext.h"
#include "Platform/UIKit/PangoTextMeasurer.h"
#include "Platform/UIKit/UIFont.h"

void PangoTextDrawer::install() { setTextDrawer(&PangoTextDrawer::draw); }

PangoTextMeasurer& PangoTextDrawer::pangoMeasurer() {
    if (auto* shared = dynamic_cast<PangoTextMeasurer*>(&TextMeasurer::shared())) return *shared;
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

    PangoContext* context = pangoMeasurer().context();
    PangoLayout* layout = pango_layout_new(context);
    PangoFontDescription* description = PangoTextMeasurer::describe(font);
    pango_layout_set_font_description(layout, description);
    pango_font_description_free(description);
    pango_layout_set_single_paragraph_mode(layout, TRUE);

    ctx.paintWithFillColor([&](cairo_t* cr) {
        for (size_t i = 0; i < lines.size(); ++i) {
            std::string text = PangoTextMeasurer::validUTF8(lines[i].text);
            pango_layout_set_text(layout, text.data(), int(text.size()));
            double width = lines[i].width;
            double x = rect.origin.x;
            if (request.alignment == UITextAlignmentCenter) x += (rect.size.width - width) / 2;
            else if (request.alignment == UITextAlignmentRight) x += rect.size.width - width;
            // The baseline sits where the measured line box puts it.
            double baseline = rect.origin.y + double(i) * metrics.lineHeight + metrics.ascender;
            double layoutBaseline = double(pango_layout_get_baseline(layout)) / PANGO_SCALE;
            cairo_move_to(cr, x, baseline - layoutBaseline);
            pango_cairo_show_layout(cr, layout);
        }
    });
    g_object_unref(layout);
}
