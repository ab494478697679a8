// The thin bar over the item-detail home's pages: a 4-point track whose marker shows
// where the shown item lies in the list (its x is the index's share of the width, its
// width the width over the total, at least 4 points). The marker slides to a new place
// in 0.3 s at the next layout; a total of 0 (an empty list) hides the marker.
//
//   auto bar = std::make_shared<QDXItemDetailListProgressBar>();
//   bar->setTotalCount(10);      // only stores: lay out yourself
//   bar->setCurrentIndex(3);     // stores a changed index and asks for layout
#pragma once

#include <memory>

#include "Platform/UIKit/UIView.h"

class QDXItemDetailListProgressBar : public UIView {
    QD_CLASS(QDXItemDetailListProgressBar, UIView)
public:
    static constexpr double kBarWidth = 200;
    static constexpr double kBarHeight = 4;
    static constexpr double kMinimumMarkerWidth = 4;
    static constexpr double kMarkerDuration = 0.3;

    // init: (0, 0, 200, 4), white at alpha 0.06, total 1, index 0.
    QDXItemDetailListProgressBar();

    int totalCount() const { return totalCount_; }
    void setTotalCount(int count) { totalCount_ = count; }
    int currentIndex() const { return currentIndex_; }
    void setCurrentIndex(int index);
    const std::shared_ptr<UIView>& currentItemIndicator() const { return currentItemIndicator_; }

    // The marker's frame for the current width, index and total (zero size for no total).
    CGRect markerFrame() const;

    void layoutSubviews() override;

private:
    std::shared_ptr<UIView> currentItemIndicator_;
    int totalCount_ = 1;
    int currentIndex_ = 0;
};
