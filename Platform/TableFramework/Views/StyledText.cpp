/*
 * Turns a small XHTML subset (parsed with expat) or plain text into runs, lays the runs out into
 * positioned frames and draws them. setFont, setWidth and loaded images set needsLayout_. size,
 * frames, lineWidths and drawAtPoint call layoutIfNeeded first, so layout runs only after a
 * change. layout resolves each run's font and colour through the global style sheet, feeds text
 * unit by unit and images to LineBuilder up to width_, then sets every frame on its line's
 * baseline. Remote images are requested during layout with this text as delegate; their arrival
 * marks layout needed and tells the delegate.
 */
#include "Platform/TableFramework/Views/StyledText.h"

#include <expat.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "Platform/Network/URLCache.h"
#include "Platform/TableFramework/Network/URLImageResponse.h"
#include "Platform/TableFramework/Network/URLRequest.h"
#include "Platform/TableFramework/Style/StyleSheet.h"
#include "Platform/TableFramework/Style/TextStyle.h"
#include "Platform/UIKit/TextMeasurer.h"
#include "Platform/UIKit/UIColor.h"
#include "Platform/UIKit/UIFont.h"
#include "Platform/UIKit/UIGraphics.h"
#include "Platform/UIKit/UIImage.h"
#include "Platform/UIKit/UIStringDrawing.h"

QD_IMPLEMENT_CLASS(StyledText)

namespace {

// ------------------------------------------------------------------ parsing

struct Parser {
    std::vector<StyledTextRun> runs;
    // Class stack seeded with the empty outer class; each start tag pushes one and each end tag
    // pops one, never the seed.
    std::vector<std::string> classes{""};
    // Set on too deep nesting or on a document type; the parse then fails even when expat
    // succeeds.
    bool failed = false;
    bool lastWasSpace = true;  // collapse leading blanks
    XML_Parser parser = nullptr;

    // attrs is expat's null-terminated list of alternating names and values; the first match wins.
    static const char* attribute(const char** attrs, const char* name) {
        for (int i = 0; attrs[i]; i += 2)
            if (std::strcmp(attrs[i], name) == 0) return attrs[i + 1];
        return nullptr;
    }
    // Missing, unparsable, non-positive, infinite or NaN sizes give 0 (the picture's size); others
    // are capped at 10000. E.g. "16px" gives 16, "-3" gives 0.
    static double number(const char* text) {
        if (!text) return 0;
        char* end = nullptr;
        double v = std::strtod(text, &end);
        return std::isfinite(v) && v > 0 ? std::min(v, 10000.0) : 0;
    }

    // Collapses each run of blanks, tabs, CR and LF to one blank; lastWasSpace carries across
    // calls because expat may deliver one text in pieces. E.g. "a \n  b" gives "a b".
    void text(const char* s, int len) {
        std::string out;
        for (int i = 0; i < len; ++i) {
            const char c = s[i];
            const bool space = c == ' ' || c == '\n' || c == '\r' || c == '\t';
            if (space) {
                if (!lastWasSpace) out.push_back(' ');
                lastWasSpace = true;
            } else {
                out.push_back(c);
                lastWasSpace = false;
            }
        }
        if (out.empty()) return;
        if (!runs.empty() && runs.back().kind == StyledTextRun::Text && runs.back().className == classes.back())
            runs.back().text += out;
        else
            runs.push_back({StyledTextRun::Text, out, classes.back(), {}, 0, 0});
    }

    void start(const char* name, const char** attrs) {
        // At most 64 elements, the wrapping div included, may be open; the next start tag stops
        // expat and the whole source is shown as plain text.
        if (classes.size() > size_t(StyledText::kMaxNesting)) {
            failed = true;
            XML_StopParser(parser, XML_FALSE);
            return;
        }
        // Any element, not only span, may set a class; without one it inherits its parent's.
        std::string cls = classes.back();
        if (const char* c = attribute(attrs, "class")) cls = c;
        if (std::strcmp(name, "br") == 0) {
            // The break keeps its class so that layout gives its line that class's font height.
            runs.push_back({StyledTextRun::LineBreak, {}, cls, {}, 0, 0});
            lastWasSpace = true;
        } else if (std::strcmp(name, "img") == 0) {
            const char* src = attribute(attrs, "src");
            runs.push_back({StyledTextRun::Image, {}, cls, src ? src : "", number(attribute(attrs, "width")),
                            number(attribute(attrs, "height"))});
            // An image counts as non-blank, so a blank after it is kept.
            lastWasSpace = false;
        }
        classes.push_back(std::move(cls));
    }
    void end() {
        if (classes.size() > 1) classes.pop_back();
    }

