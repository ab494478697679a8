/*
 * Passes on the scroll view's moves: a notification for each superview move and a delegate call
 * for each window move.
 */
#include "Libraries/QDPageKit/UIBannerScrollView.h"

#include "Platform/RunLoop/NSNotificationCenter.h"

QD_IMPLEMENT_CLASS(UIBannerScrollView)

void UIBannerScrollView::didMoveToSuperview() {
    UIScrollView::didMoveToSuperview();
    // Posts only while a shared owner holds the view, since the notification's object is that
    // shared pointer.
    if (auto me = weak_from_this().lock())
        NSNotificationCenter::defaultCenter()->postNotificationNameObject(kBannerScrollViewDidMoveToSuperViewNotification,
                                                                          Value(me));
}

void UIBannerScrollView::didMoveToWindow() {
    UIScrollView::didMoveToWindow();
    if (auto* banner = dynamic_cast<UIBannerScrollViewDelegate*>(delegate())) banner->bannerScrollViewDidMoveToWindow(this);
}
