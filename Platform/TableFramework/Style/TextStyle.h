// Draws the owner's text (StyleDelegate::textForLayerWithStyle) in the content
// frame: font (the owner's when none), colour, shadow, alignment, vertical
// alignment, line-break mode and number of lines (0: as many as fit). On one line,
// a minimum font size lets the font shrink to fit the width. Styled-text labels
// also use text styles, looked up by name, for the font and colour of their spans.
#pragma once

#include "Platform/TableFramework/Style/Style.h"
#include "Platform/UIKit/UIControl.h"
#include "Platform/UIKit/UIStringDrawing.h"

class UIColor;

class TextStyle : public Style {
    QD_CLASS(TextStyle, Style)
public:
    TextStyle() = default;
    static std::shared_ptr<TextStyle> styleWithFontColor(std::shared_ptr<UIFont> font, std::shared_ptr<UIColor> color,
                                                         std::shared_ptr<Style> next = nullptr);

    const std::shared_ptr<UIFont>& font() const { return font_; }
    void setFont(std::shared_ptr<UIFont> font) { font_ = std::move(font); }
    const std::shared_ptr<UIColor>& color() const { return color_; }
    void setColor(std::shared_ptr<UIColor> color) { color_ = std::move(color); }
    double minimumFontSize() const { return minimumFontSize_; }
    void setMinimumFontSize(double size) { minimumFontSize_ = size; }
    const std::shared_ptr<UIColor>& shadowColor() const { return shadowColor_; }
    void setShadowColor(std::shared_ptr<UIColor> color) { shadowColor_ = std::move(color); }
    CGSize shadowOffset() const { return shadowOffset_; }
    void setShadowOffset(CGSize offset) { shadowOffset_ = offset; }
    UITextAlignment textAlignment() const { return textAlignment_; }
    void setTextAlignment(UITextAlignment a) { textAlignment_ = a; }
    UIControlContentVerticalAlignment verticalAlignment() const { return verticalAlignment_; }
    void setVerticalAlignment(UIControlContentVerticalAlignment a) { verticalAlignment_ = a; }
    UILineBreakMode lineBreakMode() const { return lineBreakMode_; }
    void setLineBreakMode(UILineBreakMode m) { lineBreakMode_ = m; }
    int numberOfLines() const { return numberOfLines_; }
    void setNumberOfLines(int n) { numberOfLines_ = n < 0 ? 0 : n; }

    // The font this style draws with in the context.
    std::shared_ptr<UIFont> fontForContext(const StyleContext& context) const;
    // The size the text takes within a width (0: unlimited).
    CGSize sizeOfText(const std::string& text, const UIFont& font, double width) const;

    void draw(StyleContext& context) override;
    CGSize addToSize(CGSize size, StyleContext& context) const override;

private:
    std::shared_ptr<UIFont> font_;
    std::shared_ptr<UIColor> color_;
    double minimumFontSize_ = 0;
    std::shared_ptr<UIColor> shadowColor_;
    CGSize shadowOffset_{};
    UITextAlignment textAlignment_ = UITextAlignmentCenter;
    UIControlContentVerticalAlignment verticalAlignment_ = UIControlContentVerticalAlignmentCenter;
    UILineBreakMode lineBreakMode_ = UILineBreakModeTailTruncation;
    int numberOfLines_ = 1;
};
