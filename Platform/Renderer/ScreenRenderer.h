// The display as a person sees it: every visible window from the lowest level up
// (the keyboard's and alert windows included), drawn in screen space and turned
// upright for the interface orientation, with the status bar along the top while
// it is shown. Pending layout runs first, as it would before the screen refreshes.
#pragma once

#include <string>

#include "Platform/CoreGraphics/CGImage.h"
#include "Platform/Renderer/DisplayGeometry.h"
#include "Platform/Runtime/NSError.h"

class CGContext;

class ScreenRenderer {
public:
    // Draws into a context the display's size (see DisplayGeometry::size).
    static void drawDisplay(CGContext& ctx, const DisplayGeometry& geometry);
    // An opaque image of the display now, at a scale (0: the main screen's).
    static CGImageRef renderDisplay(double scale = 0);
    // The same written to a PNG file.
    static Status writeDisplayPNG(const std::string& path, double scale = 0);
};
