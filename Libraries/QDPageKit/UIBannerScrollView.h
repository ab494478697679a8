// The scroll view of banner layouts. It posts "BANNER_SCROLL_VIEW_DID_MOVE_TO_SUPER_VIEW"
// (object: the scroll view, no user info) after each move to a superview, and tells a
// delegate that is a UIBannerScrollViewDelegate when it enters or leaves a window.
#pragma once

#include "Platform/UIKit/UIScrollView.h"

class UIBannerScrollView;

inline constexpr const char* kBannerScrollViewDidMoveToSuperViewNotification =
    "BANNER_SCROLL_VIEW_DID_MOVE_TO_SUPER_VIEW";

class UIBannerScrollViewDelegate : public UIScrollViewDelegate {
public:
    // The scroll view entered a window or left it (window() tells which).
    virtual void bannerScrollViewDidMoveToWindow(UIBannerScrollView* scrollView) {}
};

class UIBannerScrollView : public UIScrollView {
    QD_CLASS(UIBannerScrollView, UIScrollView)
public:
    UIBannerScrollView() = default;
    explicit UIBannerScrollView(const CGRect& frame) : UIScrollView(frame) {}

    void didMoveToSuperview() override;
    void didMoveToWindow() override;
};
