// The host hooks of the page kit: what the application decides when an item or row of a
// page is tapped. The page kit asks the default helper to get the user logged in before
// an item that needs it opens (the host calls the target's "navigateWithPageItem:" with the
// item once logged in), for the extra information that goes with an item's URL action,
// and to track a click.
//
// This base does nothing in each hook; the application installs its own helper once at
// start-up with setDefaultHelper. Main thread only.
#pragma once

#include <memory>

#include "Platform/Runtime/NSObject.h"

class UIView;

class QDPageKitHelper : public NSObject {
    QD_CLASS(QDPageKitHelper, NSObject)
public:
    QDPageKitHelper() = default;

    // The installed helper; a plain one is made and kept when none is.
    static std::shared_ptr<QDPageKitHelper> defaultHelper();
    // Installs (retains) a helper and lets the old one go; nullptr puts a plain one back on next use.
    static void setDefaultHelper(std::shared_ptr<QDPageKitHelper> helper);

    // Logs the user in, then has the target open the item. Nothing here.
    virtual void loginWithTargetPageItem(const std::shared_ptr<NSObject>& target, const std::shared_ptr<NSObject>& item);
    // Objects for the controller an item's URL opens (a dictionary), or nil. Nil here.
    virtual Value extraInfoForPageItemSourceView(const std::shared_ptr<NSObject>& item, const std::shared_ptr<UIView>& view);
    // Records a click on the item. Nothing here.
    virtual void trackPageItem(const std::shared_ptr<NSObject>& item);
};
