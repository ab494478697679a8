/*
 * Answers the item-detail home's questions about its list model by trying concrete model classes
 * with dynamic_cast in a fixed order, then reading that class's own list, counters or request.
 * numberOfColumns builds on dataItems and hasMore, and the three group-buying models share
 * listPagingSwarm for their items and finished flag. Nothing is cached, so every call reads the
 * model afresh and converts group-buying items again.
 */
#include "QDXItemDetailListPaging.h"

#include <cstdio>

#include "Libraries/QDPageKit/QDPageModel.h"
#include "Libraries/QDPageKit/QDPagePaginationDataModel.h"
#include "Libraries/QDPageKit/QDPageTable.h"
#include "Libraries/QDSDK/Classes/Models/QDSwarmItem.h"
#include "Libraries/QDSDK/Classes/Models/QDWapItem.h"
#include "Libraries/QDSDK/Classes/RequestModels/QDRequestModelSupport.h"
#include "Libraries/QDXScreens/Account/QDTradeHistoryModel.h"
#include "Libraries/QDXScreens/Cart/QDCartModel.h"
#include "Libraries/QDXScreens/Search/QDFavoriteItemListModel.h"
#include "Libraries/QDXScreens/Search/QDKAPIItemSearchModel.h"
#include "Libraries/QDXScreens/Search/QDKapiShopItemListModel.h"
#include "Libraries/QDXScreens/Swarm/QDSwarmAllSwarmModel.h"
#include "Libraries/QDXScreens/Swarm/QDSwarmCateItemsModel.h"
#include "Libraries/QDXScreens/Swarm/QDSwarmItemForCityModel.h"
#include "Platform/Foundation/NSDecimalNumber.h"
#include "QDXItemDetailDataListModel.h"

