/*
 * A full-screen, paged introduction of kCoursePageCount pictures inside a scroll view. It is
 * closed by a start button on the last page, by a close button fixed above the pages, or after a
 * delay once dragging goes past three page widths. layoutSubviews sizes each page to the view and
 * restores the current page. The scroll view delegate keeps currentPage_ up to date so that a new
 * layout stays on the same page.
 */
#include "QDXVersionCourseView.h"

#include <cmath>
#include <string>

#include "Platform/RunLoop/NSRunLoop.h"
#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UIColor.h"
#include "Platform/UIKit/UIImage.h"
#include "Platform/UIKit/UIImageView.h"

QD_REGISTER_CLASS(QDXVersionCourseView, b) { b.selector("removeSelfView", &QDXVersionCourseView::removeSelfView); }

std::shared_ptr<QDXVersionCourseView> QDXVersionCourseView::initWithFrame(const CGRect& frame) {
    auto course = std::make_shared<QDXVersionCourseView>();
    // The frame is set before setUp because setUp ends with layoutSubviews, which reads the
    // bounds.
    course->setFrame(frame);
    course->setUp();
    return course;
}

std::shared_ptr<UIImageView> QDXVersionCourseView::imageViewWithFrameImageName(const CGRect& frame,
                                                                              const std::string& name) {
    auto picture = std::make_shared<UIImageView>(UIImage::imageNamed(name));
    picture->setFrame(frame);
    // Aspect-fit scaling keeps each picture's proportions inside its page.
    picture->setContentMode(UIViewContentModeScaleAspectFit);
    return picture;
}

void QDXVersionCourseView::setUp() {
    setBackgroundColor(UIColor::blackColor());
    setAutoresizingMask(UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight);
    scrollView_ = std::make_shared<UIScrollView>();
    scrollView_->setPagingEnabled(true);
    scrollView_->setShowsHorizontalScrollIndicator(false);
    scrollView_->setShowsVerticalScrollIndicator(false);
    scrollView_->setDelegate(std::static_pointer_cast<UIScrollViewDelegate>(self<QDXVersionCourseView>()));
    addSubview(scrollView_);
    for (int i = 1; i <= kCoursePageCount; ++i) {
        // The pictures are named "image_first_course1" up to "image_first_courseN", where N is
        // kCoursePageCount. They start with empty frames, and layoutSubviews places them.
        pictures_.push_back(imageViewWithFrameImageName(CGRectZero, "image_first_course" + std::to_string(i)));
        scrollView_->addSubview(pictures_.back());
    }
    startButton_ = UIButton::buttonWithType(UIButtonTypeCustom);
    startButton_->addTargetActionForControlEvents(this, "removeSelfView", UIControlEventTouchUpInside);
    scrollView_->addSubview(startButton_);
    closeButton_ = UIButton::buttonWithType(UIButtonTypeCustom);
    closeButton_->addTargetActionForControlEvents(this, "removeSelfView", UIControlEventTouchUpInside);
    // The close button is added to the view itself, not the scroll view, so it stays in place
    // while the pages scroll.
    addSubview(closeButton_);
    layoutSubviews();
}

void QDXVersionCourseView::layoutSubviews() {
    if (!scrollView_) return;
    const CGSize size = bounds().size;
    scrollView_->setFrame(bounds());
    for (size_t i = 0; i < pictures_.size(); ++i)
        pictures_[i]->setFrame(CGRectMake(size.width * double(i), 0, size.width, size.height));
    scrollView_->setContentSize(CGSizeMake(size.width * kCoursePageCount, size.height));
    // The offset is set back to currentPage_ times the new width, so a resize keeps the page being
    // shown.
    scrollView_->setContentOffset(CGPointMake(size.width * currentPage_, 0));
    const bool wide = size.width > kWideViewWidth;
    closeButton_->setFrame(wide ? kCloseFrameWide : kCloseFrameNarrow);
    const CGPoint start = wide ? kStartOriginWide : kStartOriginNarrow;
    // The start button sits on the last page: for a 320-wide view and 4 pages, its x is 960 plus
    // start.x.
    startButton_->setFrame(CGRectMake(size.width * (kCoursePageCount - 1) + start.x, start.y, kStartSize.width,
                                      kStartSize.height));
}

void QDXVersionCourseView::removeSelfView(const std::shared_ptr<NSObject>&) {
    // Holds a strong reference so the view outlives removeFromSuperview, even if the superview
    // held the last one.
    auto keep = self<QDXVersionCourseView>();
    removeFromSuperview();
}

void QDXVersionCourseView::scrollViewDidScroll(UIScrollView* scrollView) {
    const double quarter = scrollView->contentSize().width / kCoursePageCount;
    // The current page is the offset divided by the page width, rounded up: with 320-wide pages,
    // offset 320 gives 1 and offset 330 gives 2. A zero content width leaves the page unchanged.
    if (quarter > 0) currentPage_ = int(std::ceil(scrollView->contentOffset().x / quarter));
}

void QDXVersionCourseView::scrollViewDidEndDraggingWillDecelerate(UIScrollView* scrollView, bool) {
    // With content laid out as kCoursePageCount page widths, the limit is three page widths, for
    // example 960 for 320-wide pages. Only a drag released past that schedules removal.
    if (scrollView->contentOffset().x <= scrollView->contentSize().width * 3 / kCoursePageCount) return;
    // The block holds only a weak reference, so if the view has already been freed when the delay
    // ends, nothing happens.
    NSRunLoop::mainRunLoop()->performBlockAfterDelay(kRemoveDelay, [weak = weakSelf<QDXVersionCourseView>()] {
        if (auto self = weak.lock()) self->removeSelfView();
    });
}
