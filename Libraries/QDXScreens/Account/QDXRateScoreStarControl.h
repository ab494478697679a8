// A row of n stars, 30 points each, 30·n by 30. Tapping an unlit star lights every star
// up to it; tapping a lit one puts it and those after it out. staredIndex is the index
// of the last lit star, -1 while none is. The control sends no events: its owner reads
// staredIndex when it needs the value.
#pragma once

#include <memory>
#include <vector>

#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UIControl.h"

class QDXRateScoreStarControl : public UIControl {
    QD_CLASS(QDXRateScoreStarControl, UIControl)
public:
    static constexpr double kStarSide = 30;
    static constexpr const char* kStarImageURL = "bundle://rate_star.png";
    static constexpr const char* kUnstarImageURL = "bundle://rate_unstar.png";

    QDXRateScoreStarControl() : QDXRateScoreStarControl(0) {}
    // initWithStarCount:
    explicit QDXRateScoreStarControl(int starCount);

    int starCount() const { return starCount_; }
    int staredIndex() const { return staredIndex_; }
    void setStaredIndex(int index) { staredIndex_ = index; }
    const std::vector<std::shared_ptr<UIButton>>& starButtonArray() const { return starButtonArray_; }

    // _starAction: (a star's touch-up-inside).
    void starAction(const std::shared_ptr<NSObject>& sender);

private:
    std::shared_ptr<UIButton> makeStarButton();

    int starCount_ = 0;
    int staredIndex_ = -1;
    std::vector<std::shared_ptr<UIButton>> starButtonArray_;
};
