// The view tree drawn: order, clipping, alpha, transforms, backgrounds, borders and
// corner radii, images, labels and buttons.
#include <cmath>

#include "Platform/QuartzCore/CATransform3D.h"
#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UIGraphics.h"
#include "Platform/UIKit/UIImageView.h"
#include "Platform/UIKit/UILabel.h"
#include "RendererTestSupport.h"

using ViewTreeTest = RendererTest;

// A coloured card with a rounded border, a label with Chinese text, a button with a
// title and an image, and a half-transparent overlay across the card.
TEST_F(ViewTreeTest, SmallTreeWithRoundedBorderTextButtonAndOverlay) {
    // The root is white and 320 by 200, so any pixel that no view covers reads as kWhite.
    auto root = box(CGRectMake(0, 0, 320, 200), UIColor::whiteColor());
    // The card spans x 20–180 and y 20–120 in root coordinates. Its top-right rounded corner has
    // its centre at (160, 40).
    auto card = box(CGRectMake(20, 20, 160, 100), rgb(51, 153, 51));
    card->layer()->setCornerRadius(20);
    card->layer()->setBorderWidth(4);
    card->layer()->setBorderColor(CGColor::rgba(0, 0, 1));
    root->addSubview(card);

    auto label = std::make_shared<UILabel>(CGRectMake(20, 140, 200, 40));
    label->setText("你好，世界");
    label->setFont(UIFont::systemFontOfSize(24));
    label->setBackgroundColor(UIColor::clearColor());
    root->addSubview(label);

    auto button = UIButton::buttonWithType(UIButtonTypeCustom);
    button->setFrame(CGRectMake(200, 20, 110, 44));
    button->setBackgroundColor(rgb(64, 64, 64));
    button->setTitleForState("确定", UIControlStateNormal);
    button->setTitleColorForState(UIColor::whiteColor(), UIControlStateNormal);
    button->setImageForState(solidImage(16, 16, {255, 0, 0, 255}), UIControlStateNormal);
    root->addSubview(button);

    // The overlay covers x 0–100 over the full height, so it lies across the card's left part and
    // the label.
    auto overlay = box(CGRectMake(0, 0, 100, 200), UIColor::blueColor());
    overlay->setAlpha(0.5);
    root->addSubview(overlay);

    RenderedView shot(*root);
    // Saved before the validity assert, so the image is kept even when that assert ends the test.
    shot.save(shotName());
    ASSERT_TRUE(shot.valid());
    // Inside the card, inside the rounded corner, on the border, outside the corner.
    EXPECT_PRED3(pixelNear, shot.at(150, 90), (CGPixel{51, 153, 51, 255}), 2);
    // (170, 30) is about 14.1 from the corner centre (160, 40). That is inside radius 20 less the
    // 4-pixel border, so it shows the fill.
    EXPECT_PRED3(pixelNear, shot.at(170, 30), (CGPixel{51, 153, 51, 255}), 2);
    // x 178 falls in the 4-pixel border band, x 176–180, on the straight part of the right edge.
    EXPECT_PRED3(pixelNear, shot.at(178, 70), (CGPixel{0, 0, 255, 255}), 2);
    // (178.5, 21.5) is about 26.2 from the corner centre, beyond radius 20, so the cut-off corner
    // shows the root.
    EXPECT_PRED3(pixelNear, shot.at(178.5, 21.5), kWhite, 2);
    // y 125 is below the card's bottom edge at 120.
    EXPECT_PRED3(pixelNear, shot.at(150, 125), kWhite, 2);
    // The overlay blends half and half over the card and over the white root.
    EXPECT_PRED3(pixelNear, shot.at(60, 80), (CGPixel{25, 76, 153, 255}), 2);
    // (60, 10) is above the card, so half blue over white: (127.5, 127.5, 255) gives (127, 127,
    // 255).
    EXPECT_PRED3(pixelNear, shot.at(60, 10), (CGPixel{127, 127, 255, 255}), 2);
    // The label's text is drawn where the label lays it out, and nowhere else.
    CGRect text = label->convertRectToView(label->textRectForBoundsLimitedToNumberOfLines(label->bounds(), 1), root.get());
    // More than 60 non-white pixels must lie in the text rect, counted from 40 pixels in from its
    // left edge.
    EXPECT_GT(shot.countDiffering(CGRectMake(CGRectGetMinX(text) + 40, text.origin.y, text.size.width - 40, text.size.height),
                                  kWhite),
              60);
    // A 60-wide strip starting 2 pixels past the text's right end, over the label's rows y
    // 140–180, must have no non-white pixel.
    EXPECT_EQ(shot.countDiffering(CGRectMake(CGRectGetMaxX(text) + 2, 140, 60, 40), kWhite), 0);
    // The button's image and title.
    CGRect image = button->imageView()->convertRectToView(button->imageView()->bounds(), root.get());
    // The image view's centre, in root coordinates, must show the red 16×16 image.
    EXPECT_PRED3(pixelNear, shot.at(CGRectGetMidX(image), CGRectGetMidY(image)), (CGPixel{255, 0, 0, 255}), 2);
    CGRect title = button->titleLabel()->convertRectToView(button->titleLabel()->bounds(), root.get());
    // A zero-width title rect would let the next count pass or fail for nothing.
    EXPECT_GT(title.size.width, 0);
    // More than 20 pixels of the title rect must differ from the button's grey, which shows the
    // white title was drawn.
    EXPECT_GT(shot.countDiffering(title, {64, 64, 64, 255}, 40), 20);
    // The frame spans x 200–310 and y 20–64. (308, 62) sits just inside its bottom-right corner
    // and is still grey, so the background fills the frame right into the corner.
    EXPECT_PRED3(pixelNear, shot.at(CGRectGetMaxX(button->frame()) - 2, CGRectGetMaxY(button->frame()) - 2),
                 (CGPixel{64, 64, 64, 255}), 2);
}

