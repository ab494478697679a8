/*
 * Turns an attributed string into lines and frames. Typeset measures each cluster of the range
 * with its run's font or run delegate, and marks where ICU allows a line to start. linesForWidth
 * greedily fills lines up to a width, backing up to the last opportunity, and makeLine groups a
 * line's clusters into runs and sums their metrics. createFrame stacks the lines top-down in a
 * rectangle until one no longer fits, and suggestFrameSizeWithConstraints measures the same stack.
 */
#include "Platform/UIKit/CTFramesetter.h"

#include <unicode/brkiter.h>
#include <unicode/locid.h>
#include <unicode/unistr.h>

#include <algorithm>
#include <cmath>
#include <map>

#include "Platform/Foundation/NSString.h"
#include "Platform/UIKit/CTParagraphStyle.h"
#include "Platform/UIKit/CTRunDelegate.h"
#include "Platform/UIKit/NSAttributedString.h"
#include "Platform/UIKit/TextMeasurer.h"
#include "Platform/UIKit/UIFont.h"

QD_IMPLEMENT_CLASS(CTFramesetter)

namespace {

// One measured unit of text: its place and length in UTF-16 units, its advance and vertical
// metrics, the attribute run it belongs to, and whether it ends a line or is blank space.
struct Cluster {
    size_t index = 0, length = 1;
    double advance = 0, ascent = 0, descent = 0, leading = 0;
    size_t run = 0;  // index into the attribute runs
    bool lineBreak = false, blank = false;
};

bool isLineBreak(char16_t c) { return c == u'\n' || c == u'\r' || c == 0x2028 || c == 0x2029; }
bool isBlank(char16_t c) { return c == u' ' || c == u'\t' || c == 0x3000 || c == 0xA0; }

std::shared_ptr<UIFont> defaultFont() {
    // Runs without a font are measured with this one, created once and shared.
    static auto font = UIFont::fontWithNameSize("Helvetica", 12);
    return font;
}

// The characters of the range with their measures, and where lines may break.
struct Typeset {
    std::vector<NSAttributedString::Run> runs;
    std::vector<Cluster> clusters;
    std::vector<bool> breakBefore;  // by cluster: a line may start with it

