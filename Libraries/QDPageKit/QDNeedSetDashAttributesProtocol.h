// What the page-kit objects of a page document (page, table, section, row, view item,
// layout) have in common: their document keys begin with "_" ("_url" sets `url`),
// they pass the page's tracking code down the object tree, and each knows the object
// that holds it as an attribute value.
//
// The notation (NSObject+PageView.h) sets dash keys only on objects that conform and
// plain keys only on objects that do not (views, styles, data items).
#pragma once

#include <optional>
#include <string>

#include "Platform/Runtime/NSObject.h"

class QDNeedSetDashAttributesProtocol {
public:
    virtual ~QDNeedSetDashAttributesProtocol() = default;

    // Passes the page's tracking code to this object and the objects it holds.
    virtual void setPageTrackCodeOfViewItems(const std::optional<std::string>& code) = 0;

    // The object that holds this one as an attribute value; not owned, nullptr once it is gone.
    NSObject* parentItem() const { return parentItem_.get(); }
    void setParentItem(NSObject* parent) { parentItem_ = WeakRef<NSObject>(parent); }

private:
    WeakRef<NSObject> parentItem_;
};
