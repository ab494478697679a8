// The row of service and promotion tags of an item (the "服务" row of the summary): a
// group buy shows one tag "蜂拼"; otherwise the mall icon (12 x 12) of a mall item, one
// 16 x 16 icon per guarantee (loaded from its address, "_24x24.jpg" appended for the
// view on a display that is not retina) and one tag per promotion name. Icons flow
// left to right, 6 points apart, in rows 19 points apart; after set-up the view is as
// high as its icons (0 without any).
//
//   auto icons = std::make_shared<QDKapiItemServiceIconView>(CGRectMake(0, 0, 220, 20));
//   icons->setupIconsFromItemDetail(model);
//   if (icons->frame().size.height > 0) ...
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "Platform/UIKit/UIView.h"

class QDInsetsLabel;
class QDKapiItemDetailModel;

class QDKapiItemServiceIconView : public UIView {
    QD_CLASS(QDKapiItemServiceIconView, UIView)
public:
    static constexpr const char* kSwarmTagText = "蜂拼";
    static constexpr const char* kMallIconURL = "bundle://auction_icon_mall.png";
    static constexpr const char* kGuaranteeDefaultImageName = "guarantee_default_icon.png";
    static constexpr const char* kNonRetinaIconSuffix = "_24x24.jpg";
    static constexpr double kMallIconSide = 12;
    static constexpr double kGuaranteeIconSide = 16;
    static constexpr double kIconGap = 6;
    static constexpr double kRowStep = 19;
    static constexpr double kTagFontSize = 11;
    static constexpr double kTagCornerRadius = 4;

    QDKapiItemServiceIconView() = default;
    explicit QDKapiItemServiceIconView(const CGRect& frame) : UIView(frame) {}

    const std::vector<std::shared_ptr<UIView>>& iconViews() const { return iconViews_; }

    // A tag with the text in white bold 11 on red-orange, rounded, sized to fit.
    static std::shared_ptr<QDInsetsLabel> promotionIconViewWithName(const std::string& name);
    void setupIconsFromItemDetail(const std::shared_ptr<QDKapiItemDetailModel>& model);
    void layoutSubviews() override;

private:
    void addIcon(std::shared_ptr<UIView> icon);

    std::vector<std::shared_ptr<UIView>> iconViews_;
};
