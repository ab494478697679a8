// The browsing history's type row (63 high): its text ("  宝贝", "  店铺") in white, in
// the app's main font of 24 points, over the table's dark background; no selection.
#pragma once

#include <memory>

#include "Platform/TableFramework/Cells/TableViewCell.h"

class UILabel;

class QDXBrowsingHistoryTypeCell : public TableViewCell {
    QD_CLASS(QDXBrowsingHistoryTypeCell, TableViewCell)
public:
    static constexpr double kTypeRowHeight = 63;
    static constexpr double kTypeLabelWidth = 1024;
    static constexpr double kTypeFontSize = 24;

    QDXBrowsingHistoryTypeCell();

    const std::shared_ptr<UILabel>& titleLabel() const { return titleLabel_; }

    void setObject(std::shared_ptr<NSObject> object) override;
    double tableViewRowHeightForObject(UITableView* tableView, const std::shared_ptr<NSObject>& object) const override {
        return kTypeRowHeight;
    }

private:
    std::shared_ptr<UILabel> titleLabel_;
};
