// The share-accounts row: a caption and one picture button per microblog service
// (Sina, Douban), bound or not bound, whose taps perform the item's selectors on its
// share delegate (not retained; its class registers them). Shown by QDShareItemCell.
// Archived, it keeps its text ("text").
#pragma once

#include <memory>
#include <string>

#include "Platform/Storage/NSCoder.h"
#include "Platform/TableFramework/Items/TableLinkedItem.h"

class QDShareItem : public TableLinkedItem, public NSCoding {
    QD_CLASS(QDShareItem, TableLinkedItem)
public:
    QDShareItem() = default;
    static std::shared_ptr<QDShareItem> itemWithTextSinaIconNameDoubanIconNameSinaSELDoubanSELDelegate(
        std::string text, std::string sinaIconName, std::string doubanIconName, std::string sinaSEL,
        std::string doubanSEL, const std::shared_ptr<NSObject>& delegate);

    std::string text;
    std::string sinaIconName, doubanIconName;
    std::string sinaSEL, doubanSEL;
    std::shared_ptr<NSObject> shareDelegate() const { return shareDelegate_.lock(); }
    void setShareDelegate(const std::shared_ptr<NSObject>& delegate) { shareDelegate_ = delegate; }

    void encodeWithCoder(NSCoder& coder) const override;
    bool initWithCoder(NSCoder& coder) override;

private:
    std::weak_ptr<NSObject> shareDelegate_;
};