TEST_F(ViewTreeTest, LaterSubviewsAndHigherLayersAreOnTopAndHiddenViewsAreLeftOut) {
    auto root = box(CGRectMake(0, 0, 100, 100), UIColor::whiteColor());
    // a covers x and y 10–60 and b covers 30–80. (40, 40) lies in both, and (70, 70) only in b.
    auto a = box(CGRectMake(10, 10, 50, 50), UIColor::redColor());
    auto b = box(CGRectMake(30, 30, 50, 50), UIColor::greenColor());
    root->addSubview(a);
    root->addSubview(b);
    // b was added later, so it is drawn over a.
    EXPECT_PRED3(pixelNear, RenderedView(*root).at(40, 40), (CGPixel{0, 255, 0, 255}), 0);
    // Moves a to the end of the subview list, over b.
    root->bringSubviewToFront(a);
    EXPECT_PRED3(pixelNear, RenderedView(*root).at(40, 40), (CGPixel{255, 0, 0, 255}), 0);
    // A higher zPosition puts b back on top, though a comes later among the subviews.
    b->layer()->setZPosition(1);
    EXPECT_PRED3(pixelNear, RenderedView(*root).at(40, 40), (CGPixel{0, 255, 0, 255}), 0);
    // A hidden b is skipped entirely: the overlap shows a, and b's own area shows the root.
    b->setHidden(true);
    RenderedView shot(*root);
    EXPECT_PRED3(pixelNear, shot.at(40, 40), (CGPixel{255, 0, 0, 255}), 0);
    EXPECT_PRED3(pixelNear, shot.at(70, 70), kWhite, 0);
    // A fully transparent view leaves nothing either, so the root shows through.
    a->setAlpha(0);
    EXPECT_PRED3(pixelNear, RenderedView(*root).at(40, 40), kWhite, 0);
}

TEST_F(ViewTreeTest, ClipsToBoundsWithCornerRadiusAndViewsOutsideTheirSuperview) {
    auto root = box(CGRectMake(0, 0, 120, 120), UIColor::whiteColor());
    auto parent = box(CGRectMake(10, 10, 60, 60), UIColor::blueColor());
    // The frame is in parent coordinates, so in root coordinates the child covers 0–100 on both
    // axes, well past the parent's 10–70.
    auto child = box(CGRectMake(-10, -10, 100, 100), UIColor::redColor());
    root->addSubview(parent);
    parent->addSubview(child);
    RenderedView unclipped(*root);
    // Unclipped, the child shows beyond both far corners of its parent.
    EXPECT_PRED3(pixelNear, unclipped.at(90, 90), (CGPixel{255, 0, 0, 255}), 0);
    EXPECT_PRED3(pixelNear, unclipped.at(5, 5), (CGPixel{255, 0, 0, 255}), 0);

    parent->setClipsToBounds(true);
    parent->layer()->setCornerRadius(20);
    RenderedView clipped(*root);
    clipped.save(shotName());
    // With clipping on, both points outside the parent's bounds show the root.
    EXPECT_PRED3(pixelNear, clipped.at(90, 90), kWhite, 0);
    EXPECT_PRED3(pixelNear, clipped.at(5, 5), kWhite, 0);
    EXPECT_PRED3(pixelNear, clipped.at(40, 40), (CGPixel{255, 0, 0, 255}), 0);
    // The corner of the parent is cut off, the child with it.
    EXPECT_PRED3(pixelNear, clipped.at(11, 11), kWhite, 0);
    // (69, 40) is on the straight right edge, just inside the bounds.
    EXPECT_PRED3(pixelNear, clipped.at(69, 40), (CGPixel{255, 0, 0, 255}), 0);
}

