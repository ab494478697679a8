// A screen's root view for containers that size it after the appearance calls (a pane of
// the main screen, the item-detail home): a change of its laid-out size runs sizeChanged,
// so the screen lays itself out again for the width it is given.
#pragma once

#include <functional>

#include "Platform/UIKit/UIView.h"

class QDSizeReportingView : public UIView {
public:
    using UIView::UIView;
    std::function<void()> sizeChanged;
    void layoutSubviews() override {
        UIView::layoutSubviews();
        if (bounds().size == laidOutSize_) return;
        laidOutSize_ = bounds().size;
        if (sizeChanged) sizeChanged();
    }

private:
    CGSize laidOutSize_{};
};