    static void onStart(void* self, const XML_Char* name, const XML_Char** attrs) {
        static_cast<Parser*>(self)->start(name, attrs);
    }
    static void onEnd(void* self, const XML_Char*) { static_cast<Parser*>(self)->end(); }
    static void onText(void* self, const XML_Char* s, int len) { static_cast<Parser*>(self)->text(s, len); }
    // Any document type declaration fails the parse, so no DTD or entity definitions take effect.
    static void onDoctype(void* self, const XML_Char*, const XML_Char*, const XML_Char*, int) {
        auto* p = static_cast<Parser*>(self);
        p->failed = true;
        XML_StopParser(p->parser, XML_FALSE);
    }
};

std::string replaceAll(std::string s, std::string_view from, std::string_view to) {
    // Searching resumes after the inserted text, so a replacement containing the pattern is not
    // replaced again.
    for (size_t i = s.find(from); i != std::string::npos; i = s.find(from, i + to.size())) s.replace(i, from.size(), to);
    return s;
}

// ------------------------------------------------------------------ layout

// The next break unit of a text from byte i: a word of ASCII non-blanks, one blank,
// or one non-ASCII character (CJK text breaks between any two characters).
size_t nextUnit(const std::string& s, size_t i) {
    const unsigned char c = static_cast<unsigned char>(s[i]);
    if (c == ' ') return i + 1;
    if (c >= 0x80) {
        // Lead bytes from 0xF0, 0xE0 and 0xC0 start 4-, 3- and 2-byte UTF-8 sequences; a stray
        // continuation byte is one unit. E.g. "ab 中" gives "ab", " ", then the three bytes of 中.
        size_t n = (c >= 0xF0) ? 4 : (c >= 0xE0) ? 3 : (c >= 0xC0) ? 2 : 1;
        return std::min(s.size(), i + n);
    }
    size_t j = i;
    while (j < s.size() && s[j] != ' ' && static_cast<unsigned char>(s[j]) < 0x80) ++j;
    return j;
}

struct LineBuilder {
    struct Line {
        std::vector<StyledTextFrame> frames;
        double width = 0, ascent = 0, descent = 0;
    };
    std::vector<Line> lines{Line{}};
    double limit;
    explicit LineBuilder(double width) : limit(width) {}

    Line& line() { return lines.back(); }
    // A blank where a line breaks takes no room.
    void newLine() {
        Line& l = lines.back();
        if (!l.frames.empty()) {
            StyledTextFrame& last = l.frames.back();
            // Only a text frame with a font loses its trailing blank: its width and the line's
            // shrink by one blank in that font, and a frame left empty is removed.
            if (last.kind == StyledTextRun::Text && !last.text.empty() && last.text.back() == ' ' && last.font) {
                const double blank = TextMeasurer::shared().lineWidth(" ", *last.font);
                last.text.pop_back();
                last.frame.size.width -= blank;
                l.width -= blank;
                if (last.text.empty()) l.frames.pop_back();
            }
        }
        lines.push_back(Line{});
    }
    bool fits(double w) const {
        const Line& l = lines.back();
        // Anything fits when there is no limit or the line is empty, so a too-wide word or image
        // takes a line of its own. E.g. limit 100, line at 90: a unit of 15 breaks, one of 10
        // fits.
        return limit <= 0 || l.width + w <= limit || l.frames.empty();
    }
};

}  // namespace

std::shared_ptr<StyledText> StyledText::textFromXHTML(const std::string& source) {
    auto text = std::make_shared<StyledText>();
    // Entities of HTML that XML does not know.
    std::string body = replaceAll(source, "&nbsp;", "&#160;");
    Parser p;
    // Any "<!" (comment, CDATA, doctype) skips parsing and shows the source as text.
    bool ok = source.find("<!") == std::string::npos;
    if (ok) {
        XML_Parser parser = XML_ParserCreate("UTF-8");
        p.parser = parser;
        XML_SetUserData(parser, &p);
        XML_SetElementHandler(parser, &Parser::onStart, &Parser::onEnd);
        XML_SetCharacterDataHandler(parser, &Parser::onText);
        XML_SetStartDoctypeDeclHandler(parser, &Parser::onDoctype);
        const std::string wrapped = "<div>" + body + "</div>";
        ok = XML_Parse(parser, wrapped.data(), static_cast<int>(std::min<size_t>(wrapped.size(), INT32_MAX)), XML_TRUE) ==
                 XML_STATUS_OK &&
             !p.failed;
        XML_ParserFree(parser);
    }
    if (ok) text->runs_ = std::move(p.runs);
    else if (!source.empty()) text->runs_.push_back({StyledTextRun::Text, source, {}, {}, 0, 0});
    return text;
}

