// The sectioned data source of the app's screens: QDTableCaptionItem rows (exactly that
// class) are shown by QDTableCaptionItemCell and QDTableControlItem rows by
// QDTableControlCell; everything else by the framework's own mapping.
#pragma once

#include "Platform/TableFramework/DataSources/SectionedDataSource.h"

class QDSectionedDataSource : public SectionedDataSource {
    QD_CLASS(QDSectionedDataSource, SectionedDataSource)
public:
    using SectionedDataSource::SectionedDataSource;

    Class tableViewCellClassForObject(UITableView* tableView, const std::shared_ptr<NSObject>& object) override;
};
