// A row of the keyword suggestions under the search field: the suggested keyword as
// caption (shown at the left) and the text "约<count>" (shown at the right), by
// QDSearchSuggestItemCell.
#pragma once

#include <memory>
#include <string>

#include "Platform/TableFramework/Items/TableRightCaptionItem.h"

class QDSearchSuggestItem : public TableRightCaptionItem {
    QD_CLASS(QDSearchSuggestItem, TableRightCaptionItem)
public:
    QDSearchSuggestItem() = default;
    static std::shared_ptr<QDSearchSuggestItem> itemWithTextCaption(std::string text, std::string caption) {
        return makeItem<QDSearchSuggestItem>(std::move(text), std::move(caption), {});
    }
};
