// Draws layer trees on cairo: what CALayer::renderInContext does once installed,
// and what the screen and snapshots are made of. Each layer is drawn as it is seen
// now (the presentation values of its running animations): hidden layers and
// layers without opacity are left out; a layer with opacity below 1 is drawn as a
// group and blended; its shadow (blurred from what it draws), background colour or
// pattern, corner radius, clip to bounds, contents by gravity, drawing of its view
// (drawRect, clipped to the bounds, then the platform's look of the control),
// sublayers by z position and then order, and border are drawn in that order.
// Sublayers are placed by position, anchor point and transform; a transform with
// perspective is drawn through its plane homography.
#pragma once

class CALayer;
class CGContext;

class LayerRenderer {
public:
    // Installs the renderer behind CALayer::renderInContext and the Pango text drawer
    // behind the UI kit's string drawing.
    static void install();
    // The layer and its sublayers in the layer's own space (its bounds).
    static void drawLayer(CALayer& layer, CGContext& ctx);
    // The layer placed in its superlayer's space (a window's layer: in screen space).
    static void drawPlacedLayer(CALayer& layer, CGContext& ctx);
    // The last drawing showed something that moves by itself (a running animation, a
    // spinning indicator, an image view playing images): it must be drawn again soon.
    static bool lastDrawingChangesWithTime();
};
