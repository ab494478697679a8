// A row item with a title, shown by QDTitleTableViewCell at the item's indentation
// (the title label's left edge in the cell's content view).
#pragma once

#include <string>

#include "Libraries/QDUI/Views/QDTableItem.h"

class QDTitleTableItem : public QDTableItem {
    QD_CLASS(QDTitleTableItem, QDTableItem)
public:
    static constexpr int32_t kDefaultIndentation = 20;

    QDTitleTableItem() = default;

    // The text as title, style 3 (no separator lines).
    template <class T = QDTitleTableItem>
    static std::shared_ptr<T> itemWithText(std::string text) {
        return itemWithTitleAndStyle<T>(std::move(text), kStyleNone);
    }
    template <class T = QDTitleTableItem>
    static std::shared_ptr<T> itemWithTitleAndStyle(std::string title, int32_t style) {
        static_assert(std::is_base_of_v<QDTitleTableItem, T>);
        auto item = std::make_shared<T>();
        item->initWithTitleAndStyle(std::move(title), style);
        return item;
    }
    // initWithStyle, then the title and the indentation 20.
    void initWithTitleAndStyle(std::string title, int32_t style);

    const std::string& title() const { return title_; }
    void setTitle(std::string title) { title_ = std::move(title); }
    int32_t indentation() const { return indentation_; }
    void setIndentation(int32_t indentation) { indentation_ = indentation; }

private:
    std::string title_;
    int32_t indentation_ = 0;
};
