// A scroll view that lets the screen holding it see taps on it: a touch that
// begins while the view is not being dragged goes to the next responder (normally
// the superview) as well as to the scroll view. With ignoreTouches set, touches
// that begin on it are swallowed.
#pragma once

#include "Platform/UIKit/UIScrollView.h"

class SPScrollView : public UIScrollView {
    QD_CLASS(SPScrollView, UIScrollView)
public:
    SPScrollView() = default;
    explicit SPScrollView(const CGRect& frame) : UIScrollView(frame) {}

    bool ignoreTouches() const { return ignoreTouches_; }
    void setIgnoreTouches(bool ignore) { ignoreTouches_ = ignore; }

    void touchesBegan(const UITouchSet& touches, UIEvent* event) override;

    // A view kept along the page's bottom (the kit's logo) that is hidden while the page
    // is too short to show it below `top` (the cards): on a short panel it would lie
    // over them.
    void setBottomViewClearOf(const std::shared_ptr<UIView>& view, double top);
    void layoutSubviews() override;

private:
    bool ignoreTouches_ = false;
    std::weak_ptr<UIView> bottomView_;
    double bottomViewClearOf_ = 0;
};
