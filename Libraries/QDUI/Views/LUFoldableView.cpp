/*
 * Builds the pleats once in buildPleats, then moves them either at once (setFoldAngle,
 * setFoldRate) or through layer animations (animateFoldAngle). Both paths place layers through the
 * same helpers: stripLength gives f, projectedStripLength turns an angle into p(t), and
 * positionForStrip and positionForTail place each anchor from p(t). Strips keep their hinge
 * through their anchor point, so only their rotation and anchor position change with the angle.
 * The strip vector and the tail layer are written only in buildPleats. Every later call reads them
 * by index, and parity decides the hinge side, the sense of the turn and whether the strip is
 * shaded.
 */
#include "Libraries/QDUI/Views/LUFoldableView.h"

#include <algorithm>
#include <cmath>

#include "Libraries/QDUI/Views/LUFoldSegmentLayer.h"
#include "Platform/CoreGraphics/CGContext.h"
#include "Platform/QuartzCore/CABasicAnimation.h"
#include "Platform/QuartzCore/CAKeyframeAnimation.h"
#include "Platform/QuartzCore/CATransaction.h"
#include "Platform/UIKit/UIColor.h"
#include "Platform/UIKit/UIImage.h"

QD_IMPLEMENT_CLASS(LUFoldableView)

namespace {

// At pi/2 the cosine is 0, so p(t) is 0 and every strip stands edge-on.
constexpr double kFoldedAngle = M_PI / 2;
// Key-frame samples per second of an animation.
constexpr double kFoldSamplesPerSecond = 60;

CATransform3D foldPerspectiveIdentity() {
    CATransform3D transform = CATransform3DIdentity;
    // Rotations are composed onto this perspective transform rather than onto the plain identity,
    // so turned strips shrink with depth.
    transform.m34 = -1 / LUFoldableView::kViewingDistance;
    return transform;
}

// For example, 0.00004 becomes 0 and 1.57079633 becomes 1.5708.
double foldAngleRoundedToFourDecimals(double angle) { return std::round(angle * 10000) / 10000; }

// Linear in the angle: 0 at 0, 0.3 at pi/4 and 0.6 at pi/2.
float foldShadowOpacity(double angle) { return float(LUFoldableView::kMaxShadowOpacity * angle / kFoldedAngle); }

// One strip's picture: its slice of the image with a transparent one-point border on
// both sides across the folding direction. nil when no bitmap can be made.
CGImageRef foldStripPicture(const UIImage& image, size_t index, double length, bool vertical) {
    const CGSize size = image.size();
    // The extra 2 points across the fold hold the clear border that the segment's mask insets
    // leave unshaded; for example, a 320 x 100 horizontal image with f 80 gives an 80 x 102 strip.
    const CGSize stripSize = vertical ? CGSize{size.width + 2, length} : CGSize{length, size.height + 2};
    auto context = CGContext::createBitmap(stripSize, image.scale());
    if (!context || !image.CGImage()) return nullptr;
    // Drawing the whole image shifted back by index x f leaves only this strip's slice inside the
    // clip; for example, index 2 with f 80 draws from x -160 and shows image x 160 to 240.
    const double offset = double(index) * length;
    if (vertical) {
        context->clipToRect(CGRectMake(1, 0, size.width, length));
        context->drawImage(CGRectMake(1, -offset, size.width, size.height), *image.CGImage());
    } else {
        context->clipToRect(CGRectMake(0, 1, length, size.height));
        context->drawImage(CGRectMake(-offset, 1, size.width, size.height), *image.CGImage());
    }
    return context->makeImage();
}

std::shared_ptr<CAAnimation> foldAnimationKeptAtEnd(std::shared_ptr<CAPropertyAnimation> animation) {
    // Forward fill with no removal keeps each layer at its last animated value after the end,
    // whatever its model value is.
    animation->setFillMode(kCAFillModeForwards);
    animation->setRemovedOnCompletion(false);
    return animation;
}

}  // namespace

// This placeholder frame is replaced in buildPleats by the image plus the tail.
LUFoldableView::LUFoldableView() : UIView(CGRectMake(0, 0, 10, 10)) {}

