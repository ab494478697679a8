// The root view of the item-detail screens whose containers size them after the
// appearance calls (the home, the item page's tab bar): a change of its laid-out size
// runs sizeChanged, so the screen lays itself out again.
#pragma once

#include <functional>

#include "Platform/UIKit/UIView.h"

class QDXItemDetailRootView : public UIView {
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
