// Shadows cast by a bitmap context's fills and strokes, and tangent arcs.
#include <gtest/gtest.h>

#include <cstdlib>

#include "Platform/CoreGraphics/CGContext.h"

namespace {

constexpr CGPixel kShadowTestWhite{255, 255, 255, 255};

// A white square with a shadow of the given offset, blur and colour.
CGImageRef squareWithShadow(CGSize offset, double blur, std::optional<CGColor> colour, double scale = 1) {
    auto ctx = CGContext::createBitmap({40, 20}, scale);
    ctx->setShadowWithColor(offset, blur, colour);
    ctx->setFillColor(CGColor::white(1));
    ctx->fillRect(CGRectMake(5, 5, 10, 10));
    return ctx->makeImage();
}

}  // namespace

TEST(ContextShadow, FillsCastTheirShapeMovedAndBlurred) {
    auto sharp = squareWithShadow({10, 0}, 0, CGColor::rgba(0, 0, 0, 1));
    EXPECT_EQ(sharp->pixelAt(10, 10), kShadowTestWhite);        // the square over its shadow
    EXPECT_EQ(sharp->pixelAt(20, 10), (CGPixel{0, 0, 0, 255}));   // the shadow beside it
    EXPECT_EQ(sharp->pixelAt(30, 10).a, 0);
    EXPECT_EQ(sharp->pixelAt(20, 2).a, 0);

    // Blurred: solid in the middle of the shape, fading across its edges.
    auto soft = squareWithShadow({10, 0}, 4, CGColor::rgba(0, 0, 0, 1));
    EXPECT_GT(soft->pixelAt(20, 10).a, 200);
    EXPECT_GT(soft->pixelAt(26, 10).a, 10);
    EXPECT_LT(soft->pixelAt(26, 10).a, 200);
    EXPECT_GT(soft->pixelAt(20, 3).a, 10);
    EXPECT_EQ(soft->pixelAt(36, 10).a, 0);

    // A half-transparent colour; none and a clear one cast nothing.
    EXPECT_NEAR(squareWithShadow({10, 0}, 0, CGColor::rgba(0, 0, 0, 0.5))->pixelAt(20, 10).a, 128, 1);
    for (auto none : {std::optional<CGColor>(), std::optional<CGColor>(CGColor::clear())})
        EXPECT_EQ(squareWithShadow({10, 0}, 0, none)->pixelAt(20, 10).a, 0);

    // The offset and blur are points: a scale-2 context moves the shadow 20 pixels.
    auto doubled = squareWithShadow({10, 0}, 0, CGColor::rgba(0, 0, 0, 1), 2);
    EXPECT_EQ(doubled->pixelAt(40, 20), (CGPixel{0, 0, 0, 255}));
    EXPECT_EQ(doubled->pixelAt(60, 20).a, 0);
}

TEST(ContextShadow, TheShadowIsPartOfTheSavedStateAndStrokesCastToo) {
    auto ctx = CGContext::createBitmap({60, 20});
    ctx->saveGState();
    ctx->setShadowWithColor({0, 6}, 0, CGColor::rgba(1, 0, 0, 1));
    ctx->setStrokeColor(CGColor::white(1));
    ctx->setLineWidth(2);
    ctx->beginPath();
    ctx->moveToPoint(2, 5);
    ctx->addLineToPoint(20, 5);
    ctx->strokePath();
    ctx->restoreGState();
    ctx->setFillColor(CGColor::white(1));
    ctx->fillRect(CGRectMake(40, 2, 10, 5));
    auto image = ctx->makeImage();
    EXPECT_EQ(image->pixelAt(10, 5), kShadowTestWhite);
    EXPECT_EQ(image->pixelAt(10, 11), (CGPixel{255, 0, 0, 255}));  // the stroke's shadow, 6 below
    EXPECT_EQ(image->pixelAt(45, 10).a, 0);                         // restored: no shadow
}

TEST(ContextShadow, ArcsToPointsMakeTheSameCornersAsARoundedRectangle) {
    auto arcs = CGContext::createBitmap({40, 30});
    arcs->beginPath();
    arcs->moveToPoint(35, 15);
    arcs->addArcToPoint(35, 25, 20, 25, 8);
    arcs->addArcToPoint(5, 25, 5, 15, 8);
    arcs->addArcToPoint(5, 5, 20, 5, 8);
    arcs->addArcToPoint(35, 5, 35, 15, 8);
    arcs->closePath();
    arcs->fillPath();
    auto rounded = CGContext::createBitmap({40, 30});
    rounded->addRoundedRect(CGRectMake(5, 5, 30, 20), 8);
    rounded->fillPath();
    auto a = arcs->makeImage(), b = rounded->makeImage();
    int differing = 0;
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 40; ++x) differing += std::abs(a->pixelAt(x, y).a - b->pixelAt(x, y).a) > 8;
    EXPECT_EQ(differing, 0);
    EXPECT_EQ(a->pixelAt(5, 5).a, 0);      // the corner is cut
    EXPECT_EQ(a->pixelAt(20, 15).a, 255);

    // Points on one line, or no radius: a line to the corner. No current point: a move there.
    auto line = CGContext::createBitmap({20, 20});
    line->beginPath();
    line->addArcToPoint(2, 2, 9, 9, 3);
    line->addArcToPoint(10, 2, 18, 2, 3);  // (2,2), (10,2), (18,2) are on one line
    line->addArcToPoint(10, 18, 2, 18, 0);
    line->closePath();
    line->fillPath();
    auto triangle = line->makeImage();
    EXPECT_EQ(triangle->pixelAt(8, 8).a, 255);
    EXPECT_EQ(triangle->pixelAt(3, 16).a, 0);
}
