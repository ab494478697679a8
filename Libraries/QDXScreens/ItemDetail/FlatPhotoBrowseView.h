// A horizontally paged strip of pictures from URLs (or files of the app), one picture
// per page with its neighbours peeking in at both sides, and page dots below.
//
//   auto strip = std::make_shared<FlatPhotoBrowseView>(CGRectMake(0, 0, 700, 284));
//   strip->setPhotoSize({264, 264});
//   strip->setUrlSuffix("_310x310.jpg");
//   strip->setDelegate(cell);                  // not retained
//   strip->setPhotos({Value("http://host/a.jpg"), Value("http://host/b.jpg")});
//
// Entries are texts (a URL with a scheme, else a file path) or anything read at keyPath
// (dictionaries by key, objects through their registered properties, step by step along
// a dotted path). A file path is read only when it lies inside the app's resources or
// home (no ".." step, no link leading out, at most 64 MiB); any other entry leaves its
// picture empty. The paging surface is one picture step wide and centred, and does not
// clip, so the neighbours show; the strip's hit test hands every touch inside the strip
// to the surface, so a drag anywhere pages it. Only the visible pictures and one beyond
// each edge are loaded. The pictures never zoom.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Libraries/QDXScreens/ItemDetail/SimplePhotoView.h"
#include "Platform/Runtime/Value.h"
#include "Platform/UIKit/UIScrollView.h"
#include "Platform/UIKit/UIView.h"
#include "Platform/UIKit/WeakDelegate.h"

class FlatPhotoBrowseView;
class UILabel;
class UIPageControl;

// Optional messages.
class FlatPhotoBrowseViewDelegate {
public:
    virtual ~FlatPhotoBrowseViewDelegate() = default;
    // Each new picture view, before it goes onto the strip.
    virtual void flatPhotoBrowseViewCustomizePhotoView(FlatPhotoBrowseView* view, SimplePhotoView* photoView) {}
    // A single tap on the picture at the index.
    virtual void flatPhotoBrowseViewTouchAtIndex(FlatPhotoBrowseView* view, int index) {}
};

class FlatPhotoBrowseView : public UIView, public UIScrollViewDelegate, public SimplePhotoViewTouchDelegate {
    QD_CLASS(FlatPhotoBrowseView, UIView)
public:
    static constexpr double kPageControlHeight = 20;
    static constexpr double kTitleHeight = 17;
    static constexpr double kTitleFontSize = 12;
    static constexpr double kCornerRadius = 6;
    static constexpr double kBorderWidth = 1;
    static constexpr double kBorderWhite = 217.0 / 255;
    static constexpr CGSize kDefaultPhotoSize{80, 80};
    static constexpr double kDefaultPhotoGap = 8;
    // The largest picture file read from a path.
    static constexpr size_t kMaxPictureFileBytes = size_t(64) << 20;

    explicit FlatPhotoBrowseView(const CGRect& frame);

    // ----- parts
    const std::shared_ptr<UIScrollView>& scrollView() const { return scrollView_; }
    const std::shared_ptr<UIPageControl>& pageControl() const { return pageControl_; }
    // A second control outside the strip that mirrors the pages and the current picture.
    const std::shared_ptr<UIPageControl>& externalPageControl() const { return externalPageControl_; }
    void setExternalPageControl(std::shared_ptr<UIPageControl> control) { externalPageControl_ = std::move(control); }
    const std::vector<std::shared_ptr<SimplePhotoView>>& photoViews() const { return photoViews_; }
    const std::vector<std::shared_ptr<UILabel>>& titleLabels() const { return titleLabels_; }

    // ----- pictures
    const Array& photos() const { return photos_; }
    // Rebuilds every picture view and loads the visible ones.
    void setPhotos(Array photos);
    // Removes every subview of the paging surface.
    void removeAllImages();
    void loadImageAtIndex(int index);
    void loadVisiableImages();
    void refreshPageControl();
    // With animation scrolls the page's step into view; without, sets the offset to it.
    void switchToPageAnimated(int page, bool animated);

