/*
 * Holds the title label and buttons of a modal button view and drives its present and dismiss
 * sequence. presented marks it visible, calls retainSelf and sends will/did present. A button tap
 * sends clicked, then dismisses with that index. Dismissal sends will-dismiss, removes the
 * presentation, then sends did-dismiss and calls releaseSelf, either at once or after
 * kDismissDuration on the clock. visible_ guards each step, so a second tap or dismiss does
 * nothing.
 */
#include "Platform/UIKit/UIModalButtonView.h"

#include "Platform/QuartzCore/CAClock.h"
#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UIColor.h"
#include "Platform/UIKit/UILabel.h"

QD_IMPLEMENT_CLASS(UIModalButtonView)

UIModalButtonView::UIModalButtonView() {
    titleLabel_ = std::make_shared<UILabel>(CGRectZero);
    titleLabel_->setTextAlignment(UITextAlignmentCenter);
    titleLabel_->setBackgroundColor(UIColor::clearColor());
    // With 0 lines the title wraps onto as many lines as its height holds.
    titleLabel_->setNumberOfLines(0);
    addSubview(titleLabel_);
}

void UIModalButtonView::setTitle(const std::string& t) {
    title_ = t;
    titleLabel_->setText(t);
    setNeedsLayout();
}

int64_t UIModalButtonView::addButtonWithTitle(const std::string& title) {
    // The index is the button's position, so the first button is 0.
    int64_t index = int64_t(titles_.size());
    titles_.push_back(title);
    auto button = UIButton::buttonWithType(UIButtonTypeRoundedRect);
    button->setTitleForState(title, UIControlStateNormal);
    WeakRef<UIModalButtonView> self(this);
    button->addActionForControlEvents(
        [self, index](UIControl*, UIEvent*) {
            // The closure does nothing once the view is gone.
            if (auto* v = self.get()) v->pressButtonAtIndex(index);
        },
        UIControlEventTouchUpInside);
    addSubview(button);
    buttons_.push_back(button);
    setNeedsLayout();
    return index;
}

std::string UIModalButtonView::buttonTitleAtIndex(int64_t index) const {
    // An index out of range gives an empty title, and below a null button.
    return index >= 0 && index < int64_t(titles_.size()) ? titles_[size_t(index)] : std::string();
}

std::shared_ptr<UIButton> UIModalButtonView::buttonAtIndex(int64_t index) const {
    return index >= 0 && index < int64_t(buttons_.size()) ? buttons_[size_t(index)] : nullptr;
}

int64_t UIModalButtonView::firstOtherButtonIndex() const {
    // For example, with Cancel at 0 (the cancel index) and OK at 1, this gives 1. It gives -1 when
    // every button is cancel or destructive.
    for (int64_t i = 0; i < int64_t(titles_.size()); ++i)
        if (i != cancelIndex_ && i != destructiveIndex()) return i;
    return -1;
}

void UIModalButtonView::presented() {
    visible_ = true;
    retainSelf();
    sendWillPresent();
    sendDidPresent();
}

void UIModalButtonView::pressButtonAtIndex(int64_t index) {
    if (!visible_) return;
    auto keep = weak_from_this().lock();
    sendClicked(index);
    dismissWithClickedButtonIndexAnimated(index, true);
}

void UIModalButtonView::dismissWithClickedButtonIndexAnimated(int64_t index, bool animated) {
    if (!visible_) return;
    // Keeps the view alive through the callbacks it sends.
    auto keep = weak_from_this().lock();
    // Cleared before any callback, so a dismiss or tap from inside one returns at once.
    visible_ = false;
    sendWillDismiss(index);
    removePresentation();
    if (!animated) {
        sendDidDismiss(index);
        auto done = releaseSelf();
        return;
    }
    std::weak_ptr<NSObject> weak = weak_from_this();
    CAScheduleAtTime(CACurrentMediaTime() + kDismissDuration, [weak, index] {
        auto v = std::static_pointer_cast<UIModalButtonView>(weak.lock());
        // Skipped if the view is gone or has been presented again in the meantime.
        if (!v || v->visible_) return;
        v->sendDidDismiss(index);
        auto done = v->releaseSelf();
    });
}
