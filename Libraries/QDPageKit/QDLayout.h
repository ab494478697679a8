// The page kit's container of view items. What the page notation needs of every layout
// is here: its version gates, its definition as viewAttributes and, for a layout whose
// content comes from a data URL, the definition kept back (layoutContent) until its
// data is loaded.
#pragma once

#include <optional>
#include <string>

#include "Libraries/QDPageKit/QDNeedSetDashAttributesProtocol.h"
#include "Libraries/QDPageKit/QDPageVersionGates.h"
#include "Platform/Runtime/NSObject.h"

class QDLayout : public NSObject, public QDNeedSetDashAttributesProtocol, public QDPageVersionGates {
    QD_CLASS(QDLayout, NSObject)
public:
    QDLayout() = default;

    // The URL of the layout's data; an empty URL or the current one changes nothing.
    const std::optional<std::string>& dataURL() const { return dataURL_; }
    virtual void setDataURL(const std::optional<std::string>& url);
    // The raw definition, kept until the data is applied: a JSON object, or nil.
    const Value& layoutContent() const { return layoutContent_; }
    void setLayoutContent(const Value& content);
    // The definition as applied: a JSON object, or nil (another kind changes nothing).
    const Value& viewAttributes() const { return viewAttributes_; }
    virtual void setViewAttributes(const Value& attributes);

    bool isDataLoaded() const { return isDataLoaded_; }

    void setPageTrackCodeOfViewItems(const std::optional<std::string>& code) override {}

private:
    std::optional<std::string> dataURL_;
    Value layoutContent_, viewAttributes_;
    bool isDataLoaded_ = false;
};
