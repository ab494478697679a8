/*
 * Builds and runs a horizontally paged strip of pictures. setPhotos rebuilds one picture view
 * (and, when titles show, one title label) per entry on the paging surface, sets the dot count,
 * lays everything out at photoStep intervals and loads what is visible. Scrolling and the dots'
 * action call loadVisiableImages, which loads only pictures within one step of the visible range;
 * scrolling also moves the current dot. An entry's text becomes a remote address (with urlSuffix)
 * when it has a scheme, otherwise a file read only from inside the app's resources or home.
 * hitTest maps every touch in the strip into the surface's content, so a drag anywhere pages.
 */
#include "Libraries/QDXScreens/ItemDetail/FlatPhotoBrowseView.h"

#include <algorithm>
#include <cmath>

#include "Platform/Foundation/NSURL.h"
#include "Platform/Storage/AtomicFile.h"
#include "Platform/Storage/NSBundle.h"
#include "Platform/Storage/NSPathUtilities.h"
#include "Platform/UIKit/UIColor.h"
#include "Platform/UIKit/UIFont.h"
#include "Platform/UIKit/UIImage.h"
#include "Platform/UIKit/UIImageView.h"
#include "Platform/UIKit/UILabel.h"
#include "Platform/UIKit/UIPageControl.h"

// Binds the "pageChanged:" name that the constructor gives the dots as their value-changed action.
QD_REGISTER_CLASS(FlatPhotoBrowseView, b) { b.selector("pageChanged:", &FlatPhotoBrowseView::pageChanged); }

namespace {

// The value at a dotted key path: a dictionary step reads its key, an object step its
// registered property; any other step (or a property nobody registered) reads nil.
Value photoStripValueAtKeyPath(const Value& entry, std::string_view keyPath) {
    Value current = entry;
    while (true) {
        // Walks one key per pass: for "a.b" the first pass reads "a" (dot at 1), drops "a." and
        // the second pass reads "b", where find gives npos and the whole rest is the key.
        size_t dot = keyPath.find('.');
        std::string_view key = keyPath.substr(0, dot);
        if (current.isDictionary()) current = current.dictionaryPtr()->get(key);
        else if (current.isObject() && current.object()) current = current.object()->valueForKey(key);
        else return Value();
        if (dot == std::string_view::npos) return current;
        keyPath.remove_prefix(dot + 1);
    }
}

// The file an entry names when it lies inside the app's resources or home: an absolute
// path below one of them that stays there (no ".." step, no link leading out).
std::optional<std::string> photoStripLocalFile(const std::string& text) {
    // Only absolute paths are considered; relative text never reaches a file.
    if (text.empty() || text.front() != '/') return std::nullopt;
    auto bundle = NSBundle::mainBundle();
    // The resources root is an empty string when there is no main bundle, and the next line skips
    // it.
    for (const std::string& root : {bundle ? bundle->resourcePath() : std::string(), NSHomeDirectory()}) {
        if (root.empty()) continue;
        // The trailing slash keeps a sibling such as "/rootX/a" from matching root "/root".
        std::string prefix = root.back() == '/' ? root : root + "/";
        // Strictly longer, so the root itself is never a file; the first matching root decides,
        // and a path that fails to resolve there is not tried under the other root.
        if (text.size() > prefix.size() && text.starts_with(prefix))
            return path::resolveInside(root, std::string_view(text).substr(prefix.size()));
    }
    return std::nullopt;
}

}  // namespace

FlatPhotoBrowseView::FlatPhotoBrowseView(const CGRect& frame) : UIView(frame) {
    const double w = frame.size.width, h = frame.size.height;
    scrollView_ = std::make_shared<UIScrollView>(CGRectMake(0, 0, w, h - kPageControlHeight));
    scrollView_->setDelegate(this);
    scrollView_->setShowsHorizontalScrollIndicator(false);
    scrollView_->setShowsVerticalScrollIndicator(false);
    // Pictures beyond the surface's frame stay drawn, which is how the neighbours show; the strip
    // itself clips them at its own edge.
    scrollView_->setClipsToBounds(false);
    scrollView_->setPagingEnabled(true);
    scrollView_->setBounces(false);
    addSubview(scrollView_);

    pageControl_ = std::make_shared<UIPageControl>(CGRectMake(0, h - kPageControlHeight, w, kPageControlHeight));
    pageControl_->setHidesForSinglePage(true);
    pageControl_->addTargetActionForControlEvents(this, "pageChanged:", UIControlEventValueChanged);
    addSubview(pageControl_);

    setClipsToBounds(true);
}

// ---------------------------------------------------------------- building

void FlatPhotoBrowseView::removeAllImages() {
    // The list is copied, so removing views does not change what the loop walks.
    auto subviews = scrollView_->subviews();
    for (auto& view : subviews) view->removeFromSuperview();
}

