// Gesture recognizers see the touches of their view (and its subviews) before the
// views do. A recognizer that recognizes sends its actions and, by default,
// cancels the touches in the view; the other recognizers of those touches fail
// unless a delegate lets them recognize together.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "Platform/CoreGraphics/CGGeometry.h"
#include "Platform/Runtime/NSObject.h"
#include "Platform/UIKit/UIResponder.h"
#include "Platform/UIKit/UITargetAction.h"

class UIView;
class UIWindow;
class UITouch;
class UIEvent;
class UIGestureRecognizer;

enum UIGestureRecognizerState {
    UIGestureRecognizerStatePossible = 0,
    UIGestureRecognizerStateBegan = 1,
    UIGestureRecognizerStateChanged = 2,
    UIGestureRecognizerStateEnded = 3,
    UIGestureRecognizerStateCancelled = 4,
    UIGestureRecognizerStateFailed = 5,
    UIGestureRecognizerStateRecognized = UIGestureRecognizerStateEnded,
};

// Optional messages.
class UIGestureRecognizerDelegate {
public:
    virtual ~UIGestureRecognizerDelegate() = default;
    virtual bool gestureRecognizerShouldBegin(UIGestureRecognizer* recognizer) { return true; }
    virtual bool gestureRecognizerShouldReceiveTouch(UIGestureRecognizer* recognizer, UITouch* touch) { return true; }
    virtual bool gestureRecognizerShouldRecognizeSimultaneouslyWithGestureRecognizer(UIGestureRecognizer* recognizer,
                                                                                    UIGestureRecognizer* other) {
        return false;
    }
};

class UIGestureRecognizer : public NSObject {
    QD_CLASS(UIGestureRecognizer, NSObject)
public:
    UIGestureRecognizer() = default;
    UIGestureRecognizer(NSObject* target, std::string action);

    void addTargetAction(NSObject* target, const std::string& action);
    void addAction(std::function<void(UIGestureRecognizer&)> block);
    // A null target removes every target; an empty action every action of the target.
    void removeTargetAction(const NSObject* target, const std::string& action);

    UIGestureRecognizerState state() const { return state_; }
    // Null while the view is still being constructed.
    std::shared_ptr<UIView> view() const;
    UIView* viewPointer() const;
    bool isEnabled() const { return enabled_; }
    void setEnabled(bool e);
    bool cancelsTouchesInView() const { return cancelsTouchesInView_; }
    void setCancelsTouchesInView(bool c) { cancelsTouchesInView_ = c; }
    bool delaysTouchesBegan() const { return delaysTouchesBegan_; }
    void setDelaysTouchesBegan(bool d) { delaysTouchesBegan_ = d; }
    bool delaysTouchesEnded() const { return delaysTouchesEnded_; }
    void setDelaysTouchesEnded(bool d) { delaysTouchesEnded_ = d; }
    std::shared_ptr<UIGestureRecognizerDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<UIGestureRecognizerDelegate> d) { delegate_ = std::move(d); }
    // This recognizer does not recognize while the other has not failed; it fails when the other recognizes.
    void requireGestureRecognizerToFail(const std::shared_ptr<UIGestureRecognizer>& other) { required_ = other; }

    // The centroid of the recognizer's touches in a view's space.
    virtual CGPoint locationInView(const UIView* view) const;
    size_t numberOfTouches() const { return touches_.size(); }
    CGPoint locationOfTouchInView(size_t index, const UIView* view) const;

    // For subclasses: touches arrive here, state changes send the actions.
    virtual void touchesBegan(const UITouchSet& touches, UIEvent* event) {}
    virtual void touchesMoved(const UITouchSet& touches, UIEvent* event) {}
    virtual void touchesEnded(const UITouchSet& touches, UIEvent* event) {}
    virtual void touchesCancelled(const UITouchSet& touches, UIEvent* event) {}
    virtual void reset() {}
    void setState(UIGestureRecognizerState s);

    // Used by the window when it delivers touches.
    void deliver(const std::shared_ptr<UITouch>& touch, UIEvent* event);
    bool isActive() const { return state_ != UIGestureRecognizerStateFailed && state_ != UIGestureRecognizerStateCancelled; }
    bool hasRecognized() const {
        return state_ == UIGestureRecognizerStateBegan || state_ == UIGestureRecognizerStateChanged ||
               state_ == UIGestureRecognizerStateEnded;
    }
    // Back to possible once none of its touches is down any more.
    void resetIfDone();
    // A touch of this recognizer ended while the application ignored touches: it is let
    // go (no more calls) and the recognizer resets once it follows none.
    void abandonTouch(const std::shared_ptr<UITouch>& touch);
    // Once this recognizer has recognized a touch (during delivery, or on a timer as
    // a long press does): the touch's other recognizers fail unless a delegate lets
    // them recognize together, and when this recognizer cancels touches in its view,
    // a view that already has the touch gets touchesCancelled and no more of it.
    void claimTouch(const std::shared_ptr<UITouch>& touch, UIEvent* event, bool viewHasTouch);
    void setViewInternal(UIView* view);

protected:
    const UITouchSet& trackedTouches() const { return touches_; }

private:
    void sendActions();

    std::vector<UITargetAction> targets_;
    WeakRef<UIView> view_;  // the view owns its recognizers; reads null once it is gone
    std::weak_ptr<UIGestureRecognizerDelegate> delegate_;
    std::weak_ptr<UIGestureRecognizer> required_;
    UITouchSet touches_;
    UIGestureRecognizerState state_ = UIGestureRecognizerStatePossible;
    bool enabled_ = true;
    bool cancelsTouchesInView_ = true;
    bool delaysTouchesBegan_ = false;
    bool delaysTouchesEnded_ = true;
};
