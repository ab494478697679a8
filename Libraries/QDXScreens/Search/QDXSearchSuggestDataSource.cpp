/*
 * Turns a loaded QDKeyWordSuggestModel into table rows and picks their cell class. Every load
 * discards the previous rows and rebuilds them from the model's keywordResult pairs. Cell lookup
 * first tries the local name mapping, then falls back to the base data source.
 */
#include "QDXSearchSuggestDataSource.h"

#include <array>

#include "Platform/Foundation/NSString.h"
#include "QDKeyWordSuggestModel.h"
#include "QDSearchSuggestItem.h"

QD_IMPLEMENT_CLASS(QDXSearchSuggestDataSource)

namespace {

// Maps the item class name QDSearchSuggestItem to the cell class QDSearchSuggestItemCell.
constexpr std::array kSuggestCellMappings{
    QDListDataSource::CellMapping{"QDSearchSuggestItem", false, "QDSearchSuggestItemCell"},
};

}  // namespace

void QDXSearchSuggestDataSource::tableViewDidLoadModel(UITableView*) {
    std::vector<std::shared_ptr<NSObject>> rows;
    // When the model is not a QDKeyWordSuggestModel, rows stays empty and the table is cleared.
    if (auto suggest = std::dynamic_pointer_cast<QDKeyWordSuggestModel>(model()))
        for (const auto& [keyword, count] : suggest->keywordResult())
            rows.push_back(QDSearchSuggestItem::itemWithTextCaption(NSString::stringWithFormat(kCountFormat, count), keyword));
    setItems(std::move(rows));
}

Class QDXSearchSuggestDataSource::tableViewCellClassForObject(UITableView* tableView,
                                                              const std::shared_ptr<NSObject>& object) {
    // A null object, or an object with no entry in the mapping, goes to the base class lookup.
    if (object)
        if (Class cell = mappedCellClassForObject(*object, kSuggestCellMappings)) return cell;
    return QDListDataSource::tableViewCellClassForObject(tableView, object);
}
