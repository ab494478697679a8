/*
 * Builds the picker's views and keeps the pages, the scroll offset and the page dots in step.
 * loadView creates the grey root, a one-point top line, a paging scroll view filling the root and
 * the dots near the bottom. viewDidLoad then splits the emoticons into one QDEmoticonGridView per
 * page and lays them out. layoutEmotionGridViews runs on load, on appearing and on rotation: it
 * sizes each page to the view and scrolls to the dots' current page, while scrollViewDidScroll
 * sets the dots from the offset. Choices from any grid are passed on to the delegate.
 */
#include "Libraries/QDHollo/EmoticonPicker/QDEmoticonSelectionViewController.h"

#include <algorithm>
#include <cmath>

#include "Libraries/QDHollo/EmoticonPicker/QDColorPageControl.h"
#include "Platform/UIKit/UIColor.h"
#include "Platform/UIKit/UIScreen.h"

QD_IMPLEMENT_CLASS(QDEmoticonSelectionViewController)

namespace {

constexpr double kPickerLineHeight = 1;
constexpr double kPickerDotsBottom = 30;  // from the bottom edge to the dots' top
constexpr double kPickerDotsHeight = 20;
constexpr int kPickerDotSize = 7;
constexpr int kPickerDotGap = 10;

// Channels are given as 0–255 and scaled to 0–1, so (213, 215, 217) becomes about (0.835, 0.843,
// 0.851), fully opaque.
std::shared_ptr<UIColor> pickerGrey(int r, int g, int b) {
    return UIColor::colorWithRedGreenBlueAlpha(r / 255.0, g / 255.0, b / 255.0, 1);
}

}  // namespace

QDEmoticonSelectionViewController::QDEmoticonSelectionViewController(QDEmoticonArray emoticons, int rowCount,
                                                                     int columnCount)
    : emoticons_(std::move(emoticons)),
      emoticonRowCount_(std::max(1, rowCount)),
      emoticonColumnCount_(std::max(1, columnCount)) {}

void QDEmoticonSelectionViewController::loadView() {
    CGSize size = UIScreen::mainScreen()->applicationFrame().size;
    auto root = std::make_shared<UIView>(CGRectMake(0, 0, size.width, size.height));
    root->setBackgroundColor(pickerGrey(213, 215, 217));

    auto line = std::make_shared<UIView>(CGRectMake(0, 0, size.width, kPickerLineHeight));
    line->setBackgroundColor(pickerGrey(175, 179, 182));
    line->setAutoresizingMask(UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleRightMargin |
                              UIViewAutoresizingFlexibleBottomMargin);
    root->addSubview(line);

    // The scroll view fills the root and reports to this controller. Paging stops it on whole
    // multiples of its width, and with clipping off, content outside its bounds is still drawn.
    scrollView_ = std::make_shared<UIScrollView>(root->bounds());
    scrollView_->setAutoresizingMask(UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight);
    scrollView_->setPagingEnabled(true);
    scrollView_->setBounces(true);
    scrollView_->setShowsHorizontalScrollIndicator(false);
    scrollView_->setShowsVerticalScrollIndicator(false);
    scrollView_->setClipsToBounds(false);
    scrollView_->setDelegate(this);
    // Inserted below the line so the one-point line stays visible over the pages.
    root->insertSubviewBelowSubview(scrollView_, line);

    // The dots sit 30 points above the bottom edge in a 20-point strip. On a frame 460 points high
    // the strip spans 430 to 450, and the flexible top margin keeps it there.
    pageControl_ = std::make_shared<QDColorPageControl>(
        CGRectMake(0, size.height - kPickerDotsBottom, size.width, kPickerDotsHeight));
    pageControl_->setNormalPageColor(pickerGrey(128, 138, 151));
    pageControl_->setCurrentPageColor(UIColor::whiteColor());
    pageControl_->setHidesForSinglePage(true);
    pageControl_->setWidth(kPickerDotSize);
    pageControl_->setHeight(kPickerDotSize);
    pageControl_->setGap(kPickerDotGap);
    pageControl_->setAutoresizingMask(UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleRightMargin |
                                      UIViewAutoresizingFlexibleTopMargin);
    root->addSubview(pageControl_);

    setView(root);
}

