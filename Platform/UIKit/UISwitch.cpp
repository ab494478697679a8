/*
 * Keeps the switch at a fixed size and toggles it when a touch ends inside its bounds widened by
 * kTouchSlop, sending value-changed; "on" is registered as a property.
 */
#include "Platform/UIKit/UISwitch.h"

#include "Platform/UIKit/UITouch.h"

QD_REGISTER_CLASS(UISwitch, b) { b.property("on", &UISwitch::isOn, &UISwitch::setOn); }

UISwitch::UISwitch(const CGRect& frame) : UIControl(frame) { UISwitch::setFrame(frame); }

// Only the origin is taken, so any requested size becomes kWidth by kHeight.
void UISwitch::setFrame(const CGRect& frame) { UIControl::setFrame(CGRect{frame.origin, {kWidth, kHeight}}); }

void UISwitch::setOnAnimated(bool on, bool) {
    if (on == on_) return;
    on_ = on;
    setNeedsDisplay();
}

void UISwitch::touchesEnded(const UITouchSet& touches, UIEvent* event) {
    bool inside = isEnabled() && !touches.empty() &&
                  CGRectContainsPoint(CGRectInset(bounds(), -kTouchSlop, -kTouchSlop), touches.front()->locationInView(this));
    // Holds the switch alive while value-changed handlers run and through the base call.
    auto keep = weak_from_this().lock();
    if (inside) {
        setOn(!on_);
        sendEvents(UIControlEventValueChanged, event);
    }
    UIControl::touchesEnded(touches, event);
}
