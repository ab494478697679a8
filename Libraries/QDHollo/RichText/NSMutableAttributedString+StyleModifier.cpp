/*
 * Sets Core Text attributes on ranges of a mutable attributed string. Each setter ends in
 * replaceStyleAttribute, so the old attribute is removed from the range before the new one goes
 * on. Bold changes look up a real face through styleFaceOfFamily, which searches the family for an
 * exact bold and italic match. When no face matches, the text keeps its fonts rather than getting
 * a near match.
 */
#include "Libraries/QDHollo/RichText/NSMutableAttributedString+StyleModifier.h"

#include <algorithm>

#include "Platform/UIKit/UIColor.h"
#include "Platform/UIKit/UIFont.h"

namespace {

// An empty text gives the range (0, 0), so the whole-text setters change nothing.
NSRange styleWholeText(const NSAttributedString& text) { return NSMakeRange(0, text.length()); }

// A face of the family with exactly the traits, at the size.
std::shared_ptr<UIFont> styleFaceOfFamily(const std::string& family, bool bold, bool italic, double size) {
    // The first face in the family's list order that has both traits wins; each face is built at
    // the asked size before its traits are checked.
    for (const std::string& name : UIFont::fontNamesForFamilyName(family)) {
        auto font = UIFont::fontWithNameSize(name, size);
        if (font && font->isBold() == bold && font->isItalic() == italic) return font;
    }
    return nullptr;
}

void replaceStyleAttribute(NSMutableAttributedString& text, const char* name, const Value& value, NSRange range) {
    text.removeAttributeRange(name, range);
    // A nil value only removes the attribute, so setTextColor with a null colour clears the
    // foreground colour on the range.
    if (!value.isNil()) text.addAttributeValueRange(name, value, range);
}

}  // namespace

namespace StyleModifier {

std::shared_ptr<UIFont> fontWithBoldTrait(const UIFont& font, bool bold, double size) {
    // When the trait already matches, only the size changes and the face stays.
    if (font.isBold() == bold) return font.fontWithSize(size);
    return styleFaceOfFamily(font.familyName(), bold, font.isItalic(), size);
}

void setFont(NSMutableAttributedString& text, const std::shared_ptr<UIFont>& font) {
    setFontRange(text, font, styleWholeText(text));
}

void setFontRange(NSMutableAttributedString& text, const std::shared_ptr<UIFont>& font, NSRange range) {
    // A null font does nothing. Because this goes through name and size, a bold font given here
    // ends up plain.
    if (font) setFontNameSizeRange(text, font->fontName(), font->pointSize(), range);
}

void setFontNameSize(NSMutableAttributedString& text, const std::string& fontName, double size) {
    setFontNameSizeRange(text, fontName, size, styleWholeText(text));
}

void setFontNameSizeRange(NSMutableAttributedString& text, const std::string& fontName, double size, NSRange range) {
    auto font = UIFont::fontWithNameSize(fontName, size);
    if (!font) font = UIFont::systemFontOfSize(size);
    // When the family has no plain face, plain is null and the range keeps its fonts.
    auto plain = font ? fontWithBoldTrait(*font, false, font->pointSize()) : nullptr;
    if (plain) replaceStyleAttribute(text, kCTFontAttributeName, Value(plain), range);
}

void setFontFamilySizeBoldItalicRange(NSMutableAttributedString& text, const std::string& familyName, double size,
                                      bool bold, bool italic, NSRange range) {
    if (auto font = styleFaceOfFamily(familyName, bold, italic, size))
        replaceStyleAttribute(text, kCTFontAttributeName, Value(font), range);
}

void setTextColor(NSMutableAttributedString& text, const std::shared_ptr<UIColor>& colour) {
    setTextColorRange(text, colour, styleWholeText(text));
}

void setTextColorRange(NSMutableAttributedString& text, const std::shared_ptr<UIColor>& colour, NSRange range) {
    replaceStyleAttribute(text, kCTForegroundColorAttributeName, Value(colour), range);
}

void setTextIsUnderlined(NSMutableAttributedString& text, bool underlined) {
    setTextIsUnderlinedRange(text, underlined, styleWholeText(text));
}

void setTextIsUnderlinedRange(NSMutableAttributedString& text, bool underlined, NSRange range) {
    setTextUnderlineStyleRange(text, underlined ? kCTUnderlineStyleSingle : kCTUnderlineStyleNone, range);
}

void setTextUnderlineStyleRange(NSMutableAttributedString& text, int32_t style, NSRange range) {
    replaceStyleAttribute(text, kCTUnderlineStyleAttributeName, Value(style), range);
}

void setTextBoldRange(NSMutableAttributedString& text, bool bold, NSRange range) {
    // The end is cut to the text's length; a range starting past the text never enters the loop.
    const size_t end = std::min(range.end(), text.length());
    size_t index = range.location;
    while (index < end) {
        NSRange effective{};
        // The run found can start before range.location, which is why from takes the larger start.
        Value value = text.attributeAtIndexEffectiveRange(kCTFontAttributeName, index, &effective);
        // A zero-length run would never move index on, so the loop stops instead.
        if (effective.length == 0) break;
        size_t from = std::max(effective.location, range.location);
        size_t to = std::min(effective.end(), end);
        // For range (2, 6) over a regular run [0, 4) and a bold run [4, 10), with bold true, 2 to
        // 4 gets the bold face and 4 to 8 gets the same bold face again. Runs with no font are
        // skipped.
        if (auto font = value.objectAs<UIFont>())
            if (auto changed = fontWithBoldTrait(*font, bold, font->pointSize()))
                replaceStyleAttribute(text, kCTFontAttributeName, Value(changed), NSMakeRange(from, to - from));
        // The next run is read fresh after any replacement, since index moves to the end of the
        // run that was found.
        index = effective.end();
    }
}

void setTextAlignmentLineBreakMode(NSMutableAttributedString& text, CTTextAlignment alignment,
                                   CTLineBreakMode lineBreakMode) {
    setTextAlignmentLineBreakModeRange(text, alignment, lineBreakMode, styleWholeText(text));
}

void setTextAlignmentLineBreakModeRange(NSMutableAttributedString& text, CTTextAlignment alignment,
                                        CTLineBreakMode lineBreakMode, NSRange range) {
    // Each call sets a new paragraph style with only these two settings, so any other paragraph
    // settings on the range are removed.
    replaceStyleAttribute(text, kCTParagraphStyleAttributeName, Value(CTParagraphStyle::create(alignment, lineBreakMode)),
                          range);
}

}  // namespace StyleModifier