void FlatPhotoBrowseView::setPhotos(Array photos) {
    // Holds the strip alive while the delegate's customize call runs, in case that call drops its
    // last owner.
    auto keep = weak_from_this().lock();
    removeAllImages();
    photos_ = std::move(photos);
    photoViews_.clear();
    titleLabels_.clear();

    auto* customizer = photos_.empty() ? nullptr : delegate_.get();
    const auto border = CGColor::white(kBorderWhite);
    for (size_t i = 0; i < photos_.size(); ++i) {
        auto view = std::make_shared<SimplePhotoView>(CGRectMake(0, 0, photoSize_.width, photoSize_.height));
        view->setScaleEnabled(false);
        view->photoView()->setUserInteractionEnabled(true);
        view->imageView()->setContentMode(UIViewContentModeScaleAspectFit);
        view->setTouchDelegate(this);
        view->setShowShadow(showShadow_);
        if (useRoundCorner_) view->photoView()->layer()->setCornerRadius(kCornerRadius);
        if (useBorder_) {
            view->photoView()->layer()->setBorderWidth(kBorderWidth);
            view->photoView()->layer()->setBorderColor(border);
        }
        if (showImagesTitle_) {
            auto title = std::make_shared<UILabel>(CGRectMake(0, 0, photoSize_.width, kTitleHeight));
            title->setFont(UIFont::systemFontOfSize(kTitleFontSize));
            title->setAdjustsFontSizeToFitWidth(false);
            title->setLineBreakMode(UILineBreakModeTailTruncation);
            title->setBackgroundColor(UIColor::clearColor());
            title->setTextAlignment(UITextAlignmentCenter);
            scrollView_->addSubview(title);
            titleLabels_.push_back(title);
        }
        if (customizer) customizer->flatPhotoBrowseViewCustomizePhotoView(this, view.get());
        scrollView_->addSubview(view);
        photoViews_.push_back(view);
    }

    // One dot per picture in single-page mode; otherwise pictures per screen is ceil(width / step)
    // and the division drops a partial last page: width 320, step 88 gives 4 per page, and 10
    // pictures give 2 dots.
    int pages = int(photos_.size());
    if (!singlePhotoPage_) {
        const double step = photoStep();
        const int perPage = step > 0 ? int(std::ceil(bounds().size.width / step)) : 0;
        pages = perPage > 0 ? pages / perPage : 0;
    }
    pageControl_->setNumberOfPages(pages);
    if (externalPageControl_) externalPageControl_->setNumberOfPages(pageControl_->numberOfPages());

    // Layout comes first because loading reads the surface's offset and width that layout sets.
    layoutSubviews();
    loadVisiableImages();
}

// ---------------------------------------------------------------- layout

void FlatPhotoBrowseView::layoutSubviews() {
    const double w = bounds().size.width, h = bounds().size.height;
    const double step = photoStep();
    // Centres one picture: a width of 700 and a picture of 264 give 218.
    paddingLeft_ = std::floor((w - photoSize_.width) / 2);
    // With 284 high, dots shown and no titles, the surface is 264 high; a 264 picture then sits at
    // top 0.
    const double surfaceHeight =
        h - (showPageControl_ ? kPageControlHeight : 0) - (showImagesTitle_ ? kTitleHeight : 0);
    scrollView_->setContentSize({step * double(photoViews_.size()), surfaceHeight});
    // In single-page mode the surface is exactly one step wide, so paging moves one picture at a
    // time.
    scrollView_->setFrame(singlePhotoPage_ ? CGRectMake(paddingLeft_, 0, step, surfaceHeight)
                                           : CGRectMake(0, 0, w, surfaceHeight));
    const double top = std::max(0.0, std::floor((surfaceHeight - photoSize_.height) / 2));
    for (size_t i = 0; i < photoViews_.size(); ++i)
        photoViews_[i]->setFrame(CGRectMake(double(i) * step, top, photoSize_.width, photoSize_.height));
    // Titles sit just below the surface's height when dots and titles both show; they stay visible
    // because the surface does not clip.
    for (size_t i = 0; i < titleLabels_.size(); ++i)
        titleLabels_[i]->setFrame(
            CGRectMake(double(i) * step, h - kPageControlHeight - kTitleHeight, photoSize_.width, kTitleHeight));
    pageControl_->setFrame(CGRectMake(0, h - kPageControlHeight, w, kPageControlHeight));
}

void FlatPhotoBrowseView::setShowPageControl(bool show) {
    showPageControl_ = show;
    // Adds the dots only when they are not already a subview of the strip.
    if (show && pageControl_->superviewPointer() != this) addSubview(pageControl_);
    if (!show) pageControl_->removeFromSuperview();
    setNeedsLayout();
    layoutIfNeeded();
}

void FlatPhotoBrowseView::setShowImagesTitle(bool show) {
    showImagesTitle_ = show;
    setNeedsLayout();
    layoutIfNeeded();
}

// ---------------------------------------------------------------- loading

void FlatPhotoBrowseView::loadVisiableImages() {
    const double step = photoStep();
    // Skips a zero, negative or NaN step, which the divisions below cannot take.
    if (!(step > 0)) return;
    const double x = scrollView_->contentOffset().x, w = scrollView_->bounds().size.width;
    const int count = int(photoViews_.size());
    const int first = std::max(0, int(std::floor(x / step)) - 1);
    // The range reaches one picture past each edge and may end at count, which loadImageAtIndex
    // rejects: step 272, offset 544 and width 272 load indices 1 to 4.
    const int last = std::min(count, int(std::floor((x + w) / step)) + 1);
    for (int i = first; i <= last; ++i) loadImageAtIndex(i);
}

