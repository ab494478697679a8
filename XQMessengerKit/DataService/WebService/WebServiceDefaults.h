// What the web-service answers keep in the standard user defaults: the user's
// settings ("UserSettingInfo", a dictionary of setting key to value) and lists
// stored with the time they were fetched.
#pragma once

#include "Platform/Runtime/Value.h"

class ITTBaseDataRequest;

class WebServiceDefaults {
public:
    WebServiceDefaults() = delete;

    // Sets every entry into the stored settings (a copy of them, or a new dictionary)
    // and stores the result; nothing is stored when both are empty. Not synchronised.
    // NO, changing nothing, when the result is no property list (a nil or null inside).
    static bool mergeUserSettings(const Dictionary& entries);
    // Replaces the stored settings; NO, changing nothing, for a value that is no
    // property list. Not synchronised.
    static bool replaceUserSettings(const Value& settings);
    // Stores a value and, under timeKey, now in whole seconds since 1970; synchronised.
    // NO, storing nothing, for a value the defaults cannot keep (a JSON null inside).
    static bool storeWithFetchTime(const Value& value, const char* key, const char* timeKey);
    // A successful answer's "data", when it has one, stored with its fetch time; a
    // value the defaults cannot keep is logged as the request's "result processe error".
    static void keepAnswerData(const ITTBaseDataRequest& request, const char* key, const char* timeKey);
};
