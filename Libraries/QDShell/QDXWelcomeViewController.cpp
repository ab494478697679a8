/*
 * Shows the welcome pictures as full-size pages in a paging scroll view; each page is an image
 * view carrying its own cancel and finish buttons, which are found again by tag. loadView builds
 * the views once. layoutPages then sizes pages, buttons, content and page control from the current
 * bounds, and it runs again before the view appears and on rotation. Scrolling moves the page
 * control, and either button posts the finish notification, which leaves any dismissal to its
 * observers.
 */
#include "QDXWelcomeViewController.h"

#include <cmath>

#include "Platform/RunLoop/NSNotificationCenter.h"
#include "Platform/TableFramework/Network/URLImageResponse.h"
#include "Platform/UIKit/UIApplication.h"
#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UIColor.h"
#include "Platform/UIKit/UIImageView.h"
#include "Platform/UIKit/UIPageControl.h"
#include "Platform/UIKit/UIScreen.h"

// The button actions are wired by selector text, so these names must match the strings passed in
// imageViewWithPageIndex.
QD_REGISTER_CLASS(QDXWelcomeViewController, b) {
    b.selector("onClickCancelButton:", &QDXWelcomeViewController::onClickCancelButton);
    b.selector("onClickFinishButton:", &QDXWelcomeViewController::onClickFinishButton);
}

namespace {

// Button offsets are measured from the right or bottom edge, so the buttons keep their distance
// from those edges when the bounds change.
constexpr double kWelcomePageControlBottom = 20;
constexpr double kWelcomePageControlHeight = 20;
constexpr CGSize kWelcomeCancelSize = {100, 100};
constexpr double kWelcomeCancelFromRight = 140, kWelcomeCancelTop = 60;
constexpr CGSize kWelcomeFinishSize = {260, 140};
constexpr double kWelcomeFinishFromRight = 320, kWelcomeFinishFromBottom = 220;

}  // namespace

bool QDXWelcomeViewController::shouldAutorotateToInterfaceOrientation(UIInterfaceOrientation orientation) const {
    // Both landscape orientations are accepted and portrait never is.
    return UIInterfaceOrientationIsLandscape(orientation);
}

std::vector<std::string> QDXWelcomeViewController::welcomeImageURLs() const {
    return {"bundle://image_first_course1.png", "bundle://image_first_course2.png", "bundle://image_first_course3.png",
            "bundle://image_first_course4.png"};
}

std::shared_ptr<UIImageView> QDXWelcomeViewController::imageViewWithPageIndex(int index) {
    const auto urls = welcomeImageURLs();
    // An index outside the URL list gives an image view with no image, yet it still gets both
    // buttons, so layoutPages finds them by tag.
    auto page = std::make_shared<UIImageView>(
        index >= 0 && size_t(index) < urls.size() ? URLImageResponse::cachedImageForURL(urls[size_t(index)]) : nullptr);
    // Enabled so that touches reach the buttons added to the image view.
    page->setUserInteractionEnabled(true);
    auto cancel = UIButton::buttonWithType(UIButtonTypeCustom);
    cancel->setTag(kCancelButtonTag);
    cancel->addTargetActionForControlEvents(this, "onClickCancelButton:", UIControlEventTouchUpInside);
    page->addSubview(cancel);
    auto finish = UIButton::buttonWithType(UIButtonTypeCustom);
    finish->setTag(kFinishButtonTag);
    finish->addTargetActionForControlEvents(this, "onClickFinishButton:", UIControlEventTouchUpInside);
    // The finish button depends on kFinishPageIndex (3), not on the URL count: with four URLs only
    // the last page shows it, and with fewer than four no page does.
    const bool last = index == kFinishPageIndex;
    finish->setEnabled(last);
    finish->setHidden(!last);
    page->addSubview(finish);
    return page;
}

