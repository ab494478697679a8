// Fetches the user's settings: "settingKey" "all" or one key. The messaging
// client sends it after login while the settings were never synced.
//
// A successful answer (also its top-level "code" 200): for "all", "data" replaces
// the stored "UserSettingInfo" (an empty "data" removes it) and
// "UserSettingSyncFlag" is set; for one key, "data"'s entries are merged into the
// stored settings. A "data" that is no object changes nothing (logged).
#pragma once

#include "XQMessengerKit/DataService/WebService/ASIBaseDataRequest.h"

class GetUserSetting : public ASIBaseDataRequest {
    QD_CLASS(GetUserSetting, ASIBaseDataRequest)
public:
    static constexpr const char* kPath = "/api/xquser/setting.json?";
    static constexpr const char* kAllSettings = "all";

    GetUserSetting() = default;
    ITT_DATA_REQUEST_FACTORIES(GetUserSetting)

    int getRequestMethod() const override { return kRequestMethodGet; }
    // The settings base: the configured service base.
    std::string getRequestHost() const override;
    std::string getRequestUrl() const override { return getRequestHost() + kPath; }
    void processResult() override;
};
