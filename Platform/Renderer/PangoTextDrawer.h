// Draws the texts of labels, buttons, text fields and custom views (the UI kit's
// text drawer) with Pango on the context's cairo surface. The lines are those the
// installed text measurer lays out (the same wrapping and truncation that sized the
// view), each set with the measurer's Pango context when the measurer is the Pango
// one, so that what is laid out is what is drawn. Text takes the context's fill
// colour and alpha.
#pragma once

#include "Platform/UIKit/UIStringDrawing.h"

class PangoTextMeasurer;

class PangoTextDrawer {
public:
    // Installs the drawer behind the UI kit's string drawing.
    static void install();
    static void draw(CGContext& ctx, const UITextDrawRequest& request);

private:
    // The measurer whose Pango context sets the glyphs.
    static PangoTextMeasurer& pangoMeasurer();
};
