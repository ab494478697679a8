/*
 * Builds an error tip in one pass at construction. layOutAt sizes the tip's frame from the message
 * width and the target frame, then drawRectLabRectIconRectAndStyle adds the bubble picture, the
 * message label and the icon. The field constructor first swaps the field's background, the
 * control constructor removes the icon afterwards, and setLayoutSubviews later moves only the
 * frame.
 */
#include "SPErrorImageView.h"

#include "Libraries/SPForQuenda/Utilities/ResCache.h"
#include "Libraries/SPForQuenda/Widgets/SPLabel.h"
#include "Platform/UIKit/UIFont.h"
#include "Platform/UIKit/UIStringDrawing.h"
#include "Platform/UIKit/UITextField.h"

QD_IMPLEMENT_CLASS(SPErrorImageView)

namespace {
// The message label's offset from the bubble's left edge and, above the field, its top.
constexpr double kLabelInset = 3;
// Below the field, the label's distance from the field's bottom edge.
constexpr double kLabelDrop = 9;
}  // namespace

SPErrorImageView::SPErrorImageView(const std::shared_ptr<UITextField>& field, int style, const std::string& message,
                                   const std::string& fieldBackground)
    : message_(message), style_(style) {
    // With no field, the field's background is left alone and no frame or subviews are set.
    if (!field) return;
    field->setBackground(ResCache::LoadImageWithVerticalHorizontalAndVertical(fieldBackground));
    layOutAt(field->frame());
}

SPErrorImageView::SPErrorImageView(const CGRect& controlFrame, int style, const std::string& message)
    : message_(message), style_(style) {
    layOutAt(controlFrame);
    // Styles other than 0 and 1 build no subviews, so there is no icon to remove.
    if (!icon_) return;
    icon_->removeFromSuperview();
    icon_.reset();
}

void SPErrorImageView::layOutAt(const CGRect& f) {
    const int style = style_;
    CGSize text = sizeWithFont(message_, *UIFont::systemFontOfSize(kMessageFontSize));
    // A message measuring 83.6 wide gives 83 + 10 = 93 points of tip width.
    double width = double(int(text.width)) + kMessagePadding;
    double y = style == kStyleAbove ? f.origin.y - kBubbleHeight : f.origin.y;
    // For a field at (20, 6, 200, 43) and width 93, the tip sits at x 127, at y 6 (style 0) or -20
    // (style 1), and is 69 high. Any other style still gets this frame but no subviews.
    setFrame(CGRectMake(CGRectGetMaxX(f) - width, y, width, f.size.height + kBubbleHeight));
    setAutoresizingMask(UIViewAutoresizingFlexibleLeftMargin);
    // The icon is centred vertically in the field's part of the tip: width 93 gives x 67 and
    // height 43 gives y 13.5, moved down by 26 when the bubble is on top.
    double iconX = width - kIconInset - kIconSize;
    double iconY = (f.size.height - kIconSize) / 2;
    if (style == kStyleBelow)
        drawRectLabRectIconRectAndStyle(CGRectMake(0, f.size.height, width, kBubbleHeight),
                                        CGRectMake(kLabelInset, f.size.height + kLabelDrop, text.width, text.height),
                                        CGRectMake(iconX, iconY, kIconSize, kIconSize), style);
    else if (style == kStyleAbove)
        drawRectLabRectIconRectAndStyle(CGRectMake(0, 0, width, kBubbleHeight),
                                        CGRectMake(kLabelInset, kLabelInset, text.width, text.height),
                                        CGRectMake(iconX, kBubbleHeight + iconY, kIconSize, kIconSize), style);
}

void SPErrorImageView::drawRectLabRectIconRectAndStyle(const CGRect& backgroundRect, const CGRect& labelRect,
                                                       const CGRect& iconRect, int style) {
    // Each call adds a fresh bubble, label and icon without removing earlier ones.
    background_ = std::make_shared<UIImageView>(backgroundRect);
    background_->setImage(ResCache::errorBackground(style == kStyleAbove ? "error_popdown.png" : "error_popup.png"));
    addSubview(background_);
    label_ = std::make_shared<SPLabel>(labelRect, 3);
    label_->setText(message_);
    addSubview(label_);
    icon_ = std::make_shared<UIImageView>(iconRect);
    icon_->setImage(ResCache::LoadImageRes("error_icon.png"));
    addSubview(icon_);
}

void SPErrorImageView::setLayoutSubviews(const CGRect& fieldFrame) {
    if (style_ != kStyleBelow && style_ != kStyleAbove) return;
    CGRect f = frame();
    f.origin.x = CGRectGetMaxX(fieldFrame) - f.size.width;
    f.origin.y = style_ == kStyleAbove ? fieldFrame.origin.y - kBubbleHeight : fieldFrame.origin.y;
    setFrame(f);
}
