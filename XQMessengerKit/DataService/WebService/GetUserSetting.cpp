/*
 * Keeps the settings answer in the user defaults. processResult first requires both the base
 * success and a success "code" at the top level. It then either replaces all settings or merges
 * the entries for one key through WebServiceDefaults. If keeping fails, an AnswerFormatError is
 * thrown so that it reaches the same log as a malformed "data".
 */
#include "XQMessengerKit/DataService/WebService/GetUserSetting.h"

#include "Platform/Storage/NSUserDefaults.h"
#include "XQMessengerKit/DataService/MessageStore/DataEnvironment.h"
#include "XQMessengerKit/DataService/MessageStore/MessengerLog.h"
#include "XQMessengerKit/DataService/WebService/AnswerFormatError.h"
#include "XQMessengerKit/DataService/WebService/WebServiceAddresses.h"
#include "XQMessengerKit/DataService/WebService/WebServiceDefaults.h"

QD_IMPLEMENT_CLASS(GetUserSetting)

std::string GetUserSetting::getRequestHost() const { return WebServiceAddresses::settingsBaseURL(); }

void GetUserSetting::processResult() {
    ASIBaseDataRequest::processResult();
    if (!isSuccess() || !ITTRequestResult::isSuccessCode(resultDic()["code"])) return;
    try {
        Value data = AnswerFormatError::dictionaryOrNil(resultDic()["data"], "data");
        const bool hasEntries = data.count() > 0;
        auto defaults = NSUserDefaults::standardUserDefaults();
        bool kept = true;
        // getParamForKey looks inside the request's "data" parameter first, so "settingKey" is
        // found whether it was sent at the top level or nested there.
        if (getParamForKey("settingKey") == Value(kAllSettings)) {
            // For "all" with an empty "data", the stored settings are removed. kept stays true, so
            // the sync flag is still set.
            if (hasEntries) kept = WebServiceDefaults::replaceUserSettings(data);
            else defaults->removeObjectForKey(kUserSettingInfo);
            if (kept) defaults->setBoolForKey(true, kUserSettingSyncFlag);
        } else if (hasEntries) {
            kept = WebServiceDefaults::mergeUserSettings(*data.dictionaryPtr());
        }
        if (!kept) throw AnswerFormatError("the settings cannot be kept in the user defaults");
        // Only a non-empty answer is flushed to disk here.
        if (hasEntries) defaults->synchronize();
    } catch (const std::exception& e) {
        MessengerLog::logFormat("%s(%d): GetUserSetting result processe error:%@ \n Request result:%@",
                                "GetUserSetting::processResult", __LINE__, e.what(), loggableResultString());
    }
}
