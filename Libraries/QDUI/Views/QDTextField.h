// A text field whose text sits inside insets and whose placeholder has a colour of its
// own. It carries a content type and a maximum length for its delegate to enforce (the
// field itself enforces neither): content type 1 admits only "0123456789.", a maximum
// length above 0 limits the text's length in characters.
#pragma once

#include <memory>

#include "Platform/UIKit/UIGeometry.h"
#include "Platform/UIKit/UITextField.h"

class UIColor;

class QDTextField : public UITextField {
    QD_CLASS(QDTextField, UITextField)
public:
    // The content type whose delegates admit only the characters of kDigitCharacters.
    static constexpr int kContentTypeDigits = 1;
    static constexpr const char* kDigitCharacters = "0123456789.";

    QDTextField() : QDTextField(CGRectZero) {}
    explicit QDTextField(const CGRect& frame);

    // RGB 167, 161, 155 by default.
    const std::shared_ptr<UIColor>& placeholderColor() const { return placeholderColor_; }
    void setPlaceholderColor(std::shared_ptr<UIColor> color);
    // The distance of the text and editing area from the bounds; none by default.
    UIEdgeInsets textRectInsets() const { return textRectInsets_; }
    void setTextRectInsets(const UIEdgeInsets& insets);
    int contentType() const { return contentType_; }
    void setContentType(int type) { contentType_ = type; }
    // 0 or less: no limit.
    int maxLength() const { return maxLength_; }
    void setMaxLength(int length) { maxLength_ = length; }

    CGRect textRectForBounds(const CGRect& bounds) const override;
    CGRect editingRectForBounds(const CGRect& bounds) const override;
    void drawPlaceholderInRect(const CGRect& rect) override;

private:
    std::shared_ptr<UIColor> placeholderColor_;
    UIEdgeInsets textRectInsets_{};
    int contentType_ = 0;
    int maxLength_ = 0;
};
