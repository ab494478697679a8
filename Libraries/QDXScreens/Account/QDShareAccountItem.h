// The one row of the share account detail: the bound account's name and the
// service's icon. Shown by QDShareAccountItemCell.
#pragma once

#include <memory>
#include <string>

#include "Platform/TableFramework/Items/TableImageItem.h"

class QDShareAccountItem : public TableImageItem {
    QD_CLASS(QDShareAccountItem, TableImageItem)
public:
    QDShareAccountItem() = default;
    static std::shared_ptr<QDShareAccountItem> itemWithTextImageName(std::string text, std::string iconName);

    std::string iconName;
};
