/*
 * Stores the text as UTF-16 units, with a UTF-8 copy that textChanged keeps in step, and stores
 * the attributes as an ordered list of pieces whose lengths sum to the text length. Lookups walk
 * the pieces, adding up their lengths. split and merge let changing code cut a boundary at an
 * index, then fold empty pieces and equal neighbours back together. Runs, substrings and equality
 * all come from the piece list.
 */
#include "Platform/UIKit/NSAttributedString.h"

#include <algorithm>

#include "Platform/Foundation/NSString.h"
#include "Platform/UIKit/NSMutableAttributedString.h"

QD_IMPLEMENT_CLASS(NSAttributedString)

NSAttributedString::NSAttributedString(const std::string& text, Dictionary attributes) {
    units_ = NSString::toUTF16(text);
    textChanged();
    // An empty text gets no piece, so it keeps no attributes.
    if (!units_.empty()) pieces_.push_back({units_.size(), std::move(attributes)});
}

void NSAttributedString::textChanged() { text_ = NSString::fromUTF16(units_); }

// Example: with length 5, the range {3, 10} gives {3, 2} and {8, 1} gives {5, 0}.
NSRange NSAttributedString::clamp(NSRange r) const {
    size_t n = units_.size();
    size_t start = std::min(r.location, n);
    size_t len = std::min(r.length, n - start);
    return NSMakeRange(start, len);
}

size_t NSAttributedString::split(size_t index) {
    size_t pos = 0;
    for (size_t i = 0; i < pieces_.size(); ++i) {
        // The index already lies on a boundary, so nothing is cut.
        if (pos == index) return i;
        if (index < pos + pieces_[i].length) {
            // Example: a piece over 2..7 split at 5 becomes lengths 3 and 2 with the same
            // attributes, and the tail's position is returned.
            Piece tail{pos + pieces_[i].length - index, pieces_[i].attributes};
            pieces_[i].length = index - pos;
            pieces_.insert(pieces_.begin() + ptrdiff_t(i) + 1, std::move(tail));
            return i + 1;
        }
        pos += pieces_[i].length;
    }
    // An index at or past the end answers the piece count, the position to append at.
    return pieces_.size();
}

void NSAttributedString::merge() {
    std::vector<Piece> out;
    for (auto& p : pieces_) {
        // Zero-length pieces left by split are dropped, and neighbours with equal attributes join,
        // so after merge no two adjacent pieces match.
        if (p.length == 0) continue;
        if (!out.empty() && out.back().attributes == p.attributes) out.back().length += p.length;
        else out.push_back(std::move(p));
    }
    pieces_ = std::move(out);
}

Dictionary NSAttributedString::attributesAtIndexEffectiveRange(size_t index, NSRange* effective) const {
    size_t pos = 0;
    for (auto& p : pieces_) {
        if (index < pos + p.length) {
            if (effective) *effective = NSMakeRange(pos, p.length);
            return p.attributes;
        }
        pos += p.length;
    }
    // Past the end, the range is empty at the text length.
    if (effective) *effective = NSMakeRange(units_.size(), 0);
    return {};
}

Value NSAttributedString::attributeAtIndexEffectiveRange(const std::string& name, size_t index, NSRange* effective) const {
    NSRange r;
    Dictionary attrs = attributesAtIndexEffectiveRange(index, &r);
    Value v = attrs.get(name);
    if (effective) {
        // Grow over the neighbours that hold the same value.
        size_t start = r.location, end = r.end();
        while (start > 0) {
            NSRange before;
            // Example: pieces {0,3} with one font and red, and {3,2} with the same font and blue;
            // asking for the font at 4 grows the range to {0,5}.
            if (attributesAtIndexEffectiveRange(start - 1, &before).get(name) != v) break;
            start = before.location;
        }
        while (end < units_.size()) {
            NSRange after;
            if (attributesAtIndexEffectiveRange(end, &after).get(name) != v) break;
            end = after.end();
        }
        *effective = NSMakeRange(start, end - start);
    }
    return v;
}

std::vector<NSAttributedString::Run> NSAttributedString::runsInRange(NSRange range) const {
    range = clamp(range);
    std::vector<Run> out;
    size_t pos = 0;
    for (auto& p : pieces_) {
        size_t a = std::max(pos, range.location), b = std::min(pos + p.length, range.end());
        if (a < b) out.push_back({NSMakeRange(a, b - a), p.attributes});
        pos += p.length;
    }
    return out;
}

std::shared_ptr<NSAttributedString> NSAttributedString::attributedSubstringFromRange(NSRange range) const {
    range = clamp(range);
    auto out = std::make_shared<NSAttributedString>();
    out->units_ = units_.substr(range.location, range.length);
    out->textChanged();
    // The runs are already clipped to the range, so the new pieces' lengths sum to the substring's
    // length.
    for (auto& run : runsInRange(range)) out->pieces_.push_back({run.range.length, run.attributes});
    return out;
}

std::shared_ptr<NSMutableAttributedString> NSAttributedString::mutableCopy() const {
    auto out = std::make_shared<NSMutableAttributedString>();
    out->setAttributedString(*this);
    return out;
}

bool NSAttributedString::isEqualToAttributedString(const NSAttributedString& other) const {
    if (units_ != other.units_) return false;
    // Texts compare piece by piece, so their attribute boundaries must match as well as their
    // attributes.
    auto a = runs(), b = other.runs();
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (a[i].range != b[i].range || !(a[i].attributes == b[i].attributes)) return false;
    return true;
}

bool NSAttributedString::isEqual(const std::shared_ptr<NSObject>& other) const {
    auto o = std::dynamic_pointer_cast<NSAttributedString>(other);
    // Any object that is not an attributed string compares unequal.
    return o && isEqualToAttributedString(*o);
}
