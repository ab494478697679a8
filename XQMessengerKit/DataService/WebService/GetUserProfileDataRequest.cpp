/*
 * Stores one mobile-site profile. processResult checks success, reads "data" and "user_id", and
 * chooses storeOwnProfile or storeContactProfile. Each of these finds or makes its row, fills it,
 * puts it into resultDic and saves. The own path also writes the identity flag and settings to the
 * user defaults, updates the remembered login avatar and posts the update notification. Format
 * errors are caught and logged.
 */
#include "XQMessengerKit/DataService/WebService/GetUserProfileDataRequest.h"

#include "Platform/RunLoop/NSNotificationCenter.h"
#include "Platform/Storage/NSUserDefaults.h"
#include "XQMessengerKit/DataService/MessageStore/ContactDisplayNames.h"
#include "XQMessengerKit/DataService/MessageStore/DataEnvironment.h"
#include "XQMessengerKit/DataService/MessageStore/MessengerLog.h"
#include "XQMessengerKit/DataService/MessageStore/NSEntityDescriptionException.h"
#include "XQMessengerKit/DataService/WebService/AnswerFormatError.h"
#include "XQMessengerKit/DataService/WebService/NSManagedObject+JSONValues.h"
#include "XQMessengerKit/DataService/WebService/ProfileRows.h"
#include "XQMessengerKit/DataService/WebService/WebServiceDefaults.h"
#include "XQMessengerKit/DataService/WebService/WebServiceKeys.h"

QD_IMPLEMENT_CLASS(GetUserProfileDataRequest)

void GetUserProfileDataRequest::processResult() {
    ASIBaseDataRequest::processResult();
    if (!isSuccess()) return;
    try {
        Value data = AnswerFormatError::dictionaryOrNil(resultDic()["data"], "data");
        // The copy feeds the row fields, and the uncopied "data" is what "settingValues" is read
        // from.
        Value profile = data.copy();
        auto userId = AnswerFormatError::textOrNil(profile["user_id"], "user_id");
        // A missing or empty "user_id" stores nothing, yet the store is still saved.
        if (!userId || userId->empty()) {
            DataEnvironment::sharedDataEnvironment()->saveCoreData();
            return;
        }
        // The full own id is compared here, site included.
        if (*userId == DataEnvironment::sharedDataEnvironment()->getUserId()) storeOwnProfile(*userId, data, profile);
        else storeContactProfile(*userId, profile);
    } catch (const std::exception& e) {
        MessengerLog::logFormat("GetUserProfileDataRequest processed exception:%@", e.what());
    }
}

void GetUserProfileDataRequest::storeOwnProfile(const std::string& userId, const Value& data, const Value& profile) {
    auto env = DataEnvironment::sharedDataEnvironment();
    auto row = env->getUserInfo();
    if (!row) {
        row = NSEntityDescriptionException::insertNewObjectForEntityForNameExInManagedObjectContext(
            "UserInfo", env->managedObjectContext());
        if (!row) return;  // no store: nobody is logged in
        row->setValueForKey(Value(userId), "user_id");
    }
    // Every key of the answer is written onto the row by its JSON name.
    NSManagedObjectJSONValues::setValuesForKeysWithJSONDictionary(row, profile);
    env->syncUserInfoToPerson(row);
    setResultDicValue(kQueryKeyPersonInfo, Value(row));

    auto defaults = NSUserDefaults::standardUserDefaults();
    // The key is the prefix followed by the id, for example the prefix plus "42" for user 42.
    defaults->setIntegerForKey(profile["userIdentity"].integerValue(), kUserDefaultKeyUserIdentityFlagPrefix + userId);
    Value settings = data["settingValues"];
    // The sync flag is set only when a non-empty settings object was actually kept. An empty or
    // missing one leaves the stored settings as they were.
    if (settings.isDictionary() && settings.count() > 0 && WebServiceDefaults::replaceUserSettings(settings))
        defaults->setBoolForKey(true, kUserSettingSyncFlag);
    defaults->synchronize();
    // An avatar that is not a string is passed on as "".
    env->updateLoginUserUserUrl(userId, row->valueForKey("avatar").asString().value_or(""));

    env->saveCoreData();
    // Posted only after the save, so observers find the row already stored.
    NSNotificationCenter::defaultCenter()->postNotificationNameObject(kNotificationUserInfoDidUpdate);
}

void GetUserProfileDataRequest::storeContactProfile(const std::string& userId, const Value& profile) {
    auto env = DataEnvironment::sharedDataEnvironment();
    auto row = ContactDisplayNames::getPersonById(userId);
    if (!row) {
        row = NSEntityDescriptionException::insertNewObjectForEntityForNameExInManagedObjectContext(
            "Person", env->managedObjectContext());
        // With no row to fill, nothing is put into resultDic and nothing is saved.
        if (!row) return;
        row->setValueForKey(Value(userId), "user_id");
    }
    ProfileRows::fillPersonRow(row, profile, userId);
    setResultDicValue(kQueryKeyPersonInfo, Value(row));
    env->saveCoreData();
}
