/*
 * Runs a recognizer's state machine and its part of touch delivery. The window calls deliver for
 * each touch phase; deliver tracks the touch and forwards it to the subclass hooks. Subclasses
 * call setState, which may turn a start into a failure (because of a required recognizer or the
 * delegate) and sends the target actions on began, changed, ended and cancelled. claimTouch makes
 * competing recognizers of a touch fail and cancels the touch in its view. resetIfDone and
 * abandonTouch return the recognizer to possible once it follows no touches.
 */
#include "Platform/UIKit/UIGestureRecognizer.h"

#include <algorithm>

#include "Platform/UIKit/UIEvent.h"
#include "Platform/UIKit/UITouch.h"
#include "Platform/UIKit/UIView.h"

QD_IMPLEMENT_CLASS(UIGestureRecognizer)

UIGestureRecognizer::UIGestureRecognizer(NSObject* target, std::string action) {
    if (target && !action.empty()) targets_.emplace_back(target, std::move(action));
}

void UIGestureRecognizer::addTargetAction(NSObject* target, const std::string& action) {
    if (!target || action.empty()) return;
    // A target/action pair already present is not added twice. Blocks are never matched, so the
    // same block can be added more than once.
    for (auto& t : targets_)
        if (!t.isBlock() && t.matches(target, action)) return;
    targets_.emplace_back(target, action);
}

void UIGestureRecognizer::addAction(std::function<void(UIGestureRecognizer&)> block) {
    if (!block) return;
    targets_.emplace_back([block](NSObject* sender, NSObject*) { block(*static_cast<UIGestureRecognizer*>(sender)); });
}

void UIGestureRecognizer::removeTargetAction(const NSObject* target, const std::string& action) {
    targets_.erase(std::remove_if(targets_.begin(), targets_.end(),
                                  [&](const UITargetAction& t) {
                                      // Blocks have no target, so they are removed only when
                                      // target is null, which clears every entry.
                                      return t.isBlock() ? target == nullptr : t.matches(target, action);
                                  }),
                   targets_.end());
}

void UIGestureRecognizer::setEnabled(bool e) {
    enabled_ = e;
    // Disabling a recognizer that is in began, changed or ended cancels it, which sends the
    // actions once more; in other states only the flag changes.
    if (!e && hasRecognized()) setState(UIGestureRecognizerStateCancelled);
}

std::shared_ptr<UIView> UIGestureRecognizer::view() const { return view_.lock(); }

UIView* UIGestureRecognizer::viewPointer() const { return view_.get(); }

void UIGestureRecognizer::setViewInternal(UIView* view) {
    view_ = view;
    // On a view change the tracked touches are dropped and the state goes back to possible,
    // without calling reset.
    touches_.clear();
    state_ = UIGestureRecognizerStatePossible;
}

void UIGestureRecognizer::sendActions() {
    // Holds the recognizer alive while its actions run. The targets are copied so that actions may
    // add or remove targets during the loop.
    auto keep = weak_from_this().lock();
    auto copy = targets_;
    for (auto& t : copy) t.perform(this, nullptr);
}

void UIGestureRecognizer::setState(UIGestureRecognizerState s) {
    // Setting the same state again is ignored, except for changed, which sends the actions on
    // every call.
    if (s == state_ && s != UIGestureRecognizerStateChanged) return;
    // Only a step out of possible into began or ended counts as a start. For example, a tap going
    // from possible to ended fails here if its required recognizer has already recognized or the
    // delegate declines.
    bool starting = state_ == UIGestureRecognizerStatePossible &&
                    (s == UIGestureRecognizerStateBegan || s == UIGestureRecognizerStateEnded);
    if (starting) {
        if (auto req = required_.lock(); req && req->hasRecognized()) s = UIGestureRecognizerStateFailed;
        else if (auto d = delegate(); d && !d->gestureRecognizerShouldBegin(this)) s = UIGestureRecognizerStateFailed;
    }
    // Possible and failed are stored without sending actions.
    state_ = s;
    if (s == UIGestureRecognizerStateBegan || s == UIGestureRecognizerStateChanged || s == UIGestureRecognizerStateEnded ||
        s == UIGestureRecognizerStateCancelled)
        sendActions();
}