    Typeset(const NSAttributedString& text, NSRange range) {
        const std::u16string& u = text.utf16();
        runs = text.runsInRange(range);
        // Widths keyed by font and cluster text, so each repeated character is measured only once
        // per Typeset.
        std::map<std::pair<const UIFont*, std::u16string>, double> widths;
        for (size_t r = 0; r < runs.size(); ++r) {
            auto& attrs = runs[r].attributes;
            auto delegate = attrs.get(kCTRunDelegateAttributeName).objectAs<CTRunDelegate>();
            auto font = attrs.get(kCTFontAttributeName).objectAs<UIFont>();
            if (!font) font = defaultFont();
            // A run delegate supplies the ascent, descent and width of its inline object, with no
            // leading.
            double ascent = delegate ? delegate->ascent() : font->ascender();
            double descent = delegate ? delegate->descent() : -font->descender();
            double leading = delegate ? 0 : std::max(0.0, font->leading());
            for (size_t i = runs[r].range.location; i < runs[r].range.end();) {
                Cluster c;
                c.index = i;
                c.run = r;
                // A high surrogate followed by a low one inside the same run forms one cluster of
                // length 2; a lone surrogate stays a cluster of length 1.
                c.length = (u[i] >= 0xD800 && u[i] < 0xDC00 && i + 1 < runs[r].range.end() && u[i + 1] >= 0xDC00 &&
                            u[i + 1] < 0xE000)
                               ? 2
                               : 1;
                // A CR LF pair is one line break.
                if (u[i] == u'\r' && i + 1 < runs[r].range.end() && u[i + 1] == u'\n') c.length = 2;
                c.lineBreak = isLineBreak(u[i]);
                c.blank = isBlank(u[i]);
                c.ascent = ascent, c.descent = descent, c.leading = leading;
                // Line-break clusters keep a zero advance.
                if (!c.lineBreak) {
                    if (delegate) {
                        c.advance = delegate->width();
                    } else {
                        std::u16string ch = u.substr(i, c.length);
                        auto key = std::make_pair(font.get(), ch);
                        auto it = widths.find(key);
                        if (it == widths.end())
                            it = widths.emplace(key, TextMeasurer::shared().lineWidth(NSString::fromUTF16(ch), *font)).first;
                        c.advance = it->second;
                    }
                }
                clusters.push_back(c);
                i += c.length;
            }
        }
        // The line-break opportunities of the whole text (context matters at the edges).
        std::vector<bool> opportunity(u.size() + 1, false);
        // Break positions are computed over the whole string, so a range that starts or ends
        // mid-word gets the positions the surrounding text implies; position p means a line may
        // start at index p.
        UErrorCode status = U_ZERO_ERROR;
        // If ICU cannot create the iterator, no opportunities are marked and every overlong line
        // breaks at the cluster that overflows.
        std::unique_ptr<icu::BreakIterator> it(icu::BreakIterator::createLineInstance(icu::Locale("zh"), status));
        if (U_SUCCESS(status) && it) {
            icu::UnicodeString text(u.data(), int32_t(u.size()));
            it->setText(text);
            for (int32_t p = it->first(); p != icu::BreakIterator::DONE; p = it->next())
                if (p >= 0 && size_t(p) <= u.size()) opportunity[size_t(p)] = true;
        }
        for (auto& c : clusters) breakBefore.push_back(opportunity[c.index]);
    }
};

// Null when the attribute is missing or is not a paragraph style.
const CTParagraphStyle* styleOf(const Dictionary& attrs) {
    auto v = attrs.get(kCTParagraphStyleAttributeName);
    return v.isObject() ? dynamic_cast<const CTParagraphStyle*>(v.object().get()) : nullptr;
}

// Builds the line for clusters [first, last) and expects first < last.
std::shared_ptr<CTLine> makeLine(const Typeset& t, size_t first, size_t last) {
    std::vector<CTLine::Glyph> glyphs;
    std::vector<std::shared_ptr<CTRun>> runs;
    double x = 0, ascent = 0, descent = 0, leading = 0;
    size_t runStart = first;
    double runX = 0;
    // Closes the run from runStart up to end. Its width is the sum of the advances, its vertical
    // metrics are the maxima, and its x is the sum of the earlier runs' widths: runs of 40 and 25
    // get x 0 and 40.
    auto closeRun = [&](size_t end) {
        if (end <= runStart) return;
        double w = 0, a = 0, d = 0, l = 0;
        for (size_t k = runStart; k < end; ++k) {
            w += t.clusters[k].advance;
            a = std::max(a, t.clusters[k].ascent), d = std::max(d, t.clusters[k].descent);
            l = std::max(l, t.clusters[k].leading);
        }
        size_t from = t.clusters[runStart].index;
        size_t to = t.clusters[end - 1].index + t.clusters[end - 1].length;
        runs.push_back(std::make_shared<CTRun>(NSMakeRange(from, to - from), t.runs[t.clusters[runStart].run].attributes,
                                               runX, w, a, d, l));
        runStart = end;
        runX += w;
    };
    for (size_t k = first; k < last; ++k) {
        auto& c = t.clusters[k];
        // A new attribute run starts a new CTRun.
        if (k > first && c.run != t.clusters[k - 1].run) closeRun(k);
        glyphs.push_back({c.index, c.length, x, c.advance, c.lineBreak});
        x += c.advance;
        ascent = std::max(ascent, c.ascent), descent = std::max(descent, c.descent), leading = std::max(leading, c.leading);
    }
    closeRun(last);
    double trailing = 0;
    // Trailing whitespace is the width of the blank clusters at the line's end, skipping a final
    // line break: for "ab", two blanks of 5 and a newline it is 10.
    for (size_t k = last; k > first; --k) {
        auto& c = t.clusters[k - 1];
        if (c.lineBreak) continue;
        if (!c.blank) break;
        trailing += c.advance;
    }
    size_t from = t.clusters[first].index;
    size_t to = t.clusters[last - 1].index + t.clusters[last - 1].length;
    return std::make_shared<CTLine>(NSMakeRange(from, to - from), std::move(glyphs), std::move(runs), ascent, descent,
                                    leading, trailing);
}

}  // namespace

std::shared_ptr<CTFramesetter> CTFramesetter::createWithAttributedString(const NSAttributedString& text) {
    std::shared_ptr<const NSAttributedString> copy = text.attributedSubstringFromRange(NSMakeRange(0, text.length()));
    return std::make_shared<CTFramesetter>(copy);
}

CTFramesetter::CTFramesetter(std::shared_ptr<const NSAttributedString> text)
    : text_(text ? std::move(text) : std::make_shared<NSAttributedString>()) {}

// Clamps a range to the text, where length 0 means up to the end. With 10 characters, {3,0} and
// {3,20} both give {3,7}, and {12,5} gives {10,0}.
NSRange CTFramesetter::resolve(NSRange range) const {
    size_t n = text_->length();
    size_t start = std::min(range.location, n);
    size_t len = range.length == 0 ? n - start : std::min(range.length, n - start);
    return NSMakeRange(start, len);
}

