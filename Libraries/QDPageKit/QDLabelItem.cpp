/*
 * Derives a UILabel's attributes from the label item's typed text fields when none are set. The
 * members come in a fixed order, and the object ends before the first field that has no value.
 */
#include "Libraries/QDPageKit/QDLabelItem.h"

#include "Libraries/QDPageKit/QDPageUtil.h"

QD_REGISTER_CLASS(QDLabelItem, b) {
    using T = QDLabelItem;
    b.property("text", &T::text, &T::setText);
    b.property("textBackgroundColor", &T::textBackgroundColor, &T::setTextBackgroundColor);
    b.property("textFont", &T::textFont, &T::setTextFont);
    b.property("textColor", &T::textColor, &T::setTextColor);
    b.property("textHighlightedColor", &T::textHighlightedColor, &T::setTextHighlightedColor);
    b.property("textMiniumFontSize", &T::textMiniumFontSize, &T::setTextMiniumFontSize);
    b.property("textNumberOfLines", &T::textNumberOfLines, &T::setTextNumberOfLines);
    b.property("textAlignment", &T::textAlignment, &T::setTextAlignment);
    b.property("textLineBreakMode", &T::textLineBreakMode, &T::setTextLineBreakMode);
    b.property("textWidth", &T::textWidth, &T::setTextWidth);
    b.property("textHeight", &T::textHeight, &T::setTextHeight);
}

namespace {

Value labelItemOptionalText(const std::optional<std::string>& text) { return text ? Value(*text) : Value(); }

// "fill_parent" passes through unchanged; any other value goes through QDPageUtil::declaredLength
// with 0 as its second argument.
Value labelItemDeclaredLength(const Value& declared) {
    if (QDPageUtil::isFillParent(declared)) return declared;
    return Value(QDPageUtil::declaredLength(declared, 0));
}

}  // namespace

QDLabelItem::QDLabelItem()
    : textBackgroundColor_("clear"), textFont_("bold_15"), textColor_("black"), textHighlightedColor_("white") {
    setViewClass("UILabel");
}

const Value& QDLabelItem::viewAttributes() const {
    const Value& stored = QDViewItem::viewAttributes();
    // Attributes already present, whether set on the item or derived earlier, win and are not
    // rebuilt.
    if (!stored.isNil()) return stored;
    // "text" is last, so a nil text drops only that member. Setting textFont to nullopt drops
    // "font", every colour and number after it, and "text".
    keepDerivedViewAttributes(QDPageUtil::attributesUpToFirstMissing({
        {"_width", labelItemDeclaredLength(textWidth_)},
        {"_height", labelItemDeclaredLength(textHeight_)},
        {"backgroundColor", labelItemOptionalText(textBackgroundColor_)},
        {"font", labelItemOptionalText(textFont_)},
        {"textColor", labelItemOptionalText(textColor_)},
        {"highlightedColor", labelItemOptionalText(textHighlightedColor_)},
        {"miniumFontSize", Value(double(textMiniumFontSize_))},
        {"numberOfLines", QDPageUtil::wholeNumber(textNumberOfLines_)},
        {"textAlignment", Value(int64_t(textAlignment_))},
        {"lineBreakMode", Value(int64_t(textLineBreakMode_))},
        {"text", labelItemOptionalText(text_)},
    }));
    // The attributes are read back from the base after keepDerivedViewAttributes, so the reference
    // returned points into the item.
    return QDViewItem::viewAttributes();
}