void QDXWelcomeViewController::loadView() {
    UIViewController::loadView();
    auto root = view();
    scrollView_ = std::make_shared<UIScrollView>();
    // The scroll view fills the root and resizes with it; a minimum and maximum zoom both of 1
    // keep pinching from scaling the pages.
    scrollView_->setFrame(root->bounds());
    scrollView_->setAutoresizingMask(UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight);
    scrollView_->setBackgroundColor(UIColor::blackColor());
    scrollView_->setPagingEnabled(true);
    scrollView_->setMinimumZoomScale(1);
    scrollView_->setMaximumZoomScale(1);
    scrollView_->setShowsHorizontalScrollIndicator(false);
    // The controller is its own scroll delegate, which is how the page control follows the offset.
    scrollView_->setDelegate(std::static_pointer_cast<UIScrollViewDelegate>(self<QDXWelcomeViewController>()));
    root->addSubview(scrollView_);
    const int count = int(welcomeImageURLs().size());
    for (int i = 0; i < count; ++i) {
        pages_.push_back(imageViewWithPageIndex(i));
        scrollView_->addSubview(pages_.back());
    }
    pageControl_ = std::make_shared<UIPageControl>();
    pageControl_->setNumberOfPages(count);
    pageControl_->setHidesForSinglePage(true);
    // Hidden outright for zero or one page, on top of hidesForSinglePage.
    pageControl_->setHidden(count <= 1);
    pageControl_->setAutoresizingMask(UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleTopMargin);
    root->addSubview(pageControl_);
    // Layout runs only after all pages and the page control exist, because it sizes each of them.
    layoutPages();
}

void QDXWelcomeViewController::viewWillAppear(bool animated) {
    UIViewController::viewWillAppear(animated);
    layoutPages();
}

void QDXWelcomeViewController::willAnimateRotationToInterfaceOrientationDuration(UIInterfaceOrientation orientation,
                                                                                double duration) {
    UIViewController::willAnimateRotationToInterfaceOrientationDuration(orientation, duration);
    // Rotation changes the bounds, so pages, buttons and content size are recomputed.
    layoutPages();
}

void QDXWelcomeViewController::layoutPages() {
    const CGSize size = scrollView_->bounds().size;
    for (size_t i = 0; i < pages_.size(); ++i) {
        // Example in a 1024×768 scroll view: page 2 sits at x 2048, its cancel button at (884, 60,
        // 100×100) and its finish button at (704, 548, 260×140); with four pages the content
        // becomes 4096×768.
        pages_[i]->setFrame(CGRectMake(size.width * double(i), 0, size.width, size.height));
        pages_[i]->viewWithTag(kCancelButtonTag)->setFrame(CGRectMake(
            size.width - kWelcomeCancelFromRight, kWelcomeCancelTop, kWelcomeCancelSize.width, kWelcomeCancelSize.height));
        pages_[i]->viewWithTag(kFinishButtonTag)->setFrame(
            CGRectMake(size.width - kWelcomeFinishFromRight, size.height - kWelcomeFinishFromBottom,
                       kWelcomeFinishSize.width, kWelcomeFinishSize.height));
    }
    scrollView_->setContentSize(CGSizeMake(size.width * double(pages_.size()), size.height));
    const CGSize rootSize = view()->bounds().size;
    // The page control spans the root's width and sits 40 points above the bottom: at height 768
    // it covers y 728 to 748.
    pageControl_->setFrame(CGRectMake(0, rootSize.height - kWelcomePageControlBottom - kWelcomePageControlHeight,
                                      rootSize.width, kWelcomePageControlHeight));
}

void QDXWelcomeViewController::onClickCancelButton(const std::shared_ptr<NSObject>&) {
    // Cancel and finish post the same notification with no object, so observers cannot tell which
    // button was tapped.
    NSNotificationCenter::defaultCenter()->postNotificationNameObject(kDidFinishWelcomePageNotification);
}

void QDXWelcomeViewController::onClickFinishButton(const std::shared_ptr<NSObject>&) {
    NSNotificationCenter::defaultCenter()->postNotificationNameObject(kDidFinishWelcomePageNotification);
}

void QDXWelcomeViewController::scrollViewDidScroll(UIScrollView* scrollView) {
    const double width = scrollView->bounds().size.width;
    // A zero width would divide by zero, and the page control does not exist before loadView.
    if (width <= 0 || !pageControl_) return;
    // The nearest page wins: an offset of 1500 at width 1024 gives 1.46, which rounds to page 1.
    // Results outside the page range, such as -1 from an offset of -600, are ignored.
    const int page = int(std::lround(scrollView->contentOffset().x / width));
    if (page >= 0 && page < pageControl_->numberOfPages()) pageControl_->setCurrentPage(page);
}