std::vector<std::shared_ptr<CTLine>> CTFramesetter::linesForWidth(NSRange range, double width) const {
    range = resolve(range);
    Typeset t(*text_, range);
    // A zero, negative or infinite width means no wrapping, so lines end only at line breaks.
    bool limited = std::isfinite(width) && width > 0;
    std::vector<std::shared_ptr<CTLine>> lines;
    size_t n = t.clusters.size();
    size_t start = 0;
    while (start < n) {
        // The paragraph style of a line's first cluster decides whether and how the whole line
        // wraps.
        auto* style = styleOf(t.runs[t.clusters[start].run].attributes);
        bool wraps = limited && (!style || style->wraps());
        bool charWrap = style && style->lineBreakMode() == kCTLineBreakByCharWrapping;
        double w = 0;
        size_t end = start;
        while (end < n) {
            auto& c = t.clusters[end];
            if (c.lineBreak) {
                ++end;
                break;
            }
            // Blanks never cause a break, so spaces past the edge hang at the line's end. The
            // first cluster always goes on, so each line holds at least one cluster. With width
            // 100 and advances of 30, the fourth cluster (90 + 30 = 120) overflows; the tiny
            // tolerance keeps exact fits.
            if (wraps && end > start && !c.blank && w + c.advance > width + 1e-9) {
                // Back to the last opportunity on this line; a word wider than the line
                // (or character wrap) breaks right here.
                size_t brk = end;
                if (!charWrap) {
                    size_t k = end;
                    while (k > start && !t.breakBefore[k]) --k;
                    // An opportunity at start would give an empty line, so in that case the
                    // overflowing word is cut where it overflows.
                    if (k > start) brk = k;
                }
                end = brk;
                break;
            }
            w += c.advance;
            ++end;
        }
        lines.push_back(makeLine(t, start, end));
        start = end;
    }
    return lines;
}

std::shared_ptr<CTFrame> CTFramesetter::createFrame(NSRange range, const CGRect& path) const {
    range = resolve(range);
    CGRect box = CGRectStandardize(path);
    auto all = linesForWidth(range, box.size.width);
    std::vector<std::shared_ptr<CTLine>> lines;
    std::vector<CGPoint> origins;
    double top = 0;
    for (auto& line : all) {
        double ascent = 0, descent = 0, leading = 0;
        double width = line->typographicBounds(&ascent, &descent, &leading);
        // Stops at the first line whose ascent and descent no longer fit under the lines above it.
        if (top + ascent + descent > box.size.height + 1e-9) break;
        double x = 0;
        if (line->stringRange().length > 0) {
            auto* style = styleOf(text_->attributesAtIndexEffectiveRange(line->stringRange().location));
            // Alignment uses the width without trailing blanks, so hanging spaces do not shift the
            // text.
            double visible = width - line->trailingWhitespaceWidth();
            if (style && style->alignment() == kCTRightTextAlignment) x = box.size.width - visible;
            else if (style && style->alignment() == kCTCenterTextAlignment) x = (box.size.width - visible) / 2;
        }
        // Origins are baselines measured up from the box's bottom. In a 100-high box, a first line
        // with ascent 12 sits at y 88; with descent 4 and leading 2, the next line sits at y 70.
        origins.push_back({x, box.size.height - top - ascent});
        lines.push_back(line);
        top += ascent + descent + leading;
    }
    return std::make_shared<CTFrame>(text_, box, range, std::move(lines), std::move(origins));
}

CGSize CTFramesetter::suggestFrameSizeWithConstraints(NSRange range, CGSize constraints, NSRange* fitRange) const {
    range = resolve(range);
    auto lines = linesForWidth(range, constraints.width);
    // Height limits only when it is finite and positive, the same rule linesForWidth applies to
    // width.
    bool limited = std::isfinite(constraints.height) && constraints.height > 0;
    double width = 0, height = 0;
    size_t end = range.location;
    for (auto& line : lines) {
        double ascent = 0, descent = 0, leading = 0;
        double w = line->typographicBounds(&ascent, &descent, &leading);
        if (limited && height + ascent + descent > constraints.height + 1e-9) break;
        // Width is the widest line without its trailing blanks; height counts each line's leading,
        // the last line's included.
        width = std::max(width, w - line->trailingWhitespaceWidth());
        height += ascent + descent + leading;
        end = line->stringRange().end();
    }
    // fitRange covers the lines that fit; when none fit, its length is 0.
    if (fitRange) *fitRange = NSMakeRange(range.location, end - range.location);
    return {width, height};
}