std::shared_ptr<LUFoldableView> LUFoldableView::initWithImageTailImageNumberOfFoldsVertical(
    const std::shared_ptr<UIImage>& image, const std::shared_ptr<UIImage>& tailImage, int32_t numberOfFolds,
    bool vertical) {
    // stripLength divides by 2n, so a count below 1 is refused.
    if (!image || numberOfFolds < 1) return nullptr;
    auto view = std::make_shared<LUFoldableView>();
    view->imageToFold_ = image;
    view->tailImage_ = tailImage;
    view->numberOfFolds_ = numberOfFolds;
    view->vertical_ = vertical;
    view->buildPleats();
    return view;
}

void LUFoldableView::buildPleats() {
    foldSegmentLayers_.reserve(size_t(numberOfFolds_) * 2);
    // Created at the placeholder bounds; its flexible width and height make it follow the setFrame
    // below.
    containerView_ = std::make_shared<UIView>(bounds());
    containerView_->setAutoresizingMask(UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight);
    containerView_->setBackgroundColor(UIColor::clearColor());
    addSubview(containerView_);

    const CGSize size = imageToFold_->size();
    const CGSize tail = tailImage_ ? tailImage_->size() : CGSize{};
    // For example, a 320 x 100 horizontal image with a 60 x 100 tail gives 380 x 100, because the
    // tail's height is not used.
    setFrame(vertical_ ? CGRectMake(0, 0, size.width, size.height + tail.height)
                       : CGRectMake(0, 0, size.width + tail.width, size.height));

    const double length = stripLength();
    const size_t strips = size_t(numberOfFolds_) * 2;
    for (size_t i = 0; i < strips; ++i) {
        auto strip = std::make_shared<LUFoldSegmentLayer>();
        strip->setBounds(vertical_ ? CGRectMake(0, 0, size.width + 2, length) : CGRectMake(0, 0, length, size.height + 2));
        // Bounds are set first because the mask picture is drawn for the bounds at that call.
        strip->setShadowMaskInsets(vertical_ ? UIEdgeInsets{0, 1, 0, 1} : UIEdgeInsets{1, 0, 1, 0});
        // When no bitmap can be made, the strip gets no contents and stays empty.
        strip->setContents(foldStripPicture(*imageToFold_, i, length, vertical_));
        strip->setContentsScale(imageToFold_->scale());
        // No turn and a position at the full length f (since p(0) = f) together match angle 0.
        strip->setTransform(foldPerspectiveIdentity());
        const bool even = i % 2 == 0;
        // Even strips hinge on their leading edge (anchor 0) and odd ones on their trailing edge
        // (anchor 1), which is why positionForStrip puts odd anchors at (i + 1) x p.
        strip->setAnchorPoint(vertical_ ? CGPoint{0.5, even ? 0.0 : 1.0} : CGPoint{even ? 0.0 : 1.0, 0.5});
        strip->setPosition(positionForStrip(i, length));
        containerView_->layer()->addSublayer(strip);
        foldSegmentLayers_.push_back(strip);
    }
    if (tailImage_) {
        tailLayer_ = std::make_shared<CALayer>();
        tailLayer_->setBounds(CGRectMake(0, 0, tail.width, tail.height));
        tailLayer_->setContents(tailImage_->CGImage());
        tailLayer_->setContentsScale(tailImage_->scale());
        // The tail is anchored at its leading edge, so it starts right where the last strip ends.
        tailLayer_->setAnchorPoint(vertical_ ? CGPoint{0.5, 0} : CGPoint{0, 0.5});
        tailLayer_->setPosition(positionForTail(length));
        containerView_->layer()->addSublayer(tailLayer_);
    }
}

void LUFoldableView::setBackgroundView(std::shared_ptr<UIView> view) {
    // The same view, including nil twice, does nothing; otherwise the old view leaves the
    // hierarchy before the new one is stored.
    if (view == backgroundView_) return;
    if (backgroundView_) backgroundView_->removeFromSuperview();
    backgroundView_ = std::move(view);
    if (!backgroundView_) return;
    backgroundView_->setFrame(frame());
    backgroundView_->setAutoresizingMask(UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight);
    // Index 0 puts it under the container view, so the strips draw over it.
    insertSubviewAtIndex(backgroundView_, 0);
}

// ---------------------------------------------------------------- geometry

double LUFoldableView::stripLength() const {
    // Returns 0 for a view the factory did not build, so the geometry is defined even before
    // buildPleats.
    if (!imageToFold_ || numberOfFolds_ < 1) return 0;
    const CGSize size = imageToFold_->size();
    // For example, width 320 with 2 folds gives f = 320 / 4 = 80.
    return (vertical_ ? size.height : size.width) / (2.0 * numberOfFolds_);
}

