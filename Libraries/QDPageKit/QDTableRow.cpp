/*
 * Registers the row's document properties, together with the version gate and page link ones, and
 * passes a page track code down to the row's layout.
 */
#include "Libraries/QDPageKit/QDTableRow.h"

#include "Libraries/QDPageKit/QDLayout.h"
#include "Platform/TableFramework/Views/RemoteImageView.h"
#include "Platform/UIKit/UIColor.h"

QD_REGISTER_CLASS(QDTableRow, b) {
    using T = QDTableRow;
    QDPageVersionGates::registerVersionGateProperties(b);
    QDPageLinkFields::registerPageLinkProperties(b);
    b.property("backgroundColor", &T::backgroundColor, &T::setBackgroundColor);
    b.property("backgroundImageView", &T::backgroundImageView, &T::setBackgroundImageView);
    b.property("tableViewCellAccessoryType", &T::tableViewCellAccessoryType, &T::setTableViewCellAccessoryType);
    b.property("layout", &T::layout, &T::setLayout);
}


void QDTableRow::setPageTrackCodeOfViewItems(const std::optional<std::string>& code) {
    setPageTrackCode(code);
    // Goes through the virtual layout() rather than layout_, so a row whose override builds its
    // layout on first use still passes the code on.
    if (auto& rowLayout = layout()) rowLayout->setPageTrackCodeOfViewItems(code);
}
