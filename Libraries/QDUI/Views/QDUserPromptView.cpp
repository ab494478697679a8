/*
 * Builds a one-line prompt banner at a fixed 360 x 20 size. It holds a 16-point icon at its left
 * and a red small-font label starting 20 points in. setPromptViewString is the only call here that
 * changes what the banner shows: it switches the icon's visibility and the label's text together.
 */
#include "Libraries/QDUI/Views/QDUserPromptView.h"

#include "Libraries/QDUI/Views/QDXStyleSheet.h"
#include "Libraries/QDUI/Views/UIImageView+QDAdditions.h"
#include "Platform/UIKit/UIColor.h"
#include "Platform/UIKit/UILabel.h"

QD_IMPLEMENT_CLASS(QDUserPromptView)

namespace {

constexpr CGRect kUserPromptIconFrame{{0, 0}, {16, 16}};
constexpr CGRect kUserPromptLabelFrame{{20, 0}, {324, 16}};
constexpr const char* kUserPromptIconName = "user_image_prompt";

}  // namespace

QDUserPromptView::QDUserPromptView(const CGRect& frame)
    : UIView(CGRectMake(frame.origin.x, frame.origin.y, kWidth, kHeight)) {
    setBackgroundColor(UIColor::clearColor());
    imageView_ = UIImageViewQDAdditions::initWithFrameImageName(kUserPromptIconFrame, kUserPromptIconName);
    // Starts hidden, so a new banner shows nothing until setPromptViewString receives a text.
    imageView_->setHidden(true);
    addSubview(imageView_);

    label_ = std::make_shared<UILabel>(kUserPromptLabelFrame);
    label_->setBackgroundColor(UIColor::clearColor());
    label_->setTextColor(UIColor::redColor());
    label_->setFont(QDXStyleSheet::globalFont("smallFont"));
    label_->setAutoresizingMask(UIViewAutoresizingFlexibleWidth);
    addSubview(label_);
}

void QDUserPromptView::setPromptViewString(const std::optional<std::string>& text) {
    imageView_->setHidden(!text);
    label_->setText(text.value_or(""));
}
