/*
 * Shows one remote photo, with optional zoom, a drop shadow and a touch shade. setImageURL trims
 * the address and serves it from the memory cache when one is set, or else through the shared
 * download cache. Each request it starts stays in requests_ until requestFinished or requestFailed
 * removes it. Only an answer whose "imageURL" still equals the current address reaches setImage,
 * which sizes the image view and the zoom range. Touches become delegate calls and zoom toggles,
 * and every touch is passed on to the next responder.
 */
#include "Libraries/QDXScreens/ItemDetail/SimplePhotoView.h"

#include <algorithm>
#include <cmath>

#include "Libraries/QDShell/QDMemoryCache.h"
#include "Libraries/QDUI/Views/UIImage+QDDefaultImage.h"
#include "Libraries/QDXScreens/ItemDetail/PhotoScrollView.h"
#include "Platform/Foundation/NSString.h"
#include "Platform/Foundation/NSURL.h"
#include "Platform/Network/DownloadCache.h"
#include "Platform/Network/HTTPRequest.h"
#include "Platform/Network/NetworkQueue.h"
#include "Platform/UIKit/UIActivityIndicatorView.h"
#include "Platform/UIKit/UIColor.h"
#include "Platform/UIKit/UIGraphics.h"
#include "Platform/UIKit/UIImage.h"
#include "Platform/UIKit/UIImageView.h"
#include "Platform/UIKit/UITouch.h"

QD_IMPLEMENT_CLASS(SimplePhotoView)

namespace {

// Only these schemes are fetched; any other address shows the placeholder.
bool isFetchablePhotoURL(const std::shared_ptr<NSURL>& url) {
    // A null address is not fetchable. The scheme is lower-cased, so "HTTP" passes too.
    if (!url) return false;
    std::string scheme = NSString::lowercaseString(url->scheme());
    return scheme == "http" || scheme == "https";
}

// Only the first touch's tap count is read, and an empty set counts as zero.
int photoTapCount(const UITouchSet& touches) { return touches.empty() ? 0 : touches.front()->tapCount(); }

}  // namespace

SimplePhotoView::SimplePhotoView(const CGRect& frame) : UIView(frame) {
    const CGSize size = frame.size;
    setBackgroundColor(UIColor::clearColor());
    setUserInteractionEnabled(true);
    shadowColor_ = UIColor::blackColor();

    scrollView_ = std::make_shared<PhotoScrollView>(CGRectMake(0, 0, size.width, size.height));
    scrollView_->setMultipleTouchEnabled(true);
    scrollView_->setAutoresizingMask(UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight);
    scrollView_->setBackgroundColor(UIColor::clearColor());
    // As the delegate, the view names the image view as the zooming view and clamps the scale when
    // zooming ends.
    scrollView_->setDelegate(this);
    scrollView_->setShowsHorizontalScrollIndicator(false);
    scrollView_->setShowsVerticalScrollIndicator(false);
    scrollView_->setContentMode(UIViewContentModeCenter);
    addSubview(scrollView_);

    imageView_ = std::make_shared<UIImageView>(CGRectMake(0, 0, size.width, size.height));
    imageView_->setContentMode(UIViewContentModeCenter);
    imageView_->setAutoresizingMask(UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight);
    scrollView_->addSubview(imageView_);

    activityIndicator_ = std::make_shared<UIActivityIndicatorView>(UIActivityIndicatorViewStyleGray);
    activityIndicator_->sizeToFit();
    activityIndicator_->startAnimating();
    activityIndicator_->setCenter({std::floor(size.width / 2), std::floor(size.height / 2)});
    addSubview(activityIndicator_);
}

SimplePhotoView::~SimplePhotoView() {
    // Nothing a request still running could report may reach this view.
    for (auto& request : requests_) request->clearDelegatesAndCancel();
}

// ---------------------------------------------------------------- loading

