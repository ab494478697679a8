// The tips of a new card's answer, one block under the other in a column 290
// points wide: the heading "提示：" (12 points), then each tip in the 12-point
// system font, as many 17-point lines as its one-line width needs in the column.
// Without tips the view stays empty. getHeight tells how high the blocks are, so
// the owner can put the view's bottom where it wants it.
#pragma once

#include <memory>

#include "Platform/UIKit/UIView.h"

class SPNewCardInfo;

class SPTipsView : public UIView {
    QD_CLASS(SPTipsView, UIView)
public:
    static constexpr double kWidth = 290;
    static constexpr double kHeadingHeight = 12;
    static constexpr double kLineHeight = 17;
    static constexpr double kFontSize = 12;
    static constexpr const char* kHeading = "提示：";

    SPTipsView() = default;
    // initWithMessage:frame:.
    SPTipsView(const std::shared_ptr<SPNewCardInfo>& info, const CGRect& frame);

    // The height the heading and the tips take (0 without tips).
    int getHeight() const { return yOffset_; }

private:
    int yOffset_ = 0;
};
