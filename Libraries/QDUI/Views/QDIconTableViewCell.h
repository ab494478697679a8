// The cell of an icon column row (QDIconTableItem): the icon centred in a 72-point
// row, a small white marker line under its left edge, and the item's loading picture,
// hidden except while the icon is being selected.
//
// Selected (cellStatus 1), the icon stands 8 points right of the centre, which uncovers
// the marker; normal (2) it is centred and covers it. animateForPush moves icon and
// loading picture right in 0.3 s while the loading picture, shown for the move, turns
// by 3.14 radians; animateForPop moves the icon back in 0.3 s and then puts the loading
// picture back in the middle, unturned.
//
// Registered under its name (the list data sources map icon items to it by name).
#pragma once

#include <cstdint>
#include <memory>

#include "Platform/TableFramework/Cells/TableViewCell.h"

class QDIconTableItem;
class UIImageView;

class QDIconTableViewCell : public TableViewCell {
    QD_CLASS(QDIconTableViewCell, TableViewCell)
public:
    static constexpr int32_t kCellStatusSelected = 1;
    static constexpr int32_t kCellStatusNormal = 2;
    static constexpr double kRowHeight = 72;
    static constexpr double kSelectedShift = 8;
    static constexpr double kAnimationDuration = 0.3;
    static constexpr double kLoadingTurn = 3.14;
    static constexpr double kMarkerWidth = 8, kMarkerHeight = 3;

    QDIconTableViewCell();
    QDIconTableViewCell(UITableViewCellStyle style, std::string reuseIdentifier);

    int32_t cellStatus() const { return cellStatus_; }
    const std::shared_ptr<QDIconTableItem>& iconItem() const { return iconItem_; }
    const std::shared_ptr<UIImageView>& iconImageView() const { return iconImageView_; }
    const std::shared_ptr<UIImageView>& loadingImageView() const { return loadingImageView_; }
    const std::shared_ptr<UIView>& leftLineView() const { return leftLineView_; }

    // Nothing when already selected (push) or normal (pop).
    void animateForPush();
    void animateForPop();

    // The same object again changes nothing; otherwise the item's pictures, laid out at once.
    void setObject(std::shared_ptr<NSObject> object) override;
    void layoutSubviews() override;
    // 72 for every row.
    double tableViewRowHeightForObject(UITableView* tableView, const std::shared_ptr<NSObject>& object) const override;

private:
    void build();

    std::shared_ptr<UIImageView> iconImageView_;
    std::shared_ptr<UIImageView> loadingImageView_;
    std::shared_ptr<UIView> leftLineView_;
    std::shared_ptr<QDIconTableItem> iconItem_;
    int32_t cellStatus_ = kCellStatusNormal;
};
