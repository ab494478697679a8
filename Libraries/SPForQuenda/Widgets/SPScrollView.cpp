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

void SPScrollView::setBottomViewClearOf(const std::shared_ptr<UIView>& view, double top) {
    bottomView_ = view;
    bottomViewClearOf_ = top;
    setNeedsLayout();
}

void SPScrollView::layoutSubviews() {
    UIScrollView::layoutSubviews();
    if (auto view = bottomView_.lock()) view->setHidden(view->frame().origin.y < bottomViewClearOf_);
}
