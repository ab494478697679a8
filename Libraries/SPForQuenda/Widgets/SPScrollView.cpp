#include "SPScrollView.h"

QD_REGISTER_CLASS(SPScrollView, b) {
    b.property("ignoreTouches", &SPScrollView::ignoreTouches, &SPScrollView::setIgnoreTouches);
}

void SPScrollView::touchesBegan(const UITouchSet& touches, UIEvent* event) {
    if (ignoreTouches_) return;
    if (isDragging()) return;
    // The scroll view's own handling of the touch is its pan recognizer, which saw
    // the touch before the view; what the base responder would do with it is
    // passing it on, which this does once.
    if (auto next = nextResponder()) next->touchesBegan(touches, event);
}
