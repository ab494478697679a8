// The leaf of a page: one view made from a class name and view attributes. What the
// page notation sets on every item is here: its version gates, the page's tracking
// code and the attribute object it was made from (viewAttributes, applied to its view).
#pragma once

#include <optional>
#include <string>

#include "Libraries/QDPageKit/QDNeedSetDashAttributesProtocol.h"
#include "Libraries/QDPageKit/QDPageVersionGates.h"
#include "Platform/Runtime/NSObject.h"

class QDViewItem : public NSObject, public QDNeedSetDashAttributesProtocol, public QDPageVersionGates {
    QD_CLASS(QDViewItem, NSObject)
public:
    QDViewItem() = default;

    const std::optional<std::string>& pageTrackCode() const { return pageTrackCode_; }
    void setPageTrackCode(std::optional<std::string> code) { pageTrackCode_ = std::move(code); }

    // The attributes of the item's view: a JSON object, or nil (another kind changes nothing).
    const Value& viewAttributes() const { return viewAttributes_; }
    virtual void setViewAttributes(const Value& attributes);

    // Sets the item's own pageTrackCode.
    void setPageTrackCodeOfViewItems(const std::optional<std::string>& code) override;

private:
    std::optional<std::string> pageTrackCode_;
    Value viewAttributes_;
};
