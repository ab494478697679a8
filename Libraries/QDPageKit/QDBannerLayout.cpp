/*
 * Banner layout whose view is a UIBannerScrollView built by createView, with this object as its
 * delegate. sizeToFit stores the children's combined size, and view() applies it to the scroll
 * view each time the view is fetched. The page control is made lazily and placed when the
 * notification about this scroll view's move arrives. Pages change along three paths: the timer
 * calls autoScrollToNextPage, which sets the current page and calls changePage; a value change on
 * the page control calls changePage; the end of a drag sets the current page from the offset.
 */
#include "Libraries/QDPageKit/QDBannerLayout.h"

#include <algorithm>
#include <cmath>

#include "Platform/RunLoop/NSNotificationCenter.h"
#include "Platform/RunLoop/NSTimer.h"
#include "Platform/UIKit/UIPageControl.h"

QD_REGISTER_CLASS(QDBannerLayout, b) {
    using T = QDBannerLayout;
    // autoScroll is exposed for reading and writing.
    b.property("autoScroll", &T::autoScroll, &T::setAutoScroll);
    b.selector("changePage:", &T::changePage);
    b.selector("autoScrollToNextPage", &T::autoScrollToNextPage);
}

QDBannerLayout::QDBannerLayout() {
    // The observer listens to every object (nil Value) and filters in the handler. The block holds
    // the banner weakly, so the notification centre does not keep it alive. The token is kept so
    // the destructor can remove the observer.
    moveObserver_ = NSNotificationCenter::defaultCenter()->addObserverForNameObjectUsingBlock(
        kBannerScrollViewDidMoveToSuperViewNotification, Value(),
        [banner = WeakRef<QDBannerLayout>(this)](const std::shared_ptr<NSNotification>& notification) {
            if (auto* me = banner.get()) me->didLayoutMoveToSuperView(notification);
        });
}

QDBannerLayout::~QDBannerLayout() {
    // The observer goes first, so no notification reaches a banner that is being torn down.
    NSNotificationCenter::defaultCenter()->removeObserver(moveObserver_);
    stopAutoScrollTimer();
    pageControl_ = nullptr;
}

std::shared_ptr<UIScrollView> QDBannerLayout::scrollView() const {
    // nullptr until the view exists, or when the loaded view is not a scroll view.
    return std::dynamic_pointer_cast<UIScrollView>(loadedView());
}

const std::shared_ptr<NSTimer>& QDBannerLayout::autoScrollTimer() {
    // At most one timer exists; with autoScroll off this returns the empty pointer.
    if (autoScroll_ && !autoScrollTimer_) {
        // The timer holds the banner weakly: a banner whose page is gone is freed, and its timer stops.
        autoScrollTimer_ = NSTimer::scheduledTimerWithTimeInterval(
            kAutoScrollInterval, true, [banner = WeakRef<QDBannerLayout>(this)](const std::shared_ptr<NSTimer>& timer) {
                // lock() keeps the banner alive for the length of the call.
                if (auto me = banner.lock()) me->autoScrollToNextPage();
                else timer->invalidate();
            });
    }
    return autoScrollTimer_;
}

void QDBannerLayout::stopAutoScrollTimer() {
    if (autoScrollTimer_) autoScrollTimer_->invalidate();
    // Dropping the pointer lets the next autoScrollTimer() call schedule a fresh timer.
    autoScrollTimer_ = nullptr;
}

const std::shared_ptr<UIPageControl>& QDBannerLayout::pageControl() {
    if (!pageControl_) {
        pageControl_ = std::make_shared<UIPageControl>(CGRectZero);
        // Value changes on the control come back as "changePage:".
        pageControl_->setHidesForSinglePage(true);
        pageControl_->addTargetActionForControlEvents(this, "changePage:", UIControlEventValueChanged);
    }
    return pageControl_;
}

std::shared_ptr<UIView> QDBannerLayout::createView() {
    // The scroll view takes the banner's frame less its margins.
    auto scroll = std::make_shared<UIBannerScrollView>(frameInsideMargins(size()));
    scroll->setPagingEnabled(true);
    scroll->setShowsHorizontalScrollIndicator(false);
    scroll->setShowsVerticalScrollIndicator(false);
    scroll->setDelegate(this);
    return scroll;
}

std::shared_ptr<UIView> QDBannerLayout::view() {
    auto shown = QDLayout::view();
    // The content size is set only when the base returns this banner's scroll view itself.
    if (auto scroll = scrollView(); scroll && scroll == shown) scroll->setContentSize(scrollContentSize_);
    return shown;
}

