// One deal of the deal-records tab, in five columns: buyer (nick over the buyer's
// credit icons), price paid (orange), quantity, payment time and bought SKU (one
// property per line). The SKU, time and quantity columns are 240, 160 and 80 wide in
// landscape and 140, 140 and 50 in portrait; buyer and price share the rest:
// G = trunc((W − (SKU + time + quantity + 20)) / 2) with W the table's width. A row is
// 60 high, or the SKU text's height + 20 when that is above 40.
//
// The widths are shared by all cells: each cell's layout sets them from the root
// controller's orientation and the row's width, and row heights are measured with the
// last ones set. A row narrower than the landscape widths need (a home category's
// pane) takes the portrait ones, so buyer and price keep at least 100 points; where even
// these leave less, the SKU column narrows (to 80 at the least).
#pragma once

#include <memory>

#include "Platform/TableFramework/Cells/TableViewCell.h"

class QDSellRecordItem;
class QDUserCreditView;
class UILabel;

class QDXItemSellRecordCell : public TableViewCell {
    QD_CLASS(QDXItemSellRecordCell, TableViewCell)
public:
    // The three fixed column widths and the share of the buyer and price columns.
    struct Columns {
        double sku = 200, time = 140, quantity = 50;  // before the first layout
        static Columns forLandscape(bool landscape);
        static Columns forRootOrientation();
        // The root orientation's widths, or the portrait ones where the landscape ones
        // would leave buyer and price less than kMinimumBuyerAndPriceWidth, with a
        // narrower SKU column where the portrait ones would too.
        static Columns forRootOrientationAndRowWidth(double rowWidth);
        // G for a row of that width.
        double buyerAndPriceWidth(double rowWidth) const;
    };
    static constexpr double kColumnGap = 10;
    static constexpr double kMinimumBuyerAndPriceWidth = 100, kMinimumSkuWidth = 80;
    static constexpr double kLabelHeight = 20;
    static constexpr double kBuyerBlockHeight = 46, kCreditOffset = 26;
    static constexpr double kTimeBlockHeight = 24;
    static constexpr double kSkuMeasureHeight = 999;
    static constexpr double kMinimumRowHeight = 60, kSkuRowPadding = 20, kSkuSingleRowLimit = 40;

    QDXItemSellRecordCell();

    // The widths all cells use now, and setting them.
    static const Columns& columns();
    static void setColumns(const Columns& columns);

    // (SKU width, row height) for the record; the size is not read.
    static CGSize sizeWithSellRecordItemConstrainedToSize(const std::shared_ptr<QDSellRecordItem>& record, CGSize size);
    // The height of a SKU text in the SKU column, and the row height for it.
    static double skuTextHeight(const std::string& skuText);
    static double rowHeightForSkuText(const std::string& skuText);

    const std::shared_ptr<QDSellRecordItem>& sellRecordItem() const { return sellRecordItem_; }
    const std::shared_ptr<UILabel>& buyerNameLabel() const { return buyerNameLabel_; }
    const std::shared_ptr<QDUserCreditView>& buyerCreditView() const { return buyerCreditView_; }
    const std::shared_ptr<UILabel>& priceLabel() const { return priceLabel_; }
    const std::shared_ptr<UILabel>& quatityLabel() const { return quatityLabel_; }
    const std::shared_ptr<UILabel>& timeLabel() const { return timeLabel_; }
    const std::shared_ptr<UILabel>& skuPropLabel() const { return skuPropLabel_; }

    // A different record is kept and shown.
    void setObject(std::shared_ptr<NSObject> object) override;
    void refreshDisplay();
    void layoutSubviews() override;
    double tableViewRowHeightForObject(UITableView* tableView, const std::shared_ptr<NSObject>& object) const override;

private:
    std::shared_ptr<QDSellRecordItem> sellRecordItem_;
    std::shared_ptr<UILabel> buyerNameLabel_;
    std::shared_ptr<QDUserCreditView> buyerCreditView_;
    std::shared_ptr<UILabel> priceLabel_, quatityLabel_, timeLabel_, skuPropLabel_;
};
