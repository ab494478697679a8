// One server-driven page: its version gate, tracking code, titles, title view, host
// data, item-object template and the cache settings of its request. Made from a page
// document's class object (NSDictionary+PageView.h); document keys are "_" followed by
// the property name, and the JSON-object fields are given under raw keys ("*_extraInfo").
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "Libraries/QDPageKit/QDNeedSetDashAttributesProtocol.h"
#include "Platform/Runtime/NSObject.h"

class QDViewItem;

class QDPage : public NSObject, public QDNeedSetDashAttributesProtocol {
    QD_CLASS(QDPage, NSObject)
public:
    QDPage() = default;

    // Lowest page kit and application versions that can show the page (isSupported).
    const std::optional<std::string>& minimumVersion() const { return minimumVersion_; }
    void setMinimumVersion(std::optional<std::string> version) { minimumVersion_ = std::move(version); }
    const std::optional<std::string>& minimumAppVersion() const { return minimumAppVersion_; }
    void setMinimumAppVersion(std::optional<std::string> version) { minimumAppVersion_ = std::move(version); }
    // Handed to every row and view item as pageTrackCode when the page is shown.
    const std::optional<std::string>& trackCode() const { return trackCode_; }
    void setTrackCode(std::optional<std::string> code) { trackCode_ = std::move(code); }
    // Cache policy bits of the page request (1 memory, 2 disk, 4 network; 7) and its
    // expiration age in seconds (21600); the page model sets both.
    unsigned pageRequestCachePolicy() const { return pageRequestCachePolicy_; }
    void setPageRequestCachePolicy(unsigned policy) { pageRequestCachePolicy_ = policy; }
    double pageExpirationAge() const { return pageExpirationAge_; }
    void setPageExpirationAge(double age) { pageExpirationAge_ = age; }
    const std::optional<std::string>& navigationTitle() const { return navigationTitle_; }
    void setNavigationTitle(std::optional<std::string> title) { navigationTitle_ = std::move(title); }
    const std::optional<std::string>& navigationSubtitle() const { return navigationSubtitle_; }
    void setNavigationSubtitle(std::optional<std::string> subtitle) { navigationSubtitle_ = std::move(subtitle); }
    // The view shown as the screen's title view.
    const std::shared_ptr<QDViewItem>& titleViewItem() const { return titleViewItem_; }
    void setTitleViewItem(std::shared_ptr<QDViewItem> item) { titleViewItem_ = std::move(item); }
    // Host data (the page model reads "_item_objects_data_key_paths" from it) and the
    // class-object template of one item object: JSON objects, or nil. Another kind of
    // value leaves them unchanged.
    const Value& extraInfo() const { return extraInfo_; }
    void setExtraInfo(const Value& info);
    const Value& itemObjectTemplate() const { return itemObjectTemplate_; }
    void setItemObjectTemplate(const Value& objectTemplate);

    // NO when the page needs a later page kit or application version than this one.
    bool isSupported() const;

    // Passes the code to the title view item.
    void setPageTrackCodeOfViewItems(const std::optional<std::string>& code) override;

private:
    std::optional<std::string> minimumVersion_, minimumAppVersion_, trackCode_, navigationTitle_, navigationSubtitle_;
    unsigned pageRequestCachePolicy_ = 7;
    double pageExpirationAge_ = 21600;
    std::shared_ptr<QDViewItem> titleViewItem_;
    Value extraInfo_, itemObjectTemplate_;
};
