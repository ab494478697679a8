// A row that holds a control (a switch, a text field, a button...) with a caption.
#pragma once

#include <string>

#include "Platform/TableFramework/Items/TableItem.h"

class UIView;

class TableControlItem : public TableItem {
    QD_CLASS(TableControlItem, TableItem)
public:
    TableControlItem() = default;
    static std::shared_ptr<TableControlItem> itemWithCaptionControl(std::string caption, std::shared_ptr<UIView> control);

    const std::string& caption() const { return caption_; }
    void setCaption(std::string caption) { caption_ = std::move(caption); }
    const std::shared_ptr<UIView>& control() const { return control_; }
    void setControl(std::shared_ptr<UIView> control) { control_ = std::move(control); }

private:
    std::string caption_;
    std::shared_ptr<UIView> control_;
};
