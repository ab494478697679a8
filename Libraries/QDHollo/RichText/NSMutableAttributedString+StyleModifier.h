// Styling attributed texts with the text layout's attributes. Each operation works
// on the range given (cut to the text) or, without one, on the whole text, and
// removes the attribute it sets before setting it.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "Platform/Foundation/FoundationTypes.h"
#include "Platform/UIKit/CTParagraphStyle.h"
#include "Platform/UIKit/NSMutableAttributedString.h"

class UIColor;
class UIFont;

namespace StyleModifier {

// As setFontNameSize with the font's name and point size.
void setFont(NSMutableAttributedString& text, const std::shared_ptr<UIFont>& font);
void setFontRange(NSMutableAttributedString& text, const std::shared_ptr<UIFont>& font, NSRange range);
// The font of that name and size (the system font of the size for a name that is no
// font) with the bold trait cleared; when the font's family has no such face, the
// range keeps its fonts.
void setFontNameSize(NSMutableAttributedString& text, const std::string& fontName, double size);
void setFontNameSizeRange(NSMutableAttributedString& text, const std::string& fontName, double size, NSRange range);
// The face of the family with exactly the traits asked; nothing when there is none.
void setFontFamilySizeBoldItalicRange(NSMutableAttributedString& text, const std::string& familyName, double size,
                                      bool bold, bool italic, NSRange range);
// The foreground colour (null removes it).
void setTextColor(NSMutableAttributedString& text, const std::shared_ptr<UIColor>& colour);
void setTextColorRange(NSMutableAttributedString& text, const std::shared_ptr<UIColor>& colour, NSRange range);
// Underline style 1 for YES, 0 for NO.
void setTextIsUnderlined(NSMutableAttributedString& text, bool underlined);
void setTextIsUnderlinedRange(NSMutableAttributedString& text, bool underlined, NSRange range);
void setTextUnderlineStyleRange(NSMutableAttributedString& text, int32_t style, NSRange range);
// Sets or clears the bold trait of each font in the range, run by run, keeping the
// family, size and italic trait; a run whose family has no such face keeps its font.
void setTextBoldRange(NSMutableAttributedString& text, bool bold, NSRange range);
// A paragraph style of exactly these two settings.
void setTextAlignmentLineBreakMode(NSMutableAttributedString& text, CTTextAlignment alignment,
                                   CTLineBreakMode lineBreakMode);
void setTextAlignmentLineBreakModeRange(NSMutableAttributedString& text, CTTextAlignment alignment,
                                        CTLineBreakMode lineBreakMode, NSRange range);

// The face of the font's family with the bold trait as asked and the italic trait
// kept, at the size; nullptr when the family has none.
std::shared_ptr<UIFont> fontWithBoldTrait(const UIFont& font, bool bold, double size);

}  // namespace StyleModifier
