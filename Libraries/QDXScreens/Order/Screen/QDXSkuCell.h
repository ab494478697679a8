// The left pane's SKU row: 36 high, the value centred in white small type on the tag
// picture (132 x 30 at (20, 3), behind everything).
#pragma once

#include <memory>

#include "Platform/TableFramework/Cells/TableTextItemCell.h"

class UIImageView;

class QDXSkuCell : public TableTextItemCell {
    QD_CLASS(QDXSkuCell, TableTextItemCell)
public:
    static constexpr double kRowHeight = 36;
    static constexpr CGRect kTagFrame{{20, 3}, {132, 30}};
    static constexpr double kTextX = 26;
    static constexpr double kTextWidthLoss = 68;
    static constexpr const char* kTagImageURL = "bundle://auction_info_sku_background.png";

    QDXSkuCell();
    const std::shared_ptr<UIImageView>& tagImageView() const { return tagImageView_; }

    void setObject(std::shared_ptr<NSObject> object) override;
    void layoutSubviews() override;
    double tableViewRowHeightForObject(UITableView*, const std::shared_ptr<NSObject>&) const override {
        return kRowHeight;
    }

private:
    std::shared_ptr<UIImageView> tagImageView_;
};
