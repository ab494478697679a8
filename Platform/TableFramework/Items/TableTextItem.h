// A row of text.
#pragma once

#include "Platform/TableFramework/Items/TableLinkedItem.h"

class TableTextItem : public TableLinkedItem {
    QD_CLASS(TableTextItem, TableLinkedItem)
public:
    TableTextItem() = default;
    // With the default empty URL the item is not linked, since isLinked treats an empty URL as
    // none.
    static std::shared_ptr<TableTextItem> itemWithText(std::string text, std::string URL = {}, std::string accessoryURL = {});
    // Leaves the URL empty so the selector performs the tap; the delegate is not retained.
    static std::shared_ptr<TableTextItem> itemWithTextDelegateSelector(std::string text, const std::shared_ptr<NSObject>& delegate,
                                                                       std::string selector);

    const std::string& text() const { return text_; }
    void setText(std::string text) { text_ = std::move(text); }

private:
    std::string text_;
};
