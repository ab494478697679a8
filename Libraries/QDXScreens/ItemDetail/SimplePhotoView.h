// One picture loaded from a URL: a spinner while it loads, a placeholder when it
// cannot be had, and, with scaleEnabled, zooming inside its zoom surface (a double tap
// goes between the smallest and the largest zoom).
//
//   auto view = std::make_shared<SimplePhotoView>(CGRectMake(0, 0, 264, 264));
//   view->setImageURL("http://host/p.jpg");   // trimmed; the same address again does nothing
//
// Loading: with a memory cache, an image cached under the address is shown at once;
// otherwise the request goes to the network queue (when set) or starts on its own, and
// the image is cached under the address when it comes. Without a memory cache the
// shared download cache serves an address it holds synchronously (the picture is in
// place when setImageURL returns) and keeps new answers for the session. Only http and
// https addresses are fetched: any other address, and an empty one, shows the
// placeholder. An answer for an address the view no longer shows is dropped; a view
// that goes away cancels its requests, so none calls it back.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Libraries/QDUI/Views/RemoteImageView+QDXDefaultImage.h"
#include "Libraries/QDXScreens/ItemDetail/PhotoScrollView.h"
#include "Platform/UIKit/UIView.h"
#include "Platform/UIKit/WeakDelegate.h"

class CGContext;
class HTTPRequest;
class NetworkQueue;
class QDMemoryCache;
class SimplePhotoView;
class UIActivityIndicatorView;
class UIColor;
class UIImage;
class UIImageView;

// Told of a single tap on the picture.
class SimplePhotoViewTouchDelegate {
public:
    virtual ~SimplePhotoViewTouchDelegate() = default;
    virtual void touchOnPhotoView(SimplePhotoView* photoView) = 0;
};

class SimplePhotoView : public UIView, public UIScrollViewDelegate {
    QD_CLASS(SimplePhotoView, UIView)
public:
    static constexpr double kInitialMinScale = 0.5;
    static constexpr double kMaxScale = 2;
    static constexpr double kDefaultShadowSize = 6;
    static constexpr double kHoverAlpha = 0.3;
    // The app's large default picture, centred on white as the placeholder.
    static constexpr const char* kPlaceholderPictureName = RemoteImageViewQDXDefaultImage::kQDXSysDefaultImageName;

    explicit SimplePhotoView(const CGRect& frame);
    ~SimplePhotoView() override;

    // ----- the picture
    const std::optional<std::string>& imageURL() const { return imageURL_; }
    void setImageURL(const std::optional<std::string>& url);
    const std::shared_ptr<UIImage>& image() const { return image_; }
    // Shows the image and sets up the zoom surface for it (nil shows nothing).
    void setImage(std::shared_ptr<UIImage> image);
    // The image request's answer and failure.
    void requestFinished(const std::shared_ptr<HTTPRequest>& request);
    void requestFailed(const std::shared_ptr<HTTPRequest>& request);
    // The placeholder at the view's size.
    std::shared_ptr<UIImage> placeholderImage() const;

    // ----- views
    const std::shared_ptr<UIImageView>& imageView() const { return imageView_; }
    const std::shared_ptr<PhotoScrollView>& photoView() const { return scrollView_; }
    const std::shared_ptr<UIActivityIndicatorView>& activityIndicator() const { return activityIndicator_; }
    const std::shared_ptr<UIView>& hoverView() const { return hoverView_; }

    // ----- zoom
    double minScale() const { return minScale_; }
    double maxScale() const { return maxScale_; }
    double fitScale() const { return fitScale_; }
    bool scaleEnabled() const { return scaleEnabled_; }
    void setScaleEnabled(bool enabled) { scaleEnabled_ = enabled; }
    bool cropAndFit() const { return cropAndFit_; }
    void setCropAndFit(bool crop) { cropAndFit_ = crop; }

