// A view (or any picture) drawn by the renderer, for pixel checks in tests of any
// area, and saved as PNG to look at:
//
//   RenderedView shot(*view);                 // the view's bounds at scale 1
//   EXPECT_TRUE(pixelNear(shot.at(10, 10), {255, 0, 0, 255}));
//   EXPECT_GT(shot.countDiffering(label->frame(), white), 20);
//   shot.save("LabelTest_wraps");            // <build>/test-snapshots/LabelTest_wraps.png
//
// Pictures land in $QD_SNAPSHOT_DIR when it is set, else in the build folder's
// test-snapshots. Link the test with platform_renderer and qd_test_renderer.
#pragma once

#include <ostream>
#include <string>

#include "Platform/CoreGraphics/CGImage.h"

class UIView;

// Each component within tolerance.
bool pixelNear(CGPixel a, CGPixel b, int tolerance = 3);
void PrintTo(const CGPixel& p, std::ostream* os);

class RenderedView {
public:
    // Lays out and draws the view's bounds with its subviews (transparent where
    // nothing is drawn).
    explicit RenderedView(UIView& view, double scale = 1);
    // A picture made elsewhere (the display, for instance), with its scale.
    explicit RenderedView(CGImageRef image, double scale = 1);

    const CGImageRef& image() const { return image_; }
    double scale() const { return scale_; }
    bool valid() const { return image_ != nullptr; }
    // The pixel under a point (in points); transparent outside the picture.
    CGPixel at(double x, double y) const;
    // How many pixels of a rectangle (points) differ from the colour by more than the tolerance.
    int countDiffering(const CGRect& rect, CGPixel colour, int tolerance = 24) const;
    // The smallest rectangle (points) holding the pixels of the rectangle that differ
    // from the colour; empty when none does.
    CGRect boundsOfDiffering(const CGRect& rect, CGPixel colour, int tolerance = 24) const;
    // Writes the picture as <name>.png and answers the path ("" when it could not).
    std::string save(const std::string& name) const;

private:
    CGImageRef image_;
    double scale_ = 1;
};
