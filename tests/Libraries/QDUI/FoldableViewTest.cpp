// The foldable view: how the image is cut into strips and where the strips and the
// tail lie at a fold angle, the fold rate, the unfold and fold animations (what they
// record and that the strips stay joined while they turn), and pictures of a fold in
// perspective.
#include <cmath>

#include "Libraries/QDUI/Views/LUFoldSegmentLayer.h"
#include "Libraries/QDUI/Views/LUFoldableView.h"
#include "Platform/CoreGraphics/CGContext.h"
#include "Platform/QuartzCore/CABasicAnimation.h"
#include "Platform/QuartzCore/CAKeyframeAnimation.h"
#include "Platform/UIKit/UIColor.h"
#include "Platform/UIKit/UIImage.h"
#include "QDUITestSupport.h"
#include "Support/Renderer/RenderedView.h"

namespace {

constexpr double kFoldTestHalfPi = M_PI / 2;
const CGPixel kFoldTestLeft{200, 60, 60, 255};
const CGPixel kFoldTestRight{60, 60, 200, 255};
const CGPixel kFoldTestMarker{255, 255, 255, 255};
const CGPixel kFoldTestTail{60, 160, 60, 255};
const CGPixel kFoldTestBackground{38, 39, 40, 255};

CGColor foldTestColor(CGPixel p) { return CGColor::rgba(p.r / 255.0, p.g / 255.0, p.b / 255.0, 1); }

// 305 x 768: the left strip's half red, the right one's blue, each with a white
// marker line 4 points wide (around x 50, and around x 252.5, i.e. 100 into the
// second strip).
std::shared_ptr<UIImage> foldTestPanelImage(CGSize size = {305, 768}) {
    auto context = CGContext::createBitmap(size);
    const double half = size.width / 2;
    context->setFillColor(foldTestColor(kFoldTestLeft));
    context->fillRect(CGRectMake(0, 0, half, size.height));
    context->setFillColor(foldTestColor(kFoldTestRight));
    context->fillRect(CGRectMake(half, 0, size.width - half, size.height));
    context->setFillColor(foldTestColor(kFoldTestMarker));
    context->fillRect(CGRectMake(48, 0, 4, size.height));
    context->fillRect(CGRectMake(half + 97.5, 0, 4, size.height));
    return UIImage::imageWithCGImage(context->makeImage());
}

std::shared_ptr<UIImage> foldTestFilledImage(CGSize size, CGPixel colour) {
    return UIImage::imageWithCGImage(CGImage::createFilled(int(size.width), int(size.height), colour));
}

class FoldableViewTest : public QDUITest {
protected:
    std::shared_ptr<LUFoldableView> horizontalFold() {
        auto fold = LUFoldableView::initWithImageTailImageNumberOfFoldsVertical(
            foldTestPanelImage(), foldTestFilledImage({1024, 768}, kFoldTestTail), 1, false);
        EXPECT_TRUE(fold);
        return fold;
    }
    // Where a point of a layer (its own space) lies in the fold's container view now.
    static CGPoint seenInContainer(const CALayer& layer, CGPoint point) {
        return layer.presentationLayer()->mapToSuperlayer(point);
    }
};

std::shared_ptr<CABasicAnimation> foldTestBasicAnimation(const CALayer& layer, const std::string& key) {
    return std::dynamic_pointer_cast<CABasicAnimation>(layer.animationForKey(key));
}
std::shared_ptr<CAKeyframeAnimation> foldTestKeyframeAnimation(const CALayer& layer, const std::string& key) {
    return std::dynamic_pointer_cast<CAKeyframeAnimation>(layer.animationForKey(key));
}

}  // namespace