double LUFoldableView::projectedStripLength(double foldAngle) const {
    const double length = stripLength();
    // For example, f 80 at t = pi/3 gives 80 x 0.5 x 1800 / (80 x 0.866 + 1800) ≈ 72000 / 1869.3 ≈
    // 38.5.
    return length * std::cos(foldAngle) * kViewingDistance / (length * std::sin(foldAngle) + kViewingDistance);
}

double LUFoldableView::signedAngleForStrip(size_t index, double foldAngle) const {
    const bool even = index % 2 == 0;
    // Horizontal: even strips +t about y, odd -t; vertical: even -t about x, odd +t.
    return (even != vertical_) ? foldAngle : -foldAngle;
}

CATransform3D LUFoldableView::transformForStrip(size_t index, double foldAngle) const {
    // Rotates about x when vertical and about y otherwise.
    return CATransform3DRotate(foldPerspectiveIdentity(), signedAngleForStrip(index, foldAngle), vertical_ ? 1 : 0,
                               vertical_ ? 0 : 1, 0);
}

CGPoint LUFoldableView::positionForStrip(size_t index, double projected) const {
    const CGSize size = imageToFold_->size();
    // With p 38.5, odd strip 1 ends at 2 x 38.5 = 77 and even strip 2 starts at 77, so each pair
    // meets at a shared crease.
    const double leading = double(index % 2 == 0 ? index : index + 1) * projected;
    return vertical_ ? CGPoint{size.width / 2, leading} : CGPoint{leading, size.height / 2};
}

CGPoint LUFoldableView::positionForTail(double projected) const {
    const CGSize size = imageToFold_->size();
    // For example, 2 folds at p 38.5 put the tail at 154.
    const double leading = 2.0 * numberOfFolds_ * projected;
    return vertical_ ? CGPoint{size.width / 2, leading} : CGPoint{leading, size.height / 2};
}

void LUFoldableView::placeStripsAndTail(double foldAngle) {
    const double projected = projectedStripLength(foldAngle);
    for (size_t i = 0; i < foldSegmentLayers_.size(); ++i) foldSegmentLayers_[i]->setPosition(positionForStrip(i, projected));
    if (tailLayer_) tailLayer_->setPosition(positionForTail(projected));
}

void LUFoldableView::setFoldAngle(double foldAngle) {
    // Rounding first makes the transforms and the positions use the same angle.
    const double angle = foldAngleRoundedToFourDecimals(foldAngle);
    for (size_t i = 0; i < foldSegmentLayers_.size(); ++i) {
        foldSegmentLayers_[i]->setTransform(transformForStrip(i, angle));
        // Only odd strips are shaded; even strips keep the opacity 0 their mask got at
        // construction.
        if (i % 2 == 1) foldSegmentLayers_[i]->setShadowMaskOpacity(foldShadowOpacity(angle));
    }
    placeStripsAndTail(angle);
}

void LUFoldableView::setFoldRate(double foldRate) {
    const double rate = std::clamp(foldRate, 0.0, 1.0);
    const double length = stripLength();
    // For example, f 80 at rate 0.25 gives a target of 60.
    const double target = length * (1 - rate);
    // A target of 0 (rate 1) or NaN goes straight to folded, because the formula below divides by
    // the target.
    if (!(target > 0)) return setFoldAngle(kFoldedAngle);
    // Solve p(t) = target for t: with x = f cos t the projection gives
    // g x^2 - (2 D^2 / e) x + (D^2 - f^2) = 0, g = D^2 / e^2 + 1.
    const double d2 = kViewingDistance * kViewingDistance;
    const double g = d2 / (target * target) + 1;
    // The max with 0 keeps rounding from making the discriminant negative; the + root takes the
    // larger x and so the smaller angle. For example, with f 80 and target 60, x ≈ 61.7, the angle
    // is acos(0.771) ≈ 0.69 and p(0.69) ≈ 60.
    const double root = std::sqrt(std::max(0.0, 4 * d2 * d2 / (target * target) - 4 * g * (d2 - length * length)));
    const double x = (2 * d2 / target + root) / (2 * g);
    setFoldAngle(std::acos(std::clamp(x / length, -1.0, 1.0)));
}

