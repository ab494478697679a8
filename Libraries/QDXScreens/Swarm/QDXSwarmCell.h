// A row of the group-buying list: up to three items side by side (QDXSwarmItemView,
// 256 points each) in a one-line layout without spacing. A row of fewer items shows
// only that many views; the same cell shows three again for a full row. Every row is
// 321 points high. Main thread only.
#pragma once

#include <memory>

#include "Platform/TableFramework/Cells/TableViewCell.h"

class QDViewsLayout;

class QDXSwarmCell : public TableViewCell {
    QD_CLASS(QDXSwarmCell, TableViewCell)
public:
    static constexpr double kRowHeight = 321;
    static constexpr CGRect kItemViewsFrame{{0, 0}, {1024, 320}};
    static constexpr size_t kItemViewCount = 3;

    QDXSwarmCell();

    // Made on first use with three empty item views, in the content view.
    std::shared_ptr<QDViewsLayout> itemViews();

    // A QDXSwarmListRow: as many item views as entries, each showing its item; other
    // objects leave the views as they are.
    void setObject(std::shared_ptr<NSObject> object) override;
    double tableViewRowHeightForObject(UITableView* tableView, const std::shared_ptr<NSObject>& object) const override;

private:
    std::shared_ptr<QDViewsLayout> itemViews_;
};
