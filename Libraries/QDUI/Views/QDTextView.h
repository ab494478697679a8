// A multi-line text view that shows a placeholder text while it is empty. The
// placeholder's label (tag 999) is made when the view first draws, with the view's
// font, placeholderColor and width at that moment; later changes of the font or the
// colour do not reach it, a new placeholder text does at the next drawing. Every text
// view observes the text changes of all text views (the notification from any
// sender) and only compares its own text.
#pragma once

#include <memory>
#include <string>

#include "Platform/UIKit/UITextView.h"

class NSNotification;
class UIColor;
class UILabel;

class QDTextView : public UITextView {
    QD_CLASS(QDTextView, UITextView)
public:
    static constexpr int64_t kPlaceHolderLabelTag = 999;

    QDTextView() : QDTextView(CGRectZero) {}
    explicit QDTextView(const CGRect& frame);
    ~QDTextView() override;

    // Empty by default: no label is ever made.
    const std::string& placeholder() const { return placeholder_; }
    void setPlaceholder(const std::string& placeholder);
    // Light grey by default.
    const std::shared_ptr<UIColor>& placeholderColor() const { return placeholderColor_; }
    void setPlaceholderColor(std::shared_ptr<UIColor> color) { placeholderColor_ = std::move(color); }
    // Nil until the view first draws with a placeholder.
    const std::shared_ptr<UILabel>& placeHolderLabel() const { return placeHolderLabel_; }
    void setPlaceHolderLabel(std::shared_ptr<UILabel> label) { placeHolderLabel_ = std::move(label); }

    void setText(const std::string& text) override;
    // Shows the placeholder (tag 999) when the text is empty, hides it otherwise.
    void textChanged(const std::shared_ptr<NSNotification>& notification);
    void drawRect(const CGRect& rect) override;

private:
    std::string placeholder_;
    std::shared_ptr<UIColor> placeholderColor_;
    std::shared_ptr<UILabel> placeHolderLabel_;
    std::shared_ptr<NSObject> textChangeObservation_;
};