TEST_F(ViewTreeTest, DrawRectIsClippedToTheViewAndSeesItsContext) {
    struct Cross : UIView {
        using UIView::UIView;
        void drawRect(const CGRect& r) override {
            UIColor::blackColor()->set();
            auto* ctx = UIGraphicsGetCurrentContext();
            // An ASSERT in a void member only returns from drawRect. It records the failure and
            // leaves nothing drawn.
            ASSERT_NE(ctx, nullptr);
            // In local coordinates the strip runs from x −20 to 60 over y 9–11; in root
            // coordinates that is x −10 to 70. Only the view's own span, x 10–30, may be inked.
            ctx->fillRect(CGRectMake(-20, 9, 80, 2));
        }
    };
    auto root = box(CGRectMake(0, 0, 60, 30), UIColor::whiteColor());
    root->addSubview(std::make_shared<Cross>(CGRectMake(10, 0, 20, 20)));
    RenderedView shot(*root);
    EXPECT_PRED3(pixelNear, shot.at(20, 10), (CGPixel{0, 0, 0, 255}), 0);
    // Points left and right of the view, though inside the strip, must stay white.
    EXPECT_PRED3(pixelNear, shot.at(5, 10), kWhite, 0);
    EXPECT_PRED3(pixelNear, shot.at(40, 10), kWhite, 0);
}

TEST_F(ViewTreeTest, AffineTransformsTurnAndScaleViewsAboutTheirCentre) {
    auto root = box(CGRectMake(0, 0, 100, 100), UIColor::whiteColor());
    // The bar spans x 20–80 and y 45–55, with its centre at (50, 50).
    auto bar = box(CGRectMake(20, 45, 60, 10), UIColor::blackColor());
    root->addSubview(bar);
    // A quarter turn about the centre makes a vertical bar at x 45–55, y 20–80.
    bar->setTransform(CGAffineTransformMakeRotation(M_PI / 2));
    RenderedView turned(*root);
    EXPECT_PRED3(pixelNear, turned.at(50, 25), (CGPixel{0, 0, 0, 255}), 0);
    // (25, 50) was on the unturned bar and is now empty.
    EXPECT_PRED3(pixelNear, turned.at(25, 50), kWhite, 0);

    // Scaling about the centre gives a bar 30 wide and 20 tall: x 35–65, y 40–60. (50, 42) is
    // inside it; (25, 50) is not.
    bar->setTransform(CGAffineTransformMakeScale(0.5, 2));
    RenderedView scaled(*root);
    EXPECT_PRED3(pixelNear, scaled.at(50, 42), (CGPixel{0, 0, 0, 255}), 0);
    EXPECT_PRED3(pixelNear, scaled.at(25, 50), kWhite, 0);
    // A view squeezed to nothing is not drawn.
    bar->setTransform(CGAffineTransformMakeScale(0, 1));
    // With a zero width nothing is drawn, so the whole root matches white.
    EXPECT_EQ(RenderedView(*root).countDiffering(root->bounds(), kWhite, 0), 0);
}

TEST_F(ViewTreeTest, PerspectiveTurnDrawsATrapezoid) {
    auto root = box(CGRectMake(0, 0, 200, 200), UIColor::whiteColor());
    auto card = box(CGRectMake(50, 50, 100, 100), UIColor::blackColor());
    root->addSubview(card);
    CATransform3D t = CATransform3DIdentity;
    // m34 adds perspective. Without it, a 60° turn about y would simply give a rectangle 50 wide
    // (100 × cos 60°) with equal sides.
    t.m34 = -1.0 / 300;
    card->layer()->setTransform(CATransform3DRotate(t, M_PI / 3, 0, 1, 0));
    RenderedView shot(*root);
    shot.save(shotName());
    // The bounding box of the pixels that differ from white, that is, the turned card.
    CGRect ink = shot.boundsOfDiffering(root->bounds(), kWhite, 100);
    // Turned about the vertical axis: narrower, and one side taller than the other.
    EXPECT_LT(ink.size.width, 80);
    EXPECT_GT(ink.size.width, 30);
    // The height of the inked run in a single one-pixel column at x.
    auto columnHeight = [&](double x) { return shot.boundsOfDiffering(CGRectMake(x, 0, 1, 200), kWhite, 100).size.height; };
    // Sampled a little inside each end of the ink box, where the near and far edges are.
    double left = columnHeight(ink.origin.x + 2), right = columnHeight(CGRectGetMaxX(ink) - 3);
    EXPECT_GT(std::fabs(left - right), 10) << left << " " << right;
    // The turn is about the card's centre, so the centre stays black.
    EXPECT_PRED3(pixelNear, shot.at(100, 100), (CGPixel{0, 0, 0, 255}), 0);
}