TEST_F(FoldableViewTest, BuildsTheImageFollowedByTheTailInTwoStripsPerFold) {
    auto fold = horizontalFold();
    EXPECT_EQ(fold->frame(), CGRectMake(0, 0, 1329, 768));
    EXPECT_EQ(fold->containerView()->frame(), fold->bounds());
    EXPECT_EQ(fold->numberOfFolds(), 1);
    EXPECT_FALSE(fold->isVertical());
    ASSERT_EQ(fold->foldSegmentLayers().size(), 2u);
    EXPECT_DOUBLE_EQ(fold->stripLength(), 152.5);
    const auto& strips = fold->foldSegmentLayers();
    // One point beyond the image above and below; hinged on the left, then the right edge.
    EXPECT_EQ(strips[0]->frame(), CGRectMake(0, -1, 152.5, 770));
    EXPECT_EQ(strips[1]->frame(), CGRectMake(152.5, -1, 152.5, 770));
    EXPECT_EQ(strips[0]->anchorPoint(), CGPointMake(0, 0.5));
    EXPECT_EQ(strips[1]->anchorPoint(), CGPointMake(1, 0.5));
    EXPECT_DOUBLE_EQ(strips[0]->transform().m34, -1.0 / 1800);
    EXPECT_EQ(strips[0]->shadowMaskInsets(), (UIEdgeInsets{1, 0, 1, 0}));
    EXPECT_EQ(strips[1]->shadowMaskLayer()->frame(), strips[1]->bounds());
    EXPECT_EQ(strips[1]->shadowMaskLayer()->opacity(), 0);
    ASSERT_TRUE(fold->tailLayer());
    EXPECT_EQ(fold->tailLayer()->frame(), CGRectMake(305, 0, 1024, 768));
    EXPECT_EQ(fold->containerView()->layer()->sublayers().back(), fold->tailLayer());  // over the strips

    // Vertical: strips stacked top to bottom, one point beyond the image left and right.
    auto upright = LUFoldableView::initWithImageTailImageNumberOfFoldsVertical(
        foldTestFilledImage({200, 400}, kFoldTestLeft), foldTestFilledImage({200, 100}, kFoldTestTail), 2, true);
    ASSERT_TRUE(upright);
    EXPECT_EQ(upright->frame(), CGRectMake(0, 0, 200, 500));
    ASSERT_EQ(upright->foldSegmentLayers().size(), 4u);
    EXPECT_EQ(upright->foldSegmentLayers()[2]->frame(), CGRectMake(-1, 200, 202, 100));
    EXPECT_EQ(upright->foldSegmentLayers()[3]->anchorPoint(), CGPointMake(0.5, 1));
    EXPECT_EQ(upright->foldSegmentLayers()[3]->shadowMaskInsets(), (UIEdgeInsets{0, 1, 0, 1}));
    EXPECT_EQ(upright->tailLayer()->frame(), CGRectMake(0, 400, 200, 100));

    // Without a tail the view is the image alone.
    auto tailless = LUFoldableView::initWithImageTailImageNumberOfFoldsVertical(foldTestPanelImage(), nullptr, 1, false);
    ASSERT_TRUE(tailless);
    EXPECT_EQ(tailless->frame(), CGRectMake(0, 0, 305, 768));
    EXPECT_FALSE(tailless->tailLayer());

    // No image, or no fold: no view.
    EXPECT_FALSE(LUFoldableView::initWithImageTailImageNumberOfFoldsVertical(nullptr, foldTestPanelImage(), 1, false));
    EXPECT_FALSE(LUFoldableView::initWithImageTailImageNumberOfFoldsVertical(foldTestPanelImage(), nullptr, 0, false));
    EXPECT_FALSE(LUFoldableView::initWithImageTailImageNumberOfFoldsVertical(foldTestPanelImage(), nullptr, -2, true));
}

TEST_F(FoldableViewTest, EachStripHoldsItsSliceWithATransparentBorderAboveAndBelow) {
    auto fold = horizontalFold();
    const auto& first = fold->foldSegmentLayers()[0]->contents();
    const auto& second = fold->foldSegmentLayers()[1]->contents();
    ASSERT_TRUE(first && second);
    EXPECT_EQ(first->height(), 770);
    EXPECT_EQ(second->height(), 770);
    for (int y : {0, 769}) {
        EXPECT_EQ(first->pixelAt(20, y).a, 0) << y;
        EXPECT_EQ(second->pixelAt(20, y).a, 0) << y;
    }
    for (int y : {1, 384, 768}) {
        EXPECT_TRUE(pixelNear(first->pixelAt(20, y), kFoldTestLeft)) << y;
        EXPECT_TRUE(pixelNear(first->pixelAt(49, y), kFoldTestMarker)) << y;
        EXPECT_TRUE(pixelNear(second->pixelAt(20, y), kFoldTestRight)) << y;
        EXPECT_TRUE(pixelNear(second->pixelAt(100, y), kFoldTestMarker)) << y;  // its own slice, not the first
    }
    // The shadow mask is black inside the same border.
    const auto& shadow = fold->foldSegmentLayers()[1]->shadowMaskLayer()->contents();
    ASSERT_TRUE(shadow);
    EXPECT_EQ(shadow->pixelAt(70, 0).a, 0);
    EXPECT_EQ(shadow->pixelAt(70, 1), (CGPixel{0, 0, 0, 255}));
    EXPECT_EQ(shadow->pixelAt(70, 769).a, 0);
}