    // ----- settings
    const std::optional<std::string>& keyPath() const { return keyPath_; }
    void setKeyPath(std::optional<std::string> keyPath) { keyPath_ = std::move(keyPath); }
    const std::optional<std::string>& titleKeyPath() const { return titleKeyPath_; }
    void setTitleKeyPath(std::optional<std::string> keyPath) { titleKeyPath_ = std::move(keyPath); }
    const std::optional<std::string>& urlSuffix() const { return urlSuffix_; }
    void setUrlSuffix(std::optional<std::string> suffix) { urlSuffix_ = std::move(suffix); }
    CGSize photoSize() const { return photoSize_; }
    void setPhotoSize(CGSize size) { photoSize_ = size; }
    double photoGap() const { return photoGap_; }
    void setPhotoGap(double gap) { photoGap_ = gap; }
    // The left edge of the paging surface, set at layout.
    double paddingLeft() const { return paddingLeft_; }
    bool singlePhotoPage() const { return singlePhotoPage_; }
    void setSinglePhotoPage(bool single) { singlePhotoPage_ = single; }
    bool showPageControl() const { return showPageControl_; }
    // Adds or removes the dots, then lays out again.
    void setShowPageControl(bool show);
    bool useRoundCorner() const { return useRoundCorner_; }
    void setUseRoundCorner(bool use) { useRoundCorner_ = use; }
    bool useBorder() const { return useBorder_; }
    void setUseBorder(bool use) { useBorder_ = use; }
    bool showShadow() const { return showShadow_; }
    void setShowShadow(bool show) { showShadow_ = show; }
    bool showImagesTitle() const { return showImagesTitle_; }
    // Sets the flag and lays out again; the title lines exist only when it was set
    // before setPhotos.
    void setShowImagesTitle(bool show);
    void showImagesTitle(bool show) { setShowImagesTitle(show); }
    FlatPhotoBrowseViewDelegate* delegate() const { return delegate_.get(); }
    void setDelegate(WeakDelegate<FlatPhotoBrowseViewDelegate> delegate) { delegate_ = std::move(delegate); }

    // The step from one picture to the next: the gap plus the picture's width.
    double photoStep() const { return photoGap_ + photoSize_.width; }

    // ----- actions and view
    // The dots' value-changed action: loads what is visible, scrolls nothing.
    void pageChanged(const std::shared_ptr<NSObject>& sender);
    void touchOnPhotoView(SimplePhotoView* photoView) override;
    void layoutSubviews() override;
    std::shared_ptr<UIView> hitTest(CGPoint point, UIEvent* event) override;

    // ----- UIScrollViewDelegate
    void scrollViewDidScroll(UIScrollView* scrollView) override;
    void scrollViewDidEndDecelerating(UIScrollView* scrollView) override;

private:
    std::shared_ptr<UIScrollView> scrollView_;
    std::shared_ptr<UIPageControl> pageControl_;
    std::shared_ptr<UIPageControl> externalPageControl_;
    Array photos_;
    std::vector<std::shared_ptr<SimplePhotoView>> photoViews_;
    std::vector<std::shared_ptr<UILabel>> titleLabels_;
    std::optional<std::string> keyPath_;
    std::optional<std::string> titleKeyPath_;
    std::optional<std::string> urlSuffix_;
    CGSize photoSize_ = kDefaultPhotoSize;
    double photoGap_ = kDefaultPhotoGap;
    double paddingLeft_ = 0;
    bool singlePhotoPage_ = true;
    bool showPageControl_ = true;
    bool useRoundCorner_ = true;
    bool useBorder_ = false;
    bool showImagesTitle_ = false;
    bool showShadow_ = false;
    WeakDelegate<FlatPhotoBrowseViewDelegate> delegate_;
};
