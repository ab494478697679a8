/*
 * Keeps web-service results in the standard user defaults. Settings are merged into the stored
 * dictionary and then written back whole, but only after a property-list check. Fetched values are
 * stored together with their fetch time and synchronised. keepAnswerData is the path taken from a
 * request: it takes the answer's "data", stores it through storeWithFetchTime, and logs only when
 * the defaults refuse it.
 */
#include "XQMessengerKit/DataService/WebService/WebServiceDefaults.h"

#include <cmath>

#include "Platform/RunLoop/Clock.h"
#include "Platform/Storage/NSPropertyListSerialization.h"
#include "Platform/Storage/NSUserDefaults.h"
#include "XQMessengerKit/DataService/MessageStore/DataEnvironment.h"
#include "XQMessengerKit/DataService/MessageStore/MessengerLog.h"
#include "XQMessengerKit/DataService/WebService/ITTBaseDataRequest.h"

bool WebServiceDefaults::mergeUserSettings(const Dictionary& entries) {
    Value stored = NSUserDefaults::standardUserDefaults()->dictionaryForKey(kUserSettingInfo);
    // A stored value that is not a dictionary is discarded, and the merge starts from an empty
    // dictionary.
    Dictionary merged = stored.isDictionary() ? *stored.dictionaryPtr() : Dictionary();
    // Entries overwrite stored keys of the same name; stored keys that are not among the entries
    // stay.
    for (const auto& [key, value] : entries) merged.set(key, value);
    // Example: with no stored settings and no entries, nothing is written and YES is returned.
    // With a stored non-dictionary and no entries, merged is empty but stored is not nil, so the
    // settings are replaced by an empty dictionary.
    if (merged.empty() && stored.isNil()) return true;
    return replaceUserSettings(Value(std::move(merged)));
}

bool WebServiceDefaults::replaceUserSettings(const Value& settings) {
    if (!NSPropertyListSerialization::propertyListIsValid(settings)) return false;
    NSUserDefaults::standardUserDefaults()->setObjectForKey(settings, kUserSettingInfo);
    return true;
}

bool WebServiceDefaults::storeWithFetchTime(const Value& value, const char* key, const char* timeKey) {
    if (!NSPropertyListSerialization::propertyListIsValid(value)) return false;
    auto defaults = NSUserDefaults::standardUserDefaults();
    defaults->setObjectForKey(value, key);
    // The fetch time is floored to whole seconds, so a clock reading of 12.7 is stored as 12.
    defaults->setObjectForKey(Value(static_cast<long long>(std::floor(Clock::currentTimeIntervalSince1970()))), timeKey);
    defaults->synchronize();
    return true;
}

void WebServiceDefaults::keepAnswerData(const ITTBaseDataRequest& request, const char* key, const char* timeKey) {
    if (!request.isSuccess()) return;
    Value data = request.resultDic()["data"];
    // A missing or null "data" is no error and stores nothing; only a value the defaults refuse
    // reaches the log.
    if (data.isNilOrNull() || storeWithFetchTime(data, key, timeKey)) return;
    const std::string name = request.className();
    MessengerLog::logFormat("%s(%d): %@ result processe error:%@ \n Request result:%@", name + "::processResult",
                            __LINE__, name, "the data cannot be kept in the user defaults",
                            request.loggableResultString());
}
