/*
 * Runs the two-step clear button: the constructor connects the button's own touch to buttonClicked
 * and shows the clear picture, buttonClicked moves between the statuses and sends the target's
 * selector, and setStatus animates the two picture views in and out, making each on first use.
 * Each completion checks the status through a weak reference, so if the status changed during the
 * animation, or the button is gone, the views stay as they are.
 */
#include "QDClearButton.h"

#include "Platform/TableFramework/Network/URLImageResponse.h"
#include "Platform/UIKit/UIColor.h"
#include "Platform/UIKit/UIImage.h"
#include "Platform/UIKit/UIImageView.h"

QD_REGISTER_CLASS(QDClearButton, b) {
    b.property("status", &QDClearButton::status, &QDClearButton::setStatus);
    b.selector("buttonClicked:", &QDClearButton::buttonClicked);
}

namespace {

// A picture's frame at x, centred vertically in the button.
CGRect clearButtonImageFrame(const UIImageView& view, double x, double buttonHeight) {
    // A view without a picture gets a zero size, so its frame shrinks to a point at x, halfway
    // down the button.
    const CGSize size = view.image() ? view.image()->size() : CGSizeZero;
    return CGRectMake(x, (buttonHeight - size.height) / 2, size.width, size.height);
}

double clearButtonImageWidth(const UIImageView& view) { return view.image() ? view.image()->size().width : 0; }

}  // namespace

QDClearButton::QDClearButton(const CGRect& frame, NSObject* target, std::string selector)
    : UIButton(frame), btnTarget_(target), btnSelector_(std::move(selector)) {
    setClipsToBounds(true);
    addTargetActionForControlEvents(this, "buttonClicked:", UIControlEventTouchUpInside);
    setStatus(kClearStatus);
}

std::shared_ptr<UIImageView> QDClearButton::clearImageView() {
    if (!clearImageView_) {
        clearImageView_ = std::make_shared<UIImageView>(URLImageResponse::cachedImageForURL(kClearImageURL));
        clearImageView_->setUserInteractionEnabled(false);
        const CGSize size = bounds().size;
        // The clear picture sits against the right edge: a 20 × 20 picture in a 60 × 30 button
        // lands at (40, 5). Its frame is set only once, from the bounds at the moment the view is
        // first made.
        clearImageView_->setFrame(
            clearButtonImageFrame(*clearImageView_, size.width - clearButtonImageWidth(*clearImageView_), size.height));
    }
    return clearImageView_;
}

std::shared_ptr<UIImageView> QDClearButton::confirmImageView() {
    if (!confirmImageView_) {
        confirmImageView_ = std::make_shared<UIImageView>(URLImageResponse::cachedImageForURL(kConfirmImageURL));
        confirmImageView_->setUserInteractionEnabled(false);
    }
    return confirmImageView_;
}

void QDClearButton::setStatus(int status) {
    status_ = status;
    const CGSize size = bounds().size;
    WeakRef<QDClearButton> weak(this);
    if (status == kConfirmStatus) {
        auto confirm = confirmImageView();
        const double width = clearButtonImageWidth(*confirm);
        // The confirm picture starts just past the right edge, hidden by the clipping, and slides
        // left by its own width until it sits against the edge.
        confirm->setFrame(clearButtonImageFrame(*confirm, size.width, size.height));
        addSubview(confirm);
        auto clear = clearImageView();
        UIView::animateWithDurationAnimationsCompletion(
            kAnimationDuration,
            [&] {
                clear->setTransform(CGAffineTransformMakeRotation(kConfirmTurn));
                confirm->setFrame(clearButtonImageFrame(*confirm, size.width - width, size.height));
            },
            [weak](bool) {
                // A confirmation taken back meanwhile keeps the clear picture it brought back.
                if (auto* self = weak.get(); self && self->status_ == kConfirmStatus) self->clearImageView_->removeFromSuperview();
            });
    } else if (status == kClearStatus) {
        auto clear = clearImageView();
        addSubview(clear);
        // Read without calling confirmImageView, so before any confirmation there is no confirm
        // picture to slide out.
        auto confirm = confirmImageView_;
        UIView::animateWithDurationAnimationsCompletion(
            kAnimationDuration,
            [&] {
                clear->setTransform(CGAffineTransformIdentity);
                if (confirm)
                    confirm->setFrame(clearButtonImageFrame(*confirm, size.width, size.height));
            },
            [weak](bool) {
                if (auto* self = weak.get(); self && self->status_ == kClearStatus && self->confirmImageView_)
                    self->confirmImageView_->removeFromSuperview();
            });
    }
}

void QDClearButton::buttonClicked(const std::shared_ptr<NSObject>&) {
    if (status_ == kClearStatus) {
        setStatus(kConfirmStatus);
    } else if (status_ == kConfirmStatus) {
        // If the target is gone or there is no selector, the action is skipped, but the button
        // still goes back to status 0.
        if (auto* target = btnTarget_.get(); target && !btnSelector_.empty()) {
            auto self = std::static_pointer_cast<NSObject>(shared_from_this());
            target->performSelectorWithObject(btnSelector_, Value(self));
        }
        // The target receives the button while its status is still 1; the reset comes only
        // afterwards.
        setStatus(kClearStatus);
    }
}
