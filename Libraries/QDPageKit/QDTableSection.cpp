/*
 * Registers a section's document properties and hands a page track code to every row and to the
 * header and footer layouts.
 */
#include "Libraries/QDPageKit/QDTableSection.h"

#include "Libraries/QDPageKit/QDLayout.h"
#include "Libraries/QDPageKit/QDTableRow.h"

QD_REGISTER_CLASS(QDTableSection, b) {
    QDPageVersionGates::registerVersionGateProperties(b);
    b.property("title", &QDTableSection::title, &QDTableSection::setTitle);
    b.property("headerLayout", &QDTableSection::headerLayout, &QDTableSection::setHeaderLayout);
    b.property("footerLayout", &QDTableSection::footerLayout, &QDTableSection::setFooterLayout);
    b.property("rows", &QDTableSection::rows, &QDTableSection::setRows);
}

void QDTableSection::setPageTrackCodeOfViewItems(const std::optional<std::string>& code) {
    // rows() is virtual, so rows supplied by an override are reached too. The header and footer
    // are read from the fields directly and are skipped when unset.
    for (auto& row : rows()) row->setPageTrackCodeOfViewItems(code);
    if (headerLayout_) headerLayout_->setPageTrackCodeOfViewItems(code);
    if (footerLayout_) footerLayout_->setPageTrackCodeOfViewItems(code);
}
