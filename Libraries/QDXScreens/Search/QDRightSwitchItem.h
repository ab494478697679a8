// A row of the item search's filter panel: a title with a switch at the right edge
// (shown by QDRightSwitchCell, which writes the switch's state into value).
#pragma once

#include <memory>
#include <string>

#include "Libraries/QDUI/Views/QDTitleTableItem.h"

class QDRightSwitchItem : public QDTitleTableItem {
    QD_CLASS(QDRightSwitchItem, QDTitleTableItem)
public:
    QDRightSwitchItem() = default;
    // Style 1 unless given.
    static std::shared_ptr<QDRightSwitchItem> itemWithTitleBoolValue(std::string title, bool value,
                                                                     int32_t style = kStyleBottom);

    bool value() const { return value_; }
    void setValue(bool value) { value_ = value; }

private:
    bool value_ = false;
};