// ---------------------------------------------------------------- animations

void LUFoldableView::unfoldWithDurationCompletion(double duration, Completion completion) {
    unfoldFromFoldAngleWithDurationCompletion(kFoldedAngle, duration, std::move(completion));
}

void LUFoldableView::foldWithDurationCompletion(double duration, Completion completion) {
    foldFromFoldAngleWithDurationCompletion(0, duration, std::move(completion));
}

void LUFoldableView::unfoldFromFoldAngleWithDurationCompletion(double foldAngle, double duration, Completion completion) {
    // Sets the start transforms at once, so the first frame already shows the start angle; the
    // fold path below keeps the transforms the strips already have.
    for (size_t i = 0; i < foldSegmentLayers_.size(); ++i)
        foldSegmentLayers_[i]->setTransform(transformForStrip(i, foldAngle));
    placeStripsAndTail(foldAngle);
    animateFoldAngle(foldAngle, 0, duration, std::move(completion));
}

void LUFoldableView::foldFromFoldAngleWithDurationCompletion(double foldAngle, double duration, Completion completion) {
    // Moves only the positions, while the rotation animation starts from the given angle.
    placeStripsAndTail(foldAngle);
    animateFoldAngle(foldAngle, kFoldedAngle, duration, std::move(completion));
}

void LUFoldableView::animateFoldAngle(double fromAngle, double toAngle, double duration, Completion completion) {
    CATransaction::begin();
    CATransaction::setAnimationDuration(duration);
    CATransaction::setAnimationTimingFunction(
        CAMediaTimingFunction::functionWithName(kCAMediaTimingFunctionEaseInEaseOut));
    // The block holds its own copy of the completion and always passes true.
    if (completion) CATransaction::setCompletionBlock([completion] { completion(true); });

    // Samples k = 0 ... 60 x duration (inclusive) of the angle.
    const double steps = kFoldSamplesPerSecond * duration;
    std::vector<double> angles;
    // The k == 0 case uses fromAngle directly, so no division happens for the first sample.
    for (int k = 0; k <= steps + 1e-9; ++k) angles.push_back(k == 0 ? fromAngle : fromAngle + (toAngle - fromAngle) * k / steps);
    std::vector<double> projections;
    projections.reserve(angles.size());
    // The projections are computed once and shared by every strip and the tail.
    for (double angle : angles) projections.push_back(projectedStripLength(angle));

    // The key path's axis matches the axis transformForStrip rotates about.
    const char* rotationKeyPath = vertical_ ? "transform.rotation.x" : "transform.rotation.y";
    for (size_t i = 0; i < foldSegmentLayers_.size(); ++i) {
        const auto& strip = foldSegmentLayers_[i];
        auto rotation = CABasicAnimation::animationWithKeyPath(rotationKeyPath);
        rotation->setFromValue(signedAngleForStrip(i, fromAngle));
        rotation->setToValue(signedAngleForStrip(i, toAngle));
        strip->addAnimation(foldAnimationKeptAtEnd(rotation), "rotateAnimation");
        if (i % 2 == 1) {
            auto shadow = CABasicAnimation::animationWithKeyPath("opacity");
            shadow->setFromValue(foldShadowOpacity(fromAngle));
            shadow->setToValue(foldShadowOpacity(toAngle));
            // The shade is animated on the mask sublayer, not on the strip itself.
            strip->shadowMaskLayer()->addAnimation(foldAnimationKeptAtEnd(shadow), "shadowAnimation");
        }
        std::vector<CAValue> positions;
        positions.reserve(projections.size());
        for (double projected : projections) positions.emplace_back(positionForStrip(i, projected));
        auto position = CAKeyframeAnimation::animationWithKeyPath("position");
        // With no key times given, the samples are spread evenly over the transaction's duration
        // and eased as a whole.
        position->setValues(std::move(positions));
        strip->addAnimation(foldAnimationKeptAtEnd(position), "positionAnimation");
    }
    if (tailLayer_) {
        std::vector<CAValue> positions;
        positions.reserve(projections.size());
        for (double projected : projections) positions.emplace_back(positionForTail(projected));
        auto position = CAKeyframeAnimation::animationWithKeyPath("position");
        position->setValues(std::move(positions));
        tailLayer_->addAnimation(foldAnimationKeptAtEnd(position), "tailPositionAnimation");
    }
    CATransaction::commit();
}
