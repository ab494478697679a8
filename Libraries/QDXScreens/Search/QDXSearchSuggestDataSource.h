// The keyword suggestions under the search field, over a QDKeyWordSuggestModel: after
// every load one QDSearchSuggestItem per suggestion, in order, with the keyword as
// caption and "约<count>" as text, shown by QDSearchSuggestItemCell.
#pragma once

#include "Libraries/QDUI/Controllers/QDListDataSource.h"

class QDXSearchSuggestDataSource : public QDListDataSource {
    QD_CLASS(QDXSearchSuggestDataSource, QDListDataSource)
public:
    static constexpr const char* kCountFormat = "约%@";

    QDXSearchSuggestDataSource() = default;

    void tableViewDidLoadModel(UITableView* tableView) override;
    Class tableViewCellClassForObject(UITableView* tableView, const std::shared_ptr<NSObject>& object) override;
};
