// A view item of a label described by typed fields, for rows built in code. When it has
// no view attributes (an item made from a document has its document's), viewAttributes
// derives them from the fields, in this order: "_width", "_height" (from textWidth and
// textHeight: "fill_parent" or a number), "backgroundColor", "font", "textColor",
// "highlightedColor", "miniumFontSize", "numberOfLines" (whole lines), "textAlignment",
// "lineBreakMode", "text". A text field without a value (background colour, font, colour,
// highlighted colour, text) ends the attributes before its member.
//
// "highlightedColor" and "miniumFontSize" are no label properties, so a label ignores them.
#pragma once

#include <optional>
#include <string>

#include "Libraries/QDPageKit/QDViewItem.h"

class QDLabelItem : public QDViewItem {
    QD_CLASS(QDLabelItem, QDViewItem)
public:
    // A UILabel; background "clear", font "bold_15", colour "black", highlighted colour
    // "white", smallest font size 15, one line, left aligned, truncated at the tail.
    QDLabelItem();

    const std::optional<std::string>& text() const { return text_; }
    void setText(std::optional<std::string> text) { text_ = std::move(text); }
    const std::optional<std::string>& textBackgroundColor() const { return textBackgroundColor_; }
    void setTextBackgroundColor(std::optional<std::string> color) { textBackgroundColor_ = std::move(color); }
    const std::optional<std::string>& textFont() const { return textFont_; }
    void setTextFont(std::optional<std::string> font) { textFont_ = std::move(font); }
    const std::optional<std::string>& textColor() const { return textColor_; }
    void setTextColor(std::optional<std::string> color) { textColor_ = std::move(color); }
    const std::optional<std::string>& textHighlightedColor() const { return textHighlightedColor_; }
    void setTextHighlightedColor(std::optional<std::string> color) { textHighlightedColor_ = std::move(color); }
    float textMiniumFontSize() const { return textMiniumFontSize_; }
    void setTextMiniumFontSize(float size) { textMiniumFontSize_ = size; }
    float textNumberOfLines() const { return textNumberOfLines_; }
    void setTextNumberOfLines(float lines) { textNumberOfLines_ = lines; }
    int textAlignment() const { return textAlignment_; }
    void setTextAlignment(int alignment) { textAlignment_ = alignment; }
    int textLineBreakMode() const { return textLineBreakMode_; }
    void setTextLineBreakMode(int mode) { textLineBreakMode_ = mode; }
    // "fill_parent" or a number; nil for none.
    const Value& textWidth() const { return textWidth_; }
    void setTextWidth(const Value& width) { textWidth_ = width; }
    const Value& textHeight() const { return textHeight_; }
    void setTextHeight(const Value& height) { textHeight_ = height; }

    const Value& viewAttributes() const override;

private:
    std::optional<std::string> text_, textBackgroundColor_, textFont_, textColor_, textHighlightedColor_;
    float textMiniumFontSize_ = 15;
    float textNumberOfLines_ = 1;
    int textAlignment_ = 0;
    int textLineBreakMode_ = 4;
    Value textWidth_, textHeight_;
};
