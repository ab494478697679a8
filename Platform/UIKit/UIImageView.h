// Shows an image (or the highlighted image while highlighted) laid out by the
// content mode, or plays a list of images: the whole list in animationDuration
// seconds (1/30 s per image when 0), animationRepeatCount times (0: until stopped),
// on the run loop's clock.
#pragma once

#include <memory>
#include <vector>

#include "Platform/UIKit/UIView.h"

class UIImage;

class UIImageView : public UIView {
    QD_CLASS(UIImageView, UIView)
public:
    UIImageView();
    explicit UIImageView(const CGRect& frame);
    // Framed at the image's size.
    explicit UIImageView(std::shared_ptr<UIImage> image);

    const std::shared_ptr<UIImage>& image() const { return image_; }
    void setImage(std::shared_ptr<UIImage> image);
    const std::shared_ptr<UIImage>& highlightedImage() const { return highlightedImage_; }
    void setHighlightedImage(std::shared_ptr<UIImage> image);
    bool isHighlighted() const { return highlighted_; }
    void setHighlighted(bool h) { highlighted_ = h; setNeedsDisplay(); }

    const std::vector<std::shared_ptr<UIImage>>& animationImages() const { return animationImages_; }
    void setAnimationImages(std::vector<std::shared_ptr<UIImage>> images) { animationImages_ = std::move(images); }
    double animationDuration() const { return animationDuration_; }
    void setAnimationDuration(double d) { animationDuration_ = d; }
    int animationRepeatCount() const { return repeatCount_; }
    void setAnimationRepeatCount(int n) { repeatCount_ = n < 0 ? 0 : n; }
    void startAnimating();
    void stopAnimating();
    bool isAnimating() const;
    // What is shown now: the current animation image while animating, else the
    // (highlighted) image.
    std::shared_ptr<UIImage> displayedImage() const;
    // Where the image is drawn in the bounds for the content mode.
    CGRect imageRect() const;
    // Where an image of the size goes in the bounds under the content mode (the bounds
    // themselves for the scale-to-fill and redraw modes and for an empty size).
    static CGRect imageRectForSizeInBoundsWithContentMode(CGSize size, const CGRect& bounds, UIViewContentMode mode);

    CGSize sizeThatFits(CGSize size) const override;
    void drawRect(const CGRect& rect) override;

private:
    double cycleDuration() const;
    std::shared_ptr<UIImage> image_, highlightedImage_;
    bool highlighted_ = false;
    std::vector<std::shared_ptr<UIImage>> animationImages_;
    double animationDuration_ = 0;
    int repeatCount_ = 0;
    bool animating_ = false;
    double startTime_ = 0;
};
