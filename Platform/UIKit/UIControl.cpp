/*
 * Keeps a control's enabled, selected and highlighted flags, turns touches into control-event
 * bits, and dispatches those bits to a list of target-action entries. Each state setter returns
 * early when the value is unchanged and otherwise calls stateDidChange, so subclasses redraw only
 * on real changes. The touch handlers follow the first touch of the set. touchesBegan highlights
 * the control and sends touch-down. touchesMoved re-tests the touch against the bounds grown by
 * kTouchSlop. touchesEnded and touchesCancelled clear tracking and highlight before sending the
 * final event. sendEvents walks a copy of the entries, so actions may add or remove targets while
 * events are being sent.
 */
#include "Platform/UIKit/UIControl.h"

#include <algorithm>

#include "Platform/UIKit/UIEvent.h"
#include "Platform/UIKit/UITouch.h"

// Exposes enabled and selected by name through the setters, so stateDidChange still runs for
// changes made through the registration.
QD_REGISTER_CLASS(UIControl, b) {
    b.property("enabled", &UIControl::isEnabled, &UIControl::setEnabled);
    b.property("selected", &UIControl::isSelected, &UIControl::setSelected);
}

void UIControl::setEnabled(bool e) {
    if (e == enabled_) return;
    enabled_ = e;
    // Disabling also drops the highlight directly, because the touch handlers return early while
    // disabled and would never clear it.
    if (!e) highlighted_ = false;
    stateDidChange();
}

void UIControl::setSelected(bool s) {
    if (s == selected_) return;
    selected_ = s;
    stateDidChange();
}

void UIControl::setHighlighted(bool h) {
    if (h == highlighted_) return;
    highlighted_ = h;
    stateDidChange();
}

unsigned UIControl::state() const {
    unsigned s = UIControlStateNormal;
    // Bits combine, e.g. a selected control being pressed gives Highlighted|Selected = 1|4 = 5.
    // Normal is 0, the value with no bit set.
    if (highlighted_) s |= UIControlStateHighlighted;
    if (!enabled_) s |= UIControlStateDisabled;
    if (selected_) s |= UIControlStateSelected;
    return s;
}

void UIControl::addTargetActionForControlEvents(NSObject* target, const std::string& action, unsigned events) {
    // Empty actions and empty event masks are ignored.
    if (action.empty() || events == 0) return;
    for (auto& e : targets_)
        if (!e.action.isBlock() && e.action.target() == target && e.action.action() == action) {
            // An existing target/action pair gets the new bits ORed in instead of a second entry,
            // e.g. adding TouchDown then TouchUpInside leaves one entry with mask 0x41.
            e.events |= events;
            return;
        }
    targets_.push_back({UITargetAction(target, action), events});
}

void UIControl::addActionForControlEvents(std::function<void(UIControl*, UIEvent*)> block, unsigned events) {
    if (!block || events == 0) return;
    // The block is wrapped without a target, and sender and event are cast back, so a null event
    // arrives as a null UIEvent*. Each call appends a new entry, even for the same block.
    targets_.push_back({UITargetAction([block](NSObject* sender, NSObject* event) {
                            block(static_cast<UIControl*>(sender), static_cast<UIEvent*>(event));
                        }),
                        events});
}

void UIControl::removeTargetActionForControlEvents(const NSObject* target, const std::string& action, unsigned events) {
    for (auto& e : targets_) {
        // Block entries can only be removed with a null target, whatever the action. Selector
        // entries are tested with UITargetAction::matches.
        bool match = e.action.isBlock() ? target == nullptr : e.action.matches(target, action);
        // Only the given bits are cleared, e.g. removing TouchDown from 0x41 leaves 0x40 and the
        // entry stays.
        if (match) e.events &= ~events;
    }
    // Entries left with no events are erased in one pass afterwards.
    targets_.erase(std::remove_if(targets_.begin(), targets_.end(), [](const Entry& e) { return e.events == 0; }),
                   targets_.end());
}

std::vector<NSObject*> UIControl::allTargets() {
    std::vector<NSObject*> out;
    // Entries whose target() is null are skipped. A target registered for several actions appears
    // once, in first-registration order.
    for (auto& e : targets_)
        if (auto* t = e.action.target(); t && std::find(out.begin(), out.end(), t) == out.end()) out.push_back(t);
    return out;
}

std::vector<std::string> UIControl::actionsForTargetForControlEvent(const NSObject* target, unsigned event) const {
    std::vector<std::string> out;
    for (auto& e : targets_)
        if (!e.action.isBlock() && (e.events & event) && e.action.matches(target, "")) out.push_back(e.action.action());
    return out;
}

unsigned UIControl::allControlEvents() const {
    unsigned all = 0;
    // Union of every entry's mask; 0 when there are no entries.
    for (auto& e : targets_) all |= e.events;
    return all;
}

