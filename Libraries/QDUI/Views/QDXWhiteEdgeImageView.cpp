/*
 * Builds the framed picture out of two views. The frame picture becomes this view's own image,
 * stretched, with its edges kept. The inner URL image view is created and added before setFrame,
 * so that one call already places it. Later setFrame calls move it along with the outer frame. The
 * URL, clearing and placeholder calls all go straight to the inner view.
 */
#include "Libraries/QDUI/Views/QDXWhiteEdgeImageView.h"

#include "Libraries/QDUI/Views/RemoteImageView+QDXDefaultImage.h"
#include "Libraries/QDUI/Views/UIImage+Resizable.h"
#include "Platform/TableFramework/Views/RemoteImageView.h"
#include "Platform/UIKit/UIImage.h"

QD_IMPLEMENT_CLASS(QDXWhiteEdgeImageView)

namespace {

constexpr const char* kWhiteEdgeImageName = "image_whiteEdge_and_shadow";
// UIEdgeInsets order is top, left, bottom, right: 2 points at the top and 4 on the other sides
// stay unstretched.
constexpr UIEdgeInsets kWhiteEdgeCapInsets{2, 4, 4, 4};

}  // namespace

QDXWhiteEdgeImageView::QDXWhiteEdgeImageView(const CGRect& frame) : UIImageView(frame) {
    imageView_ = std::make_shared<RemoteImageView>(frame);
    addSubview(imageView_);
    // The base constructor applied only the outer frame; this call also gives the inner view its
    // inset rectangle.
    setFrame(frame);
    if (auto picture = UIImage::imageNamed(kWhiteEdgeImageName))
        setImage(UIImageResizable::qdResizableImageWithCapInsets(*picture, kWhiteEdgeCapInsets));
}

void QDXWhiteEdgeImageView::setFrame(const CGRect& frame) {
    UIImageView::setFrame(frame);
    // Guards any call that comes before imageView_ has been created.
    if (!imageView_) return;
    // Example: an outer frame of 100 x 80 puts the inner view at (8, 6, 84, 66).
    imageView_->setFrame(CGRectMake(kPictureLeft, kPictureTop, frame.size.width - kPictureHorizontalMargins,
                                    frame.size.height - kPictureVerticalMargins));
}

void QDXWhiteEdgeImageView::setUrlPath(const std::string& urlPath) {
    // urlPath_ only records the last path asked for; the inner view is called every time
    // regardless.
    if (urlPath != urlPath_) urlPath_ = urlPath;
    imageView_->setUrlPath(urlPath);
}

void QDXWhiteEdgeImageView::unsetImage() { imageView_->unsetImage(); }

void QDXWhiteEdgeImageView::setQDXSysDefaultImage() { RemoteImageViewQDXDefaultImage::setQDXSysDefaultImage(*imageView_); }
