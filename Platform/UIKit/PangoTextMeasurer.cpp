/*
 * Measures text with Pango through one Cairo font map at 72 dpi and one context with hinting off,
 * which every layout here is made from. Fonts are kept in an LRU cache keyed by
 * TextMeasurementCache::fontKey; each entry holds a description, a loaded fontset and metrics that
 * are filled in lazily. Single-line layouts are kept in a second LRU cache keyed by the font key,
 * a NUL and the text, so the renderer can draw the same layout it measured. wrap makes a new
 * layout on each call and frees it when done. fontsChanged empties both caches and tells the font
 * map and context, so later fonts are matched again.
 */
#include "Platform/UIKit/PangoTextMeasurer.h"

#include <pango/pangocairo.h>
#include <pango/pangofc-fontmap.h>

#include <limits>
#include <optional>
#include <string>
#include <utility>

#include "Platform/Foundation/LRUCache.h"
#include "Platform/UIKit/TextMeasurementCache.h"
#include "Platform/UIKit/UIFont.h"

namespace {

// A layout the cache owns.
struct OwnedLayout {
    PangoLayout* layout = nullptr;
    // Owns one reference to the layout. The moves hand it on, and declaring them leaves the type
    // with no copy operations.
    explicit OwnedLayout(PangoLayout* l) : layout(l) {}
    OwnedLayout(OwnedLayout&& other) noexcept : layout(std::exchange(other.layout, nullptr)) {}
    OwnedLayout& operator=(OwnedLayout&& other) noexcept {
        // Swapping hands the old layout to the moved-from temporary, whose destructor unrefs it.
        // So assigning to passing frees the previous long layout.
        std::swap(layout, other.layout);
        return *this;
    }
    ~OwnedLayout() {
        if (layout) g_object_unref(layout);
    }
};

}  // namespace

// A font as Pango knows it, made once: the description every layout of it is given, the
// fontset loaded for it (which holds fontconfig's match and the faces set up at the size, so
// that Pango finds them again once its own cache has let go of the font) and its metrics,
// asked once.
struct PangoTextMeasurer::KeptFont {
    PangoFontDescription* description = nullptr;
    PangoFontset* fontset = nullptr;
    std::optional<FontMetrics> metrics;

    KeptFont(PangoFontDescription* d, PangoFontset* f) : description(d), fontset(f) {}
    // The pointers move across and are nulled in the source, so only one object frees them. The
    // metrics are plain values and are copied.
    KeptFont(KeptFont&& other) noexcept
        : description(std::exchange(other.description, nullptr)),
          fontset(std::exchange(other.fontset, nullptr)),
          metrics(other.metrics) {}
    KeptFont& operator=(KeptFont&& other) noexcept {
        // As with OwnedLayout, the replaced description and fontset are freed when the moved-from
        // object is destroyed.
        std::swap(description, other.description);
        std::swap(fontset, other.fontset);
        std::swap(metrics, other.metrics);
        return *this;
    }
    ~KeptFont() {
        if (fontset) g_object_unref(fontset);
        if (description) pango_font_description_free(description);
    }
};

struct PangoTextMeasurer::KeptFonts {
    LRUCache<KeptFont> fonts{kKeptFonts};
};

struct PangoTextMeasurer::LineLayouts {
    LRUCache<OwnedLayout> layouts{kLineLayouts};
    OwnedLayout passing{nullptr};  // the last long text's, until the next call
};

std::string PangoTextMeasurer::validUTF8(std::string_view text) {
    // Valid text is copied unchanged, so the byte offsets wrap reports match the caller's text.
    if (g_utf8_validate(text.data(), gssize(text.size()), nullptr)) return std::string(text);
    gchar* fixed = g_utf8_make_valid(text.data(), gssize(text.size()));
    std::string out(fixed);
    g_free(fixed);
    return out;
}

