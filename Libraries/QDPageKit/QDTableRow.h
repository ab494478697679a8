// One tappable row of a page table: its content is a layout, and a tap opens its URL as a
// URL action (after the login gate when isNeedLogin). A row without a URL does nothing
// when tapped. Accessory: -1 shows none; any other value shows the disclosure indicator
// when the row has a URL.
//
// Tracking data (dataForUserTrack): the page's tracking code under "_pageName_" when it
// is not empty, then every member of trackExtraInfo when that text is a JSON object
// (its members win).
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "Libraries/QDPageKit/QDNeedSetDashAttributesProtocol.h"
#include "Libraries/QDPageKit/QDPageVersionGates.h"
#include "Platform/Runtime/NSObject.h"

class QDLayout;
class RemoteImageView;
class UIColor;

class QDTableRow : public NSObject, public QDNeedSetDashAttributesProtocol, public QDPageVersionGates {
    QD_CLASS(QDTableRow, NSObject)
public:
    // The transition style is the UI default one.
    QDTableRow();

    const std::optional<std::string>& pageTrackCode() const { return pageTrackCode_; }
    void setPageTrackCode(std::optional<std::string> code) { pageTrackCode_ = std::move(code); }
    // The row's tracking name as a control, and the text of a JSON object added to its tracking data.
    const std::optional<std::string>& trackCode() const { return trackCode_; }
    void setTrackCode(std::optional<std::string> code) { trackCode_ = std::move(code); }
    const std::optional<std::string>& trackExtraInfo() const { return trackExtraInfo_; }
    void setTrackExtraInfo(std::optional<std::string> info) { trackExtraInfo_ = std::move(info); }
    const std::shared_ptr<UIColor>& backgroundColor() const { return backgroundColor_; }
    void setBackgroundColor(std::shared_ptr<UIColor> color) { backgroundColor_ = std::move(color); }
    const std::shared_ptr<RemoteImageView>& backgroundImageView() const { return backgroundImageView_; }
    void setBackgroundImageView(std::shared_ptr<RemoteImageView> view) { backgroundImageView_ = std::move(view); }
    int tableViewCellAccessoryType() const { return tableViewCellAccessoryType_; }
    void setTableViewCellAccessoryType(int type) { tableViewCellAccessoryType_ = type; }
    const std::shared_ptr<QDLayout>& layout() const { return layout_; }
    void setLayout(std::shared_ptr<QDLayout> layout) { layout_ = std::move(layout); }
    bool isNeedLogin() const { return isNeedLogin_; }
    void setNeedLogin(bool need) { isNeedLogin_ = need; }
    // Target name and transition style of the URL action.
    const std::optional<std::string>& target() const { return target_; }
    void setTarget(std::optional<std::string> target) { target_ = std::move(target); }
    int transitionStyle() const { return transitionStyle_; }
    void setTransitionStyle(int style) { transitionStyle_ = style; }
    const std::optional<std::string>& url() const { return url_; }
    void setUrl(std::optional<std::string> url) { url_ = std::move(url); }

    Dictionary dataForUserTrack() const;

    // Sets the row's own pageTrackCode, then passes the code to its layout.
    void setPageTrackCodeOfViewItems(const std::optional<std::string>& code) override;

private:
    std::optional<std::string> pageTrackCode_, trackCode_, trackExtraInfo_, target_, url_;
    std::shared_ptr<UIColor> backgroundColor_;
    std::shared_ptr<RemoteImageView> backgroundImageView_;
    int tableViewCellAccessoryType_ = 0;
    std::shared_ptr<QDLayout> layout_;
    bool isNeedLogin_ = false;
    int transitionStyle_ = 0;
};
