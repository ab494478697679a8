/*
 * Feeds the search model's items into the shared item-list arrangement.
 */
#include "QDXItemSearchDataSource.h"

#include "QDKAPIItemSearchModel.h"

QD_IMPLEMENT_CLASS(QDXItemSearchDataSource)

QDXItemListDataSource::ItemList QDXItemSearchDataSource::itemList() {
    auto model = std::dynamic_pointer_cast<QDKAPIItemSearchModel>(this->model());
    return model ? model->itemList() : ItemList{};
}
