/*
 * A paging photo browser. loadView builds a paging scroll view, then reloadData asks the delegate
 * for up to kMaxPhotos photos and makes one aspect-fit remote image page per photo, the pages laid
 * side by side one scroll-view width apart. A jump from the initial index, from viewWillAppear or
 * at the end of a scroll ends in showPage. showPage sets the current index, gives the shown page
 * and its neighbours their URLs, and updates the "n / N" title. Once the scroll view exists,
 * photos_ and pages_ have the same length, because reloadData rebuilds both together.
 */
#include "Platform/Packages/PhotoBrowser/PhotoBrowser.h"

#include <algorithm>
#include <cmath>

#include "Platform/TableFramework/Views/RemoteImageView.h"
#include "Platform/UIKit/UIBarButtonItem.h"
#include "Platform/UIKit/UIColor.h"
#include "Platform/UIKit/UINavigationController.h"
#include "Platform/UIKit/UINavigationItem.h"

// The bar button items reach these handlers by their selector strings, so the names must match the
// ones used in setDisplayActionButton and loadView.
QD_REGISTER_CLASS(PhotoBrowser, b) {
    b.selector("actionButtonPressed", &PhotoBrowser::actionButtonPressed);
    b.selector("doneButtonPressed", &PhotoBrowser::doneButtonPressed);
}

namespace {
// More photos than this are left out: a page each is kept while the browser lives.
constexpr int kMaxPhotos = 1000;
}

PhotoBrowser::PhotoBrowser(WeakDelegate<PhotoBrowserDelegate> delegate) : delegate_(std::move(delegate)) {
    setWantsFullScreenLayout(true);
}

void PhotoBrowser::setInitialPageIndex(int index) {
    // Negative indices become 0; the upper bound is applied later against the photo count. A
    // loaded view jumps at once, otherwise reloadData uses the index.
    initial_ = std::max(0, index);
    if (isViewLoaded()) jumpToPageAtIndex(initial_);
}

void PhotoBrowser::setDisplayActionButton(bool display) {
    displayActionButton_ = display;
    // Turning the button off removes it by setting a null item.
    navigationItem()->setRightBarButtonItem(
        display ? std::make_shared<UIBarButtonItem>(UIBarButtonSystemItemAction, this, "actionButtonPressed") : nullptr);
}

void PhotoBrowser::loadView() {
    UIViewController::loadView();
    auto v = view();
    v->setBackgroundColor(UIColor::blackColor());
    scroll_ = std::make_shared<UIScrollView>(v->bounds());
    scroll_->setAutoresizingMask(UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight);
    scroll_->setPagingEnabled(true);
    scroll_->setShowsHorizontalScrollIndicator(false);
    scroll_->setShowsVerticalScrollIndicator(false);
    scroll_->setBackgroundColor(UIColor::blackColor());
    scroll_->setDelegate(this);
    v->addSubview(scroll_);
    navigationItem()->setLeftBarButtonItem(std::make_shared<UIBarButtonItem>(UIBarButtonSystemItemDone, this, "doneButtonPressed"));
    // Runs once the scroll view exists so the pages get built; an earlier reloadData fills only
    // photos_.
    reloadData();
}

void PhotoBrowser::reloadData() {
    photos_.clear();
    // Old pages leave the scroll view before being dropped, or they would stay as its subviews.
    for (const auto& p : pages_) p->removeFromSuperview();
    pages_.clear();
    if (auto* d = delegate_.get()) {
        // A negative count from the delegate gives no photos; counts above kMaxPhotos are cut to
        // kMaxPhotos.
        const int n = std::clamp(d->numberOfPhotosInPhotoBrowser(this), 0, kMaxPhotos);
        for (int i = 0; i < n; ++i) {
            auto photo = d->photoBrowserPhotoAtIndex(this, i);
            // A null photo is replaced by an empty Photo so indices stay aligned with pages; its
            // page is given the empty URL.
            photos_.push_back(photo ? photo : std::make_shared<Photo>());
        }
    }
    // Without a scroll view only the photo list is kept.
    if (!scroll_) return;
    for (size_t i = 0; i < photos_.size(); ++i) {
        auto page = std::make_shared<RemoteImageView>();
        page->setContentMode(UIViewContentModeScaleAspectFit);
        page->setBackgroundColor(UIColor::blackColor());
        pages_.push_back(page);
        scroll_->addSubview(page);
    }
    layoutPages();
    // The start is clamped to the last photo: 5 photos and an initial index of 9 start on page 4.
    jumpToPageAtIndex(photos_.empty() ? 0 : std::min(initial_, int(photos_.size()) - 1));
}

void PhotoBrowser::layoutPages() {
    if (!scroll_) return;
    const CGSize size = scroll_->bounds().size;
    // Page i starts at i widths: in a 320-wide scroll view page 2 starts at x = 640.
    for (size_t i = 0; i < pages_.size(); ++i) pages_[i]->setFrame(CGRectMake(double(i) * size.width, 0, size.width, size.height));
    scroll_->setContentSize(CGSizeMake(double(pages_.size()) * size.width, size.height));
}

void PhotoBrowser::jumpToPageAtIndex(int index) {
    // Empty or not yet loaded: the current index resets to 0 and the title follows it.
    if (photos_.empty() || !scroll_) {
        current_ = 0;
        updateTitle();
        return;
    }
    index = std::clamp(index, 0, int(photos_.size()) - 1);
    scroll_->setContentOffset(CGPointMake(index * scroll_->bounds().size.width, 0));
    showPage(index);
}

void PhotoBrowser::showPage(int index) {
    current_ = index;
    // The page shown and its neighbours load their pictures.
    for (int i = std::max(0, index - 1); i <= std::min(int(pages_.size()) - 1, index + 1); ++i)
        pages_[size_t(i)]->setUrlPath(photos_[size_t(i)]->URL());
    updateTitle();
}

void PhotoBrowser::updateTitle() {
    // The title shows only with two or more photos: the third of 7 shows "3 / 7", and one photo or
    // none clears it.
    setTitle(photos_.size() > 1 ? std::to_string(current_ + 1) + " / " + std::to_string(photos_.size()) : std::string());
}

std::shared_ptr<RemoteImageView> PhotoBrowser::pageViewAtIndex(int index) const {
    if (index < 0 || size_t(index) >= pages_.size()) return nullptr;
    return pages_[size_t(index)];
}

void PhotoBrowser::viewWillAppear(bool animated) {
    UIViewController::viewWillAppear(animated);
    layoutPages();
    // Pages are laid out again for the current bounds, then the offset is put back on the current
    // page.
    jumpToPageAtIndex(current_);
}

void PhotoBrowser::scrollViewDidEndDecelerating(UIScrollView* scrollView) {
    const double w = scrollView->bounds().size.width;
    if (w > 0 && !photos_.empty())
        showPage(std::clamp(int(std::lround(scrollView->contentOffset().x / w)), 0, int(photos_.size()) - 1));
}

// Animated scrolls started in code end here instead of in deceleration, so they get the same page
// update.
void PhotoBrowser::scrollViewDidEndScrollingAnimation(UIScrollView* scrollView) { scrollViewDidEndDecelerating(scrollView); }

void PhotoBrowser::doneButtonPressed() {
    // Presented inside a navigation controller, that controller is what goes.
    if (auto nav = navigationController()) nav->dismissModalViewControllerAnimated(true);
    else dismissModalViewControllerAnimated(true);
}
