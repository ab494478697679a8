// The row at the end of a paged list that loads the next page: a tap (or, with
// data sources that do so, its coming into view) asks the model for more.
#pragma once

#include "Platform/TableFramework/Items/TableTextItem.h"

class TableMoreButton : public TableTextItem {
    QD_CLASS(TableMoreButton, TableTextItem)
public:
    TableMoreButton() = default;
    static std::shared_ptr<TableMoreButton> itemWithTextSubtitle(std::string text, std::string subtitle = {});

    const std::string& subtitle() const { return subtitle_; }
    void setSubtitle(std::string subtitle) { subtitle_ = std::move(subtitle); }
    // The next page is loading (the cell shows a spinner).
    bool isLoading() const { return isLoading_; }
    void setIsLoading(bool loading) { isLoading_ = loading; }

private:
    std::string subtitle_;
    bool isLoading_ = false;
};
