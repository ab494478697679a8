// A picture loaded from a URL inside a white frame with a shadow: the view's own image
// is the stretched frame picture, and a URL image view inside it (8 from the left, 6
// from the top, 8 from the right and the bottom) shows the picture.
#pragma once

#include <memory>
#include <string>

#include "Platform/UIKit/UIImageView.h"

class RemoteImageView;

class QDXWhiteEdgeImageView : public UIImageView {
    QD_CLASS(QDXWhiteEdgeImageView, UIImageView)
public:
    static constexpr double kPictureLeft = 8, kPictureTop = 6, kPictureHorizontalMargins = 16,
                            kPictureVerticalMargins = 14;

    QDXWhiteEdgeImageView() : QDXWhiteEdgeImageView(CGRectZero) {}
    explicit QDXWhiteEdgeImageView(const CGRect& frame);

    // Places the inner view too.
    void setFrame(const CGRect& frame) override;

    const std::string& urlPath() const { return urlPath_; }
    // Handed to the inner view every time, which loads it unless it already shows it.
    void setUrlPath(const std::string& urlPath);
    void unsetImage();
    // The inner view's large default picture.
    void setQDXSysDefaultImage();

    // The view that shows the picture.
    const std::shared_ptr<RemoteImageView>& imageView() const { return imageView_; }

private:
    std::shared_ptr<RemoteImageView> imageView_;
    std::string urlPath_;
};
