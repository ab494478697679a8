// Shows a TableSettingsItem: the caption small above, the value text under it.
#pragma once

#include "Platform/TableFramework/Cells/TableLinkedItemCell.h"

class TableSettingsItemCell : public TableLinkedItemCell {
    QD_CLASS(TableSettingsItemCell, TableLinkedItemCell)
public:
    TableSettingsItemCell();
    void setObject(std::shared_ptr<NSObject> object) override;
    double tableViewRowHeightForObject(UITableView* tableView, const std::shared_ptr<NSObject>& object) const override;
};
