// Measuring and drawing texts with a font (the string additions of the platform).
// Every size is measured by the installed TextMeasurer and rounded up to whole points.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "Platform/CoreGraphics/CGGeometry.h"
#include "Platform/UIKit/TextMeasurer.h"
#include "Platform/UIKit/UIFont.h"

class CGContext;

enum UITextAlignment { UITextAlignmentLeft = 0, UITextAlignmentCenter = 1, UITextAlignmentRight = 2 };

// No line is measured wider than this: no screen or drawing surface shows a wider one.
constexpr CGFloat kUIMaxLineWidth = 16384;

// The size of the text on one line (no wider than kUIMaxLineWidth).
CGSize sizeWithFont(std::string_view text, const UIFont& font);
// One line no wider than width; a longer text is cut as the mode says.
CGSize sizeWithFontForWidthLineBreakMode(std::string_view text, const UIFont& font, CGFloat width, UILineBreakMode mode);
// Wrapped (word wrap) to the width; as many lines as fit in the height (at least one).
CGSize sizeWithFontConstrainedToSize(std::string_view text, const UIFont& font, CGSize size);
CGSize sizeWithFontConstrainedToSizeLineBreakMode(std::string_view text, const UIFont& font, CGSize size,
                                                  UILineBreakMode mode);
// One line: the font is made smaller, down to minFontSize, until the text fits the
// width; actualFontSize (when given) receives the size used.
CGSize sizeWithFontMinFontSizeActualFontSizeForWidthLineBreakMode(std::string_view text, const UIFont& font,
                                                                  CGFloat minFontSize, CGFloat* actualFontSize,
                                                                  CGFloat width, UILineBreakMode mode);

// A laid-out line: its text (cut with "…" where the mode truncates) and width.
struct UITextLayoutLine {
    std::string text;
    CGFloat width = 0;
};
// The lines of a text in a box: wrapped to the box's width (one line when
// maxLines is 1), at most maxLines lines (0: as many as fit in the height; a
// height of 0 or less does not limit). The last line kept is cut as the mode says
// when text remains.
std::vector<UITextLayoutLine> layoutTextInSize(std::string_view text, const UIFont& font, CGSize size,
                                               UILineBreakMode mode, int maxLines);
// The text cut to fit one line of the width with "…" at the tail, head or middle.
std::string truncateLine(std::string_view text, const UIFont& font, CGFloat width, UILineBreakMode mode);

// Drawing goes through the renderer's text drawer; without one nothing is drawn.
// Both answer the size the text takes.
struct UITextDrawRequest {
    std::string text;
    const UIFont* font = nullptr;
    CGRect rect;
    UILineBreakMode lineBreakMode = UILineBreakModeWordWrap;
    UITextAlignment alignment = UITextAlignmentLeft;
};
using UITextDrawer = std::function<void(CGContext& ctx, const UITextDrawRequest& request)>;
void setTextDrawer(UITextDrawer drawer);
CGSize drawAtPointWithFont(std::string_view text, CGPoint point, const UIFont& font);
CGSize drawInRectWithFontLineBreakModeAlignment(std::string_view text, const CGRect& rect, const UIFont& font,
                                                 UILineBreakMode mode, UITextAlignment alignment);
