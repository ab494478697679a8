// The display as a person sees it: every visible window from the lowest level up
// (the keyboard's and alert windows included), drawn in screen space and turned
// upright for the interface orientation, with the status bar along the top while
// it is shown. Pending layout runs first, as it would before the screen refreshes.
//
// Frames are drawn into one surface that is kept from frame to frame (made anew only
// when the display's size or scale changes), so a frame allocates, clears and copies
// no bitmap; the window shows that surface and snapshots are written from it. A frame
// is drawn only when something may have changed since the surface was last drawn: a
// layer's value, tree, animation, layout or display request (CALayer::changeCount),
// something in the last frame that moves by itself, the display's orientation or
// scale, the status bar (shown or hidden, its clock's minute), or invalidateFrame.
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

    // Draws the display into the frame surface at a scale (0: the main screen's) and
    // answers the surface; nullptr when the display cannot be drawn.
    static CGContext* renderFrame(double scale = 0);
    // The same when something may have changed since the last frame (see above);
    // answers whether it drew.
    static bool renderFrameIfChanged(double scale = 0);
    // What the last frame drew; nullptr before the first.
    static CGContext* frameSurface();
    // The next renderFrameIfChanged draws (the window was uncovered, for instance).
    static void invalidateFrame();

    // An opaque image of the display now (a copy of a frame just drawn).
    static CGImageRef renderDisplay(double scale = 0);
    // A frame just drawn, written to a PNG file.
    static Status writeDisplayPNG(const std::string& path, double scale = 0);
};
