/*
 * Shows the default image, then the picture at a URL, loaded by a URL request with an image
 * response. setUrlPath rewrites the path, stops any running request and, for a non-empty path,
 * calls reload, which sends a request with this view as delegate. The request's callbacks track it
 * in request_, store and show the picture and tell the view's delegate. A mutex guards the
 * process-wide rewriter.
 */
#include "Platform/TableFramework/Views/RemoteImageView.h"

#include <mutex>

#include "Platform/TableFramework/Network/URLImageResponse.h"
#include "Platform/TableFramework/Network/URLRequest.h"
#include "Platform/UIKit/UIImage.h"

QD_REGISTER_CLASS(RemoteImageView, b) {
    b.property("urlPath", &RemoteImageView::urlPath, &RemoteImageView::setUrlPath);
    b.property("defaultImage", &RemoteImageView::defaultImage, &RemoteImageView::setDefaultImage);
    b.property("autoresizesToImage", &RemoteImageView::autoresizesToImage, &RemoteImageView::setAutoresizesToImage);
}

namespace {

std::mutex rewriterMutex;
RemoteImageView::URLRewriter& rewriterSlot() {
    static RemoteImageView::URLRewriter rewriter;
    return rewriter;
}

}  // namespace

void RemoteImageView::setURLRewriter(URLRewriter rewriter) {
    std::lock_guard lock(rewriterMutex);
    rewriterSlot() = std::move(rewriter);
}

std::string RemoteImageView::rewrittenURLPath(const std::string& urlPath) {
    if (urlPath.empty()) return urlPath;
    // Copied under the lock and called outside it, so a rewriter that calls setURLRewriter cannot
    // deadlock.
    URLRewriter rewriter;
    {
        std::lock_guard lock(rewriterMutex);
        rewriter = rewriterSlot();
    }
    return rewriter ? rewriter(urlPath) : urlPath;
}

RemoteImageView::RemoteImageView() : RemoteImageView(CGRectZero) {}

RemoteImageView::RemoteImageView(const CGRect& frame) : UIImageView(frame) { URLImageResponse::installImageDecoder(); }

RemoteImageView::~RemoteImageView() {
    if (request_) {
        request_->removeDelegate(this);
        request_->cancel();
    }
}

void RemoteImageView::setUrlPath(const std::string& givenPath) {
    std::string urlPath = rewrittenURLPath(givenPath);
    // The same path while loading or while showing its picture does nothing; after a failure (no
    // request, no picture) the same path loads again.
    if (urlPath == urlPath_ && (isLoading() || isLoaded())) return;
    stopLoading();
    urlPath_ = std::move(urlPath);
    loadedImage_.reset();
    if (urlPath_.empty()) showImage(defaultImage_);
    else reload();
}

void RemoteImageView::setDefaultImage(std::shared_ptr<UIImage> image) {
    defaultImage_ = std::move(image);
    if (!loadedImage_) showImage(defaultImage_);
}

void RemoteImageView::reload() {
    if (urlPath_.empty() || request_) return;
    auto self = std::dynamic_pointer_cast<RemoteImageView>(weak_from_this().lock());
    if (!self) return;
    if (!loadedImage_) showImage(defaultImage_);
    // The aliasing shared_ptr shares the view's own ownership, keeping the view alive while the
    // request uses it; a view not owned by a shared_ptr starts no load.
    auto request = URLRequest::requestWithURLDelegate(urlPath_, std::shared_ptr<URLRequestDelegate>(self, self.get()));
    request->setResponse(URLImageResponse::response());
    request->send();  // may answer at once from the cache
}

void RemoteImageView::stopLoading() {
    // Moved out first, so isLoading is already false during cancel.
    if (auto request = std::move(request_)) {
        request->removeDelegate(this);
        request->cancel();
    }
}

void RemoteImageView::unsetImage() {
    stopLoading();
    loadedImage_.reset();
    showImage(defaultImage_);
}

void RemoteImageView::showImage(std::shared_ptr<UIImage> image) { setImage(std::move(image)); }

void RemoteImageView::requestDidStartLoad(const std::shared_ptr<URLRequest>& request) {
    // request_ is set here and not in reload, so isLoading turns true once the request reports its
    // start.
    request_ = request;
    if (auto d = delegate_.lock()) d->imageViewDidStartLoad(this);
}

void RemoteImageView::requestDidFinishLoad(const std::shared_ptr<URLRequest>& request) {
    // Callbacks from any request but the current one are ignored.
    if (request != request_) return;
    request_.reset();
    auto response = std::dynamic_pointer_cast<URLImageResponse>(request->response());
    // A non-image response or a missing image leaves loadedImage_ null and shows the default
    // image.
    loadedImage_ = response ? response->image() : nullptr;
    showImage(loadedImage_ ? loadedImage_ : defaultImage_);
    if (loadedImage_ && autoresizesToImage_) {
        CGRect f = frame();
        // Only the size changes: frame (10,20,50,50) and a 120×80 picture give (10,20,120,80).
        f.size = loadedImage_->size();
        setFrame(f);
    }
    if (auto d = delegate_.lock(); d && loadedImage_) d->imageViewDidLoadImage(this, loadedImage_);
}

void RemoteImageView::requestDidFailLoadWithError(const std::shared_ptr<URLRequest>& request,
                                                  const std::shared_ptr<NSError>& error) {
    if (request != request_) return;
    request_.reset();
    if (auto d = delegate_.lock()) d->imageViewDidFailLoadWithError(this, error);
}

void RemoteImageView::requestDidCancelLoad(const std::shared_ptr<URLRequest>& request) {
    if (request == request_) request_.reset();
}
