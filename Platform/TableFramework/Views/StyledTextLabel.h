// A label that shows styled text (StyledText): spans in the fonts and colours of
// their style classes, inline images and line breaks, inside content insets.
//
//   label->setHtml("<span class=\"tradeRedPriceText\">￥12</span><br/>数量");
//
// Lines break at the label's width less its insets; sizeThatFits answers the laid
// out text's size plus the insets (the width given is the room to break in).
#pragma once

#include "Platform/TableFramework/Views/StyledText.h"
#include "Platform/UIKit/UIStringDrawing.h"
#include "Platform/UIKit/UIGeometry.h"
#include "Platform/UIKit/UIView.h"

class UIColor;
class UIFont;

class StyledTextLabel : public UIView, public StyledTextDelegate {
    QD_CLASS(StyledTextLabel, UIView)
public:
    StyledTextLabel();
    explicit StyledTextLabel(const CGRect& frame);
    ~StyledTextLabel() override;

    const std::shared_ptr<StyledText>& text() const { return text_; }
    void setText(std::shared_ptr<StyledText> text);
    // Parses the XHTML subset into the label's text.
    void setHtml(const std::string& html);
    std::string html() const { return html_; }

    const std::shared_ptr<UIFont>& font() const { return font_; }
    void setFont(std::shared_ptr<UIFont> font);
    const std::shared_ptr<UIColor>& textColor() const { return textColor_; }
    void setTextColor(std::shared_ptr<UIColor> color);
    const std::shared_ptr<UIColor>& highlightedTextColor() const { return highlightedTextColor_; }
    void setHighlightedTextColor(std::shared_ptr<UIColor> color) { highlightedTextColor_ = std::move(color); }
    bool isHighlighted() const { return highlighted_; }
    void setHighlighted(bool h) { highlighted_ = h; setNeedsDisplay(); }
    UITextAlignment textAlignment() const { return textAlignment_; }
    void setTextAlignment(UITextAlignment a) { textAlignment_ = a; setNeedsDisplay(); }
    UIEdgeInsets contentInset() const { return contentInset_; }
    void setContentInset(UIEdgeInsets insets);

    CGSize sizeThatFits(CGSize size) const override;
    void layoutSubviews() override;
    void drawRect(const CGRect& rect) override;

    void styledTextNeedsDisplay(StyledText* text) override;

private:
    void prepareText(double width) const;

    std::shared_ptr<StyledText> text_;
    std::string html_;
    std::shared_ptr<UIFont> font_;
    std::shared_ptr<UIColor> textColor_, highlightedTextColor_;
    bool highlighted_ = false;
    UITextAlignment textAlignment_ = UITextAlignmentLeft;
    UIEdgeInsets contentInset_{};
};
