// A styled view showing a text: its style chain draws the text (a text style) with
// the label's font when the style gives none, and measures it the same way.
#pragma once

#include <memory>
#include <string>

#include "Platform/TableFramework/Views/StyledView.h"

class UIFont;

class Label : public StyledView {
    QD_CLASS(Label, StyledView)
public:
    Label();
    explicit Label(const std::string& text);

    const std::string& text() const { return text_; }
    void setText(const std::string& text);
    // Never null: the system font of 14 points unless set.
    const std::shared_ptr<UIFont>& font() const { return font_; }
    void setFont(std::shared_ptr<UIFont> font);

    std::string textForLayerWithStyle(const Style& style) override { return text_; }
    void drawRect(const CGRect& rect) override;
    CGSize sizeThatFits(CGSize size) const override;

private:
    std::string text_;
    std::shared_ptr<UIFont> font_;
};
