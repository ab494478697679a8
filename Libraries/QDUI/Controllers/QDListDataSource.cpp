/*
 * Maps items to cell classes by name through a static table tried in order, falling back to the
 * framework's list data source, and handles the load-more row: it starts the next page when that
 * row appears and removes it after a failed load. Class names are resolved at every lookup, so a
 * row whose item or cell class is not registered is simply passed over.
 */
#include "Libraries/QDUI/Controllers/QDListDataSource.h"

#include <algorithm>
#include <array>

#include "Platform/TableFramework/Items/TableMoreButton.h"
#include "Platform/TableFramework/Model/Model.h"

QD_IMPLEMENT_CLASS(QDListDataSource)

namespace {

// Only the QDIconTableItem row accepts subclasses; every other row needs the item's exact class,
// so a subclass of one of their item classes finds no row here.
constexpr std::array kListDataSourceCellMappings{
    QDListDataSource::CellMapping{"QDUserHeadItem", false, "QDUserHeadItemCell"},
    QDListDataSource::CellMapping{"QDShareItem", false, "QDShareItemCell"},
    QDListDataSource::CellMapping{"QDAddressItem", false, "QDAddressItemCell"},
    QDListDataSource::CellMapping{"QDTableControlItem", false, "QDTableControlCell"},
    QDListDataSource::CellMapping{"QDTableTextItem", false, "QDTableTextItemCell"},
    QDListDataSource::CellMapping{"QDTableCaptionItem", false, "QDTableCaptionItemCell"},
    QDListDataSource::CellMapping{"QDShareAccountItem", false, "QDShareAccountItemCell"},
    QDListDataSource::CellMapping{"QDTitleTableItem", false, "QDTitleTableViewCell"},
    QDListDataSource::CellMapping{"TableMoreButton", false, "LoadingPromptTableViewCell"},
    QDListDataSource::CellMapping{"QDIconTableItem", true, "QDIconTableViewCell"},
    QDListDataSource::CellMapping{"QDXCreateOrderAuctionInfoItem", false, "QDXCreateOrderAuctionInfoCell"},
    QDListDataSource::CellMapping{"QDXCreateOrderAddressInfoItem", false, "QDXCreateOrderAddressInfoCell"},
    QDListDataSource::CellMapping{"QDXCreateOrderDeliveryInfoItem", false, "QDXCreateOrderDeliveryInfoCell"},
    QDListDataSource::CellMapping{"QDCreateTradeNodeTypeInput", false, "QDInputTableViewCell"},
    QDListDataSource::CellMapping{"QDCreateTradeNodeTypeCheckButton", false, "QDCheckButtonTableViewCell"},
    QDListDataSource::CellMapping{"QDCreateTradeNodeTypeCell", false, "QDCellTableViewCell"},
    QDListDataSource::CellMapping{"QDCreateTradeNodeTypeSelect", false, "QDSelectTableViewCell"},
    QDListDataSource::CellMapping{"QDCreateTradeNodeTypeLabel", false, "QDLabelTableViewCell"},
    QDListDataSource::CellMapping{"QDCreateTradeNodeTypeButton", false, "QDButtonTableViewCell"},
    QDListDataSource::CellMapping{"QDCreateTradeNodeTypeCheckbox", false, "QDCheckboxTableViewCell"},
    QDListDataSource::CellMapping{"QDCreateTradeNodeTypeRadio", false, "QDRadioTableViewCell"},
    QDListDataSource::CellMapping{"QDCreateTradeNodeTypeImage", false, "QDImageTableViewCell"},
    QDListDataSource::CellMapping{"QDCreateTradeNodeTypeLink", false, "QDLinkTableViewCell"},
    QDListDataSource::CellMapping{"QDCreateTradeNodeTypeCascade", false, "QDCascadeTableViewCell"},
    QDListDataSource::CellMapping{"QDCreateTradeNodeTypeHidden", false, "QDHiddenTableViewCell"},
    QDListDataSource::CellMapping{"QDXCreateOrderSelectItem", false, "QDXCreateOrderSelectItemCell"},
};

}  // namespace

std::span<const QDListDataSource::CellMapping> QDListDataSource::cellMappings() { return kListDataSourceCellMappings; }

Class QDListDataSource::mappedCellClassForObject(const NSObject& object, std::span<const CellMapping> rows) {
    // The object's class is fetched once and compared against each row; an exact match is required
    // unless the row's flag asks for isSubclassOfClass.
    const Class itemClass = object.getClass();
    for (const auto& row : rows) {
        Class mapped = NSClassFromString(row.itemClass);
        if (!mapped || !(row.withSubclasses ? itemClass->isSubclassOfClass(mapped) : itemClass == mapped)) continue;
        // A matching row whose cell class is not registered does not end the search; later rows
        // are still tried.
        if (Class cell = NSClassFromString(row.cellClass)) return cell;
    }
    return nullptr;
}

Class QDListDataSource::tableViewCellClassForObject(UITableView* tableView, const std::shared_ptr<NSObject>& object) {
    // A nil object skips the table and goes straight to the framework.
    if (object)
        if (Class cell = mappedCellClassForObject(*object, cellMappings())) return cell;
    return ListDataSource::tableViewCellClassForObject(tableView, object);
}

void QDListDataSource::tableViewCellWillAppearAtIndexPath(UITableView* tableView, UITableViewCell*,
                                                         const NSIndexPath& indexPath) {
    auto object = tableViewObjectForRowAtIndexPath(tableView, indexPath);
    // Only an exact TableMoreButton, not a subclass, starts a load, and it does so each time that
    // row is about to be shown.
    if (object && object->isMemberOfClass(TableMoreButton::staticClass()))
        model()->loadMore(URLRequestCachePolicyDefault, true);
}

bool QDListDataSource::tableViewDidFailLoadKeepingRows(UITableView*) {
    // A reference to the live list, so the erase edits the data source's rows in place.
    auto& rows = items();
    const size_t before = rows.size();
    std::erase_if(rows, [](const std::shared_ptr<NSObject>& row) {
        return row && row->isMemberOfClass(TableMoreButton::staticClass());
    });
    // True only if at least one load-more row was removed: five rows with one more button leave
    // four and answer true.
    return rows.size() != before;
}