TEST_F(FoldableViewTest, AnAngleProjectsEveryStripAndCarriesTheTailAlong) {
    auto fold = horizontalFold();
    const auto& strips = fold->foldSegmentLayers();
    struct Case {
        double angle;
        double projected;  // of one strip
        float shadow;      // of the odd strip
    };
    const double quarter = 152.5 * std::cos(M_PI / 4) * 1800 / (152.5 * std::sin(M_PI / 4) + 1800);
    for (const Case& c : {Case{0, 152.5, 0}, Case{M_PI / 4, quarter, 0.3f}, Case{kFoldTestHalfPi, 0, 0.6f}}) {
        SCOPED_TRACE(c.angle);
        fold->setFoldAngle(c.angle);
        EXPECT_NEAR(fold->projectedStripLength(c.angle), c.projected, 1e-9);
        EXPECT_NEAR(strips[0]->frame().origin.x, 0, 1e-3);
        EXPECT_NEAR(strips[0]->frame().size.width, c.projected, 1e-2);
        EXPECT_NEAR(strips[1]->frame().origin.x, c.projected, 1e-2);
        EXPECT_NEAR(CGRectGetMaxX(strips[1]->frame()), 2 * c.projected, 1e-2);
        EXPECT_NEAR(fold->tailLayer()->frame().origin.x, 2 * c.projected, 1e-2);
        EXPECT_NEAR(strips[1]->shadowMaskOpacity(), c.shadow, 1e-4);
        EXPECT_EQ(strips[0]->shadowMaskOpacity(), 0);  // even strips never darken
        // Even strips turn one way, odd ones the other.
        EXPECT_NEAR(strips[0]->animatableValue("transform.rotation.y").number(), c.angle, 1e-4);
        EXPECT_NEAR(strips[1]->animatableValue("transform.rotation.y").number(), -c.angle, 1e-4);
    }
    // The angle is taken to four decimals.
    fold->setFoldAngle(0.123456);
    EXPECT_DOUBLE_EQ(strips[0]->animatableValue("transform.rotation.y").number(), 0.1235);

    // Vertical strips turn about the x axis, even ones backwards.
    auto upright = LUFoldableView::initWithImageTailImageNumberOfFoldsVertical(
        foldTestFilledImage({200, 400}, kFoldTestLeft), nullptr, 1, true);
    upright->setFoldAngle(M_PI / 3);
    EXPECT_NEAR(upright->foldSegmentLayers()[0]->animatableValue("transform.rotation.x").number(), -M_PI / 3, 1e-4);
    EXPECT_NEAR(upright->foldSegmentLayers()[1]->animatableValue("transform.rotation.x").number(), M_PI / 3, 1e-4);
    const double p = upright->projectedStripLength(1.0472);
    EXPECT_NEAR(upright->foldSegmentLayers()[1]->frame().origin.y, p, 1e-2);
    EXPECT_NEAR(CGRectGetMaxY(upright->foldSegmentLayers()[1]->frame()), 2 * p, 1e-2);
}

TEST_F(FoldableViewTest, TheFoldRateSolvesForTheProjectedLength) {
    auto fold = horizontalFold();
    const auto& strip = fold->foldSegmentLayers()[0];
    auto angle = [&] { return strip->animatableValue("transform.rotation.y").number(); };
    fold->setFoldRate(1);
    EXPECT_NEAR(angle(), kFoldTestHalfPi, 1e-4);
    fold->setFoldRate(0);
    EXPECT_NEAR(angle(), 0, 1e-9);
    for (double rate : {0.25, 0.5, 0.9}) {
        fold->setFoldRate(rate);
        EXPECT_NEAR(fold->projectedStripLength(angle()), 152.5 * (1 - rate), 0.02) << rate;
        EXPECT_NEAR(fold->tailLayer()->frame().origin.x, 305 * (1 - rate), 0.04) << rate;
    }
    fold->setFoldRate(1.5);  // beyond folded: folded
    EXPECT_NEAR(angle(), kFoldTestHalfPi, 1e-4);
}

