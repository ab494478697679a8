// The item search's result rows: the items of its QDKAPIItemSearchModel (the model the
// result screen sets), arranged as any item result list.
#pragma once

#include "QDXItemListDataSource.h"

class QDXItemSearchDataSource : public QDXItemListDataSource {
    QD_CLASS(QDXItemSearchDataSource, QDXItemListDataSource)
public:
    QDXItemSearchDataSource() = default;

    // The model's itemList (none while the model is not an item search model).
    ItemList itemList() override;
};