PangoTextMeasurer::PangoTextMeasurer()
    : lines_(std::make_unique<LineLayouts>()), fonts_(std::make_unique<KeptFonts>()) {
    PangoFontMap* map = pango_cairo_font_map_new();
    // At 72 dpi, a description's absolute size in Pango units maps one point to one unit.
    pango_cairo_font_map_set_resolution(PANGO_CAIRO_FONT_MAP(map), 72);
    fontMap_ = map;
    context_ = pango_font_map_create_context(map);
    cairo_font_options_t* options = cairo_font_options_create();
    cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
    cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
    // The options are copied into the context, so they are destroyed right after.
    pango_cairo_context_set_font_options(context_, options);
    cairo_font_options_destroy(options);
    // keptFont passes this same language when it loads a fontset.
    pango_context_set_language(context_, pango_language_from_string("zh-cn"));
}

PangoTextMeasurer::~PangoTextMeasurer() {
    // The kept layouts and fonts are released before the context and map they were made from.
    lines_.reset();
    fonts_.reset();
    if (context_) g_object_unref(context_);
    if (fontMap_) g_object_unref(static_cast<PangoFontMap*>(fontMap_));
}

void PangoTextMeasurer::fontsChanged() {
    lines_->layouts.clear();
    // The long-text layout goes too, so no layout shaped with the old fonts survives.
    lines_->passing = OwnedLayout(nullptr);
    // A registered file may answer for a face differently now.
    fonts_->fonts.clear();
    auto* map = static_cast<PangoFontMap*>(fontMap_);
    // Only a fontconfig-backed map is told to re-read its configuration. The context is marked
    // changed in every case.
    if (PANGO_IS_FC_FONT_MAP(map)) pango_fc_font_map_config_changed(PANGO_FC_FONT_MAP(map));
    pango_context_changed(context_);
}

PangoFontDescription* PangoTextMeasurer::describe(const UIFont& font) {
    PangoFontDescription* d = pango_font_description_new();
    pango_font_description_set_family(d, font.face().c_str());
    pango_font_description_set_weight(d, font.isBold() ? PANGO_WEIGHT_BOLD : PANGO_WEIGHT_NORMAL);
    pango_font_description_set_style(d, font.isItalic() ? PANGO_STYLE_ITALIC : PANGO_STYLE_NORMAL);
    // Example: 12 points gives 12 × 1024 = 12288 Pango units.
    pango_font_description_set_absolute_size(d, font.pointSize() * PANGO_SCALE);
    return d;
}

PangoTextMeasurer::KeptFont& PangoTextMeasurer::keptFont(const UIFont& font) {
    std::string key = TextMeasurementCache::fontKey(font);
    if (KeptFont* kept = fonts_->fonts.find(key)) return *kept;
    PangoFontDescription* d = describe(font);
    // The fontset is loaded and held here, not just the description, so the font stays matched
    // while it is kept. fontsMade_ counts only these misses.
    PangoFontset* fontset = pango_font_map_load_fontset(static_cast<PangoFontMap*>(fontMap_), context_, d,
                                                        pango_context_get_language(context_));
    ++fontsMade_;
    return fonts_->fonts.insert(std::move(key), KeptFont(d, fontset));
}

size_t PangoTextMeasurer::keptFonts() const { return fonts_->fonts.size(); }

PangoLayout* PangoTextMeasurer::layoutFor(std::string_view text, const UIFont& font) {
    PangoLayout* layout = pango_layout_new(context_);
    // Layouts take the kept description. Pango copies a description set on a layout.
    pango_layout_set_font_description(layout, keptFont(font).description);
    std::string t = validUTF8(text);
    pango_layout_set_text(layout, t.data(), int(t.size()));
    return layout;
}