namespace QDXItemDetailListPaging {

namespace {

template <class List>
std::vector<Value> listPagingValues(const List& list) {
    std::vector<Value> values;
    values.reserve(list.size());
    for (const auto& item : list) values.emplace_back(item);
    return values;
}

// Null swarm items are dropped, so the result can be shorter than the source list, and each kept
// item becomes a new QDWapItem.
std::vector<Value> listPagingSwarmValues(const std::vector<std::shared_ptr<QDSwarmItem>>& items) {
    std::vector<Value> values;
    values.reserve(items.size());
    for (const auto& item : items)
        if (item) values.emplace_back(wapItemWithSwarmItem(*item));
    return values;
}

// Without a candidate model there is nothing to page over, so an empty list comes back.
std::vector<Value> listPagingCandidates(const QDXItemDetailDataListModel* candidates) {
    return candidates ? candidates->itemList() : std::vector<Value>{};
}

// A group-buying list: its items, and whether it has loaded everything.
bool listPagingSwarm(Model* model, std::vector<std::shared_ptr<QDSwarmItem>>* items, bool* finished) {
    // The first matching class of the three wins. items may be null to ask only for the finished
    // flag, but finished is always written, so every caller must pass it.
    if (auto city = dynamic_cast<QDSwarmItemForCityModel*>(model)) {
        if (items) *items = city->items();
        *finished = city->isloadingFinished();
        return true;
    }
    if (auto all = dynamic_cast<QDSwarmAllSwarmModel*>(model)) {
        if (items) *items = all->allSwarmItems();
        *finished = all->isLoadingFinished();
        return true;
    }
    if (auto category = dynamic_cast<QDSwarmCateItemsModel*>(model)) {
        if (items) *items = category->allSwarmCateItems();
        *finished = category->isLoadingFinished();
        return true;
    }
    return false;
}

}  // namespace

std::shared_ptr<QDWapItem> wapItemWithSwarmItem(const QDSwarmItem& swarm) {
    auto item = std::make_shared<QDWapItem>();
    // A swarm item without an id leaves the list item's id at the QDWapItem default.
    if (swarm.item_id) item->item_id = swarm.item_id->stringValue();
    item->setTitle(swarm.long_name);
    // Whole fen in double precision, so every amount keeps its cents.
    char price[64];
    // For example, activity_price 1999 gives "19.99" and 5 gives "0.05".
    std::snprintf(price, sizeof price, "%0.2f", double(swarm.activity_price) / 100.0);
    item->setPrice(std::string(price));
    item->setPic_url(swarm.fullPicUrl());
    return item;
}

std::vector<Value> dataItems(Model* model, const QDXItemDetailDataListModel* candidates) {
    if (auto favourites = dynamic_cast<QDFavoriteItemListModel*>(model))
        return listPagingValues(favourites->favoriteItemList());
    if (auto search = dynamic_cast<QDKAPIItemSearchModel*>(model)) return listPagingValues(search->itemList());
    if (auto shop = dynamic_cast<QDKapiShopItemListModel*>(model)) return listPagingValues(shop->itemList());
    // No model (opened for one id), cart and bought trades page over the candidate list instead of
    // reading the model.
    if (!model || dynamic_cast<QDCartModel*>(model) || dynamic_cast<QDTradeHistoryModel*>(model))
        return listPagingCandidates(candidates);
    if (auto pagination = dynamic_cast<QDPagePaginationDataModel*>(model))
        return listPagingValues(pagination->itemObjectList());
    if (auto page = dynamic_cast<QDPageModel*>(model)) return listPagingValues(page->itemObjectList());
    std::vector<std::shared_ptr<QDSwarmItem>> swarm;
    bool finished = false;
    if (listPagingSwarm(model, &swarm, &finished)) return listPagingSwarmValues(swarm);
    return {};
}

unsigned numberOfColumns(Model* model, const QDXItemDetailDataListModel* candidates) {
    // A home opened for one id has no model, and so no strip columns.
    if (!model) return 0;
    const unsigned more = hasMore(model) ? 1 : 0;
    if (auto pagination = dynamic_cast<QDPagePaginationDataModel*>(model)) {
        const auto& table = pagination->pageTable();
        const int64_t total = table ? table->totalCount() : 0;
        // The table's total counts items not yet loaded, so the strip can show columns for them. A
        // missing table or a negative total counts as 0. For example, a total of 45 with a next
        // page gives 46.
        return unsigned(total > 0 ? total : 0) + more;
    }
    bool finished = false;
    // An unfinished group-buying list shows kUnfinishedSwarmColumns whatever it has loaded. A
    // finished one falls through and is counted below.
    if (listPagingSwarm(model, nullptr, &finished) && !finished) return kUnfinishedSwarmColumns;
    if (dynamic_cast<QDCartModel*>(model) || dynamic_cast<QDPageModel*>(model))
        return unsigned(dataItems(model, candidates).size());
    const bool known = dynamic_cast<QDFavoriteItemListModel*>(model) || dynamic_cast<QDKAPIItemSearchModel*>(model) ||
                       dynamic_cast<QDKapiShopItemListModel*>(model) ||
                       dynamic_cast<QDTradeHistoryModel*>(model) || listPagingSwarm(model, nullptr, &finished);
    // For example, a search with 20 loaded items and a next page gives 21, the extra column being
    // the one that asks for more.
    return known ? unsigned(dataItems(model, candidates).size()) + more : 0;
}

bool hasMore(Model* model) {
    if (auto favourites = dynamic_cast<QDFavoriteItemListModel*>(model)) return !favourites->isFinishLoadFav();
    if (auto search = dynamic_cast<QDKAPIItemSearchModel*>(model)) return search->hasNextPage();
    if (auto shop = dynamic_cast<QDKapiShopItemListModel*>(model)) return shop->hasNextPage();
    if (auto trades = dynamic_cast<QDTradeHistoryModel*>(model))
        return int64_t(trades->pageNo()) * int64_t(trades->pageSize()) < int64_t(trades->totalResults());
    if (auto pagination = dynamic_cast<QDPagePaginationDataModel*>(model))
        return pagination->pageTable() && pagination->pageTable()->hasNextPage();
    bool finished = false;
    if (listPagingSwarm(model, nullptr, &finished)) return !finished;
    return false;
}

bool isLoading(Model* model) {
    if (!model) return false;
    if (auto favourites = dynamic_cast<QDFavoriteItemListModel*>(model))
        return QDRequestModelSupport::isBusy(*favourites, favourites->request());
    if (auto search = dynamic_cast<QDKAPIItemSearchModel*>(model))
        return QDRequestModelSupport::isBusy(*search, search->searchRequest());
    if (auto shop = dynamic_cast<QDKapiShopItemListModel*>(model))
        return QDRequestModelSupport::isBusy(*shop, shop->searchRequest());
    if (auto trades = dynamic_cast<QDTradeHistoryModel*>(model))
        return QDRequestModelSupport::isBusy(*trades, trades->request());
    if (auto cart = dynamic_cast<QDCartModel*>(model)) return QDRequestModelSupport::isBusy(*cart, cart->request());
    // Request models count as loading while their request is busy. Any other model, including
    // group buying and pages, answers with its own isLoading.
    return model->isLoading();
}

}  // namespace QDXItemDetailListPaging
