/*
 * Runs an image load as an operation. The constructor disables the button and starts a spinner,
 * main fetches the image synchronously on the queue's thread, and didFinishLoading is sent back to
 * the main thread to apply the result.
 */
#include "Libraries/QDRelayer/Relayer/Core/Helpers/LoadImageOperation.h"

#include "Platform/Network/NSURLConnection.h"
#include "Platform/RunLoop/NSNotificationCenter.h"
#include "Platform/RunLoop/NSThread.h"
#include "Platform/RunLoop/PerformSelector.h"
#include "Platform/UIKit/UIActivityIndicatorView.h"
#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UIImage.h"

QD_IMPLEMENT_CLASS(LoadImageOperation)

LoadImageOperation::LoadImageOperation(std::string imageURL, std::shared_ptr<UIButton> button)
    : imageURL_(std::move(imageURL)), imageButton_(std::move(button)) {
    indicatorView_ = std::make_shared<UIActivityIndicatorView>(UIActivityIndicatorViewStyleGray);
    // Without a button the spinner is made but never shown, and the finishing step does nothing.
    if (!imageButton_) return;
    imageButton_->setEnabled(false);
    CGRect bounds = imageButton_->bounds();
    indicatorView_->setCenter(CGPoint{bounds.size.width / 2, bounds.size.height / 2});
    imageButton_->addSubview(indicatorView_);
    indicatorView_->startAnimating();
}

LoadImageOperation::~LoadImageOperation() {
    if (NSThread::isMainThread() || (!imageButton_ && !indicatorView_)) return;
    // Moving the views into an empty main-thread block makes their last release happen there.
    performOnMainThread([button = std::move(imageButton_), indicator = std::move(indicatorView_)] {}, false);
}

void LoadImageOperation::main() {
    // Cancellation is checked only here; once loading starts, the result is always delivered.
    if (isCancelled()) return;
    // An address that is no URL ends like a failed load: without a report the button
    // would stay disabled, its spinner turning, for good.
    auto url = imageURL_.empty() ? nullptr : NSURL::URLWithString(imageURL_);
    std::shared_ptr<UIImage> image;
    if (url) {
        auto result = NSURLConnection::sendSynchronousRequest(NSURLRequest::requestWithURL(url));
        // An error or empty data leaves the image null, which clears the button's background.
        if (!result.error && !result.data.empty()) image = UIImage::imageWithData(result.data);
    }
    // The strong reference keeps the operation alive until the main-thread call runs, even if the
    // queue has dropped it.
    auto keep = self<LoadImageOperation>();
    performOnMainThread([keep, image] { keep->didFinishLoading(image); }, false);
}

void LoadImageOperation::didFinishLoading(const std::shared_ptr<UIImage>& image) {
    if (!imageButton_) return;
    imageButton_->setBackgroundImageForState(image, UIControlStateNormal);
    indicatorView_->stopAnimating();
    NSNotificationCenter::defaultCenter()->postNotificationNameObject(kLoadImageFinishedNotification, Value(imageButton_));
    imageButton_->setEnabled(true);
}
