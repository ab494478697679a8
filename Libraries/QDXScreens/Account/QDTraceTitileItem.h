// The title picture of a trace, named by imageName.
#pragma once

#include "Platform/TableFramework/Items/TableCaptionItem.h"

class QDTraceTitileItem : public TableCaptionItem {
    QD_CLASS(QDTraceTitileItem, TableCaptionItem)
public:
    QDTraceTitileItem() = default;
    // initWithImageName:
    static std::shared_ptr<QDTraceTitileItem> initWithImageName(std::string imageName);

    const std::string& imageName() const { return imageName_; }
    void setImageName(std::string name) { imageName_ = std::move(name); }

private:
    std::string imageName_;
};
