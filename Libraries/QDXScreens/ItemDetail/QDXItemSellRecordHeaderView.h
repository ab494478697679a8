// The fixed header of the deal-records tab (86 high as the screen lays it out): the
// tip line at y 6 — "原价:", the item's price in orange, then why paid prices differ —
// the five column titles at y 48, each over its row column (the widths of
// QDXItemSellRecordCell for the root orientation), and a separator 2 high along the
// bottom. Made with a zero frame: the separator keeps to the bottom edge as it grows.
#pragma once

#include <memory>
#include <string>

#include "Libraries/QDSDK/Classes/Models/QDDataItemSupport.h"
#include "Libraries/QDXScreens/ItemDetail/QDXItemSellRecordCell.h"
#include "Platform/UIKit/UIView.h"

class UILabel;

class QDXItemSellRecordHeaderView : public UIView {
    QD_CLASS(QDXItemSellRecordHeaderView, UIView)
public:
    static constexpr double kTipTop = 6;
    static constexpr double kTitleTop = 48;
    static constexpr double kSeparatorHeight = 2;
    static constexpr double kTipWhite = 136.0 / 255;
    static constexpr double kTitleWhite = 0.4;
    static constexpr const char* kPriceTip = "原价:";
    static constexpr const char* kDifferenceTip = "元 拍下价格的不同可能由促销打折引起，详情可以咨询卖家";

    // initWithPrice:
    explicit QDXItemSellRecordHeaderView(const QDText& price = std::nullopt);

    const std::shared_ptr<UILabel>& tip1Label() const { return tip1Label_; }
    const std::shared_ptr<UILabel>& tip2Label() const { return tip2Label_; }
    const std::shared_ptr<UILabel>& tip3Label() const { return tip3Label_; }
    const std::shared_ptr<UILabel>& buyerLabel() const { return buyerLabel_; }
    const std::shared_ptr<UILabel>& priceLabel() const { return priceLabel_; }
    const std::shared_ptr<UILabel>& quatityLabel() const { return quatityLabel_; }
    const std::shared_ptr<UILabel>& timeLabel() const { return timeLabel_; }
    const std::shared_ptr<UILabel>& skuPropLabel() const { return skuPropLabel_; }
    const std::shared_ptr<UIView>& separtor() const { return separtor_; }
    const QDXItemSellRecordCell::Columns& columns() const { return columns_; }

    // The column widths for the root orientation, then the titles over the columns.
    void layoutSubviews() override;

private:
    std::shared_ptr<UILabel> tip1Label_, tip2Label_, tip3Label_;
    std::shared_ptr<UILabel> buyerLabel_, priceLabel_, quatityLabel_, timeLabel_, skuPropLabel_;
    std::shared_ptr<UIView> separtor_;
    QDXItemSellRecordCell::Columns columns_;
};
