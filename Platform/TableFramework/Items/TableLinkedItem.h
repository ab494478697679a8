// An item that leads somewhere when tapped: a URL for the navigator, or a
// registered selector performed on a delegate (not retained) with the item as
// argument. The URL wins when both are set. An accessory URL is opened by the
// row's accessory button.
#pragma once

#include <string>

#include "Platform/TableFramework/Items/TableItem.h"

class TableLinkedItem : public TableItem {
    QD_CLASS(TableLinkedItem, TableItem)
public:
    TableLinkedItem() = default;

    const std::string& URL() const { return URL_; }
    void setURL(std::string url) { URL_ = std::move(url); }
    const std::string& accessoryURL() const { return accessoryURL_; }
    void setAccessoryURL(std::string url) { accessoryURL_ = std::move(url); }

    std::shared_ptr<NSObject> delegate() const { return delegate_.lock(); }
    void setDelegate(const std::shared_ptr<NSObject>& delegate) { delegate_ = delegate; }
    // A selector registered by the delegate's class, taking the item.
    const std::string& selector() const { return selector_; }
    void setSelector(std::string selector) { selector_ = std::move(selector); }
    // A delegate that is still alive and a selector.
    bool hasTapTarget() const { return !selector_.empty() && delegate() != nullptr; }
    // Something happens on a tap (URL or tap target).
    bool isLinked() const { return !URL_.empty() || hasTapTarget(); }

private:
    std::string URL_;
    std::string accessoryURL_;
    std::weak_ptr<NSObject> delegate_;
    std::string selector_;
};