FontMetrics PangoTextMeasurer::metrics(const UIFont& font) {
    KeptFont& kept = keptFont(font);
    // Metrics are asked of Pango once per kept font. If the font is evicted and made again, they
    // are asked again.
    if (kept.metrics) return *kept.metrics;
    PangoFontMetrics* m = pango_context_get_metrics(context_, kept.description, nullptr);
    FontMetrics out;
    out.ascender = double(pango_font_metrics_get_ascent(m)) / PANGO_SCALE;
    out.descender = -double(pango_font_metrics_get_descent(m)) / PANGO_SCALE;
    double height = double(pango_font_metrics_get_height(m)) / PANGO_SCALE;
    // Example: an ascent of 12288 and a descent of 3072 units give an ascender of 12 and a
    // descender of -3. If Pango reports a height of 0, lineHeight becomes 15 and leading 0.
    out.lineHeight = height > 0 ? height : out.ascender - out.descender;
    out.leading = std::max(0.0, out.lineHeight - (out.ascender - out.descender));
    // Both are fixed fractions of the ascender, not read from the font: an ascender of 12 gives
    // 9.6 and 7.2.
    out.capHeight = out.ascender * 0.8;
    out.xHeight = out.ascender * 0.6;
    pango_font_metrics_unref(m);
    kept.metrics = out;
    return out;
}

PangoLayout* PangoTextMeasurer::lineLayout(std::string_view text, const UIFont& font) {
    std::string key = TextMeasurementCache::fontKey(font);
    key += '\0';
    key.append(text);
    if (OwnedLayout* kept = lines_->layouts.find(key)) return kept->layout;
    PangoLayout* layout = layoutFor(text, font);
    pango_layout_set_single_paragraph_mode(layout, TRUE);
    // A text longer than kKeptLineBytes is never inserted. passing holds it, and the returned
    // pointer stays valid only until the next long text replaces it.
    if (text.size() > kKeptLineBytes) {
        lines_->passing = OwnedLayout(layout);
        return layout;
    }
    return lines_->layouts.insert(std::move(key), OwnedLayout(layout)).layout;
}

size_t PangoTextMeasurer::keptLineLayouts() const { return lines_->layouts.size(); }

double PangoTextMeasurer::lineWidth(std::string_view text, const UIFont& font) {
    PangoRectangle logical;
    pango_layout_get_extents(lineLayout(text, font), nullptr, &logical);
    // Logical width in Pango units over 1024: 20480 units is 20 points.
    return double(logical.width) / PANGO_SCALE;
}

std::vector<TextLine> PangoTextMeasurer::wrap(std::string_view text, const UIFont& font, double width,
                                              UILineBreakMode mode) {
    std::vector<TextLine> lines;
    // An empty text gives no lines, not one empty line.
    if (text.empty()) return lines;
    std::string valid = validUTF8(text);
    PangoLayout* layout = layoutFor(valid, font);
    // A width past what Pango's units hold (FLT_MAX stands for "unbounded") does not wrap at all.
    const double units = std::max(0.0, width) * PANGO_SCALE;
    // Negative widths count as 0. Example: a width of 100 gives 102400 units, while FLT_MAX × 1024
    // exceeds INT_MAX and so gives -1, which turns wrapping off.
    pango_layout_set_width(layout, units < double(std::numeric_limits<int>::max()) ? int(units) : -1);
    // Every mode but character wrap, truncation modes included, breaks at words and falls back to
    // characters. Truncation is not done here.
    pango_layout_set_wrap(layout, mode == UILineBreakModeCharacterWrap ? PANGO_WRAP_CHAR : PANGO_WRAP_WORD_CHAR);
    int count = pango_layout_get_line_count(layout);
    for (int i = 0; i < count; ++i) {
        PangoLayoutLine* line = pango_layout_get_line_readonly(layout, i);
        PangoRectangle logical;
        pango_layout_line_get_extents(line, nullptr, &logical);
        size_t begin = size_t(line->start_index), end = size_t(line->start_index + line->length);
        // Byte offsets are those of the validated text; they equal the input's when it was valid.
        lines.push_back({std::min(begin, text.size()), std::min(end, text.size()), double(logical.width) / PANGO_SCALE});
    }
    g_object_unref(layout);
    return lines;
}
