#include "Platform/TableFramework/Items/TableTitleItem.h"

QD_IMPLEMENT_CLASS(TableTitleItem)

std::shared_ptr<TableTitleItem> TableTitleItem::itemWithText(std::string text, std::string URL) {
    auto item = std::make_shared<TableTitleItem>();
    item->setText(std::move(text));
    item->setURL(std::move(URL));
    return item;
}
