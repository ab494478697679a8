// What TextMeasurer::shared() answers: the installed measurer's answers, remembered.
// Font metrics are kept per font; single-line widths per (text, font); wrapped lines
// per (text, font, width, line-break mode); laid-out text (layoutTextInSize) per
// (text, font, box, line-break mode, line count). Measuring and drawing share these,
// so a label's text is laid out once per change of its text, font or bounds and each
// frame draws that layout.
//
// Each kind is a bounded cache that forgets the entry used least recently (see
// kCapacity). Everything is forgotten when another measurer is installed or font
// files are registered, so the answers are always the installed measurer's.
#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "Platform/Foundation/LRUCache.h"
#include "Platform/UIKit/TextMeasurer.h"
#include "Platform/UIKit/UIStringDrawing.h"

class TextMeasurementCache : public TextMeasurer {
public:
    // Entries of each kind (fonts: a tenth of it).
    static constexpr size_t kCapacity = 4096;

    explicit TextMeasurementCache(std::shared_ptr<TextMeasurer> measurer);

    // What tells fonts apart to a measurer (face, weight, slant, size), as a key.
    static std::string fontKey(const UIFont& font);

    FontMetrics metrics(const UIFont& font) override;
    double lineWidth(std::string_view text, const UIFont& font) override;
    std::vector<TextLine> wrap(std::string_view text, const UIFont& font, double width, UILineBreakMode mode) override;
    void fontsChanged() override;

    using Layout = std::vector<UITextLayoutLine>;
    // The lines of layoutTextInSize for these arguments, made by `make` when not kept.
    Layout layout(std::string_view text, const UIFont& font, CGSize size, UILineBreakMode mode, int maxLines,
                  const std::function<Layout()>& make);

    TextMeasurer& measurer() const { return *measurer_; }
    // Answers from now on come from this measurer; everything kept is forgotten.
    void setMeasurer(std::shared_ptr<TextMeasurer> measurer);
    // Entries kept (all kinds), and the bytes their texts and lines take, roughly.
    size_t entryCount() const;
    size_t approximateBytes() const;
    // Entries of each kind (fonts: a tenth, at least one); tests make it small.
    void setCapacity(size_t entries);
    void clear();

private:
    std::shared_ptr<TextMeasurer> measurer_;
    mutable std::mutex mutex_;
    LRUCache<FontMetrics> metrics_;
    LRUCache<double> widths_;
    LRUCache<std::vector<TextLine>> wraps_;
    LRUCache<Layout> layouts_;
};
