/*
 * Shows one image, chosen by displayedImage, in the rectangle that the content mode gives.
 * Animation is worked out from elapsed time, not from timers: startAnimating records a start time,
 * and every query derives the current frame from the media clock. Setters mark the view for
 * redisplay, and drawRect asks again which image to show, so the frame drawn is whatever the clock
 * says at draw time.
 */
#include "Platform/UIKit/UIImageView.h"

#include <algorithm>
#include <cmath>

#include "Platform/QuartzCore/CAClock.h"
#include "Platform/UIKit/UIImage.h"

QD_REGISTER_CLASS(UIImageView, b) {
    b.property("image", &UIImageView::image, &UIImageView::setImage);
    b.property("highlightedImage", &UIImageView::highlightedImage, &UIImageView::setHighlightedImage);
}

UIImageView::UIImageView() : UIImageView(CGRectZero) {}

// An image view ignores touches unless interaction is turned back on.
UIImageView::UIImageView(const CGRect& frame) : UIView(frame) { setUserInteractionEnabled(false); }

UIImageView::UIImageView(std::shared_ptr<UIImage> image) : UIImageView(CGRectZero) {
    // The frame takes the image's size in points before the image is set; a null image leaves a
    // zero frame.
    if (image) setFrame(CGRect{{0, 0}, image->size()});
    setImage(std::move(image));
}

void UIImageView::setImage(std::shared_ptr<UIImage> image) {
    image_ = std::move(image);
    setNeedsDisplay();
}

void UIImageView::setHighlightedImage(std::shared_ptr<UIImage> image) {
    highlightedImage_ = std::move(image);
    setNeedsDisplay();
}

double UIImageView::cycleDuration() const {
    // A duration of zero or less falls back to 1/30 s per image: 6 images take 0.2 s.
    return animationDuration_ > 0 ? animationDuration_ : double(animationImages_.size()) / 30.0;
}

void UIImageView::startAnimating() {
    // With no images there is nothing to play, so animating stays off.
    if (animationImages_.empty()) return;
    animating_ = true;
    startTime_ = CACurrentMediaTime();
    setNeedsDisplay();
}

void UIImageView::stopAnimating() {
    animating_ = false;
    setNeedsDisplay();
}

bool UIImageView::isAnimating() const {
    if (!animating_) return false;
    if (repeatCount_ == 0) return true;
    // A limited run ends by elapsed time, not by a timer: 2 repeats of a 0.5 s cycle report false
    // after 1 s, while animating_ stays set until stopAnimating.
    return CACurrentMediaTime() - startTime_ < cycleDuration() * repeatCount_;
}

std::shared_ptr<UIImage> UIImageView::displayedImage() const {
    if (isAnimating()) {
        double cycle = cycleDuration();
        double t = CACurrentMediaTime() - startTime_;
        // The position within the current cycle, from 0 to 1: 4 images over 0.4 s at t = 0.5 gives
        // fmod 0.1, phase 0.25 and image 1. The min stops a phase of exactly 1 from indexing past
        // the end.
        double phase = cycle > 0 ? std::fmod(t, cycle) / cycle : 0;
        size_t n = animationImages_.size();
        return animationImages_[std::min(n - 1, size_t(phase * double(n)))];
    }
    // The highlighted image replaces the normal image only when one has been set.
    if (highlighted_ && highlightedImage_) return highlightedImage_;
    return image_;
}

CGSize UIImageView::sizeThatFits(CGSize) const {
    auto img = displayedImage();
    return img ? img->size() : CGSizeZero;
}

CGRect UIImageView::imageRect() const {
    auto img = displayedImage();
    // Without an image the whole bounds are returned.
    return img ? imageRectForSizeInBoundsWithContentMode(img->size(), bounds(), contentMode()) : bounds();
}

CGRect UIImageView::imageRectForSizeInBoundsWithContentMode(CGSize s, const CGRect& b, UIViewContentMode mode) {
    if (s.width <= 0 || s.height <= 0) return b;
    auto place = [&](double x, double y) { return CGRectMake(x, y, s.width, s.height); };
    double left = b.origin.x, top = b.origin.y, right = CGRectGetMaxX(b) - s.width, bottom = CGRectGetMaxY(b) - s.height;
    double cx = b.origin.x + (b.size.width - s.width) / 2, cy = b.origin.y + (b.size.height - s.height) / 2;
    switch (mode) {
        case UIViewContentModeScaleAspectFit:
        case UIViewContentModeScaleAspectFill: {
            double sx = b.size.width / s.width, sy = b.size.height / s.height;
            // Fit takes the smaller ratio and fill the larger, and both centre the result: 200x100
            // in 100x100 bounds gives 100x50 at y 25 for fit, and 200x100 at x -50 for fill.
            double k = mode == UIViewContentModeScaleAspectFit ? std::min(sx, sy) : std::max(sx, sy);
            CGSize z{s.width * k, s.height * k};
            return CGRectMake(b.origin.x + (b.size.width - z.width) / 2, b.origin.y + (b.size.height - z.height) / 2,
                              z.width, z.height);
        }
        case UIViewContentModeCenter: return place(cx, cy);
        case UIViewContentModeTop: return place(cx, top);
        case UIViewContentModeBottom: return place(cx, bottom);
        case UIViewContentModeLeft: return place(left, cy);
        case UIViewContentModeRight: return place(right, cy);
        case UIViewContentModeTopLeft: return place(left, top);
        case UIViewContentModeTopRight: return place(right, top);
        case UIViewContentModeBottomLeft: return place(left, bottom);
        case UIViewContentModeBottomRight: return place(right, bottom);
        // Any other mode, including scale-to-fill, stretches the image to the bounds.
        default: return b;
    }
}

void UIImageView::drawRect(const CGRect&) {
    if (auto img = displayedImage()) img->drawInRect(imageRect());
}
