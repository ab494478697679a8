// One row of an order-form choice list: a text; `checked` marks the current choice.
#pragma once

#include <memory>
#include <string>

#include "Libraries/QDUI/Views/QDTitleTableItem.h"

class QDXCreateOrderSelectItem : public QDTitleTableItem {
    QD_CLASS(QDXCreateOrderSelectItem, QDTitleTableItem)
public:
    QDXCreateOrderSelectItem() = default;

    // The text as title (separator style 3, indentation 20).
    static std::shared_ptr<QDXCreateOrderSelectItem> itemWithText(std::string text) {
        return QDTitleTableItem::itemWithText<QDXCreateOrderSelectItem>(std::move(text));
    }
};
