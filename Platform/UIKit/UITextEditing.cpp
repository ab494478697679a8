/*
 * Edits UTF-8 text by ranges counted in UTF-16 units: each call converts the text to UTF-16, works
 * on the units and converts back. Every range first goes through clampRange, so edits stay within
 * the text and never split a surrogate pair; applyEdit and rangeForDeleteBackward are built on
 * clampRange and replaceRange.
 */
#include "Platform/UIKit/UITextEditing.h"

#include <algorithm>

#include "Platform/Foundation/NSString.h"

namespace UITextEditing {

size_t length(std::string_view text) { return NSString::length(text); }

// A start on a low surrogate moves back one unit and an end on one moves forward, so the range
// grows to cover the whole pair. With units a, D83D, DE00, b and the range {2, 1}, start 2 moves
// to 1 and end is 3, giving {1, 2}.
NSRange clampRange(std::string_view text, NSRange range) {
    std::u16string units = NSString::toUTF16(text);
    size_t n = units.size();
    size_t start = std::min(range.location, n);
    if (start > 0 && start < n && units[start] >= 0xDC00 && units[start] < 0xE000) --start;
    size_t end = std::min(n, range.location + std::min(range.length, n));
    if (end < start) end = start;
    if (end > 0 && end < n && units[end] >= 0xDC00 && units[end] < 0xE000) ++end;
    return NSMakeRange(start, end - start);
}

std::string replaceRange(std::string_view text, NSRange range, std::string_view replacement) {
    NSRange r = clampRange(text, range);
    std::u16string units = NSString::toUTF16(text);
    units.replace(r.location, r.length, NSString::toUTF16(replacement));
    return NSString::fromUTF16(units);
}

void applyEdit(std::string& text, NSRange& selection, NSRange range, std::string_view replacement) {
    range = clampRange(text, range);
    text = replaceRange(text, range, replacement);
    selection = clampRange(text, NSMakeRange(range.location + length(replacement), 0));
}

NSRange rangeForDeleteBackward(std::string_view text, NSRange selection) {
    NSRange r = clampRange(text, selection);
    if (r.length > 0) return r;
    if (r.location == 0) return NSMakeRange(0, 0);
    std::u16string units = NSString::toUTF16(text);
    size_t n = 1;
    if (r.location >= 2 && units[r.location - 1] >= 0xDC00 && units[r.location - 1] < 0xE000 &&
        units[r.location - 2] >= 0xD800 && units[r.location - 2] < 0xDC00)
        n = 2;
    return NSMakeRange(r.location - n, n);
}

}  // namespace UITextEditing
