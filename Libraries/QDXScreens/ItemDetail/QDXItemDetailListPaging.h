// How the item-detail home reads the list model that opened it: the items it pages
// over, the number of columns of its strip and whether the list has further pages,
// by the model's class, tested in this order:
//
//   favourites            favoriteItemList        count (+1 while more)   not isFinishLoadFav
//   item search, shop     itemList                count (+1 while more)   hasNextPage
//   none (one id)         the candidate list      0                       never
//   cart                  the candidate list      count                   never
//   bought trades         the candidate list      count (+1 while more)   pageNo × pageSize < totalResults
//   page pagination       itemObjectList          table's totalCount (+1) the table's hasNextPage
//   page                  itemObjectList          count                   never
//   group buying (3)      items, converted        1000 until finished     not finished
//   any other             none                    0                       never
//
// A data item is an item id text or a QDWapItem. Group-buying items become new
// QDWapItems on every read, priced "%0.2f" of activity_price fen / 100 in double.
#pragma once

#include <memory>
#include <vector>

#include "Platform/Runtime/Value.h"

class Model;
class QDSwarmItem;
class QDWapItem;
class QDXItemDetailDataListModel;

namespace QDXItemDetailListPaging {

// The strip's columns of a group-buying list that has not loaded everything.
inline constexpr unsigned kUnfinishedSwarmColumns = 1000;

std::vector<Value> dataItems(Model* model, const QDXItemDetailDataListModel* candidates);
unsigned numberOfColumns(Model* model, const QDXItemDetailDataListModel* candidates);
// The list has further pages to ask for with load:more:.
bool hasMore(Model* model);
// The list model loads (request models: also while their request is on its way).
bool isLoading(Model* model);
// A group-buying item as a list item (item_id, title, price, pic_url).
std::shared_ptr<QDWapItem> wapItemWithSwarmItem(const QDSwarmItem& item);

}  // namespace QDXItemDetailListPaging