TEST_F(ViewTreeTest, PatternBackgroundTilesFromTheViewsOrigin) {
    // One row of two pixels: red, then blue.
    std::vector<uint32_t> words{CGPixelPremultiply({255, 0, 0, 255}), CGPixelPremultiply({0, 0, 255, 255})};
    auto tile = UIImage::imageWithCGImage(CGImage::create(2, 1, words, true));
    auto root = box(CGRectMake(0, 0, 20, 4), UIColor::whiteColor());
    auto patterned = box(CGRectMake(5, 0, 10, 4), UIColor::colorWithPatternImage(tile));
    root->addSubview(patterned);
    RenderedView shot(*root);
    // Tiling starts at the view's x of 5: pixel 5 is tile column 0 (red), 6 is column 1 (blue),
    // and 7 repeats column 0. Tiled from the root's origin, pixel 5 would be column 1, which is
    // blue.
    EXPECT_PRED3(pixelNear, shot.at(5.5, 1.5), (CGPixel{255, 0, 0, 255}), 0);
    EXPECT_PRED3(pixelNear, shot.at(6.5, 1.5), (CGPixel{0, 0, 255, 255}), 0);
    EXPECT_PRED3(pixelNear, shot.at(7.5, 1.5), (CGPixel{255, 0, 0, 255}), 0);
    // x 16 is past the view's right edge at 15.
    EXPECT_PRED3(pixelNear, shot.at(16, 1.5), kWhite, 0);
}

TEST_F(ViewTreeTest, ImageContentModesAndCaps) {
    auto root = box(CGRectMake(0, 0, 100, 60), UIColor::whiteColor());
    auto view = std::make_shared<UIImageView>(CGRectMake(0, 0, 100, 60));
    // A 10×10 red image in a 100×60 view. Centred, for example, it covers x 45–55 and y 25–35.
    view->setImage(solidImage(10, 10, {255, 0, 0, 255}));
    root->addSubview(view);
    // For each mode, a point that must show the image and one that must show the root. An outside
    // x of −1 marks a case with no outside check.
    struct Case {
        UIViewContentMode mode;
        CGPoint inside, outside;
    } cases[] = {
        {UIViewContentModeCenter, {50, 30}, {40, 30}},
        {UIViewContentModeTopLeft, {5, 5}, {15, 5}},
        {UIViewContentModeBottomRight, {95, 55}, {85, 55}},
        {UIViewContentModeScaleAspectFit, {30, 5}, {15, 30}},
        {UIViewContentModeScaleToFill, {2, 58}, {-1, -1}},
    };
    for (auto& c : cases) {
        view->setContentMode(c.mode);
        RenderedView shot(*root);
        // Streaming the mode names the failing case in the message.
        EXPECT_PRED3(pixelNear, shot.at(c.inside.x, c.inside.y), (CGPixel{255, 0, 0, 255}), 0) << c.mode;
        if (c.outside.x >= 0) EXPECT_PRED3(pixelNear, shot.at(c.outside.x, c.outside.y), kWhite, 0) << c.mode;
    }

    // Caps keep their size when the image is stretched: a 30-pixel image with a
    // 10-pixel black frame around a green middle.
    std::vector<uint32_t> words(30 * 30);
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 30; ++x) {
            // The outer 10 pixels on every side are the black frame; the middle 10×10 is green.
            bool frame = x < 10 || y < 10 || x >= 20 || y >= 20;
            words[size_t(y * 30 + x)] = CGPixelPremultiply(frame ? CGPixel{0, 0, 0, 255} : CGPixel{0, 255, 0, 255});
        }
    auto framed = UIImage::imageWithCGImage(CGImage::create(30, 30, words, true));
    view->setContentMode(UIViewContentModeScaleToFill);
    // With 10-pixel insets the caps keep their size and only the middle stretches. At 100 wide
    // that gives a left cap at 0–10, the middle at 10–90 and a right cap at 90–100. Scaled whole,
    // the frame would be 100/30 × 10 ≈ 33 wide, and (12, 30) would be black.
    view->setImage(framed->resizableImageWithCapInsets({10, 10, 10, 10}));
    RenderedView capped(*root);
    capped.save(shotName());
    EXPECT_PRED3(pixelNear, capped.at(5, 30), (CGPixel{0, 0, 0, 255}), 0);
    EXPECT_PRED3(pixelNear, capped.at(12, 30), (CGPixel{0, 255, 0, 255}), 0);
    EXPECT_PRED3(pixelNear, capped.at(88, 30), (CGPixel{0, 255, 0, 255}), 0);
    // The bottom-right corner cap covers x 90–100 and y 50–60.
    EXPECT_PRED3(pixelNear, capped.at(95, 55), (CGPixel{0, 0, 0, 255}), 0);
}