// Splits on LF only and keeps other white space: each non-empty piece is a text run and each LF a
// line break. E.g. "a\n\nb" gives a, break, break, b.
std::shared_ptr<StyledText> StyledText::textWithString(const std::string& string) {
    auto text = std::make_shared<StyledText>();
    size_t start = 0;
    while (start <= string.size()) {
        size_t nl = string.find('\n', start);
        std::string part = string.substr(start, nl == std::string::npos ? std::string::npos : nl - start);
        if (!part.empty()) text->runs_.push_back({StyledTextRun::Text, part, {}, {}, 0, 0});
        if (nl == std::string::npos) break;
        text->runs_.push_back({StyledTextRun::LineBreak, {}, {}, {}, 0, 0});
        start = nl + 1;
    }
    return text;
}

std::string StyledText::plainText() const {
    std::string out;
    for (const auto& r : runs_)
        if (r.kind == StyledTextRun::Text) out += r.text;
    return out;
}

void StyledText::setFont(std::shared_ptr<UIFont> font) {
    font_ = std::move(font);
    needsLayout_ = true;
}

void StyledText::setWidth(double width) {
    if (width == width_) return;
    width_ = width;
    needsLayout_ = true;
}

void StyledText::layoutIfNeeded() {
    if (needsLayout_) layout();
}

CGSize StyledText::size() {
    layoutIfNeeded();
    return size_;
}

const std::vector<StyledTextFrame>& StyledText::frames() {
    layoutIfNeeded();
    return frames_;
}

const std::vector<double>& StyledText::lineWidths() {
    layoutIfNeeded();
    return lineWidths_;
}

// Returns the cached picture or null, and null leaves a blank of the written size. A remote URL is
// requested at most once at a time and never again after it failed in this text.
std::shared_ptr<UIImage> StyledText::imageForRun(const StyledTextRun& run) {
    if (run.imageURL.empty()) return nullptr;
    if (auto image = URLImageResponse::cachedImageForURL(run.imageURL)) return image;
    if (URLCache::isLocalURL(run.imageURL)) return nullptr;
    for (const auto& r : imageRequests_)
        if (r->urlPath() == run.imageURL) return nullptr;  // on its way
    if (std::find(failedImageURLs_.begin(), failedImageURLs_.end(), run.imageURL) != failedImageURLs_.end()) return nullptr;
    auto self = std::static_pointer_cast<StyledText>(weak_from_this().lock());
    if (!self) return nullptr;
    auto request = URLRequest::requestWithURLDelegate(run.imageURL, self);
    request->setResponse(URLImageResponse::response());
    imageRequests_.push_back(request);
    request->send();
    // Null even if send answered at once; the finish callback then marks layout stale and tells
    // the delegate.
    return nullptr;
}

void StyledText::requestDidFinishLoad(const std::shared_ptr<URLRequest>& request) {
    std::erase(imageRequests_, request);
    needsLayout_ = true;
    if (delegate_) delegate_->styledTextNeedsDisplay(this);
}

void StyledText::requestDidFailLoadWithError(const std::shared_ptr<URLRequest>& request, const std::shared_ptr<NSError>&) {
    // The image stays a blank of its written size; it is not asked for again in this text.
    failedImageURLs_.push_back(request->urlPath());
    std::erase(imageRequests_, request);
}

