// What the platform draws for its own controls beyond their layers and drawRect:
// the spinner of an activity indicator, the switch, the page dots, the glyphs of
// the detail, info and add buttons, the pressed look of rounded-rectangle buttons,
// the chevron and check mark of table cell accessories, the border styles and caret
// of text fields and the separator lines of tables. The layer renderer calls it for
// every view it draws.
#pragma once

class CGContext;
class UIView;

class PlatformViewPainter {
public:
    // Under the view's drawRect (text field borders), in the view's own space.
    static void paintBackground(UIView& view, CGContext& ctx);
    // Below the view's subviews, after its drawRect.
    static void paintContent(UIView& view, CGContext& ctx);
    // Above the subviews (table separators).
    static void paintOverlay(UIView& view, CGContext& ctx);
    // The view shows something that changes with time by itself (a spinning
    // indicator, an image view playing its images).
    static bool changesWithTime(const UIView& view);
};
