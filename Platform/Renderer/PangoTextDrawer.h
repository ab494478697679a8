// Draws the texts of labels, buttons, text fields and custom views (the UI kit's
// text drawer) with Pango on the context's cairo surface. The lines are those the
// installed text measurer lays out (the same wrapping and truncation that sized the
// view), each set with the measurer's Pango context when the measurer is the Pango
// one, so that what is laid out is what is drawn. Text takes the context's fill
// colour and alpha.
//
// The runs of laid-out attributed text (CTFrame::draw) are drawn here too: each run
// in its font (Helvetica 12 without one), its foreground colour (black without one)
// and underline, its baseline at the point the frame gives. Frames use the text
// layout's upward y, so a view flips its context before drawing one; the glyphs are
// set upright in that flipped space. Runs held by a run delegate are left to the
// view (they stand for pictures and the like).
#pragma once

#include "Platform/UIKit/UIStringDrawing.h"

class CTRun;
class NSAttributedString;
class PangoTextMeasurer;

class PangoTextDrawer {
public:
    // Installs the drawer behind the UI kit's string drawing.
    static void install();
    static void draw(CGContext& ctx, const UITextDrawRequest& request);
    static void drawRun(CGContext& ctx, const NSAttributedString& text, const CTRun& run, CGPoint baselineOrigin);

private:
    // The measurer whose Pango context sets the glyphs.
    static PangoTextMeasurer& pangoMeasurer();
};
