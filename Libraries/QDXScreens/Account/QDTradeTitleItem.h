// The title row of a trade in the bought-trades list: the total and the shipping text
// as markup (caption) and the action button of the list (control). control2 is a
// second control the cell shows as well; the list leaves it empty.
#pragma once

#include <memory>
#include <string>

#include "Platform/TableFramework/Items/TableControlItem.h"

class QDTradeTitleItem : public TableControlItem {
    QD_CLASS(QDTradeTitleItem, TableControlItem)
public:
    QDTradeTitleItem() = default;
    static std::shared_ptr<QDTradeTitleItem> itemWithCaptionControl(std::string caption,
                                                                    std::shared_ptr<UIView> control);
    static std::shared_ptr<QDTradeTitleItem> itemWithCaptionControlControl2(std::string caption,
                                                                            std::shared_ptr<UIView> control,
                                                                            std::shared_ptr<UIView> control2);

    const std::shared_ptr<UIView>& control2() const { return control2_; }
    void setControl2(std::shared_ptr<UIView> control) { control2_ = std::move(control); }

private:
    std::shared_ptr<UIView> control2_;
};
