/*
 * Centres the prompt icon and its wrapped text as one group, measuring the text against the width
 * left after the icon and gap. The constructor stores the full frame and lets the label wrap
 * freely, because setPromptViewString places both subviews by hand.
 */
#include "QDCreateOrderTipView.h"

#include <cmath>
#include <limits>

#include "Platform/UIKit/UIImageView.h"
#include "Platform/UIKit/UILabel.h"
#include "Platform/UIKit/UIStringDrawing.h"

QD_IMPLEMENT_CLASS(QDCreateOrderTipView)

QDCreateOrderTipView::QDCreateOrderTipView(const CGRect& frame) : QDUserPromptView(frame) {
    setFrame(frame);
    label()->setNumberOfLines(0);
    label()->setAutoresizingMask(UIViewAutoresizingNone);
}

void QDCreateOrderTipView::setPromptViewString(const std::optional<std::string>& text) {
    QDUserPromptView::setPromptViewString(text);
    const CGSize view = bounds().size;
    const CGSize picture = imageView()->frame().size;
    const CGSize measured = sizeWithFontConstrainedToSize(
        label()->text(), *label()->font(),
        CGSizeMake(std::max(0.0, view.width - picture.width - kPictureTextGap), kUnlimitedHeight));
    // Example: view 320 wide, icon 20, gap 8, text 100 wide gives icon x floor((320 - 128) / 2) =
    // 96 and label x 96 + 20 + 8 = 124.
    const double pictureX = std::floor((view.width - (picture.width + kPictureTextGap + measured.width)) / 2);
    imageView()->setFrame(CGRectMake(pictureX, std::floor((view.height - picture.height) / 2), picture.width,
                                     picture.height));
    label()->setFrame(CGRectMake(std::floor(CGRectGetMaxX(imageView()->frame()) + kPictureTextGap),
                                 std::floor((view.height - measured.height) / 2), measured.width, measured.height));
}
