// A row of text with a caption before it.
#pragma once

#include "Platform/TableFramework/Items/TableTextItem.h"

class TableCaptionItem : public TableTextItem {
    QD_CLASS(TableCaptionItem, TableTextItem)
public:
    TableCaptionItem() = default;
    static std::shared_ptr<TableCaptionItem> itemWithTextCaption(std::string text, std::string caption, std::string URL = {});

    const std::string& caption() const { return caption_; }
    void setCaption(std::string caption) { caption_ = std::move(caption); }

protected:
    // An item of a caption item class with its text, caption and URL.
    template <class T>
    static std::shared_ptr<T> makeItem(std::string text, std::string caption, std::string URL) {
        auto item = std::make_shared<T>();
        item->setText(std::move(text));
        item->setCaption(std::move(caption));
        item->setURL(std::move(URL));
        return item;
    }

private:
    std::string caption_;
};
