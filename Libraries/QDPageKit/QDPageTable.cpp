/*
 * Registers the page table's properties under their names with the class system and implements the
 * table's logic beyond plain getters and setters. That logic covers accepting a pagination
 * template, deciding whether another page may still be loaded and whether the table has anything
 * to show, appending sections and rows, and handing a page-track code down to every section and
 * layout.
 */
#include "Libraries/QDPageKit/QDPageTable.h"

#include <algorithm>

#include "Libraries/QDPageKit/QDLayout.h"
#include "Libraries/QDPageKit/QDPageUtil.h"
#include "Libraries/QDPageKit/QDTableRow.h"
#include "Libraries/QDPageKit/QDTableSection.h"
#include "Platform/TableFramework/Views/RemoteImageView.h"
#include "Platform/UIKit/UIColor.h"

// Each string names a getter and setter pair; the name isPaginationDataLoaded pairs with
// setPaginationDataLoaded.
QD_REGISTER_CLASS(QDPageTable, b) {
    using T = QDPageTable;
    b.property("backgroundColor", &T::backgroundColor, &T::setBackgroundColor);
    b.property("backgroundImageView", &T::backgroundImageView, &T::setBackgroundImageView);
    b.property("tableViewStyle", &T::tableViewStyle, &T::setTableViewStyle);
    b.property("tableViewCellSeparatorStyle", &T::tableViewCellSeparatorStyle, &T::setTableViewCellSeparatorStyle);
    b.property("showsHorizontalScrollIndicator", &T::showsHorizontalScrollIndicator, &T::setShowsHorizontalScrollIndicator);
    b.property("showsVerticalScrollIndicator", &T::showsVerticalScrollIndicator, &T::setShowsVerticalScrollIndicator);
    b.property("sections", &T::sections, &T::setSections);
    b.property("headerLayout", &T::headerLayout, &T::setHeaderLayout);
    b.property("footerLayout", &T::footerLayout, &T::setFooterLayout);
    b.property("paginationEnabled", &T::paginationEnabled, &T::setPaginationEnabled);
    b.property("isPaginationDataLoaded", &T::isPaginationDataLoaded, &T::setPaginationDataLoaded);
    b.property("currentPage", &T::currentPage, &T::setCurrentPage);
    b.property("pageSize", &T::pageSize, &T::setPageSize);
    b.property("totalCount", &T::totalCount, &T::setTotalCount);
    b.property("paginationDataURL", &T::paginationDataURL, &T::setPaginationDataURL);
    b.property("paginationTemplate", &T::paginationTemplate, &T::setPaginationTemplate);
    b.property("totalCountKeyPath", &T::totalCountKeyPath, &T::setTotalCountKeyPath);
    b.property("paginationDataKeyPath", &T::paginationDataKeyPath, &T::setPaginationDataKeyPath);
    b.property("rowItemRate", &T::rowItemRate, &T::setRowItemRate);
}

void QDPageTable::setPaginationTemplate(const Value& rowTemplate) {
    if (QDPageUtil::isJSONObjectOrNil(rowTemplate)) paginationTemplate_ = rowTemplate;
}

bool QDPageTable::hasNextPage() const {
    // Before any pagination data has arrived, totalCount is still its initial 0, so the comparison
    // below would deny the first page; returning true lets that page be requested.
    if (!isPaginationDataLoaded_) return true;
    // The product is taken in 64 bits so that a large page number times the page size cannot
    // overflow int. Example: page 3 of size 10 gives 30, so with totalCount 25 there is no next
    // page, while with 31 there is one.
    return int64_t(currentPage_) * int64_t(pageSize_) < totalCount_;
}

bool QDPageTable::showsNothing() const {
    // A header, a footer or a loadable next page (shown as the pagination row) is already
    // something to show, even when no section has rows.
    if (headerLayout_ || footerLayout_ || (paginationEnabled_ && hasNextPage())) return false;
    // Null sections count as empty, and an empty section list gives true.
    return std::none_of(sections_.begin(), sections_.end(),
                        [](const auto& section) { return section && !section->rows().empty(); });
}

void QDPageTable::addSection(std::shared_ptr<QDTableSection> section) {
    if (section) sections_.push_back(std::move(section));
}

void QDPageTable::addRow(std::shared_ptr<QDTableRow> row) {
    if (!row || sections_.empty()) return;
    // The last section's rows are copied, extended and written back through setRows, so the
    // section receives the change through its own setter.
    auto rows = sections_.back()->rows();
    rows.push_back(std::move(row));
    sections_.back()->setRows(std::move(rows));
}

void QDPageTable::setPageTrackCodeOfViewItems(const std::optional<std::string>& code) {
    QDPage::setPageTrackCodeOfViewItems(code);
    for (auto& section : sections_) section->setPageTrackCodeOfViewItems(code);
    if (headerLayout_) headerLayout_->setPageTrackCodeOfViewItems(code);
    if (footerLayout_) footerLayout_->setPageTrackCodeOfViewItems(code);
}