void StyledText::layout() {
    needsLayout_ = false;
    auto baseFont = font_ ? font_ : UIFont::systemFontOfSize(UIFont::systemFontSize());
    auto sheet = StyleSheet::globalStyleSheet();
    TextMeasurer& measurer = TextMeasurer::shared();
    LineBuilder b(width_);

    for (const auto& run : runs_) {
        std::shared_ptr<UIFont> font = baseFont;
        std::shared_ptr<UIColor> color;
        // A class replaces the font only when its first text style has one, but its colour,
        // possibly null, is always taken.
        if (!run.className.empty())
            if (auto style = sheet->styleWithSelector(run.className))
                if (auto text = style->firstStyle<TextStyle>()) {
                    if (text->font()) font = text->font();
                    color = text->color();
                }
        // Descent is the line height below the ascender: ascender 12 and line height 16 give 4.
        const double ascent = font->ascender(), descent = font->lineHeight() - font->ascender();
        auto account = [&](LineBuilder::Line& line) {
            line.ascent = std::max(line.ascent, ascent);
            line.descent = std::max(line.descent, descent);
        };

        if (run.kind == StyledTextRun::LineBreak) {
            // A break counts its font's height in the line it ends, so an empty line gets that
            // font's height.
            account(b.line());
            b.newLine();
            continue;
        }
        if (run.kind == StyledTextRun::Image) {
            auto image = imageForRun(run);
            // A written size wins; otherwise the picture's size is used, which stays 0 until the
            // picture has arrived.
            double w = run.width, h = run.height;
            if (image && w <= 0) w = image->size().width;
            if (image && h <= 0) h = image->size().height;
            if (!b.fits(w)) b.newLine();
            StyledTextFrame f;
            f.kind = StyledTextRun::Image;
            f.className = run.className;
            f.image = image;
            f.frame = CGRectMake(b.line().width, 0, w, h);
            b.line().frames.push_back(std::move(f));
            b.line().width += w;
            // Images stand on the baseline, so their whole height goes to ascent.
            b.line().ascent = std::max(b.line().ascent, h);
            continue;
        }
        // Text: place unit by unit, merging neighbours of the run on one line.
        const std::string& s = run.text;
        for (size_t i = 0; i < s.size();) {
            const size_t j = nextUnit(s, i);
            std::string unit = s.substr(i, j - i);
            i = j;
            const bool blank = unit == " ";
            const double w = measurer.lineWidth(unit, *font);
            // A blank that does not fit ends the line and is dropped.
            if (!b.fits(w)) {
                b.newLine();
                if (blank) continue;
            }
            if (blank && b.line().frames.empty()) continue;  // no blank at a line's start
            auto& line = b.line();
            account(line);
            // A unit joins the last frame when class and font match, with the font compared by
            // pointer.
            const bool merge = !line.frames.empty() && line.frames.back().kind == StyledTextRun::Text &&
                               line.frames.back().className == run.className && line.frames.back().font == font;
            if (merge) {
                line.frames.back().text += unit;
                line.frames.back().frame.size.width += w;
            } else {
                StyledTextFrame f;
                f.text = std::move(unit);
                f.className = run.className;
                f.font = font;
                f.color = color;
                f.frame = CGRectMake(line.width, 0, w, ascent + descent);
                line.frames.push_back(std::move(f));
            }
            line.width += w;
        }
    }

    // Vertical placement: every frame stands on its line's baseline.
    frames_.clear();
    lineWidths_.clear();
    double y = 0, maxWidth = 0;
    const double emptyLine = baseFont->lineHeight();
    // A trailing empty line (text ending in a line break) takes no room.
    while (b.lines.size() > 1 && b.lines.back().frames.empty() && b.lines.back().ascent == 0) b.lines.pop_back();
    for (size_t n = 0; n < b.lines.size(); ++n) {
        auto& line = b.lines[n];
        double height = line.ascent + line.descent;
        // A line without height takes the base font's line height; only the single line of a text
        // with no runs stays 0, giving size 0×0.
        if (height <= 0) height = line.frames.empty() && b.lines.size() == 1 && runs_.empty() ? 0 : emptyLine;
        // Text frames rise by their own font's ascender so that mixed fonts share the baseline.
        // E.g. top 0, line ascent 14, ascender 10: frame y 4.
        const double baseline = y + line.ascent;
        for (auto& f : line.frames) {
            if (f.kind == StyledTextRun::Image) f.frame.origin.y = baseline - f.frame.size.height;
            else f.frame.origin.y = baseline - f.font->ascender();
            f.line = n;
            frames_.push_back(std::move(f));
        }
        lineWidths_.push_back(line.width);
        maxWidth = std::max(maxWidth, line.width);
        y += height;
    }
    size_ = CGSizeMake(std::ceil(maxWidth), std::ceil(y));
}

void StyledText::drawAtPoint(CGPoint point, const std::shared_ptr<UIColor>& textColor, double room, double alignmentFactor) {
    layoutIfNeeded();
    CGContext* ctx = UIGraphicsGetCurrentContext();
    if (!ctx) return;
    for (const auto& f : frames_) {
        double dx = 0;
        if (alignmentFactor > 0 && f.line < lineWidths_.size() && room > lineWidths_[f.line])
            dx = std::floor((room - lineWidths_[f.line]) * alignmentFactor);
        const CGRect r = CGRectMake(point.x + f.frame.origin.x + dx, point.y + f.frame.origin.y, f.frame.size.width,
                                    f.frame.size.height);
        if (f.kind == StyledTextRun::Image) {
            if (f.image) f.image->drawInRect(r);
        } else {
            auto color = f.color ? f.color : (textColor ? textColor : UIColor::blackColor());
            // The fill colour is saved and restored around each frame, leaving the caller's
            // context as it was.
            ctx->saveGState();
            ctx->setFillColor(color->CGColor());
            drawAtPointWithFont(f.text, r.origin, *f.font);
            ctx->restoreGState();
        }
    }
}
