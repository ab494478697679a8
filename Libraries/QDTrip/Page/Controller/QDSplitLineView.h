// A dashed divider: draws the picture "pecked-line.png" tiled over the view from its
// origin at the picture's own size. Nothing is drawn without the picture.
#pragma once

#include "Platform/UIKit/UIView.h"

class QDSplitLineView : public UIView {
    QD_CLASS(QDSplitLineView, UIView)
public:
    static constexpr const char* kPatternImage = "pecked-line.png";

    QDSplitLineView() : QDSplitLineView(CGRectZero) {}
    explicit QDSplitLineView(const CGRect& frame);
    void drawRect(const CGRect& rect) override;
};