void UIGestureRecognizer::deliver(const std::shared_ptr<UITouch>& touch, UIEvent* event) {
    // Disabled, failed, cancelled and ended recognizers get no hook calls for this touch.
    if (!enabled_ || !isActive() || state_ == UIGestureRecognizerStateEnded) {
        // Finished recognizers still follow their touches so they reset at the end.
        if (touch->phase() == UITouchPhaseEnded || touch->phase() == UITouchPhaseCancelled)
            touches_.erase(std::remove(touches_.begin(), touches_.end(), touch), touches_.end());
        return;
    }
    // Hooks receive one touch at a time, never the whole batch of the event.
    UITouchSet one{touch};
    switch (touch->phase()) {
        case UITouchPhaseBegan:
            touches_.push_back(touch);
            touchesBegan(one, event);
            break;
        case UITouchPhaseMoved:
        // Stationary touches are reported through touchesMoved.
        case UITouchPhaseStationary:
            touchesMoved(one, event);
            break;
        case UITouchPhaseEnded:
            touchesEnded(one, event);
            // The touch is dropped after the hook, so the subclass still sees it in trackedTouches
            // during touchesEnded.
            touches_.erase(std::remove(touches_.begin(), touches_.end(), touch), touches_.end());
            break;
        case UITouchPhaseCancelled:
            touchesCancelled(one, event);
            touches_.erase(std::remove(touches_.begin(), touches_.end(), touch), touches_.end());
            break;
    }
}

void UIGestureRecognizer::claimTouch(const std::shared_ptr<UITouch>& touch, UIEvent* event, bool viewHasTouch) {
    auto keep = weak_from_this().lock();
    auto recognizers = touch->gestureRecognizers();
    for (auto& other : recognizers) {
        // Competitors that have already failed or been cancelled are left alone.
        if (other.get() == this || !other->isActive()) continue;
        auto d1 = delegate();
        auto d2 = other->delegate();
        // The delegate of either side can let both recognize. Otherwise the other recognizer
        // fails, but only if it has not already recognized.
        bool together = (d1 && d1->gestureRecognizerShouldRecognizeSimultaneouslyWithGestureRecognizer(this, other.get())) ||
                        (d2 && d2->gestureRecognizerShouldRecognizeSimultaneouslyWithGestureRecognizer(other.get(), this));
        if (!together && !other->hasRecognized()) other->setState(UIGestureRecognizerStateFailed);
    }
    // A touch is cancelled for its view at most once, even when several recognizers claim it. The
    // view gets touchesCancelled only if it has already seen the touch.
    if (cancelsTouchesInView() && !touch->isCancelledForView()) {
        touch->setCancelledForView(true);
        if (viewHasTouch && touch->view()) touch->view()->touchesCancelled(UITouchSet{touch}, event);
    }
}

void UIGestureRecognizer::abandonTouch(const std::shared_ptr<UITouch>& touch) {
    touches_.erase(std::remove(touches_.begin(), touches_.end(), touch), touches_.end());
    resetIfDone();
}

void UIGestureRecognizer::resetIfDone() {
    if (!touches_.empty()) return;
    // A recognizer still in possible never started, so reset is not called for it.
    if (state_ == UIGestureRecognizerStatePossible) return;
    reset();
    // The state is set directly rather than through setState, so no actions are sent and no
    // delegate is asked.
    state_ = UIGestureRecognizerStatePossible;
}

CGPoint UIGestureRecognizer::locationInView(const UIView* view) const {
    // With no touches the location is the zero point.
    if (touches_.empty()) return {};
    CGPoint sum{};
    for (auto& t : touches_) {
        auto p = t->locationInView(view);
        sum.x += p.x, sum.y += p.y;
    }
    // The average of the touch locations: touches at (10,20) and (30,40) give (20,30).
    return {sum.x / double(touches_.size()), sum.y / double(touches_.size())};
}

CGPoint UIGestureRecognizer::locationOfTouchInView(size_t index, const UIView* view) const {
    // An index past the tracked touches gives the zero point.
    return index < touches_.size() ? touches_[index]->locationInView(view) : CGPoint{};
}
