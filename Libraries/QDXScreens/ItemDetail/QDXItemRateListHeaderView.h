// The filter header of the rates tab (54 high as the screen lays it out): four buttons
// "全  部", "好  评", "中  评", "差  评" (80 × 50 at y 2, x 0, 100, 200, 300) on white
// 252, an orange indicator 82 × 6 under the chosen one that moves there in 0.3 s, a
// separator 2 high along the bottom, and the counts of good, neutral and bad rates
// beside their buttons ("(7)", "(99+)" from 100 on; nothing below 1).
//
// The header is made with a zero frame: the separator and the indicator keep their
// distance from the bottom edge as it grows (separator at y 52, indicator at y 48 in
// a 54-point header).
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "Platform/UIKit/UIView.h"

class UIButton;

class QDXItemRateListHeaderView : public UIView {
    QD_CLASS(QDXItemRateListHeaderView, UIView)
public:
    // Kinds: 0 all, 1 good, 2 neutral, 3 bad.
    static constexpr int kAllRates = 0, kGoodRates = 1, kMediumRates = 2, kBadRates = 3;
    static constexpr double kBackgroundWhite = 252.0 / 255;
    static constexpr double kButtonWidth = 80, kButtonHeight = 50, kButtonTop = 2, kButtonStep = 100;
    static constexpr double kButtonTitleInset = 6;
    static constexpr double kTitleWhite = 0.4;
    static constexpr double kSeparatorHeight = 2;
    static constexpr double kIndicatorWidth = 82, kIndicatorHeight = 6;
    static constexpr double kIndicatorDuration = 0.3;
    static constexpr int64_t kGoodCountTag = 211, kMediumCountTag = 212, kBadCountTag = 213;
    static constexpr double kGoodCountX = 146, kMediumCountX = 246, kBadCountX = 346, kCountY = 18;
    static constexpr int32_t kCountLimit = 100;

    QDXItemRateListHeaderView() : QDXItemRateListHeaderView(CGRectZero) {}
    // initWithFrame: builds the buttons, the separator and the indicator, then selects "all".
    explicit QDXItemRateListHeaderView(const CGRect& frame);

    // Adds the target's action (a registered selector taking the button) to all four
    // buttons for touch-up-inside, after the header's own.
    void addTargetAction(NSObject* target, const std::string& action);
    // Moves the indicator under the button in 0.3 s and sets selectedType (3 for any
    // sender that is not the all, good or neutral button). Registered as "selectRateType:".
    void selectRateType(const std::shared_ptr<NSObject>& sender);

    void setGoodRateNumber(int32_t count);
    void setMediumRateNumber(int32_t count);
    void setBadRateNumber(int32_t count);
    // "(n)" below 100, else "(99+)".
    static std::string countText(int32_t count);

    int selectedType() const { return selectedType_; }
    const std::shared_ptr<UIButton>& allRateButton() const { return allRateButton_; }
    const std::shared_ptr<UIButton>& goodRateButton() const { return goodRateButton_; }
    const std::shared_ptr<UIButton>& mediumRateButton() const { return mediumRateButton_; }
    const std::shared_ptr<UIButton>& badRateButton() const { return badRateButton_; }
    const std::shared_ptr<UIView>& selectionIndicator() const { return selectionIndicator_; }
    const std::shared_ptr<UIView>& separator() const { return separator_; }

private:
    std::shared_ptr<UIButton> makeButton(const char* title, int index);
    void setCountLabel(int32_t count, int64_t tag, double x);

    std::shared_ptr<UIView> selectionIndicator_;
    int selectedType_ = kAllRates;
    std::shared_ptr<UIButton> allRateButton_, goodRateButton_, mediumRateButton_, badRateButton_;
    std::shared_ptr<UIView> separator_;
};