void QDEmoticonSelectionViewController::viewDidLoad() {
    // Each page holds rows × columns emoticons, 21 with 3 × 7.
    size_t perPage = size_t(emoticonRowCount_) * size_t(emoticonColumnCount_);
    // Rounds up: 45 emoticons make (45 + 20) / 21 = 3 pages, the last holding 3; no emoticons make
    // no pages.
    size_t pages = (emoticons_.size() + perPage - 1) / perPage;
    pageControl_->setNumberOfPages(int(pages));
    gridViews_.clear();
    for (size_t page = 0; page < pages; ++page) {
        auto first = emoticons_.begin() + std::ptrdiff_t(page * perPage);
        // The last page's slice is cut at the array's end, e.g. indices 42 to 44 for 45 emoticons.
        auto last = emoticons_.begin() + std::ptrdiff_t(std::min(emoticons_.size(), (page + 1) * perPage));
        auto grid =
            std::make_shared<QDEmoticonGridView>(QDEmoticonArray(first, last), emoticonRowCount_, emoticonColumnCount_);
        grid->setAutoresizingMask(UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight);
        grid->setDelegate(this);
        scrollView_->addSubview(grid);
        gridViews_.push_back(grid);
    }
    // Pages as large as the view from the start: a page left at the grid's own size
    // would collapse when the view is first made narrower than the screen by more
    // than that size, and its emoticons would not find their places again.
    layoutEmotionGridViews();
}

// Drops the views and pages; the next loadView and viewDidLoad build them again.
void QDEmoticonSelectionViewController::viewDidUnload() {
    scrollView_.reset();
    pageControl_.reset();
    gridViews_.clear();
}

void QDEmoticonSelectionViewController::layoutEmotionGridViews() {
    // Does nothing before the view is loaded or after it is unloaded, when there are no pages to
    // place.
    if (!isViewLoaded() || !scrollView_) return;
    CGRect bounds = view()->bounds();
    double width = bounds.size.width;
    // Pages stand side by side, page n at x = n × width: at width 320, three pages give content
    // 960 points wide, and page 2 starts at x = 640.
    scrollView_->setContentSize({width * double(gridViews_.size()), bounds.size.height});
    for (size_t page = 0; page < gridViews_.size(); ++page)
        gridViews_[page]->setFrame(CGRectOffset(bounds, double(page) * width, 0));
    // Scrolling back to the dots' page keeps the same page in view when the width changes, e.g.
    // page 1 moves from offset 320 to 480 when the view widens to 480.
    int current = pageControl_ ? pageControl_->currentPage() : 0;
    scrollView_->setContentOffset({double(current) * width, 0});
}

void QDEmoticonSelectionViewController::viewWillAppear(bool animated) {
    UIViewController::viewWillAppear(animated);
    layoutEmotionGridViews();
}

void QDEmoticonSelectionViewController::willAnimateRotationToInterfaceOrientationDuration(UIInterfaceOrientation,
                                                                                          double) {
    layoutEmotionGridViews();
}

void QDEmoticonSelectionViewController::scrollViewDidScroll(UIScrollView* scrollView) {
    double width = scrollView->bounds().size.width;
    if (width <= 0 || !pageControl_) return;
    // Rounds to the nearest page and switches half-way: at width 320 an offset of 150 gives
    // floor(-0.03) + 1 = 0, and an offset of 170 gives floor(0.03) + 1 = 1.
    double page = std::floor((scrollView->contentOffset().x - width / 2) / width) + 1;
    pageControl_->setCurrentPage(int(page));
}

void QDEmoticonSelectionViewController::emoticonGridViewDidSelectEmoticon(QDEmoticonGridView*,
                                                                          const std::shared_ptr<QDEmoticon>& emoticon) {
    // Holds a strong reference to the controller while the delegate runs.
    auto keep = weak_from_this().lock();
    if (auto* d = delegate_.get()) d->emoticonSelectionViewControllerDidSelectEmoticon(this, emoticon);
}
