// What shrinking a one-line text to fit a width may cost
// (sizeWithFontMinFontSizeActualFontSizeForWidthLineBreakMode): the sizes it may take are the
// font's size, then a point less each step while above the smallest size, then the smallest
// (at least 1 point, at most the font's size); it answers the largest of them at which the text
// fits, else the smallest. The sizes are searched, not stepped (a text's width falls as its size
// falls), so finding the size measures a few of them whatever the sizes between.
//
// Kept out of UIStringDrawing.h so that adding this did not recompile every UI kit user.
#pragma once

#include <cstddef>

// The fonts the sizing of a text of this font size and smallest size makes at most, the
// font's own among them (each a font the text layer may meet for the first time).
size_t fontsToShrinkToFit(double pointSize, double minFontSize);
// The sizes below the font's own that the text may take: all texts of that font and smallest
// size together make no more fonts than these.
double sizesToShrinkThrough(double pointSize, double minFontSize);