void SimplePhotoView::setImageURL(const std::optional<std::string>& url) {
    // The address is compared and stored trimmed, so the same address with stray spaces does not
    // load again.
    std::optional<std::string> text;
    if (url) text = NSString::stringByTrimmingWhitespaceAndNewlines(*url);
    // An equal address returns early. A missing address always falls through and shows the
    // placeholder.
    if (text && imageURL_ && *text == *imageURL_) return;
    imageURL_ = text;

    auto address = text && !text->empty() ? NSURL::URLWithString(*text) : nullptr;
    if (!isFetchablePhotoURL(address)) {
        imageView_->setImage(placeholderImage());
        return;
    }

    auto request = HTTPRequest::requestWithURL(address);
    // The address travels with the request so that an answer can be matched against the address
    // that is current when it arrives.
    request->setUserInfo(Value::dictionary({{"imageURL", Value(*text)}}));
    // With a memory cache, a hit shows at once and starts no request. A miss clears the picture,
    // shows the spinner and loads in the background.
    if (memoryCache_) {
        if (auto cached = memoryCache_->objectForKey(*text).objectAs<UIImage>()) {
            setImage(cached);
        } else {
            imageView_->setImage(nullptr);
            activityIndicator_->setHidden(false);
            startRequest(request, false);
        }
    } else {
        // Without a memory cache, the shared download cache loads from the network only when
        // nothing is cached, and keeps answers for the session.
        auto downloads = DownloadCache::sharedCache();
        request->setDownloadCache(downloads);
        request->setCachePolicy(HTTPOnlyLoadIfNotCachedCachePolicy);
        request->setCacheStoragePolicy(HTTPCacheForSessionDurationCacheStoragePolicy);
        if (downloads->cachedResponseForURL(*address)) {
            startRequest(request, true);
        } else {
            imageView_->setImage(nullptr);
            startRequest(request, false);
        }
    }

    // cropAndFit_ resets the zoom and makes the picture fill the bounds, cropped at the edges,
    // instead of centring it.
    if (cropAndFit_) {
        scrollView_->setZoomScale(1);
        scrollView_->setClipsToBounds(true);
        imageView_->setContentMode(UIViewContentModeScaleAspectFill);
    }
}

void SimplePhotoView::startRequest(const std::shared_ptr<HTTPRequest>& request, bool synchronous) {
    // The blocks hold the view and the request only weakly. requests_ owns each request, and a
    // block whose view or request is gone does nothing.
    std::weak_ptr<SimplePhotoView> weakView = weakSelf<SimplePhotoView>();
    std::weak_ptr<HTTPRequest> weakRequest = request;
    request->setCompletionBlock([weakView, weakRequest] {
        auto view = weakView.lock();
        auto answered = weakRequest.lock();
        if (view && answered) view->requestFinished(answered);
    });
    request->setFailedBlock([weakView, weakRequest] {
        auto view = weakView.lock();
        auto failed = weakRequest.lock();
        if (view && failed) view->requestFailed(failed);
    });
    requests_.push_back(request);
    if (synchronous) request->startSynchronous();
    else if (auto queue = networkQueue(); queue && memoryCache_) queue->addOperation(request);
    else request->startAsynchronous();
}

void SimplePhotoView::forgetRequest(const HTTPRequest* request) {
    std::erase_if(requests_, [request](const auto& r) { return r.get() == request; });
}

bool SimplePhotoView::answersCurrentURL(const HTTPRequest& request) const {
    // A request without a string "imageURL", or a view with no current address, never matches.
    const Value asked = request.userInfo()["imageURL"];
    return asked.isString() && imageURL_ && asked.stringValue() == *imageURL_;
}

void SimplePhotoView::requestFinished(const std::shared_ptr<HTTPRequest>& request) {
    // The strong hold keeps the view alive until the handler returns.
    auto keep = weak_from_this().lock();
    forgetRequest(request.get());
    // An answer for a replaced address is dropped. For example, if A is loading and setImageURL(B)
    // is called before A answers, A's image is never shown.
    if (!answersCurrentURL(*request)) return;
    auto decoded = UIImage::imageWithData(request->responseData());
    // Data that does not decode shows the placeholder and is not put in the memory cache.
    setImage(decoded ? decoded : placeholderImage());
    if (memoryCache_ && decoded && request->url()) memoryCache_->cacheObjectForKey(Value(decoded), request->url()->absoluteString());
}

void SimplePhotoView::requestFailed(const std::shared_ptr<HTTPRequest>& request) {
    auto keep = weak_from_this().lock();
    forgetRequest(request.get());
    if (!answersCurrentURL(*request)) return;
    activityIndicator_->removeFromSuperview();
    setImage(placeholderImage());
}

