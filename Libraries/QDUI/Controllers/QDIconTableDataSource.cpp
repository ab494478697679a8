/*
 * Gives icon items, their subclasses included through isKindOfClass, the icon cell, and leaves
 * every other object, nil included, to the framework's mapping.
 */
#include "Libraries/QDUI/Controllers/QDIconTableDataSource.h"

#include "Libraries/QDUI/Views/QDIconTableItem.h"
#include "Libraries/QDUI/Views/QDIconTableViewCell.h"

QD_IMPLEMENT_CLASS(QDIconTableDataSource)

Class QDIconTableDataSource::tableViewCellClassForObject(UITableView* tableView, const std::shared_ptr<NSObject>& object) {
    if (object && object->isKindOfClass(QDIconTableItem::staticClass())) return QDIconTableViewCell::staticClass();
    return ListDataSource::tableViewCellClassForObject(tableView, object);
}
