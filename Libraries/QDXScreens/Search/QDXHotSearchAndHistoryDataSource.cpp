/*
 * Builds the history and hot-word sections shown before typing. The constructor adds the history
 * section even when it is empty; reArrangeData, run after each model load and callable by name,
 * empties both lists and adds each section only when it has rows. Cells come from a class-name
 * mapping, with the base class as fallback.
 */
#include "QDXHotSearchAndHistoryDataSource.h"

#include <algorithm>
#include <array>

#include "Libraries/QDUI/Controllers/QDListDataSource.h"
#include "QDSearchHistory.h"
#include "QDVozSearchModel.h"
#include "QDXHotSearchItem.h"
#include "QDXSearchHistoryItem.h"

QD_REGISTER_CLASS(QDXHotSearchAndHistoryDataSource, b) {
    b.selector("reArrangeData", &QDXHotSearchAndHistoryDataSource::reArrangeData);
}

namespace {

// Each entry maps an item class name to the name of the cell class used for it.
constexpr std::array kHotSearchCellMappings{
    QDListDataSource::CellMapping{"QDXSearchHistoryItem", false, "QDXSearchHistoryCell"},
    QDListDataSource::CellMapping{"QDXHotSearchItem", false, "QDXHotSearchCell"},
};

}  // namespace

QDXHotSearchAndHistoryDataSource::QDXHotSearchAndHistoryDataSource() {
    // sections() and items() are kept parallel: title i belongs to row list i.
    sections().push_back(kHistorySectionTitle);
    items().push_back(historyRows());
}

SectionedDataSource::Section QDXHotSearchAndHistoryDataSource::historyRows() {
    Section rows;
    // No stored history gives an empty section.
    if (auto history = QDSearchHistory::searchHistory())
        for (const auto& entry : *history)
            rows.push_back(QDTitleTableItem::itemWithTitleAndStyle<QDXSearchHistoryItem>(entry, QDTableItem::kStyleNone));
    return rows;
}

void QDXHotSearchAndHistoryDataSource::tableViewDidLoadModel(UITableView*) { reArrangeData(); }

void QDXHotSearchAndHistoryDataSource::reArrangeData() {
    sections().clear();
    items().clear();
    if (auto history = historyRows(); !history.empty()) {
        sections().push_back(kHistorySectionTitle);
        items().push_back(std::move(history));
    }
    auto hot = std::dynamic_pointer_cast<QDVozSearchModel>(model());
    const Value words = hot ? hot->hotKeyword() : Value();
    // A missing model, a non-array value or an empty array leaves only the history section.
    if (!words.isArray() || words.arrayPtr()->empty()) return;
    const Array& list = *words.arrayPtr();
    Section rows;
    for (size_t i = 0; i < list.size(); ++i) {
        Value key = list[i]["key"];
        // Entries without a string key make no row, but they still count in the positions used for
        // tags.
        if (!key.isString()) continue;
        auto row = QDTitleTableItem::itemWithTitleAndStyle<QDXHotSearchItem>(key.stringValue(), QDTableItem::kStyleNone);
        // The tag is the first position of an equal whole entry: entries [A, B, A] give tags 0, 1,
        // 0, and [no key, A] gives A tag 1.
        const auto first = std::find(list.begin(), list.end(), list[i]);
        row->setTag(int32_t(first - list.begin()));
        rows.push_back(std::move(row));
    }
    if (rows.empty()) return;
    sections().push_back(kHotSearchSectionTitle);
    items().push_back(std::move(rows));
}

Class QDXHotSearchAndHistoryDataSource::tableViewCellClassForObject(UITableView* tableView,
                                                                    const std::shared_ptr<NSObject>& object) {
    if (object)
        if (Class cell = QDListDataSource::mappedCellClassForObject(*object, kHotSearchCellMappings)) return cell;
    // Objects with no mapped cell, or a null object, fall back to the base class.
    return SectionedDataSource::tableViewCellClassForObject(tableView, object);
}
