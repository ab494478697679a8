// Changes one setting of the user: "settingKey" and "settingValue". A successful
// answer (also its top-level "code" 200) merges the pair into the stored
// "UserSettingInfo". Nothing in the application sends it today.
#pragma once

#include "XQMessengerKit/DataService/WebService/ASIBaseDataRequest.h"

class UpdateUserSetting : public ASIBaseDataRequest {
    QD_CLASS(UpdateUserSetting, ASIBaseDataRequest)
public:
    static constexpr const char* kPath = "/api/xquser/updateSetting.json?";

    UpdateUserSetting() = default;
    ITT_DATA_REQUEST_FACTORIES(UpdateUserSetting)

    int getRequestMethod() const override { return kRequestMethodPost; }
    // The settings base: the configured service base.
    std::string getRequestHost() const override;
    std::string getRequestUrl() const override { return getRequestHost() + kPath; }
    void processResult() override;
};
