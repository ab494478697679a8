// The tip bar on top of the card carousel, 50 points high across it, on
// RGB (230, 225, 220). Its contents are made again on each update:
//
//   type 1 (a saved card in the middle): "您可以选择快捷支付(含链卡)" and, right of
//          the text, the "backnumber" badge with the number of saved cards in white;
//   type 2 (any other face): the "fastpay" picture and "(含链卡):免开通，有卡就能付！".
#pragma once

#include <memory>

#include "Platform/UIKit/UIView.h"

class UIImageView;
class UILabel;

class SPScrollCardTipinfo : public UIView {
    QD_CLASS(SPScrollCardTipinfo, UIView)
public:
    static constexpr double kHeight = 50;
    static constexpr double kLeft = 20;
    static constexpr double kBadgeTop = 5;
    static constexpr double kBadgeGap = 3;
    static constexpr double kFastPayGap = 10;
    static constexpr double kTextFontSize = 14;
    static constexpr const char* kSavedCardText = "您可以选择快捷支付(含链卡)";
    static constexpr const char* kQuickPayText = "(含链卡):免开通，有卡就能付！";

    SPScrollCardTipinfo() : SPScrollCardTipinfo(CGRectZero) {}
    explicit SPScrollCardTipinfo(const CGRect& frame);

    // Replaces the contents with those of the type (1 or 2) and the count.
    void reloadWithTypeCount(int type, int count);

    int type() const { return type_; }
    // The text label, and the badge with its count (type 1 only).
    const std::shared_ptr<UILabel>& textLabel() const { return textLabel_; }
    const std::shared_ptr<UIImageView>& imageView() const { return imageView_; }
    const std::shared_ptr<UILabel>& countLabel() const { return countLabel_; }

private:
    int type_ = 0;
    std::shared_ptr<UILabel> textLabel_, countLabel_;
    std::shared_ptr<UIImageView> imageView_;
};