void QDBannerLayout::sizeToFit() {
    const CGSize declared = declaredSize();
    // The children are measured in the working room for the declared size, but the banner keeps
    // its declared size whatever they need.
    const MeasuredChildren content = measureChildrenInRoom(workingSizeFor(declared));
    // No higher than the scroll view (the banner less its margins), so that it scrolls only sideways.
    scrollContentSize_ =
        CGSizeMake(content.totalWidth, std::min(content.tallest, declared.height - marginVoz() - marginBottom()));
    setSize(declared);
}

void QDBannerLayout::layoutViewItems() {
    CGFloat x = 0;
    // Pages sit side by side: each child advances x by its left margin, width and right margin.
    // Two 320-wide children without margins sit at x 0 and 320.
    for (auto& item : viewItems()) {
        auto* child = elementOf(item);
        // Items without an element take no room.
        if (!child) continue;
        // Child layouts are flagged for layout before their view is fetched.
        if (auto* layout = dynamic_cast<QDLayout*>(item.get())) layout->setNeedLayout(true);
        auto childView = child->view();
        const CGSize size = childView ? childView->frame().size : CGSizeZero;
        if (childView) childView->setFrame(CGRectMake(x + child->marginLeft(), child->marginVoz(), size.width, size.height));
        x += child->marginLeft() + size.width + child->marginRight();
    }
}

void QDBannerLayout::changePage(const std::shared_ptr<NSObject>&) {
    auto scroll = scrollView();
    if (!scroll) return;
    // The offset is width × page: a 320-wide view on page 2 scrolls to x 640.
    scroll->setContentOffsetAnimated(CGPointMake(scroll->frame().size.width * pageControl()->currentPage(), 0), true);
}

void QDBannerLayout::autoScrollToNextPage() {
    auto& control = pageControl();
    int next = control->currentPage() + 1;
    // Wraps around: with 3 pages, page 2 goes on to 0; with no pages, next is 1 and also becomes
    // 0.
    if (next >= control->numberOfPages()) next = 0;
    control->setCurrentPage(next);
    changePage(nullptr);
}

void QDBannerLayout::didLayoutMoveToSuperView(const std::shared_ptr<NSNotification>& notification) {
    auto scroll = scrollView();
    // Every banner scroll view posts this notification; only this banner's own scroll view goes
    // on.
    if (!scroll || notification->object().object() != scroll) return;
    auto superview = scroll->superview();
    if (!superview) return;
    auto& control = pageControl();
    const int pages = int(viewItems().size());
    // A control already in this superview with the right page count is left alone, so repeated
    // moves do not re-insert it.
    if (control->numberOfPages() == pages && control->superviewPointer() == superview.get()) return;
    control->setNumberOfPages(pages);
    control->sizeToFit();
    const CGRect scrollFrame = scroll->frame();
    const CGSize controlSize = control->frame().size;
    // Centred: a 320-wide scroll view and a 100-wide control put the control at the scroll view's
    // x + 110.
    control->setFrame(CGRectMake(scrollFrame.origin.x + std::floor(scrollFrame.size.width / 2 - controlSize.width / 2),
                                 CGRectGetMaxY(scrollFrame) - kPageControlBottomInset - controlSize.height,
                                 controlSize.width, controlSize.height));
    // The control is inserted above the scroll view so it draws over the pages.
    superview->insertSubviewAboveSubview(control, scroll);
    // The timer starts here only if the scroll view is already in a window; otherwise
    // bannerScrollViewDidMoveToWindow starts it.
    if (scroll->window()) autoScrollTimer();
}

void QDBannerLayout::scrollViewDidEndDecelerating(UIScrollView* scroll) {
    const CGFloat width = scroll->bounds().size.width;
    // A zero width would divide by zero.
    if (width <= 0) return;
    // Example: offset 639.6 on a 320-wide view rounds up to 640 and gives page 2.
    pageControl()->setCurrentPage(int(std::floor(std::ceil(scroll->contentOffset().x) / width)));
}

void QDBannerLayout::bannerScrollViewDidMoveToWindow(UIBannerScrollView* scroll) {
    // Callbacks from a scroll view other than the current loaded view are ignored.
    if (scroll != loadedView().get()) return;
    if (scroll->window()) autoScrollTimer();
    else stopAutoScrollTimer();
}
