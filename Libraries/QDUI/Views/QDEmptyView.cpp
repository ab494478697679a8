/*
 * Builds the whole empty view in the constructor: a clear view that takes no touches holds one
 * fixed-size box, and the box holds the picture and the message label. The three setters later
 * change only the label's text or colour, or the picture, on those same subviews.
 */
#include "Libraries/QDUI/Views/QDEmptyView.h"

#include <cmath>

#include "Libraries/QDUI/Views/QDXStyleSheet.h"
#include "Libraries/QDUI/Views/UIImageView+QDAdditions.h"
#include "Platform/UIKit/UIColor.h"
#include "Platform/UIKit/UIImage.h"
#include "Platform/UIKit/UILabel.h"

QD_IMPLEMENT_CLASS(QDEmptyView)

namespace {

constexpr CGRect kEmptyViewImageFrame{{80, 0}, {140, 140}};
constexpr CGRect kEmptyViewMessageFrame{{0, 170}, {300, 20}};
constexpr const char* kEmptyViewImageName = "image_smile";

}  // namespace

QDEmptyView::QDEmptyView(const CGRect& frame) : UIView(frame) {
    setBackgroundColor(UIColor::clearColor());
    setUserInteractionEnabled(false);
    const CGSize size = frame.size;
    // Centres the box by floor on the given frame, e.g. 320 x 480 gives x = floor(20 / 2) = 10 and
    // y = floor(290 / 2) = 145; the flexible margins let it follow later size changes of the view.
    auto box = std::make_shared<UIView>(CGRectMake(std::floor((size.width - kBoxWidth) / 2),
                                                   std::floor((size.height - kBoxHeight) / 2), kBoxWidth, kBoxHeight));
    box->setBackgroundColor(UIColor::clearColor());
    box->setAutoresizingMask(UIViewAutoresizingFlexibleLeftMargin | UIViewAutoresizingFlexibleRightMargin |
                             UIViewAutoresizingFlexibleTopMargin | UIViewAutoresizingFlexibleBottomMargin);
    addSubview(box);

    // The picture is 140 wide at x 80, so its middle (80 + 70 = 150) is the box's middle; the
    // message below it spans the box's full 300 points.
    imageView_ = UIImageViewQDAdditions::initWithFrameImageName(kEmptyViewImageFrame, kEmptyViewImageName);
    box->addSubview(imageView_);

    messageLabel_ = std::make_shared<UILabel>(kEmptyViewMessageFrame);
    messageLabel_->setBackgroundColor(UIColor::clearColor());
    messageLabel_->setText(kDefaultMessage);
    messageLabel_->setFont(QDXStyleSheet::globalFont("bigFont"));
    messageLabel_->setTextColor(QDXStyleSheet::globalColor("light136GrayColor"));
    messageLabel_->setTextAlignment(UITextAlignmentCenter);
    box->addSubview(messageLabel_);
}

// The label and image view always exist once the constructor has run, so these setters need no nil
// checks.
void QDEmptyView::setEmptyMessage(const std::string& message) { messageLabel_->setText(message); }

void QDEmptyView::setEmptyMessageColor(std::shared_ptr<UIColor> color) { messageLabel_->setTextColor(std::move(color)); }

void QDEmptyView::setEmptyImage(const std::string& imageName) { imageView_->setImage(UIImage::imageNamed(imageName)); }
