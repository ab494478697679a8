/*
 * A Loader object relays the URL connection's callbacks to the view through a weak reference. The
 * view accepts only callbacks from the connection it currently holds. Incoming chunks are appended
 * to data_. On finish, the bytes become a picture that replaces the view's front subview. Starting
 * a new load, failing or finishing clears connection_ and data_.
 */
#include "SPAsyncImageView.h"

#include "Platform/Foundation/NSURL.h"
#include "Platform/Network/NSURLConnection.h"
#include "Platform/UIKit/UIImage.h"
#include "Platform/UIKit/UIImageView.h"

QD_IMPLEMENT_CLASS(SPAsyncImageView)

// The connection's delegate: it keeps itself and its delegate alive while it runs,
// so the view is followed without being retained.
class SPAsyncImageView::Loader : public NSURLConnectionDelegate {
public:
    // Each load gets a new Loader bound to the view. Only the weak reference is kept, so a view
    // destroyed mid-load makes the callbacks do nothing.
    explicit Loader(SPAsyncImageView* view) : view_(view) {}
    void connectionDidReceiveData(const std::shared_ptr<NSURLConnection>& connection, const Bytes& data) override {
        if (auto* view = view_.get()) view->received(connection.get(), data);
    }
    void connectionDidFinishLoading(const std::shared_ptr<NSURLConnection>& connection) override {
        if (auto* view = view_.get()) view->finished(connection.get());
    }
    void connectionDidFailWithError(const std::shared_ptr<NSURLConnection>& connection,
                                    const std::shared_ptr<NSError>&) override {
        if (auto* view = view_.get()) view->failed(connection.get());
    }

private:
    WeakRef<SPAsyncImageView> view_;
};

SPAsyncImageView::~SPAsyncImageView() {
    // Cancelling here stops the connection from running on after the view is gone. Its callbacks
    // would find the weak reference empty anyway.
    if (connection_) connection_->cancel();
}

void SPAsyncImageView::dropConnection() {
    // The running connection is cancelled before its pointer is dropped. Its bytes are discarded,
    // so a later load starts from an empty buffer.
    if (connection_) connection_->cancel();
    connection_.reset();
    data_.reset();
}

void SPAsyncImageView::loadImageFromURL(const std::shared_ptr<NSURL>& url) {
    dropConnection();
    // A null URL still drops any running load, but the picture already shown stays.
    if (!url) return;
    auto request = NSURLRequest::requestWithURLCachePolicyTimeoutInterval(url, NSURLRequestUseProtocolCachePolicy,
                                                                          kTimeout);
    connection_ = NSURLConnection::connectionWithRequestDelegate(request, std::make_shared<Loader>(this));
}

void SPAsyncImageView::received(const NSURLConnection* from, const Bytes& bytes) {
    // Callbacks from a connection that was dropped for a newer load fail this check and are
    // ignored.
    if (from != connection_.get()) return;
    // The buffer is created on the first chunk with 2048 bytes reserved, then grows as chunks
    // arrive.
    if (!data_) {
        data_ = std::make_shared<Bytes>();
        data_->reserve(kInitialCapacity);
    }
    data_->insert(data_->end(), bytes.begin(), bytes.end());
}

void SPAsyncImageView::finished(const NSURLConnection* from) {
    if (from != connection_.get()) return;
    // Moving the bytes out leaves data_ empty, as the accessor promises between loads. If no chunk
    // ever arrived, bytes is null and no picture is made.
    auto bytes = std::move(data_);
    connection_.reset();
    auto picture = bytes ? UIImage::imageWithData(*bytes) : nullptr;
    // Bytes that are no picture count as a failed load: the earlier picture stays.
    if (!picture) return;
    // The front subview is removed because that is where image() looks for the picture.
    if (!subviews().empty()) {
        auto first = subviews().front();
        first->removeFromSuperview();
    }
    // The new image view takes the current bounds and flexible width and height, so it keeps
    // filling the view when it is resized.
    auto imageView = std::make_shared<UIImageView>(bounds());
    imageView->setImage(picture);
    imageView->setContentMode(UIViewContentModeScaleAspectFill);
    imageView->setClipsToBounds(true);
    imageView->setAutoresizingMask(UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight);
    addSubview(imageView);
    imageView->setNeedsLayout();
    setNeedsLayout();
    setNeedsDisplay();
}

void SPAsyncImageView::failed(const NSURLConnection* from) {
    // A failed load clears the connection and buffer but keeps the earlier picture.
    if (from != connection_.get()) return;
    connection_.reset();
    data_.reset();
}

std::shared_ptr<UIImage> SPAsyncImageView::image() const {
    if (subviews().empty()) return nullptr;
    // If the front subview is not an image view, the cast yields null and no picture is reported.
    auto imageView = std::dynamic_pointer_cast<UIImageView>(subviews().front());
    return imageView ? imageView->image() : nullptr;
}