std::shared_ptr<UIImage> SimplePhotoView::placeholderImage() const {
    return UIImageQDDefaultImage::imageWithPlaceHolderBackGroundColorSize(UIImage::imageNamed(kPlaceholderPictureName),
                                                                          UIColor::whiteColor(), bounds().size);
}

// ---------------------------------------------------------------- showing

void SimplePhotoView::setImage(std::shared_ptr<UIImage> image) {
    image_ = std::move(image);
    activityIndicator_->setHidden(true);
    // With a shadow, the scroll view shrinks by shadowSize_ on each side, leaving the margin where
    // drawRect paints the shadow.
    if (showShadow_) scrollView_->setFrame(CGRectInset(bounds(), shadowSize_, shadowSize_));
    const CGSize surface = scrollView_->bounds().size;
    const double b = surface.width, a = surface.height;
    const CGSize own = image_ ? image_->size() : CGSize{};
    if (scaleEnabled_ && b > 0 && a > 0) {
        scrollView_->setClipsToBounds(false);
        scrollView_->setBouncesZoom(false);
        scrollView_->setZoomScale(1);
        // The image grown to at least the surface and padded to the surface's aspect ratio.
        double e = std::max(own.width, b), f = std::max(own.height, a);
        // Example: a surface of 300x200 (ratio 1.5) and an image of 600x300 give e=600 and f=300.
        // Since 2 > 1.5, f becomes floor(600/1.5)=400, so the frame is 600x400 and minScale_=0.5
        // shows it at exactly 300x200.
        if (e / f > b / a) f = std::floor(e / (b / a));
        else e = std::floor((b / a) * f);
        imageView_->setFrame(CGRectMake(0, 0, e, f));
        scrollView_->setContentSize({e, f});
        // The smallest zoom fits the padded width to the surface width and never goes above 1. The
        // view starts at that zoom.
        minScale_ = std::min(b / e, 1.0);
        maxScale_ = kMaxScale;
        scrollView_->setMinimumZoomScale(minScale_);
        scrollView_->setMaximumZoomScale(maxScale_);
        fitScale_ = std::min(minScale_, 1.0);
        scrollView_->setZoomScale(minScale_);
    } else {
        // Without scaling, or on a surface with a zero side, the image view matches the surface
        // and its content mode places the picture.
        scrollView_->setScrollEnabled(false);
        scrollView_->setContentSize(surface);
        imageView_->setFrame(CGRectMake(0, 0, b, a));
    }
    imageView_->setImage(image_);
}

void SimplePhotoView::setShowLoadingIndicator(bool show) {
    showLoadingIndicator_ = show;
    activityIndicator_->setHidden(!show);
    if (show) activityIndicator_->startAnimating();
    else activityIndicator_->stopAnimating();
}

void SimplePhotoView::setShowShadow(bool show) {
    showShadow_ = show;
    // This only redraws. The scroll view's inset changes at the next setImage.
    setNeedsDisplay();
}

void SimplePhotoView::setShadowSize(double size) {
    // Non-finite sizes are ignored and negative ones become 0, since the size both insets the
    // scroll view and sets the blur.
    if (!std::isfinite(size)) return;
    shadowSize_ = std::max(0.0, size);
    setNeedsDisplay();
}

void SimplePhotoView::setShadowColor(std::shared_ptr<UIColor> colour) {
    shadowColor_ = std::move(colour);
    setNeedsDisplay();
}

void SimplePhotoView::layoutSubviews() {
    const CGSize size = bounds().size;
    activityIndicator_->setCenter({std::floor(size.width / 2), std::floor(size.height / 2)});
}

// ---------------------------------------------------------------- zoom

std::shared_ptr<UIView> SimplePhotoView::viewForZoomingInScrollView(UIScrollView*) { return imageView_; }

void SimplePhotoView::scrollViewDidEndZoomingWithViewAtScale(UIScrollView*, UIView*, double scale) {
    // The outer max keeps the upper bound from falling below the lower one, which std::clamp does
    // not allow.
    scrollView_->setZoomScaleAnimated(std::clamp(scale, minScale_, std::max(minScale_, maxScale_)), true);
}

// ---------------------------------------------------------------- touches

void SimplePhotoView::touchesBegan(const UITouchSet& touches, UIEvent* event) {
    auto keep = weak_from_this().lock();
    if (photoTapCount(touches) == 1 && touchDelegate_) showHoverShadow();
    if (auto next = nextResponder()) next->touchesBegan(touches, event);
}

