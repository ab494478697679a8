// A row of the search history under the search field: the stored entry ("宝贝:耳机")
// as its title, shown by QDXSearchHistoryCell.
#pragma once

#include "Libraries/QDUI/Views/QDTitleTableItem.h"

class QDXSearchHistoryItem : public QDTitleTableItem {
    QD_CLASS(QDXSearchHistoryItem, QDTitleTableItem)
public:
    QDXSearchHistoryItem() = default;
};