TEST_F(FoldableViewTest, UnfoldingRecordsRotationsPositionsAndTheShadowAndEndsWithYes) {
    auto fold = horizontalFold();
    std::vector<bool> ends;
    fold->unfoldWithDurationCompletion(0.4, [&](bool finished) { ends.push_back(finished); });
    const auto& strips = fold->foldSegmentLayers();
    for (size_t i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        auto rotate = foldTestBasicAnimation(*strips[i], "rotateAnimation");
        ASSERT_TRUE(rotate);
        EXPECT_EQ(rotate->keyPath(), "transform.rotation.y");
        EXPECT_DOUBLE_EQ(rotate->fromValue().number(), i == 0 ? kFoldTestHalfPi : -kFoldTestHalfPi);
        EXPECT_DOUBLE_EQ(rotate->toValue().number(), 0);
        EXPECT_NEAR(rotate->duration(), 0.4, 1e-6);
        EXPECT_EQ(rotate->timingFunction()->name(), kCAMediaTimingFunctionEaseInEaseOut);
        EXPECT_EQ(rotate->fillMode(), kCAFillModeForwards);
        EXPECT_FALSE(rotate->isRemovedOnCompletion());
        auto position = foldTestKeyframeAnimation(*strips[i], "positionAnimation");
        ASSERT_TRUE(position);
        ASSERT_EQ(position->values().size(), 25u);
        EXPECT_NEAR(position->values().front().point().x, 0, 1e-9);  // folded at the fixed edge
        EXPECT_DOUBLE_EQ(position->values().back().point().x, i == 0 ? 0 : 305);  // odd strips by their far edge
        EXPECT_DOUBLE_EQ(position->values()[12].point().y, 384);
        EXPECT_FALSE(position->isRemovedOnCompletion());
    }
    EXPECT_FALSE(strips[0]->shadowMaskLayer()->animationForKey("shadowAnimation"));
    auto shadow = foldTestBasicAnimation(*strips[1]->shadowMaskLayer(), "shadowAnimation");
    ASSERT_TRUE(shadow);
    EXPECT_EQ(shadow->keyPath(), "opacity");
    EXPECT_NEAR(shadow->fromValue().number(), 0.6, 1e-6);
    EXPECT_EQ(shadow->toValue().number(), 0);
    auto tail = foldTestKeyframeAnimation(*fold->tailLayer(), "tailPositionAnimation");
    ASSERT_TRUE(tail);
    ASSERT_EQ(tail->values().size(), 25u);
    EXPECT_NEAR(tail->values().front().point().x, 0, 1e-9);
    EXPECT_DOUBLE_EQ(tail->values().back().point().x, 305);
    // Every sample is 1/60 s of the angle further: the tail's x is 2 p(t_k).
    EXPECT_NEAR(tail->values()[6].point().x, 2 * fold->projectedStripLength(kFoldTestHalfPi * (1 - 6.0 / 24)), 1e-9);

    // Half-way the tail has left the edge, the strips are still turned.
    advance(0.2);
    const double tailX = fold->tailLayer()->presentationLayer()->frame().origin.x;
    EXPECT_GT(tailX, 50);
    EXPECT_LT(tailX, 300);
    EXPECT_TRUE(ends.empty());
    advance(0.19);
    EXPECT_TRUE(ends.empty());
    advance(0.01);
    EXPECT_EQ(ends, std::vector<bool>{true});
    // The end state stays on the layers.
    EXPECT_NEAR(fold->tailLayer()->presentationLayer()->frame().origin.x, 305, 1e-6);
    EXPECT_NEAR(strips[1]->presentationLayer()->animatableValue("transform.rotation.y").number(), 0, 1e-9);
    EXPECT_NEAR(strips[1]->shadowMaskLayer()->presentationLayer()->opacity(), 0, 1e-6);
}

TEST_F(FoldableViewTest, FoldingRunsTheOtherWay) {
    auto fold = horizontalFold();
    int ends = 0;
    fold->foldWithDurationCompletion(0.5, [&](bool finished) { ends += finished ? 1 : 100; });
    const auto& strips = fold->foldSegmentLayers();
    auto rotate = foldTestBasicAnimation(*strips[1], "rotateAnimation");
    ASSERT_TRUE(rotate);
    EXPECT_DOUBLE_EQ(rotate->fromValue().number(), 0);
    EXPECT_DOUBLE_EQ(rotate->toValue().number(), -kFoldTestHalfPi);
    EXPECT_DOUBLE_EQ(foldTestBasicAnimation(*strips[0], "rotateAnimation")->toValue().number(), kFoldTestHalfPi);
    auto shadow = foldTestBasicAnimation(*strips[1]->shadowMaskLayer(), "shadowAnimation");
    EXPECT_EQ(shadow->fromValue().number(), 0);
    EXPECT_NEAR(shadow->toValue().number(), 0.6, 1e-6);
    auto tail = foldTestKeyframeAnimation(*fold->tailLayer(), "tailPositionAnimation");
    ASSERT_EQ(tail->values().size(), 31u);  // 60 x 0.5 + 1
    EXPECT_DOUBLE_EQ(tail->values().front().point().x, 305);
    EXPECT_NEAR(tail->values().back().point().x, 0, 1e-9);
    advance(0.5);
    EXPECT_EQ(ends, 1);
    EXPECT_NEAR(fold->tailLayer()->presentationLayer()->frame().origin.x, 0, 1e-9);

    // From a given angle, only the rest of the way; a nil completion is fine.
    auto again = horizontalFold();
    again->foldFromFoldAngleWithDurationCompletion(M_PI / 4, 0.4, nullptr);
    auto rest = foldTestKeyframeAnimation(*again->tailLayer(), "tailPositionAnimation");
    EXPECT_NEAR(rest->values().front().point().x, 2 * again->projectedStripLength(M_PI / 4), 1e-9);
    advance(0.4);
}

