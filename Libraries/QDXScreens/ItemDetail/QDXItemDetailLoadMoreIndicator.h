// The sign past the last page of the item-detail home: an arrow over a line of text.
// Unarmed it reads "向左拉刷新..." with the arrow upright; armed (the page pulled far
// enough that letting go loads more) it reads "松开加载更多..." with the arrow turned
// by π. Each change turns the arrow in 0.1 s.
#pragma once

#include <memory>

#include "Platform/UIKit/UIView.h"

class UIImageView;
class UILabel;

class QDXItemDetailLoadMoreIndicator : public UIView {
    QD_CLASS(QDXItemDetailLoadMoreIndicator, UIView)
public:
    static constexpr const char* kArrowURL = "bundle://detail_loadmore_arrow.png";
    static constexpr const char* kPullText = "向左拉刷新...";
    static constexpr const char* kReleaseText = "松开加载更多...";
    static constexpr double kTurnDuration = 0.1;

    // init: initWithFrame: (0, 0, 100, 100).
    QDXItemDetailLoadMoreIndicator();
    explicit QDXItemDetailLoadMoreIndicator(const CGRect& frame);

    bool loadMoreTriggered() const { return loadMoreTriggered_; }
    void setLoadMoreTriggered(bool triggered);

    const std::shared_ptr<UIImageView>& arrowView() const { return arrowView_; }
    const std::shared_ptr<UILabel>& textLabel() const { return textLabel_; }

private:
    std::shared_ptr<UIImageView> arrowView_;
    std::shared_ptr<UILabel> textLabel_;
    bool loadMoreTriggered_ = false;
};
