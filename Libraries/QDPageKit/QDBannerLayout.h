// A layout that shows its children as horizontal pages of a paging scroll view
// (UIBannerScrollView) with a page control below it, turning to the next page every
// 8 seconds (autoScroll, on unless "_autoScroll" is false) and from the last page back to
// the first.
//
// A banner is as large as it is declared ("_width" and "_height"); its children are
// offered that room and laid side by side; the scroll view's content is as wide as the
// children together and no higher than the banner, so it scrolls only sideways.
//
// When its scroll view moves into a superview, the page control (one dot per child,
// hidden for a single page) is put into that superview, centred under the scroll view
// 10 points above its bottom. The page timer runs while the scroll view is in a window:
// it starts when the scroll view is attached, stops when the scroll view leaves its
// window and when the banner is released; it does not keep the banner alive.
#pragma once

#include <memory>

#include "Libraries/QDPageKit/QDLayout.h"
#include "Libraries/QDPageKit/UIBannerScrollView.h"

class NSNotification;
class NSTimer;
class UIPageControl;
class UIScrollView;

class QDBannerLayout : public QDLayout, public UIBannerScrollViewDelegate {
    QD_CLASS(QDBannerLayout, QDLayout)
public:
    static constexpr double kAutoScrollInterval = 8.0;
    static constexpr CGFloat kPageControlBottomInset = 10;

    // Auto-scrolling; observes the banner scroll views' moves until released.
    QDBannerLayout();
    ~QDBannerLayout() override;

    bool autoScroll() const { return autoScroll_; }
    void setAutoScroll(bool autoScroll) { autoScroll_ = autoScroll; }
    // The running page timer, made (and scheduled) on demand while autoScroll; nullptr otherwise.
    const std::shared_ptr<NSTimer>& autoScrollTimer();
    // The layout's view as a scroll view, once built.
    std::shared_ptr<UIScrollView> scrollView() const;
    // The page control, made on demand.
    const std::shared_ptr<UIPageControl>& pageControl();

    std::shared_ptr<UIView> createView() override;
    std::shared_ptr<UIView> view() override;
    void sizeToFit() override;
    void layoutViewItems() override;

    // Scrolls (animated) to the page control's current page.
    void changePage(const std::shared_ptr<NSObject>& sender);
    // The next page, or the first after the last.
    void autoScrollToNextPage();
    // A banner scroll view moved to a superview: this banner's puts its page control there.
    void didLayoutMoveToSuperView(const std::shared_ptr<NSNotification>& notification);

    void scrollViewDidEndDecelerating(UIScrollView* scrollView) override;
    void bannerScrollViewDidMoveToWindow(UIBannerScrollView* scrollView) override;

private:
    void stopAutoScrollTimer();

    bool autoScroll_ = true;
    std::shared_ptr<NSTimer> autoScrollTimer_;
    std::shared_ptr<UIPageControl> pageControl_;
    std::shared_ptr<NSObject> moveObserver_;
    CGSize scrollContentSize_{};
};
