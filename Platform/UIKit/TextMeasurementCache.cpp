/*
 * Remembers a TextMeasurer's answers in four LRU caches: metrics, widths, wraps and layouts. Each
 * cache is keyed by a byte string built from fontKey, the text and the other arguments. A lookup
 * holds the mutex only around find and around insert, so the measurer or make runs unlocked; two
 * threads missing the same key may both measure. Changing the measurer or the fonts clears
 * everything.
 */
#include "Platform/UIKit/TextMeasurementCache.h"

#include <cstring>

#include "Platform/UIKit/UIFont.h"

namespace {

void appendNumber(std::string& key, double v) {
    // The double's raw bytes go into the key, so sizes match only exactly: 12.0 and 12.5 differ,
    // and so do 0.0 and -0.0.
    char bytes[sizeof v];
    std::memcpy(bytes, &v, sizeof v);
    key.append(bytes, sizeof v);
}

std::string textKey(const UIFont& font, std::string_view text) {
    std::string key = TextMeasurementCache::fontKey(font);
    key += '\0';
    key.append(text);
    return key;
}

}  // namespace

// Example: face Sans, bold, upright, 12 points gives "Sans", NUL, "b-" and then the eight bytes of
// 12.0.
std::string TextMeasurementCache::fontKey(const UIFont& font) {
    std::string key = font.face();
    key += '\0';
    key += font.isBold() ? 'b' : '-';
    key += font.isItalic() ? 'i' : '-';
    appendNumber(key, font.pointSize());
    return key;
}

TextMeasurementCache::TextMeasurementCache(std::shared_ptr<TextMeasurer> measurer)
    : measurer_(std::move(measurer)),
      metrics_(std::max<size_t>(1, kCapacity / 10)),
      widths_(kCapacity),
      wraps_(kCapacity),
      layouts_(kCapacity) {}

FontMetrics TextMeasurementCache::metrics(const UIFont& font) {
    std::string key = fontKey(font);
    {
        std::lock_guard lock(mutex_);
        // The lock is dropped before measuring, so a slow measurement does not block other
        // threads' hits.
        if (const FontMetrics* m = metrics_.find(key)) return *m;
    }
    FontMetrics m = measurer_->metrics(font);
    std::lock_guard lock(mutex_);
    // insert answers the stored entry, and its value is returned by copy.
    return metrics_.insert(std::move(key), m);
}

double TextMeasurementCache::lineWidth(std::string_view text, const UIFont& font) {
    std::string key = textKey(font, text);
    {
        std::lock_guard lock(mutex_);
        if (const double* w = widths_.find(key)) return *w;
    }
    double w = measurer_->lineWidth(text, font);
    std::lock_guard lock(mutex_);
    return widths_.insert(std::move(key), w);
}

std::vector<TextLine> TextMeasurementCache::wrap(std::string_view text, const UIFont& font, double width,
                                                 UILineBreakMode mode) {
    std::string key = textKey(font, text);
    appendNumber(key, width);
    // The mode is one character, for example '4' for tail truncation, after the eight width bytes.
    key += char('0' + int(mode));
    {
        std::lock_guard lock(mutex_);
        if (const auto* lines = wraps_.find(key)) return *lines;
    }
    auto lines = measurer_->wrap(text, font, width, mode);
    std::lock_guard lock(mutex_);
    return wraps_.insert(std::move(key), std::move(lines));
}

TextMeasurementCache::Layout TextMeasurementCache::layout(std::string_view text, const UIFont& font, CGSize size,
                                                          UILineBreakMode mode, int maxLines,
                                                          const std::function<Layout()>& make) {
    std::string key = textKey(font, text);
    appendNumber(key, size.width);
    // One line does not depend on the height.
    appendNumber(key, maxLines == 1 ? 0.0 : size.height);
    key += char('0' + int(mode));
    // The mode character is always one byte, so the digits of maxLines that follow cannot run into
    // it.
    key.append(std::to_string(maxLines));
    {
        std::lock_guard lock(mutex_);
        if (const Layout* lines = layouts_.find(key)) return *lines;
    }
    // make may take long, so it runs without the lock, like the measurer calls.
    Layout lines = make();
    std::lock_guard lock(mutex_);
    return layouts_.insert(std::move(key), std::move(lines));
}

void TextMeasurementCache::setMeasurer(std::shared_ptr<TextMeasurer> measurer) {
    measurer_ = std::move(measurer);
    // Clearing after the swap leaves no answer from the old measurer.
    clear();
}

void TextMeasurementCache::fontsChanged() {
    // The measurer drops its own fonts before the remembered answers go.
    measurer_->fontsChanged();
    clear();
}

size_t TextMeasurementCache::entryCount() const {
    std::lock_guard lock(mutex_);
    return metrics_.size() + widths_.size() + wraps_.size() + layouts_.size();
}

size_t TextMeasurementCache::approximateBytes() const {
    std::lock_guard lock(mutex_);
    // Keys; laid-out lines hold about their text again; about 64 bytes of list and
    // index nodes per entry.
    size_t bytes = metrics_.keyBytes() + widths_.keyBytes() + wraps_.keyBytes() + 2 * layouts_.keyBytes();
    // Each wrap and layout entry is counted as two lines, whatever its real line count.
    bytes += metrics_.size() * sizeof(FontMetrics) + widths_.size() * sizeof(double) +
             wraps_.size() * 2 * sizeof(TextLine) + layouts_.size() * 2 * sizeof(UITextLayoutLine);
    return bytes + (metrics_.size() + widths_.size() + wraps_.size() + layouts_.size()) * 64;
}

void TextMeasurementCache::setCapacity(size_t entries) {
    std::lock_guard lock(mutex_);
    // Same rule as the constructor: a tenth of entries, at least one.
    metrics_.setCapacity(std::max<size_t>(1, entries / 10));
    widths_.setCapacity(entries);
    wraps_.setCapacity(entries);
    layouts_.setCapacity(entries);
}

void TextMeasurementCache::clear() {
    std::lock_guard lock(mutex_);
    metrics_.clear();
    widths_.clear();
    wraps_.clear();
    layouts_.clear();
}
