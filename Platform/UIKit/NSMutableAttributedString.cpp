/*
 * Edits an attributed text held as pieces_, each a length in UTF-16 units with its attributes,
 * beside units_, the UTF-16 text those pieces cover. Every change of characters, whether insert,
 * append, delete or set, is a call to replaceCharactersInRangeWithAttributedString, which swaps
 * the covered pieces for one piece per run of the new text and then replaces the units. Attribute
 * changes go through forPieces, which applies an edit to the attributes of only the pieces the
 * range covers. Ranges are clamped first and merge() runs after each change.
 */
#include "Platform/UIKit/NSMutableAttributedString.h"

#include <algorithm>

#include "Platform/Foundation/NSString.h"

QD_IMPLEMENT_CLASS(NSMutableAttributedString)

template <class F>
void NSMutableAttributedString::forPieces(NSRange range, F&& f) {
    range = clamp(range);
    if (range.length == 0) return;
    // The indices split gives for the two ends bound the covered pieces; splitting the start
    // before the end means the second split, at or after it, cannot shift the index first holds.
    size_t first = split(range.location);
    size_t last = split(range.end());
    // Because both ends were split, every piece in [first, last) lies wholly inside the range, so
    // an edit never reaches characters outside it.
    for (size_t i = first; i < last; ++i) f(pieces_[i].attributes);
    merge();
}

void NSMutableAttributedString::replaceCharactersInRangeWithAttributedString(NSRange range, const NSAttributedString& text) {
    range = clamp(range);
    size_t first = split(range.location);
    size_t last = split(range.end());
    // The pieces erased here are exactly those the old range covered. For an empty range, first
    // equals last and nothing is erased, so this becomes a pure insertion.
    pieces_.erase(pieces_.begin() + ptrdiff_t(first), pieces_.begin() + ptrdiff_t(last));
    std::vector<Piece> inserted;
    // Each run of the new text becomes one piece of the run's length. An empty text, as
    // deleteCharactersInRange passes, inserts no pieces, so only the erase takes effect.
    for (auto& run : text.runs()) inserted.push_back({run.range.length, run.attributes});
    pieces_.insert(pieces_.begin() + ptrdiff_t(first), inserted.begin(), inserted.end());
    units_.replace(range.location, range.length, text.utf16());
    // The units must be replaced before textChanged and merge run, so that both see the new text.
    textChanged();
    merge();
}

void NSMutableAttributedString::replaceCharactersInRangeWithString(NSRange range, const std::string& text) {
    range = clamp(range);
    // The new characters take the attributes of the one before them (or the first).
    Dictionary attributes;
    // Example: replacing {3, 2} takes the attributes at index 2. On an empty text the dictionary
    // stays empty.
    if (range.location > 0) attributes = attributesAtIndexEffectiveRange(range.location - 1);
    else if (length() > 0) attributes = attributesAtIndexEffectiveRange(0);
    replaceCharactersInRangeWithAttributedString(range, NSAttributedString(text, std::move(attributes)));
}

void NSMutableAttributedString::insertAttributedStringAtIndex(const NSAttributedString& text, size_t index) {
    replaceCharactersInRangeWithAttributedString(NSMakeRange(index, 0), text);
}

void NSMutableAttributedString::appendAttributedString(const NSAttributedString& text) {
    replaceCharactersInRangeWithAttributedString(NSMakeRange(length(), 0), text);
}

void NSMutableAttributedString::deleteCharactersInRange(NSRange range) {
    replaceCharactersInRangeWithAttributedString(range, NSAttributedString());
}

void NSMutableAttributedString::setAttributedString(const NSAttributedString& text) {
    replaceCharactersInRangeWithAttributedString(NSMakeRange(0, length()), text);
}

void NSMutableAttributedString::setAttributesRange(const Dictionary& attributes, NSRange range) {
    // Replaces each covered piece's whole dictionary, so keys absent from attributes are dropped.
    // addAttributesRange keeps the other keys.
    forPieces(range, [&](Dictionary& d) { d = attributes; });
}

void NSMutableAttributedString::addAttributeValueRange(const std::string& name, const Value& value, NSRange range) {
    forPieces(range, [&](Dictionary& d) { d.set(name, value); });
}

void NSMutableAttributedString::addAttributesRange(const Dictionary& attributes, NSRange range) {
    forPieces(range, [&](Dictionary& d) {
        // Keys already present take the new value. Other keys stay.
        for (auto& [k, v] : attributes) d.set(k, v);
    });
}

void NSMutableAttributedString::removeAttributeRange(const std::string& name, NSRange range) {
    forPieces(range, [&](Dictionary& d) { d.remove(name); });
}
