// A touch event: the touches that changed, at one time.
#pragma once

#include <memory>
#include <vector>

#include "Platform/Runtime/NSObject.h"
#include "Platform/UIKit/UIResponder.h"

class UIView;
class UIWindow;
class UIGestureRecognizer;

enum UIEventType { UIEventTypeTouches = 0, UIEventTypeMotion = 1, UIEventTypeRemoteControl = 2 };

class UIEvent : public NSObject {
    QD_CLASS(UIEvent, NSObject)
public:
    UIEvent() = default;
    // The touches are moved in. A default-constructed event has no touches and a timestamp of 0.
    UIEvent(UITouchSet touches, double timestamp) : touches_(std::move(touches)), timestamp_(timestamp) {}

    // Reports touches whichever constructor made the event; this class never produces the motion
    // or remote-control types.
    UIEventType type() const { return UIEventTypeTouches; }
    double timestamp() const { return timestamp_; }
    const UITouchSet& allTouches() const { return touches_; }
    UITouchSet touchesForView(const UIView* view) const;
    UITouchSet touchesForWindow(const UIWindow* window) const;
    UITouchSet touchesForGestureRecognizer(const UIGestureRecognizer* recognizer) const;

private:
    UITouchSet touches_;
    double timestamp_ = 0;
};
