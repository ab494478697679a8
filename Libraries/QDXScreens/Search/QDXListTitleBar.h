// The title bar of the result lists (items and shops): 70 points on the dark ground
// with the list's title in the 24-point title font and the result count after it, and
// the sort buttons of the bar at its right (69 × 33, small grey titles over the
// entry's pictures).
#pragma once

#include <memory>
#include <string>

#include "Platform/CoreGraphics/CGGeometry.h"
#include "Platform/Runtime/Value.h"

class UIButton;
class UILabel;
class UIView;

struct QDXListTitleBar {
    static constexpr double kHeight = 70;
    static constexpr double kTitleFontSize = 24;
    static constexpr CGRect kTitleLabelFrame{{20, 20}, {100, 20}};
    static constexpr CGRect kCountLabelFrame{{120, 30}, {200, 20}};
    static constexpr double kCountGap = 10;
    static constexpr double kTitleToSortBarGap = 30;
    static constexpr CGSize kSortSegmentSize{69, 33};
    static constexpr double kSortBarY = 14;
    // The space between a sort title and its arrow.
    static constexpr double kSortArrowSpace = 4;
    static constexpr double kSortTitleWhite = 136.0 / 255;
    static constexpr const char* kSortDividerImageURL = "bundle://sort_segment_divider.png";

    std::shared_ptr<UIView> view;
    std::shared_ptr<UILabel> titleLabel, countLabel;

    // The bar as wide as the list, following its width, with both labels.
    static QDXListTitleBar barWithWidthTitle(double width, const std::string& title);
    // Fits both labels; narrows the title so that title, count and a 30-point gap fit
    // before sortBarX; the count 10 points after the title.
    static void layOutLabels(UILabel& titleLabel, UILabel& countLabel, double sortBarX);
    // A sort button of the entry ("title", "backgroundImage", "selectedBackgroundImage",
    // "buttonImage"); button 0 starts selected.
    static std::shared_ptr<UIButton> sortButtonWithInfo(const Value& info, int index);
    // A sort button entry: the title, the segment pictures of the part ("left", "center",
    // "right": "bundle://sort_segment_<part>_background.png" and "_selected.png") and
    // the button's picture.
    static Value sortButtonEntry(const char* title, const char* part, const char* buttonImage);
};
