// The text measurer of the application: Pango on fontconfig and FreeType, with
// hinting switched off so that widths do not depend on the screen, at 72 dpi so
// that one point is one unit. The renderer draws with the same context, and draws
// a line of text with the very layout that measured it: single lines are shaped once
// and kept (kLineLayouts of them, the least recently used forgotten; a text longer than
// kKeptLineBytes, which no drawn line is, only until the next call). A font is made once per
// face, traits and size and kept (kKeptFonts of them, the least recently used forgotten): its
// description, the fonts Pango loaded for it and its metrics. Making one costs about a
// millisecond (fontconfig's match and the faces set up at that size), so a text of a size met
// before costs none of it again, however many other sizes came in between (Pango's own cache
// lets go of a font after a few hundred others). Main thread only.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "Platform/UIKit/TextMeasurer.h"

typedef struct _PangoContext PangoContext;
typedef struct _PangoFontDescription PangoFontDescription;
typedef struct _PangoLayout PangoLayout;

class PangoTextMeasurer : public TextMeasurer {
public:
    static constexpr size_t kLineLayouts = 1024;
    // Long texts are measured on one line to be cut to a line's width; their large layouts,
    // were they kept, would slow all later text work (by half, seen with a 600 KB label).
    static constexpr size_t kKeptLineBytes = 4096;
    // Fonts kept: far more than a screen or a page document within its budget uses.
    static constexpr size_t kKeptFonts = 1024;

    PangoTextMeasurer();
    ~PangoTextMeasurer() override;

    FontMetrics metrics(const UIFont& font) override;
    double lineWidth(std::string_view text, const UIFont& font) override;
    std::vector<TextLine> wrap(std::string_view text, const UIFont& font, double width, UILineBreakMode mode) override;
    void fontsChanged() override;

    PangoContext* context() const { return context_; }
    // The text set on one line (one paragraph) in the font, shaped: kept, and valid
    // until the next call.
    PangoLayout* lineLayout(std::string_view text, const UIFont& font);
    size_t keptLineLayouts() const;
    // Fonts kept now, and fonts made since this measurer was made (each face, traits and size
    // once while it is kept).
    size_t keptFonts() const;
    size_t fontsMade() const { return fontsMade_; }
    // A new description of the font (the caller frees it with pango_font_description_free).
    static PangoFontDescription* describe(const UIFont& font);
    // Pango wants valid UTF-8: invalid bytes become U+FFFD, so measuring and drawing never fail.
    static std::string validUTF8(std::string_view text);

private:
    struct KeptFont;
    struct KeptFonts;
    // The font kept for this face, traits and size, made now when it is not.
    KeptFont& keptFont(const UIFont& font);
    PangoLayout* layoutFor(std::string_view text, const UIFont& font);
    void* fontMap_ = nullptr;
    PangoContext* context_ = nullptr;
    struct LineLayouts;
    std::unique_ptr<LineLayouts> lines_;
    std::unique_ptr<KeptFonts> fonts_;
    size_t fontsMade_ = 0;
};
