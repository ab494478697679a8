// A page shown as a table: its sections, the layouts above and below the table, its
// background and table appearance, and the settings of loading further rows page by
// page (pagination).
//
// Pagination: until a first page of pagination data has arrived (isPaginationDataLoaded)
// there may always be a next page; afterwards there is one while currentPage × pageSize
// is below totalCount. Appended sections and rows go to the end of the table and of its
// last section.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Libraries/QDPageKit/QDPage.h"

class QDLayout;
class QDTableRow;
class QDTableSection;
class RemoteImageView;
class UIColor;

class QDPageTable : public QDPage {
    QD_CLASS(QDPageTable, QDPage)
public:
    QDPageTable() = default;

    const std::shared_ptr<UIColor>& backgroundColor() const { return backgroundColor_; }
    void setBackgroundColor(std::shared_ptr<UIColor> color) { backgroundColor_ = std::move(color); }
    const std::shared_ptr<RemoteImageView>& backgroundImageView() const { return backgroundImageView_; }
    void setBackgroundImageView(std::shared_ptr<RemoteImageView> view) { backgroundImageView_ = std::move(view); }
    // The platform's table style (0 plain) and separator style (1 single line, 0 none).
    int tableViewStyle() const { return tableViewStyle_; }
    void setTableViewStyle(int style) { tableViewStyle_ = style; }
    int tableViewCellSeparatorStyle() const { return tableViewCellSeparatorStyle_; }
    void setTableViewCellSeparatorStyle(int style) { tableViewCellSeparatorStyle_ = style; }
    bool showsHorizontalScrollIndicator() const { return showsHorizontalScrollIndicator_; }
    void setShowsHorizontalScrollIndicator(bool shows) { showsHorizontalScrollIndicator_ = shows; }
    bool showsVerticalScrollIndicator() const { return showsVerticalScrollIndicator_; }
    void setShowsVerticalScrollIndicator(bool shows) { showsVerticalScrollIndicator_ = shows; }
    const std::vector<std::shared_ptr<QDTableSection>>& sections() const { return sections_; }
    void setSections(std::vector<std::shared_ptr<QDTableSection>> sections) { sections_ = std::move(sections); }
    const std::shared_ptr<QDLayout>& headerLayout() const { return headerLayout_; }
    void setHeaderLayout(std::shared_ptr<QDLayout> layout) { headerLayout_ = std::move(layout); }
    const std::shared_ptr<QDLayout>& footerLayout() const { return footerLayout_; }
    void setFooterLayout(std::shared_ptr<QDLayout> layout) { footerLayout_ = std::move(layout); }

    bool paginationEnabled() const { return paginationEnabled_; }
    void setPaginationEnabled(bool enabled) { paginationEnabled_ = enabled; }
    bool isPaginationDataLoaded() const { return isPaginationDataLoaded_; }
    void setPaginationDataLoaded(bool loaded) { isPaginationDataLoaded_ = loaded; }
    // The last page loaded (the first page is 1).
    int currentPage() const { return currentPage_; }
    void setCurrentPage(int page) { currentPage_ = page; }
    int pageSize() const { return pageSize_; }
    void setPageSize(int size) { pageSize_ = size; }
    int64_t totalCount() const { return totalCount_; }
    void setTotalCount(int64_t count) { totalCount_ = count; }
    // The URL of one page of data, with placeholders for the page number and size.
    const std::optional<std::string>& paginationDataURL() const { return paginationDataURL_; }
    void setPaginationDataURL(std::optional<std::string> url) { paginationDataURL_ = std::move(url); }
    // The class-object template of the row or section made for each group of items: a
    // JSON object, or nil (another kind changes nothing).
    const Value& paginationTemplate() const { return paginationTemplate_; }
    void setPaginationTemplate(const Value& rowTemplate);
    // Key-path texts locating the total count and the array of items in an answer.
    const std::optional<std::string>& totalCountKeyPath() const { return totalCountKeyPath_; }
    void setTotalCountKeyPath(std::optional<std::string> keyPath) { totalCountKeyPath_ = std::move(keyPath); }
    const std::optional<std::string>& paginationDataKeyPath() const { return paginationDataKeyPath_; }
    void setPaginationDataKeyPath(std::optional<std::string> keyPath) { paginationDataKeyPath_ = std::move(keyPath); }
    // Items per row; a rate below 1 counts as 1.
    int rowItemRate() const { return rowItemRate_; }
    void setRowItemRate(int rate) { rowItemRate_ = rate < 1 ? 1 : rate; }

    bool hasNextPage() const;
    // Nothing to show: no row in any section, no header or footer layout, and no next page to
    // load (a damaged document whose sections did not come through). Main thread: prebuilt
    // sections make their rows when asked.
    bool showsNothing() const;
    void addSection(std::shared_ptr<QDTableSection> section);
    // Nothing when the table has no section.
    void addRow(std::shared_ptr<QDTableRow> row);

    // The title view item, every section in order, then the header and footer layouts.
    void setPageTrackCodeOfViewItems(const std::optional<std::string>& code) override;

private:
    std::shared_ptr<UIColor> backgroundColor_;
    std::shared_ptr<RemoteImageView> backgroundImageView_;
    int tableViewStyle_ = 0;
    int tableViewCellSeparatorStyle_ = 1;
    bool showsHorizontalScrollIndicator_ = true;
    bool showsVerticalScrollIndicator_ = true;
    std::vector<std::shared_ptr<QDTableSection>> sections_;
    std::shared_ptr<QDLayout> headerLayout_, footerLayout_;
    bool paginationEnabled_ = false;
    bool isPaginationDataLoaded_ = false;
    int currentPage_ = 0;
    int pageSize_ = 10;
    int64_t totalCount_ = 0;
    std::optional<std::string> paginationDataURL_, totalCountKeyPath_, paginationDataKeyPath_;
    Value paginationTemplate_;
    int rowItemRate_ = 1;
};
