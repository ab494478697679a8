/*
 * Sets up the balloon background for one side and the insets that the content kinds lay out
 * against. setFrame keeps the background matched to the bounds, and setSizeAroundContent grows the
 * bubble by the insets.
 */
#include "Libraries/QDHollo/MessageBubble/QDMessageBubble.h"

#include "Libraries/QDHollo/HolloImages.h"
#include "Libraries/QDUI/Views/UIImage+Resizable.h"
#include "Platform/UIKit/UIImage.h"
#include "Platform/UIKit/UIImageView.h"

QD_IMPLEMENT_CLASS(QDMessageBubble)

namespace {

struct BubbleSideLook {
    const char* image;
    UIEdgeInsets capInsets;
    UIEdgeInsets insets;  // voz, left, bottom, right
};

constexpr BubbleSideLook kIncomingBubbleLook{"qdxmessage_bubble_left.png", {10, 16, 12, 11}, {14, 18, 14, 14}};
constexpr BubbleSideLook kOutgoingBubbleLook{"qdxmessage_bubble_right.png", {10, 11, 12, 16}, {14, 14, 14, 18}};

}  // namespace

QDMessageBubble::QDMessageBubble(int style)
    : UIControl(CGRectMake(0, 0, kInitialWidth, kInitialHeight)), style_(style) {
    backgroundImageView_ = std::make_shared<UIImageView>(bounds());
    backgroundImageView_->setAutoresizingMask(UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight);
    addSubview(backgroundImageView_);

    // Styles other than 0 and 1 return here with no balloon image and all four insets left at 0.
    const BubbleSideLook* look = style == kIncomingStyle   ? &kIncomingBubbleLook
                                 : style == kOutgoingStyle ? &kOutgoingBubbleLook
                                                           : nullptr;
    if (!look) return;
    // A missing balloon picture leaves the view without an image, but the insets are still set
    // below.
    if (auto balloon = holloImage(look->image))
        backgroundImageView_->setImage(UIImageResizable::qdResizableImageWithCapInsets(*balloon, look->capInsets));
    vozInset_ = look->insets.top;
    leftInset_ = look->insets.left;
    bottomInset_ = look->insets.bottom;
    rightInset_ = look->insets.right;
}

void QDMessageBubble::setFrame(const CGRect& frame) {
    UIControl::setFrame(frame);
    // The null check covers any call made before the background view exists.
    if (backgroundImageView_) backgroundImageView_->setFrame(bounds());
}

void QDMessageBubble::setSizeAroundContent(CGSize content) {
    CGRect f = frame();
    // For an incoming bubble with 55 x 55 content, the width is 55 + 18 + 14 = 87 and the height
    // 55 + 14 + 14 = 83.
    f.size = CGSizeMake(content.width + leftInset_ + rightInset_, content.height + vozInset_ + bottomInset_);
    setFrame(f);
}
