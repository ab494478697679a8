// The app's row item: which separator lines its cell (QDTableViewCell) draws, and
// whether the cell shows the checked mark.
//
// The factories make an item of the class named as their argument (the receiving
// class; any default-constructible subclass): QDTitleTableItem::itemWithText<MyItem>("...").
#pragma once

#include <cstdint>
#include <memory>
#include <type_traits>

#include "Platform/TableFramework/Items/TableItem.h"

class QDTableItem : public TableItem {
    QD_CLASS(QDTableItem, TableItem)
public:
    // Separator styles: lines at the top, at the bottom, both; any other value
    // (kStyleNone is what itemWithText uses) draws none.
    static constexpr int32_t kStyleTop = 0;
    static constexpr int32_t kStyleBottom = 1;
    static constexpr int32_t kStyleTopAndBottom = 2;
    static constexpr int32_t kStyleNone = 3;

    QDTableItem() = default;

    template <class T = QDTableItem>
    static std::shared_ptr<T> itemWithStyle(int32_t style) {
        static_assert(std::is_base_of_v<QDTableItem, T>);
        auto item = std::make_shared<T>();
        item->initWithStyle(style);
        return item;
    }
    // Sets the style and clears checked.
    void initWithStyle(int32_t style);

    int32_t style() const { return style_; }
    void setStyle(int32_t style) { style_ = style; }
    bool checked() const { return checked_; }
    void setChecked(bool checked) { checked_ = checked; }

private:
    int32_t style_ = 0;
    bool checked_ = false;
};
