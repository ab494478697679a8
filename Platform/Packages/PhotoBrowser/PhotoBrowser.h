// A full-screen browser of photos from URLs, one page per photo, swiped sideways.
// The delegate (not retained) gives the number of photos and each photo; the
// browser starts at the initial index and loads the pictures of the page shown
// and its two neighbours (through URL image views, so from the URL cache when
// they are there). The navigation bar shows "n / N", a Done button that dismisses
// the browser, and, when asked, an action button (actionButtonPressed, a hook).
//
// Usually presented inside a navigation controller.
#pragma once

#include <memory>
#include <vector>

#include "Platform/Packages/PhotoBrowser/Photo.h"
#include "Platform/UIKit/UIScrollView.h"
#include "Platform/UIKit/UIViewController.h"
#include "Platform/UIKit/WeakDelegate.h"

class PhotoBrowser;
class RemoteImageView;

class PhotoBrowserDelegate {
public:
    virtual ~PhotoBrowserDelegate() = default;
    virtual int numberOfPhotosInPhotoBrowser(PhotoBrowser* browser) = 0;
    virtual std::shared_ptr<Photo> photoBrowserPhotoAtIndex(PhotoBrowser* browser, int index) = 0;
};

class PhotoBrowser : public UIViewController, public UIScrollViewDelegate {
    QD_CLASS(PhotoBrowser, UIViewController)
public:
    explicit PhotoBrowser(WeakDelegate<PhotoBrowserDelegate> delegate = nullptr);

    PhotoBrowserDelegate* delegate() const { return delegate_.get(); }
    void setDelegate(WeakDelegate<PhotoBrowserDelegate> d) { delegate_ = std::move(d); }
    // Where browsing starts (clamped to the photos there are).
    void setInitialPageIndex(int index);
    int currentPageIndex() const { return current_; }
    bool displayActionButton() const { return displayActionButton_; }
    void setDisplayActionButton(bool display);
    int numberOfPhotos() const { return int(photos_.size()); }

    // Asks the delegate again for the photos.
    void reloadData();
    void jumpToPageAtIndex(int index);
    // The page view of a photo (null for pages not built).
    std::shared_ptr<RemoteImageView> pageViewAtIndex(int index) const;
    const std::shared_ptr<UIScrollView>& pagingScrollView() const { return scroll_; }

    // The action button was tapped; does nothing unless overridden.
    virtual void actionButtonPressed() {}
    void doneButtonPressed();

    void loadView() override;
    void viewWillAppear(bool animated) override;
    void scrollViewDidEndDecelerating(UIScrollView* scrollView) override;
    void scrollViewDidEndScrollingAnimation(UIScrollView* scrollView) override;

private:
    void layoutPages();
    void showPage(int index);
    void updateTitle();

    WeakDelegate<PhotoBrowserDelegate> delegate_;
    std::vector<std::shared_ptr<Photo>> photos_;
    std::vector<std::shared_ptr<RemoteImageView>> pages_;
    std::shared_ptr<UIScrollView> scroll_;
    int initial_ = 0, current_ = 0;
    bool displayActionButton_ = false;
};