TEST_F(FoldableViewTest, TheStripsStayJoinedAndTheTailAttachedWhileTheyTurn) {
    auto fold = horizontalFold();
    fold->unfoldWithDurationCompletion(0.4, nullptr);
    const auto& strips = fold->foldSegmentLayers();
    for (int step = 1; step < 8; ++step) {
        advance(0.05);
        SCOPED_TRACE(step);
        // The crease: the first strip's right edge and the second's left edge, at mid-height.
        CGPoint firstEnd = seenInContainer(*strips[0], CGPointMake(152.5, 385));
        CGPoint secondStart = seenInContainer(*strips[1], CGPointMake(0, 385));
        EXPECT_NEAR(firstEnd.x, secondStart.x, 1.0);
        // The tail hangs on the second strip's far edge.
        CGPoint secondEnd = seenInContainer(*strips[1], CGPointMake(152.5, 385));
        EXPECT_NEAR(secondEnd.x, fold->tailLayer()->presentationLayer()->frame().origin.x, 1.0);
    }
    advance(0.1);
}

TEST_F(FoldableViewTest, PicturesOfAFoldInPerspective) {
    auto fold = horizontalFold();
    auto background = std::make_shared<UIView>();
    background->setBackgroundColor(UIColor::colorWithRedGreenBlueAlpha(38 / 255.0, 39 / 255.0, 40 / 255.0, 1));
    fold->setBackgroundView(background);
    EXPECT_EQ(background->frame(), fold->frame());
    EXPECT_EQ(fold->subviews().front(), background);
    fold->setBackgroundView(background);  // the same again: nothing
    EXPECT_EQ(fold->subviews().size(), 2u);

    fold->setFoldAngle(0);
    RenderedView open(*fold);
    open.save("FoldableViewTest_open");
    EXPECT_TRUE(pixelNear(open.at(20, 384), kFoldTestLeft));
    EXPECT_TRUE(pixelNear(open.at(49.5, 10), kFoldTestMarker));
    EXPECT_TRUE(pixelNear(open.at(200, 384), kFoldTestRight));
    EXPECT_TRUE(pixelNear(open.at(252.5, 700), kFoldTestMarker));
    EXPECT_TRUE(pixelNear(open.at(320, 384), kFoldTestTail));

    fold->setFoldAngle(1.0);
    const double p = fold->projectedStripLength(1.0);
    RenderedView half(*fold);
    half.save("FoldableViewTest_half");
    // The crease lies away from the viewer: smaller there, the background shows above and below it.
    EXPECT_TRUE(pixelNear(half.at(p, 3), kFoldTestBackground));
    EXPECT_TRUE(pixelNear(half.at(p, 765), kFoldTestBackground));
    EXPECT_TRUE(pixelNear(half.at(3, 3), kFoldTestLeft, 40));  // the fixed edge is at full height
    // The second strip is darkened by its shadow, the first is not.
    CGPixel lit = half.at(p * 0.5, 384), shaded = half.at(p * 1.5, 384);
    EXPECT_TRUE(pixelNear(lit, kFoldTestLeft, 6)) << ::testing::PrintToString(lit);
    EXPECT_LT(shaded.b, kFoldTestRight.b - 40) << ::testing::PrintToString(shaded);
    EXPECT_TRUE(pixelNear(half.at(2 * p + 10, 384), kFoldTestTail));

    fold->setFoldAngle(kFoldTestHalfPi);
    RenderedView closed(*fold);
    closed.save("FoldableViewTest_closed");
    EXPECT_TRUE(pixelNear(closed.at(2, 384), kFoldTestTail));  // the tail lies at the fixed edge
    EXPECT_EQ(closed.countDiffering(CGRectMake(0, 0, 1024, 768), kFoldTestTail, 8), 0);
    EXPECT_TRUE(pixelNear(closed.at(1200, 384), kFoldTestBackground));
}
