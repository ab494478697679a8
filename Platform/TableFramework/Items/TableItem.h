// The items of the table framework: plain data holders, one per table row. A data
// source hands the table an item per row, asks which cell class shows the item's
// class, and the cell fills itself from the item (TableViewCell::setObject).
#pragma once

#include <memory>

#include "Platform/Runtime/NSObject.h"

class TableItem : public NSObject {
    QD_CLASS(TableItem, NSObject)
public:
    TableItem() = default;

    // Whatever the owner wants to keep with the row.
    const Value& userInfo() const { return userInfo_; }
    void setUserInfo(Value info) { userInfo_ = std::move(info); }

private:
    Value userInfo_;
};