    // ----- look
    bool showShadow() const { return showShadow_; }
    void setShowShadow(bool show);
    double shadowSize() const { return shadowSize_; }
    void setShadowSize(double size);
    const std::shared_ptr<UIColor>& shadowColor() const { return shadowColor_; }
    void setShadowColor(std::shared_ptr<UIColor> colour);
    bool showLoadingIndicator() const { return showLoadingIndicator_; }
    // The spinner is hidden exactly when NO and animates exactly when YES.
    void setShowLoadingIndicator(bool show);
    bool showsHoverShadowWhenTouched() const { return showsHoverShadowWhenTouched_; }
    void setShowsHoverShadowWhenTouched(bool show) { showsHoverShadowWhenTouched_ = show; }
    // With showsHoverShadowWhenTouched: a black veil at alpha 0.3 over the view.
    void showHoverShadow();

    // ----- collaborators
    SimplePhotoViewTouchDelegate* touchDelegate() const { return touchDelegate_.get(); }
    void setTouchDelegate(WeakDelegate<SimplePhotoViewTouchDelegate> delegate) { touchDelegate_ = std::move(delegate); }
    // Not retained.
    std::shared_ptr<NetworkQueue> networkQueue() const { return networkQueue_.lock(); }
    void setNetworkQueue(const std::shared_ptr<NetworkQueue>& queue) { networkQueue_ = queue; }
    const std::shared_ptr<QDMemoryCache>& memoryCache() const { return memoryCache_; }
    void setMemoryCache(std::shared_ptr<QDMemoryCache> cache) { memoryCache_ = std::move(cache); }

    // ----- view
    void layoutSubviews() override;
    void drawRect(const CGRect& rect) override;
    // A rectangle, or one with rounded corners of the given width and height (four arcs
    // through the sides' midpoints), added to the context's path.
    static void addRoundedRectToPathRectOvalWidthOvalHeight(CGContext& context, const CGRect& rect, double ovalWidth,
                                                            double ovalHeight);
    void touchesBegan(const UITouchSet& touches, UIEvent* event) override;
    void touchesMoved(const UITouchSet& touches, UIEvent* event) override;
    void touchesEnded(const UITouchSet& touches, UIEvent* event) override;
    void touchesCancelled(const UITouchSet& touches, UIEvent* event) override;

    // ----- UIScrollViewDelegate
    std::shared_ptr<UIView> viewForZoomingInScrollView(UIScrollView* scrollView) override;
    void scrollViewDidEndZoomingWithViewAtScale(UIScrollView* scrollView, UIView* view, double scale) override;

private:
    void startRequest(const std::shared_ptr<HTTPRequest>& request, bool synchronous);
    // The request has reported: it is no longer ours to cancel.
    void forgetRequest(const HTTPRequest* request);
    bool answersCurrentURL(const HTTPRequest& request) const;
    void removeHoverView();

    std::shared_ptr<UIImage> image_;
    std::shared_ptr<UIImageView> imageView_;
    std::optional<std::string> imageURL_;
    std::shared_ptr<PhotoScrollView> scrollView_;
    std::shared_ptr<UIView> hoverView_;
    std::shared_ptr<UIActivityIndicatorView> activityIndicator_;
    bool showsHoverShadowWhenTouched_ = false;
    double minScale_ = kInitialMinScale;
    double maxScale_ = kMaxScale;
    double fitScale_ = 1;
    bool scaleEnabled_ = true;
    bool cropAndFit_ = false;
    bool showShadow_ = false;
    bool showLoadingIndicator_ = true;
    double shadowSize_ = kDefaultShadowSize;
    std::shared_ptr<UIColor> shadowColor_;
    WeakDelegate<SimplePhotoViewTouchDelegate> touchDelegate_;
    std::weak_ptr<NetworkQueue> networkQueue_;
    std::shared_ptr<QDMemoryCache> memoryCache_;
    // Requests started and not yet reported, cancelled when the view goes.
    std::vector<std::shared_ptr<HTTPRequest>> requests_;
};
