/*
 * Turns an image button into an activity indicator and back. It does this by swapping its normal
 * background image for a grey spinner subview found again by tag. imageName is read again on each
 * stopActivity, so setImageName does not change the picture shown until the next stop.
 */
#include "Libraries/QDUI/Views/QDUserRefreshButton.h"

#include "Platform/UIKit/UIActivityIndicatorView.h"
#include "Platform/UIKit/UIColor.h"
#include "Platform/UIKit/UIImage.h"

// Exposes imageName to the runtime as a named property, read and written through the accessors.
QD_REGISTER_CLASS(QDUserRefreshButton, b) {
    b.property("imageName", &QDUserRefreshButton::imageName, &QDUserRefreshButton::setImageName);
}

QDUserRefreshButton::QDUserRefreshButton(const CGRect& frame, const std::string& imageName) : UIButton(frame) {
    setBackgroundColor(UIColor::clearColor());
    imageName_ = imageName;
    setBackgroundImageForState(UIImage::imageNamed(imageName_), UIControlStateNormal);
}

void QDUserRefreshButton::startActivity() {
    setBackgroundImageForState(nullptr, UIControlStateNormal);
    auto spinner = std::make_shared<UIActivityIndicatorView>(UIActivityIndicatorViewStyleGray);
    // The spinner is sized to the button's bounds at the moment of the call.
    spinner->setFrame(bounds());
    spinner->setTag(kActivityViewTag);
    spinner->startAnimating();
    addSubview(spinner);
}

void QDUserRefreshButton::stopActivity() {
    setBackgroundImageForState(UIImage::imageNamed(imageName_), UIControlStateNormal);
    // Only a subview: the button's own tag may be 100 too.
    for (auto subview : std::vector(subviews())) {
        if (subview->tag() != kActivityViewTag) continue;
        if (auto spinner = std::dynamic_pointer_cast<UIActivityIndicatorView>(subview)) spinner->stopAnimating();
        subview->removeFromSuperview();
        return;
    }
}
