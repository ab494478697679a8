// A list data source that shows icon items (QDIconTableItem and its subclasses) with
// QDIconTableViewCell and everything else as the framework's list does. The icon
// column itself uses QDListDataSource, whose table has the same row.
#pragma once

#include "Platform/TableFramework/DataSources/ListDataSource.h"

class QDIconTableDataSource : public ListDataSource {
    QD_CLASS(QDIconTableDataSource, ListDataSource)
public:
    using ListDataSource::ListDataSource;

    Class tableViewCellClassForObject(UITableView* tableView, const std::shared_ptr<NSObject>& object) override;
};
