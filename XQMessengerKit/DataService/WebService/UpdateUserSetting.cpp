/*
 * Stores a changed user setting locally once the server accepts it. processResult runs the base
 * handling and then requires both the base success check and a top-level "code" of 200. It then
 * reads the sent settingKey and settingValue back from the request parameters, merges them into
 * the stored user settings and synchronises the defaults.
 */
#include "XQMessengerKit/DataService/WebService/UpdateUserSetting.h"

#include "Platform/Storage/NSUserDefaults.h"
#include "XQMessengerKit/DataService/MessageStore/MessengerLog.h"
#include "XQMessengerKit/DataService/WebService/AnswerFormatError.h"
#include "XQMessengerKit/DataService/WebService/WebServiceAddresses.h"
#include "XQMessengerKit/DataService/WebService/WebServiceDefaults.h"

QD_IMPLEMENT_CLASS(UpdateUserSetting)

std::string UpdateUserSetting::getRequestHost() const { return WebServiceAddresses::settingsBaseURL(); }

void UpdateUserSetting::processResult() {
    ASIBaseDataRequest::processResult();
    // If either check fails, the local settings stay unchanged.
    if (!isSuccess() || !ITTRequestResult::isSuccessCode(resultDic()["code"])) return;
    try {
        auto key = AnswerFormatError::textOrNil(getParamForKey("settingKey"), "settingKey");
        // The key must be text that was sent with the request, because the answer itself is not
        // read for it.
        if (!key) throw AnswerFormatError("no \"settingKey\" was sent");
        Dictionary pair;
        pair.set(*key, getParamForKey("settingValue"));
        if (!WebServiceDefaults::mergeUserSettings(pair))
            throw AnswerFormatError("the setting cannot be kept in the user defaults");
        NSUserDefaults::standardUserDefaults()->synchronize();
    } catch (const std::exception& e) {
        MessengerLog::logFormat("%s(%d): UpdateUserSetting result processe error:%@ \n Request result:%@",
                                "UpdateUserSetting::processResult", __LINE__, e.what(), loggableResultString());
    }
}
