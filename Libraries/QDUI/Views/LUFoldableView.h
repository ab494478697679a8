// An image folding and unfolding like a sheet of paper in accordion pleats, seen in
// perspective (viewing distance 1800 points), with an optional tail image that stays
// attached to the folding edge and a background view behind the pleats. The extra side
// panel's fold (QDExtraViewUnfoldAnimation) is made of one.
//
//   auto fold = LUFoldableView::initWithImageTailImageNumberOfFoldsVertical(panel, main, 1, false);
//   fold->setBackgroundView(darkView);
//   fold->unfoldWithDurationCompletion(0.4, [](bool) { ... });  // from folded flat to open
//
// The image is cut into 2n strips (LUFoldSegmentLayer), n the number of folds, each of
// length f = L / 2n along the folding direction (L the image's height when vertical,
// its width otherwise). At fold angle t (0 open, pi/2 folded) a strip projects to
// p(t) = f cos t * 1800 / (f sin t + 1800). Strip i starts at the fixed edge side at
// i * p(t) (even strips, hinged on their leading edge) or ends at (i + 1) * p(t) (odd
// strips, hinged on their trailing edge); even and odd strips turn in opposite senses,
// so neighbours meet at the creases; odd strips darken up to 0.6 as they close. The
// tail starts at 2n * p(t). The view is the image followed by the tail.
//
// The animations are layer animations in one transaction (ease-in-ease-out): each
// strip's rotation ("rotateAnimation"), its position as a key-frame list computed up
// front, one sample every 1/60 s of the duration ("positionAnimation"), the odd strips'
// shadow ("shadowAnimation") and the tail's position ("tailPositionAnimation"). They
// stay on the layers when they end; the view is meant to be discarded afterwards.
//
// Main thread only.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "Platform/QuartzCore/CATransform3D.h"
#include "Platform/UIKit/UIView.h"

class CALayer;
class LUFoldSegmentLayer;
class UIImage;

class LUFoldableView : public UIView {
    QD_CLASS(LUFoldableView, UIView)
public:
    using Completion = std::function<void(bool finished)>;

    static constexpr double kViewingDistance = 1800;
    static constexpr float kMaxShadowOpacity = 0.6f;

    LUFoldableView();
    // nil for a nil image or fewer than one fold. Starts open (angle 0).
    static std::shared_ptr<LUFoldableView> initWithImageTailImageNumberOfFoldsVertical(
        const std::shared_ptr<UIImage>& image, const std::shared_ptr<UIImage>& tailImage, int32_t numberOfFolds,
        bool vertical);

    const std::shared_ptr<UIImage>& imageToFold() const { return imageToFold_; }
    const std::shared_ptr<UIImage>& tailImage() const { return tailImage_; }
    int32_t numberOfFolds() const { return numberOfFolds_; }
    bool isVertical() const { return vertical_; }
    // The 2n strips from the fixed edge on, the tail (nil without a tail image) and the
    // clear view over the whole fold view that carries them.
    const std::vector<std::shared_ptr<LUFoldSegmentLayer>>& foldSegmentLayers() const { return foldSegmentLayers_; }
    const std::shared_ptr<CALayer>& tailLayer() const { return tailLayer_; }
    const std::shared_ptr<UIView>& containerView() const { return containerView_; }

    // Behind the strips, framed to the fold view; the current one again does nothing.
    const std::shared_ptr<UIView>& backgroundView() const { return backgroundView_; }
    void setBackgroundView(std::shared_ptr<UIView> view);

    // From folded (pi/2) open, and from open (0) folded. The duration must be above 0;
    // a nil completion is skipped, otherwise it gets YES once every animation has ended.
    void unfoldWithDurationCompletion(double duration, Completion completion);
    void foldWithDurationCompletion(double duration, Completion completion);
    void unfoldFromFoldAngleWithDurationCompletion(double foldAngle, double duration, Completion completion);
    void foldFromFoldAngleWithDurationCompletion(double foldAngle, double duration, Completion completion);

    // Sets the pleats at once to the angle rounded to four decimals.
    void setFoldAngle(double foldAngle);
    // 0 open to 1 folded (clamped): the angle at which a strip projects to (1 - rate)
    // of its length.
    void setFoldRate(double foldRate);

    // f, and p(t) for it.
    double stripLength() const;
    double projectedStripLength(double foldAngle) const;

private:
    void buildPleats();
    // The strip's turn at an angle (sign by parity and direction), its transform and
    // its position for a projected strip length.
    double signedAngleForStrip(size_t index, double foldAngle) const;
    CATransform3D transformForStrip(size_t index, double foldAngle) const;
    CGPoint positionForStrip(size_t index, double projected) const;
    CGPoint positionForTail(double projected) const;
    void placeStripsAndTail(double foldAngle);
    // Both animations: the rotation from the start to the end angle, the shadow, and
    // the key-frame positions of the samples from the start towards the end.
    void animateFoldAngle(double fromAngle, double toAngle, double duration, Completion completion);

    std::shared_ptr<UIImage> imageToFold_;
    std::shared_ptr<UIImage> tailImage_;
    int32_t numberOfFolds_ = 0;
    bool vertical_ = false;
    std::vector<std::shared_ptr<LUFoldSegmentLayer>> foldSegmentLayers_;
    std::shared_ptr<CALayer> tailLayer_;
    std::shared_ptr<UIView> backgroundView_;
    std::shared_ptr<UIView> containerView_;
};
