// The one interface behind every text measurement of the platform: single-line
// widths, wrapping into lines, and font metrics. The application uses the Pango
// measurer (the renderer draws with the same layouts); tests install the
// fixed-metric measurer so that geometry is the same on every machine. Either way
// its answers are remembered (see TextMeasurementCache).
#pragma once

#include <memory>
#include <string_view>
#include <vector>

class TextMeasurementCache;
class UIFont;

enum UILineBreakMode {
    UILineBreakModeWordWrap = 0,
    UILineBreakModeCharacterWrap = 1,
    UILineBreakModeClip = 2,
    UILineBreakModeHeadTruncation = 3,
    UILineBreakModeTailTruncation = 4,
    UILineBreakModeMiddleTruncation = 5,
};

struct FontMetrics {
    double ascender = 0;   // above the baseline, positive
    double descender = 0;  // below the baseline, negative
    double leading = 0;
    double lineHeight = 0;  // ascender - descender + leading
    double capHeight = 0;
    double xHeight = 0;
};

// One wrapped line: a byte range of the UTF-8 text and its width (trailing blanks not counted).
struct TextLine {
    size_t begin = 0, end = 0;
    double width = 0;
};

class TextMeasurer {
public:
    virtual ~TextMeasurer() = default;
    virtual FontMetrics metrics(const UIFont& font) = 0;
    // The width of the text set on one line (line breaks are not obeyed).
    virtual double lineWidth(std::string_view text, const UIFont& font) = 0;
    // The text broken into lines no wider than width: at word boundaries (a word wider
    // than the line is broken between characters) for every mode but character wrap,
    // which breaks between any two characters. Line feeds always break.
    virtual std::vector<TextLine> wrap(std::string_view text, const UIFont& font, double width, UILineBreakMode mode) = 0;
    // Font files were registered.
    virtual void fontsChanged() {}

    // The installed measurer's answers, remembered (TextMeasurementCache); the Pango
    // measurer answers unless another was installed.
    static TextMeasurer& shared();
    static TextMeasurementCache& cache();
    // The measurer itself, behind the remembered answers.
    static TextMeasurer& installed();
    // Installs a measurer (null: the Pango one); what was remembered is forgotten.
    // Measuring must not be under way on another thread.
    static void setShared(std::shared_ptr<TextMeasurer> measurer);
};