void SimplePhotoView::touchesMoved(const UITouchSet& touches, UIEvent* event) {
    if (auto next = nextResponder()) next->touchesMoved(touches, event);
}

void SimplePhotoView::touchesEnded(const UITouchSet& touches, UIEvent* event) {
    auto keep = weak_from_this().lock();
    const int taps = photoTapCount(touches);
    if (taps == 1) {
        if (auto* d = touchDelegate_.get()) d->touchOnPhotoView(this);
    } else if (taps == 2 && scaleEnabled_) {
        // A double tap toggles the zoom: from exactly minScale_ it goes to maxScale_, and from any
        // other scale back to minScale_.
        scrollView_->setZoomScaleAnimated(scrollView_->zoomScale() == minScale_ ? maxScale_ : minScale_, true);
    }
    removeHoverView();
    if (auto next = nextResponder()) next->touchesEnded(touches, event);
}

void SimplePhotoView::touchesCancelled(const UITouchSet& touches, UIEvent* event) {
    auto keep = weak_from_this().lock();
    removeHoverView();
    if (auto next = nextResponder()) next->touchesCancelled(touches, event);
}

void SimplePhotoView::showHoverShadow() {
    if (!showsHoverShadowWhenTouched_) return;
    if (!hoverView_) {
        // The shade is a black view at kHoverAlpha over the whole view. It is made once and
        // resizes with the view.
        hoverView_ = std::make_shared<UIView>(bounds());
        hoverView_->setBackgroundColor(UIColor::blackColor());
        hoverView_->setAlpha(kHoverAlpha);
        hoverView_->setAutoresizingMask(UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight);
    }
    if (hoverView_->superviewPointer() != this) addSubview(hoverView_);
}

void SimplePhotoView::removeHoverView() {
    if (hoverView_) hoverView_->removeFromSuperview();
}

// ---------------------------------------------------------------- drawing

void SimplePhotoView::drawRect(const CGRect& rect) {
    CGContext* context = UIGraphicsGetCurrentContext();
    // The shadow comes from filling a white rounded rectangle with a zero-offset blur of
    // shadowSize_. Its corner radius is taken from the scroll view's layer so the two shapes
    // agree, and the saved state keeps the shadow off later drawing.
    if (showShadow_ && context && shadowColor_) {
        context->saveGState();
        context->setShadowWithColor({0, 0}, shadowSize_, shadowColor_->CGColor());
        const double corner = scrollView_->layer()->cornerRadius();
        context->beginPath();
        addRoundedRectToPathRectOvalWidthOvalHeight(*context, CGRectInset(bounds(), shadowSize_, shadowSize_), corner,
                                                    corner);
        context->setFillColor(CGColor::white(1));
        context->fillPath();
        context->restoreGState();
    }
    UIView::drawRect(rect);
}

void SimplePhotoView::addRoundedRectToPathRectOvalWidthOvalHeight(CGContext& context, const CGRect& rect,
                                                                  double ovalWidth, double ovalHeight) {
    // A zero corner size would divide by zero below, so a plain rectangle is drawn instead.
    if (ovalWidth == 0 || ovalHeight == 0) {
        context.addRect(rect);
        return;
    }
    // In a space scaled by the corner sizes the corners are arcs of radius 1.
    context.saveGState();
    context.translateCTM(CGRectGetMinX(rect), CGRectGetMinY(rect));
    context.scaleCTM(ovalWidth, ovalHeight);
    // Example: a 100x60 rectangle with 10-point corners gives fw=10 and fh=6. The path starts at
    // (10,3), the middle of the right edge, and each radius-1 arc becomes 10 points.
    const double fw = CGRectGetWidth(rect) / ovalWidth, fh = CGRectGetHeight(rect) / ovalHeight;
    context.moveToPoint(fw, fh / 2);
    context.addArcToPoint(fw, fh, fw / 2, fh, 1);
    context.addArcToPoint(0, fh, 0, fh / 2, 1);
    context.addArcToPoint(0, 0, fw / 2, 0, 1);
    context.addArcToPoint(fw, 0, fw, fh / 2, 1);
    context.closePath();
    // Points are mapped by the transform as they are added, so restoring it leaves the full-size
    // path for the caller to fill.
    context.restoreGState();
}