void UIControl::sendActionToForEvent(const std::string& action, NSObject* target, UIEvent* event) {
    if (target) {
        // An explicit target is performed directly, without checking that it answers the action.
        UITargetAction(target, action).perform(this, event);
        return;
    }
    // No target: the first responder up the chain that answers the action.
    for (std::shared_ptr<UIResponder> r = std::static_pointer_cast<UIResponder>(shared_from_this()); r; r = r->nextResponder())
        if (r->respondsToSelector(action)) {
            // The walk starts at the control itself, so the control handles the action before any
            // responder further up the chain. If nothing answers, the action is dropped.
            // shared_from_this requires the control to be owned by a shared_ptr.
            UITargetAction(r.get(), action).perform(this, event);
            return;
        }
}

void UIControl::sendEvents(unsigned events, UIEvent* event) {
    // Keeps the control alive if an action releases its last outside owner during the loop.
    auto keep = weak_from_this().lock();
    // Targets that are gone are dropped; they are never called again.
    targets_.erase(std::remove_if(targets_.begin(), targets_.end(),
                                  [](const Entry& e) { return e.action.hasTarget() && !e.action.target(); }),
                   targets_.end());
    // Actions run over this copy, so adding or removing targets does not disturb the loop. An
    // entry removed during the pass may still fire in it.
    auto entries = targets_;
    for (auto& e : entries) {
        if (!(e.events & events)) continue;
        // Blocks and entries with a target are performed directly. An entry added with a null
        // target goes up the responder chain each time it fires.
        if (e.action.isBlock() || e.action.hasTarget()) e.action.perform(this, event);
        else sendActionToForEvent(e.action.action(), nullptr, event);
    }
}

// Sends with a null event, so actions that take an event must accept null.
void UIControl::sendActionsForControlEvents(unsigned events) { sendEvents(events, nullptr); }

bool UIControl::isInsideForTracking(UITouch* touch) const {
    CGPoint p = touch->locationInView(this);
    // Negative insets grow the bounds by kTouchSlop on every side, e.g. a 100×44 control counts a
    // touch as inside anywhere in a 240×184 area starting at (-70, -70).
    return CGRectContainsPoint(CGRectInset(bounds(), -kTouchSlop, -kTouchSlop), p);
}

std::shared_ptr<UIView> UIControl::hitTest(CGPoint point, UIEvent* event) {
    // A disabled control returns null, so neither it nor its subviews receive the touch.
    if (!enabled_) return nullptr;
    return UIView::hitTest(point, event);
}

void UIControl::touchesBegan(const UITouchSet& touches, UIEvent* event) {
    if (touches.empty() || !enabled_) return;
    auto keep = weak_from_this().lock();
    // Only the first touch in the set is tracked.
    auto* touch = touches.front().get();
    touchInside_ = true;
    // The touch starts inside. tracking_ records whether beginTracking wants continueTracking
    // calls.
    tracking_ = beginTrackingWithTouch(touch, event);
    setHighlighted(true);
    unsigned events = UIControlEventTouchDown;
    // A repeated tap adds TouchDownRepeat, e.g. tapCount 2 sends mask 1|2 = 0x3.
    if (touch->tapCount() > 1) events |= UIControlEventTouchDownRepeat;
    sendEvents(events, event);
}

void UIControl::touchesMoved(const UITouchSet& touches, UIEvent* event) {
    if (touches.empty() || !enabled_) return;
    auto keep = weak_from_this().lock();
    auto* touch = touches.front().get();
    bool wasInside = touchInside_;
    touchInside_ = isInsideForTracking(touch);
    setHighlighted(touchInside_);
    // Once continueTracking returns false it is not called again for this touch, though drag
    // events keep being sent.
    if (tracking_) tracking_ = continueTrackingWithTouch(touch, event);
    unsigned events = touchInside_ ? UIControlEventTouchDragInside : UIControlEventTouchDragOutside;
    // Enter or exit is added only on the move that crosses the grown edge, e.g. leaving sends
    // DragOutside|DragExit = 0x28.
    if (wasInside != touchInside_) events |= touchInside_ ? UIControlEventTouchDragEnter : UIControlEventTouchDragExit;
    sendEvents(events, event);
}

void UIControl::touchesEnded(const UITouchSet& touches, UIEvent* event) {
    if (touches.empty() || !enabled_) return;
    auto keep = weak_from_this().lock();
    auto* touch = touches.front().get();
    touchInside_ = isInsideForTracking(touch);
    // Inside-ness is re-tested first, so a release beyond the slop counts as outside. endTracking
    // runs only if tracking was never turned off.
    if (tracking_) endTrackingWithTouch(touch, event);
    tracking_ = false;
    setHighlighted(false);
    sendEvents(touchInside_ ? UIControlEventTouchUpInside : UIControlEventTouchUpOutside, event);
    // Reset only after sending, so isTouchInside is still true inside touch-up-inside actions.
    touchInside_ = false;
}

void UIControl::touchesCancelled(const UITouchSet& touches, UIEvent* event) {
    // Unlike the other handlers, this runs even when the control is disabled or the set is empty,
    // so tracking state is always dropped.
    auto keep = weak_from_this().lock();
    if (tracking_) cancelTrackingWithEvent(event);
    tracking_ = false;
    touchInside_ = false;
    setHighlighted(false);
    sendEvents(UIControlEventTouchCancel, event);
}
