/*
 * Chooses the cell class for each row. The two item classes in the local mapping table get their
 * own cells; every other row falls back to the framework's choice.
 */
#include "Libraries/QDUI/Controllers/QDSectionedDataSource.h"

#include <array>

#include "Libraries/QDUI/Controllers/QDListDataSource.h"

QD_IMPLEMENT_CLASS(QDSectionedDataSource)

namespace {

constexpr std::array kSectionedDataSourceCellMappings{
    QDListDataSource::CellMapping{"QDTableCaptionItem", false, "QDTableCaptionItemCell"},
    QDListDataSource::CellMapping{"QDTableControlItem", false, "QDTableControlCell"},
};

}  // namespace

Class QDSectionedDataSource::tableViewCellClassForObject(UITableView* tableView, const std::shared_ptr<NSObject>& object) {
    // A null row skips the table, and an object that matches neither mapping also falls through to
    // the base class.
    if (object)
        if (Class cell = QDListDataSource::mappedCellClassForObject(*object, kSectionedDataSourceCellMappings)) return cell;
    return SectionedDataSource::tableViewCellClassForObject(tableView, object);
}