void FlatPhotoBrowseView::loadImageAtIndex(int index) {
    if (index < 0 || size_t(index) >= photoViews_.size() || size_t(index) >= photos_.size()) return;
    const auto& view = photoViews_[size_t(index)];
    // A view that has its address, or its picture from a file, is not loaded again.
    if (view->imageURL() || view->image()) return;
    const Value& entry = photos_[size_t(index)];
    std::string text;
    // A plain text entry is the picture itself; titles are only read from non-text entries.
    if (entry.isString()) {
        text = entry.stringValue();
    } else {
        if (keyPath_) {
            Value found = photoStripValueAtKeyPath(entry, *keyPath_);
            if (found.isString()) text = found.stringValue();
        }
        if (showImagesTitle_ && titleKeyPath_ && size_t(index) < titleLabels_.size()) {
            Value title = photoStripValueAtKeyPath(entry, *titleKeyPath_);
            // A title that is not text clears the label rather than leaving an older one.
            titleLabels_[size_t(index)]->setText(title.isString() ? title.stringValue() : std::string());
        }
    }

    auto url = NSURL::URLWithString(text);
    if (url && !url->scheme().empty()) {
        view->setImageURL(text + urlSuffix_.value_or(""));
        return;
    }
    auto file = photoStripLocalFile(text);
    if (!file) return;
    // A missing, oversized or unreadable file, or data that is not an image, leaves the view
    // empty, so each later pass tries it again.
    auto data = AtomicFile::read(*file, kMaxPictureFileBytes);
    if (!data.ok()) return;
    if (auto image = UIImage::imageWithData(*data)) view->setImage(image);
}

// ---------------------------------------------------------------- pages

void FlatPhotoBrowseView::refreshPageControl() {
    const double step = photoStep();
    if (!(step > 0)) return;
    // The picture whose left half the offset has passed: offset 400, picture 264, step 272 gives
    // floor(532 / 272) = 1.
    const int current = int(std::floor((scrollView_->contentOffset().x + photoSize_.width / 2) / step));
    if (singlePhotoPage_) {
        pageControl_->setCurrentPage(current);
    } else {
        const int perPage = int(std::ceil(bounds().size.width / step));
        pageControl_->setCurrentPage(perPage > 0 ? current / perPage : 0);
    }
    // The outside control always gets the picture index, even when the strip's own dots count
    // pages.
    if (externalPageControl_) externalPageControl_->setCurrentPage(current);
}

void FlatPhotoBrowseView::switchToPageAnimated(int page, bool animated) {
    // The offset is the index times the step, so page 2 with step 88 scrolls to 176.
    const double x = double(page) * photoStep();
    if (animated) {
        const CGSize surface = scrollView_->bounds().size;
        scrollView_->scrollRectToVisibleAnimated(CGRectMake(x, 0, surface.width, surface.height), true);
    } else {
        scrollView_->setContentOffset({x, 0});
    }
}

void FlatPhotoBrowseView::pageChanged(const std::shared_ptr<NSObject>&) { loadVisiableImages(); }

void FlatPhotoBrowseView::scrollViewDidScroll(UIScrollView*) {
    refreshPageControl();
    loadVisiableImages();
}

void FlatPhotoBrowseView::scrollViewDidEndDecelerating(UIScrollView*) {
    refreshPageControl();
    loadVisiableImages();
}

// ---------------------------------------------------------------- touches

void FlatPhotoBrowseView::touchOnPhotoView(SimplePhotoView* photoView) {
    auto keep = weak_from_this().lock();
    // Finds the tapped view's index by identity; a view not in the strip is ignored.
    auto it = std::find_if(photoViews_.begin(), photoViews_.end(), [photoView](const auto& v) { return v.get() == photoView; });
    if (it == photoViews_.end()) return;
    if (auto* d = delegate_.get()) d->flatPhotoBrowseViewTouchAtIndex(this, int(it - photoViews_.begin()));
}

std::shared_ptr<UIView> FlatPhotoBrowseView::hitTest(CGPoint point, UIEvent* event) {
    if (isHidden() || !isUserInteractionEnabled() || alpha() < 0.01 || !CGRectContainsPoint(bounds(), point))
        return nullptr;
    // The point in the surface's content, which reaches past its narrow frame.
    const CGRect frame = scrollView_->frame();
    const CGPoint offset = scrollView_->contentOffset();
    // Strip point to surface content: minus the surface's origin, plus its offset; with padding
    // 218 and offset 544, x 100 becomes 426, inside picture 1 (272 to 536).
    const CGPoint inSurface{point.x - frame.origin.x + offset.x, point.y - frame.origin.y + offset.y};
    if (scrollView_->pointInside(inSurface, event)) return scrollView_->hitTest(inSurface, event);
    // A point the surface does not claim still goes to it, so a drag started anywhere in the strip
    // scrolls it.
    return scrollView_;
}