TEST_F(ViewTreeTest, LayerShadowsFollowOffsetAndBlur) {
    auto root = box(CGRectMake(0, 0, 100, 100), UIColor::whiteColor());
    // A white card on a white root, so only its shadow can show.
    auto card = box(CGRectMake(20, 20, 60, 40), UIColor::whiteColor());
    root->addSubview(card);
    card->layer()->setShadowOpacity(1);
    // Offset 10 puts the shadow at y 30–70, under a card at y 20–60.
    card->layer()->setShadowOffset({0, 10});
    card->layer()->setShadowRadius(0);
    RenderedView sharp(*root);
    // (50, 65) is below the card but inside the sharp shadow.
    EXPECT_PRED3(pixelNear, sharp.at(50, 65), (CGPixel{0, 0, 0, 255}), 0);
    // The card is drawn over its own shadow.
    EXPECT_PRED3(pixelNear, sharp.at(50, 50), kWhite, 0);
    EXPECT_PRED3(pixelNear, sharp.at(50, 75), kWhite, 0);
    EXPECT_PRED3(pixelNear, sharp.at(50, 15), kWhite, 0);

    card->layer()->setShadowRadius(8);
    RenderedView soft(*root);
    soft.save(shotName());
    // Blurred: grey shades fade out below the card and spill past its sides.
    CGPixel mid = soft.at(50, 70);
    EXPECT_GT(mid.r, 10);
    EXPECT_LT(mid.r, 245);
    // The shadow lightens with distance from the card: it is darker at 63 than at 72.
    EXPECT_LT(soft.at(50, 63).r, soft.at(50, 72).r);
    // x 83 is past the right edge (80) of both the card and the sharp shadow, so only the blur can
    // tint it.
    EXPECT_LT(soft.at(83, 50).r, 255);
}

TEST_F(ViewTreeTest, RenderInContextUsesTheRenderer) {
    auto root = box(CGRectMake(0, 0, 40, 40), UIColor::whiteColor());
    auto child = box(CGRectMake(10, 10, 20, 20), UIColor::redColor());
    child->setAlpha(0.5);
    child->layer()->setShadowOpacity(1);
    child->layer()->setShadowOffset({0, 5});
    child->layer()->setShadowRadius(0);
    root->addSubview(child);
    auto ctx = CGContext::createBitmap({40, 40}, 1);
    // Draws through the layer into a plain bitmap context instead of through RenderedView.
    root->layer()->renderInContext(*ctx);
    auto image = ctx->makeImage();
    // The shadow (only the installed renderer draws shadows), blended with the child as a group.
    EXPECT_PRED3(pixelNear, image->pixelAt(20, 32), (CGPixel{127, 127, 127, 255}), 2);
    // Inside the group the opaque red covers the shadow, and the whole group then goes half over
    // white to give (255, 127, 127). If the child and its shadow were faded one by one, the shadow
    // would darken this pixel.
    EXPECT_PRED3(pixelNear, image->pixelAt(20, 20), (CGPixel{255, 127, 127, 255}), 2);
}

TEST_F(ViewTreeTest, ButtonTitleFollowsAFontSetAfterTheTitle) {
    auto button = UIButton::buttonWithType(UIButtonTypeRoundedRect);
    button->setFrame(CGRectMake(0, 0, 200, 44));
    button->setTitleForState("点我试试", UIControlStateNormal);
    // The font changes after the title is already set.
    button->titleLabel()->setFont(UIFont::boldSystemFontOfSize(22));
    RenderedView shot(*button);
    auto lines = button->titleLabel()->textLines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].text, "点我试试");
    // The label's width equals the title measured in the new bold font, so the label follows the
    // later font.
    EXPECT_EQ(button->titleLabel()->frame().size.width, sizeWithFont("点我试试", *button->titleLabel()->font()).width);
}
