// The cell of QDTableItem rows: draws the item's separator lines (a dark and a grey
// one-point line at the top, at the bottom, or both, across the whole width) and
// shows the checked mark of a checked item 20 points from the right edge of the
// content view, centred vertically. The mark is made for the first checked item and
// afterwards only shown or hidden. Rows are 46 points high.
#pragma once

#include <memory>

#include "Libraries/QDUI/Views/QDTableItem.h"
#include "Platform/TableFramework/Cells/TableViewCell.h"

class UIImageView;

class QDTableViewCell : public TableViewCell {
    QD_CLASS(QDTableViewCell, TableViewCell)
public:
    static constexpr double kRowHeight = 46;
    static constexpr double kCheckedMarkRightMargin = 20;

    QDTableViewCell() = default;
    // A cell of the given style (subtitle and value cells of the app).
    explicit QDTableViewCell(UITableViewCellStyle style) : TableViewCell(style) {}

    // The item last given, when it is a QDTableItem.
    const std::shared_ptr<QDTableItem>& item() const { return item_; }
    // The mark of checked items, nil until the first one.
    const std::shared_ptr<UIImageView>& checkedImage() const { return checkedImage_; }

    void setObject(std::shared_ptr<NSObject> object) override;
    void layoutSubviews() override;
    void drawRect(const CGRect& rect) override;
    double tableViewRowHeightForObject(UITableView* tableView, const std::shared_ptr<NSObject>& object) const override;

private:
    void placeCheckedImage();

    std::shared_ptr<QDTableItem> item_;
    std::shared_ptr<UIImageView> checkedImage_;
};
