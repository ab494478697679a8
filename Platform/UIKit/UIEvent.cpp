/*
 * Filters the event's touches by where they belong. Each touchesFor method walks allTouches in
 * order and keeps the touches whose view, window or recognizer list matches the given pointer, so
 * results keep the event's order and may be empty.
 */
#include "Platform/UIKit/UIEvent.h"

#include <algorithm>

#include "Platform/UIKit/UITouch.h"
#include "Platform/UIKit/UIWindow.h"

QD_IMPLEMENT_CLASS(UIEvent)

UITouchSet UIEvent::touchesForView(const UIView* view) const {
    UITouchSet out;
    for (auto& t : touches_)
        if (t->view().get() == view) out.push_back(t);
    return out;
}

UITouchSet UIEvent::touchesForWindow(const UIWindow* window) const {
    UITouchSet out;
    for (auto& t : touches_)
        if (t->window().get() == window) out.push_back(t);
    return out;
}

UITouchSet UIEvent::touchesForGestureRecognizer(const UIGestureRecognizer* r) const {
    UITouchSet out;
    for (auto& t : touches_) {
        auto& rs = t->gestureRecognizers();
        if (std::any_of(rs.begin(), rs.end(), [&](auto& x) { return x.get() == r; })) out.push_back(t);
    }
    return out;
}
