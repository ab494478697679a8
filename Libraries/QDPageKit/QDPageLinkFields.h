// What a tappable object of a page (a row, a view item) carries: the page's tracking code,
// its own tracking name and extra tracking data, and the URL action a tap opens (url,
// target, transition style) after the login gate when isNeedLogin. Registered by name
// with registerPageLinkProperties, so documents set them with "_url", "_target",
// "_transitionStyle", "_isNeedLogin", "_trackCode", "_trackExtraInfo".
//
// Tracking data (dataForUserTrack): the page's tracking code under "_pageName_" when it
// is not empty, then every member of trackExtraInfo when that text is a JSON object
// (its members win). The usage tracker reads it when a click on the object is recorded.
#pragma once

#include <optional>
#include <string>

#include "Libraries/QDSDK/Classes/UserTrack/UIViewController+QDUserTrack.h"
#include "Platform/Runtime/NSObject.h"

class QDPageLinkFields : public QDUserTrackPage {
public:
    // The transition style is the UI default one.
    QDPageLinkFields();

    const std::optional<std::string>& pageTrackCode() const { return pageTrackCode_; }
    void setPageTrackCode(std::optional<std::string> code) { pageTrackCode_ = std::move(code); }
    // The tracking name as a control, and the text of a JSON object added to the tracking data.
    const std::optional<std::string>& trackCode() const { return trackCode_; }
    void setTrackCode(std::optional<std::string> code) { trackCode_ = std::move(code); }
    const std::optional<std::string>& trackExtraInfo() const { return trackExtraInfo_; }
    void setTrackExtraInfo(std::optional<std::string> info) { trackExtraInfo_ = std::move(info); }
    bool isNeedLogin() const { return isNeedLogin_; }
    void setNeedLogin(bool need) { isNeedLogin_ = need; }
    // Target name and transition style of the URL action.
    const std::optional<std::string>& target() const { return target_; }
    void setTarget(std::optional<std::string> target) { target_ = std::move(target); }
    int transitionStyle() const { return transitionStyle_; }
    void setTransitionStyle(int style) { transitionStyle_ = style; }
    const std::optional<std::string>& url() const { return url_; }
    void setUrl(std::optional<std::string> url) { url_ = std::move(url); }

    // A dictionary (what the usage tracker reads when the object is tracked as a page).
    Value dataForUserTrack() const override;

    template <class T>
    static void registerPageLinkProperties(ClassBuilder<T>& b) {
        b.property("pageTrackCode", &T::pageTrackCode, &T::setPageTrackCode);
        b.property("trackCode", &T::trackCode, &T::setTrackCode);
        b.property("trackExtraInfo", &T::trackExtraInfo, &T::setTrackExtraInfo);
        b.property("isNeedLogin", &T::isNeedLogin, &T::setNeedLogin);
        b.property("target", &T::target, &T::setTarget);
        b.property("transitionStyle", &T::transitionStyle, &T::setTransitionStyle);
        b.property("url", &T::url, &T::setUrl);
    }

private:
    std::optional<std::string> pageTrackCode_, trackCode_, trackExtraInfo_, target_, url_;
    bool isNeedLogin_ = false;
    int transitionStyle_;
};
