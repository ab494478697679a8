// One section of a page table: its rows with an optional title, header and footer layout.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Libraries/QDPageKit/QDNeedSetDashAttributesProtocol.h"
#include "Libraries/QDPageKit/QDPageVersionGates.h"
#include "Platform/Runtime/NSObject.h"

class QDLayout;
class QDTableRow;

class QDTableSection : public NSObject, public QDNeedSetDashAttributesProtocol, public QDPageVersionGates {
    QD_CLASS(QDTableSection, NSObject)
public:
    QDTableSection() = default;

    const std::optional<std::string>& title() const { return title_; }
    void setTitle(std::optional<std::string> title) { title_ = std::move(title); }
    const std::shared_ptr<QDLayout>& headerLayout() const { return headerLayout_; }
    void setHeaderLayout(std::shared_ptr<QDLayout> layout) { headerLayout_ = std::move(layout); }
    const std::shared_ptr<QDLayout>& footerLayout() const { return footerLayout_; }
    void setFooterLayout(std::shared_ptr<QDLayout> layout) { footerLayout_ = std::move(layout); }
    // Prebuilt sections make theirs when the document gives none.
    virtual const std::vector<std::shared_ptr<QDTableRow>>& rows() const { return rows_; }
    void setRows(std::vector<std::shared_ptr<QDTableRow>> rows) { rows_ = std::move(rows); }

    // Every row in order, then the header and footer layouts.
    void setPageTrackCodeOfViewItems(const std::optional<std::string>& code) override;

private:
    std::optional<std::string> title_;
    std::shared_ptr<QDLayout> headerLayout_, footerLayout_;
    std::vector<std::shared_ptr<QDTableRow>> rows_;
};
