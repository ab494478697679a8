/*
 * Keeps the messaging account's state, almost all of it in the standard user defaults, with the
 * login token in the keychain under the bundle identifier as service. Single-key setters write
 * through store, which synchronizes after every write, and getters read the defaults afresh on
 * each call; only the four mutex-guarded fields live in the object itself. Store access goes
 * through the shared context manager, and the UserInfo row is always looked up by the user id
 * currently in the defaults, so login info must be saved before updateUserInfo or the flag readers
 * mean anything. Logout clears defaults and keychain first, then the data cache, then the store
 * contexts.
 */
#include "XQMessengerKit/DataService/MessageStore/DataEnvironment.h"

#include <cmath>

#include "Platform/Foundation/NSDate.h"
#include "Platform/Foundation/NSString.h"
#include "Platform/ObjectStore/KeyPath.h"
#include "Platform/Storage/Configuration.h"
#include "Platform/Storage/Keychain.h"
#include "Platform/Storage/NSBundle.h"
#include "Platform/Storage/NSUserDefaults.h"
#include "XQMessengerKit/DataService/MessageStore/ContactDisplayNames.h"
#include "XQMessengerKit/DataService/MessageStore/NSEntityDescriptionException.h"
#include "XQMessengerKit/DataService/MessageStore/NSManagedObjectContextXQInterface.h"
#include "XQMessengerKit/DataService/MessageStore/XQManagedObjectContextManager.h"
#include "XQMessengerKit/DataService/Utility/DataCacheManager.h"
#include "XQMessengerKit/DataService/Utility/SharedPerLaunch.h"
#include "XQMessengerKit/DataService/Utility/Utils.h"

QD_IMPLEMENT_CLASS(DataEnvironment)

namespace {

// Looked up on every call; nothing in this file holds on to the defaults object.
std::shared_ptr<NSUserDefaults> defaults() { return NSUserDefaults::standardUserDefaults(); }

// Single-key writes go through here, so each is followed by a synchronize; the multi-key writers
// below set all their keys and synchronize once at the end instead.
void store(const Value& value, const std::string& key) {
    auto d = defaults();
    d->setObjectForKey(value, key);
    d->synchronize();
}

// Nothing when the key is absent; each caller picks its own fallback (empty text, the configured
// host, a default category).
std::optional<std::string> storedString(const char* key) { return defaults()->stringForKey(key); }

// The keychain service for every token item; a bundle without an identifier makes the empty text
// the service.
std::string keychainService() { return NSBundle::mainBundle()->bundleIdentifier().value_or(""); }

std::shared_ptr<XQManagedObjectContextManager> manager() {
    return XQManagedObjectContextManager::shareXQManagedObjectContextManager();
}

// The MD5 digest text of the bytes, or the empty text when the hash utility gives nothing back.
std::string md5DigestText(std::string_view bytes) {
    return Utils::generateHashCodeWithDataDataLength(Utils::kHashMD5, bytes).value_or("");
}

// Non-text values, nil included, never match, so malformed login-user entries are passed over
// instead of compared.
bool sameText(const Value& v, const std::string& text) {
    auto* s = v.stringPtr();
    return s && *s == text;
}

}  // namespace

// The configured host goes into both the in-memory request host and the stored web host, so a host
// stored by setWebServerHost in an earlier run is overwritten each time the object is constructed.
DataEnvironment::DataEnvironment() {
    std::string host = Configuration::stringForKeyPath(kMessagingWebServiceConfigurationKey);
    urlRequestHost_ = host;
    setWebServerHost(host);
}

std::shared_ptr<DataEnvironment> DataEnvironment::sharedDataEnvironment() {
    return sharedPerLaunch<DataEnvironment>();
}

// ---------------------------------------------------------------- the store

std::shared_ptr<NSManagedObjectContext> DataEnvironment::managedObjectContext() { return manager()->managedObjectContext(); }

std::shared_ptr<NSManagedObjectModel> DataEnvironment::managedObjectModel() { return manager()->managedObjectModel(); }

std::shared_ptr<NSPersistentStoreCoordinator> DataEnvironment::persistentStoreCoordinator() {
    return manager()->persistentStoreCoordinator();
}

// Everything in the manager's save result but its error is dropped.
std::shared_ptr<NSError> DataEnvironment::saveCoreData() { return manager()->saveCoreData().error; }

void DataEnvironment::resetCoreDataObjects() { manager()->resetManagedObjectContexts(); }

// ---------------------------------------------------------------- account and login state

void DataEnvironment::saveLoginedUserInfoUseridNicknameLogintokenLoginSrvs(const std::string& loginId,
                                                                          const std::string& userId,
                                                                          const std::string& nickname,
                                                                          const std::string& loginToken,
                                                                          const Value& loginServers) {
    // The in-memory flag is raised first; the defaults keys are only synchronized together at the
    // end of the method.
    setIsLogined(true);
    auto d = defaults();
    d->setBoolForKey(true, kUserDefaultKeyLogined);
    d->setObjectForKey(Value(loginId), kUserDefaultKeyLoginId);
    d->setObjectForKey(Value(userId), kUserDefaultKeyUserId);
    d->setObjectForKey(Value(nickname), kUserDefaultKeyNickname);
    // The token goes to the keychain twice: under the shared token account and under the user id
    // as account, the second skipped when either text is empty.
    setToken(loginToken);
    setTokenUserid(loginToken, userId);
    d->setObjectForKey(loginServers, kUserDefaultKeyLoginServer);
    d->synchronize();
}

void DataEnvironment::manualLogout() {
    setIsLogined(false);
    auto d = defaults();
    d->removeObjectForKey(kUserDefaultKeyLogined);
    d->removeObjectForKey(kUserDefaultKeyUserId);
    // Removed under the shared account only, with the same bundle-id service setToken uses, so the
    // two must stay in step.
    Keychain::deletePasswordForAccountService(kUserDefaultKeyLoginToken, keychainService());
    d->removeObjectForKey(kUserDefaultKeyLoginToken);  // a token an old install left in the defaults
    d->removeObjectForKey(kUserDefaultKeyLoginId);
    d->removeObjectForKey(kUserDefaultKeyNickname);
    d->removeObjectForKey(kUserSettingSyncFlag);
    d->removeObjectForKey(kUserSettingInfo);
    d->removeObjectForKey(kLastGetPluginListTime);
    d->synchronize();
    DataCacheManager::sharedManager()->clearAllCache();
    resetCoreDataObjects();
}

// Reads the persisted flag, which survives restarts, unlike isLogined, which starts false in every
// new object.
bool DataEnvironment::hasLastLogined() const { return defaults()->boolForKey(kUserDefaultKeyLogined); }

bool DataEnvironment::isLogined() const {
    std::lock_guard lock(mutex_);
    return isLogined_;
}

void DataEnvironment::setIsLogined(bool logined) {
    std::lock_guard lock(mutex_);
    isLogined_ = logined;
}

std::string DataEnvironment::getUserId() const { return storedString(kUserDefaultKeyUserId).value_or(""); }

std::optional<std::string> DataEnvironment::getUserIdWithoutSite() const {
    auto id = storedString(kUserDefaultKeyUserId);
    // An absent id gives nothing, rather than trimming the empty text.
    if (!id) return std::nullopt;
    return ContactDisplayNames::userIdWithoutSite(*id);
}

std::optional<std::string> DataEnvironment::getLoginId() const { return storedString(kUserDefaultKeyLoginId); }

std::optional<std::string> DataEnvironment::getNickname() const { return storedString(kUserDefaultKeyNickname); }

// Whatever Value was saved as loginServers at login, handed back with no type check.
Value DataEnvironment::getLastLoginSrvs() const { return defaults()->objectForKey(kUserDefaultKeyLoginServer); }

std::optional<std::string> DataEnvironment::getAllotSrv() const { return storedString(kUserDefaultKeyAllotServer); }

void DataEnvironment::setAllotSrv(const std::string& url) { store(Value(url), kUserDefaultKeyAllotServer); }

std::string DataEnvironment::getWebServerHost() const {
    // The constructor stores a host, so the configured fallback applies when the key is missing
    // from the defaults.
    if (auto host = storedString(kUserDefaultKeyWebServerHost)) return *host;
    return Configuration::stringForKeyPath(kMessagingWebServiceConfigurationKey);
}

void DataEnvironment::setWebServerHost(const std::string& host) { store(Value(host), kUserDefaultKeyWebServerHost); }

std::string DataEnvironment::urlRequestHost() const {
    std::lock_guard lock(mutex_);
    return urlRequestHost_;
}

void DataEnvironment::setUrlRequestHost(const std::string& host) {
    std::lock_guard lock(mutex_);
    urlRequestHost_ = host;
}

std::optional<std::string> DataEnvironment::getToken() {
    const std::string service = keychainService();
    auto token = Keychain::passwordForAccountService(kUserDefaultKeyLoginToken, service);
    // Keychain first; an empty keychain value counts as absent, so the old defaults copy is
    // consulted.
    if (token && !token->empty()) return token;
    // An old install kept the token in the defaults, a plain file: move it into the keychain.
    auto legacy = storedString(kUserDefaultKeyLoginToken);
    // The defaults copy is cleared only when the keychain write succeeds, so after a failed write
    // it is still found here next time; either way the defaults value, possibly nothing, is
    // returned.
    if (legacy && !legacy->empty() && Keychain::setPasswordForAccountService(*legacy, kUserDefaultKeyLoginToken, service))
        store(Value(), kUserDefaultKeyLoginToken);
    return legacy;
}

void DataEnvironment::setToken(const std::string& token) {
    Keychain::setPasswordForAccountService(token, kUserDefaultKeyLoginToken, keychainService());
}

void DataEnvironment::setTokenUserid(const std::string& token, const std::string& userId) {
    if (token.empty() || userId.empty()) return;
    Keychain::setPasswordForAccountService(token, userId, keychainService());
}

std::optional<std::string> DataEnvironment::getToken(const std::string& userId) const {
    if (userId.empty()) return std::nullopt;
    return Keychain::passwordForAccountService(userId, keychainService());
}

std::string DataEnvironment::getSelfHashToken() {
    // Hashes twice: MD5 text of the token, then MD5 text of that text, then the suffix; with no
    // token the inner hash runs on the empty text instead of returning nothing.
    std::string once = md5DigestText(getToken().value_or(""));
    return md5DigestText(once) + "_v1";
}

std::optional<std::string> DataEnvironment::deviceToken() const {
    std::lock_guard lock(mutex_);
    return deviceToken_;
}

void DataEnvironment::setDeviceToken(std::optional<std::string> token) {
    std::lock_guard lock(mutex_);
    deviceToken_ = std::move(token);
}

// ---------------------------------------------------------------- identity, time and version

std::string DataEnvironment::getClientUUID() {
    std::lock_guard lock(mutex_);  // one id even when two threads ask first
    // A stored but empty id counts as missing and is replaced with a fresh one.
    if (auto id = storedString(kUserDefaultKeyClientUUID); id && !id->empty()) return *id;
    std::string id = Utils::createUUID();
    store(Value(id), kUserDefaultKeyClientUUID);
    return id;
}

void DataEnvironment::setCurrentAppVer(const std::string& version) {
    std::lock_guard lock(mutex_);
    currentAppVer_ = version;
}

std::string DataEnvironment::getCurrentAppVer() const {
    std::lock_guard lock(mutex_);
    // The built-in version text is returned until setCurrentAppVer is called on this object.
    return currentAppVer_.value_or(kDefaultClientVersion);
}

void DataEnvironment::setServerTimeInterval(long seconds) {
    // Stored as a 64-bit integer; getServerTime reads it back with integerForKey.
    store(Value(static_cast<long long>(seconds)), kUserDefaultKeyServerTimeInterval);
}

Date DataEnvironment::getServerTime() const {
    // Example: now 1000.7 s floors to 1000; with a stored offset of 30 (local clock ahead of the
    // server) the result is 970.
    double now = std::floor(NSDateTimeIntervalSince1970());
    return Date{now - double(defaults()->integerForKey(kUserDefaultKeyServerTimeInterval))};
}

void DataEnvironment::saveVersionInfoAndVerUrlAndVerDesc(const std::string& version, const std::string& url,
                                                        const std::string& desc) {
    auto d = defaults();
    d->setObjectForKey(Value(version), kUSER_DEFAULT_KEY_NEWESTVER);
    d->setObjectForKey(Value(url), kUSER_DEFAULT_KEY_NEWESTVERURL);
    d->setObjectForKey(Value(desc), kUSER_DEFAULT_KEY_NEWESTVERDESC);
    d->synchronize();
}

std::optional<std::string> DataEnvironment::getLatestVersion() const { return storedString(kUSER_DEFAULT_KEY_NEWESTVER); }
std::optional<std::string> DataEnvironment::getLatestVersionUrl() const {
    return storedString(kUSER_DEFAULT_KEY_NEWESTVERURL);
}
std::optional<std::string> DataEnvironment::getLatestVersionDesc() const {
    return storedString(kUSER_DEFAULT_KEY_NEWESTVERDESC);
}
std::optional<std::string> DataEnvironment::getCommentURL() const { return storedString(kUserDefaultKeyConmmentURL); }

// ---------------------------------------------------------------- store owner and the user's row

bool DataEnvironment::IsSameDatabaseUserId(const std::string& userId) const {
    auto owner = storedString(kUserDefaultKeyDatabaseID);
    // No stored owner counts as a match, so a fresh store is accepted for any user until
    // setDatabaseUserId records one.
    return !owner || *owner == userId;
}

void DataEnvironment::setDatabaseUserId(const std::string& userId) { store(Value(userId), kUserDefaultKeyDatabaseID); }

std::shared_ptr<NSManagedObject> DataEnvironment::getUserInfo() {
    auto context = managedObjectContext();
    // Searches by the user id in the defaults, so after logout, when the id is removed, it
    // searches for the empty id; with several matches the first is taken.
    auto rows = NSManagedObjectContextXQInterface::getObjectsWithEntityName(context, "UserInfo",
                                                                            KeyPath("user_id") == Value(getUserId()));
    return rows.empty() ? nullptr : rows.front();
}

void DataEnvironment::updateUserInfo() {
    auto context = managedObjectContext();
    // Without a context, or when no row can be found or inserted, nothing is written; the save's
    // error is discarded.
    if (!context) return;
    auto row = getUserInfo();
    if (!row) row = NSEntityDescriptionException::insertNewObjectForEntityForNameExInManagedObjectContext("UserInfo", context);
    if (!row) return;
    // An absent login id or nickname becomes nil, clearing the column instead of leaving an older
    // value.
    auto optionalText = [](const std::optional<std::string>& s) { return s ? Value(*s) : Value(); };
    row->setValueForKey(Value(getUserId()), "user_id");
    row->setValueForKey(optionalText(getLoginId()), "loginId");
    row->setValueForKey(optionalText(getNickname()), "name");
    row->setValueForKey(Value(), "token");  // the token lives only in the keychain
    saveCoreData();
}

bool DataEnvironment::userInfoFlag(const char* key) {
    auto row = getUserInfo();
    // False when the current user has no row.
    return row && row->valueForKey(key).boolValue();
}

bool DataEnvironment::needPlayMessageSound() { return userInfoFlag("messageSound"); }
bool DataEnvironment::needPlayMessageVibrate() { return userInfoFlag("messageVibration"); }
bool DataEnvironment::needPushMessage() { return userInfoFlag("apns_status"); }
bool DataEnvironment::needPlayTTS() { return userInfoFlag("useTTS"); }

bool DataEnvironment::isUserBindedPhoneNumber() {
    auto row = getUserInfo();
    if (!row) return false;
    Value phone = row->valueForKey("phone_num");
    // Only a non-empty text counts; nil or a non-text value means no phone is bound.
    return phone.isString() && !phone.stringValue().empty();
}

// With no stored id, only the empty id counts as self.
bool DataEnvironment::isSelf(const std::string& userId) const { return userId == getUserId(); }

void DataEnvironment::syncUserInfoToPerson(const std::shared_ptr<NSManagedObject>& userInfo) {
    if (!userInfo) return;
    // The Person is found by the row's own user_id, not by getUserId, so any UserInfo row can be
    // passed; a row without a text id stops here.
    auto userId = userInfo->valueForKey("user_id").asString();
    if (!userId) return;
    auto person = ContactDisplayNames::getPersonById(*userId);
    if (!person) return;
    for (const char* key : {"avatar", "gender", "province", "region", "self_desc", "name"}) {
        Value current = person->valueForKey(key);
        Value own = userInfo->valueForKey(key);
        if (!current.isNil() && current != own) person->setValueForKey(own, key);
    }
}

std::string DataEnvironment::getUserDisplayNameById(const std::string& userId) {
    return ContactDisplayNames::getUserDisplayNameById(userId);
}

std::string DataEnvironment::getHolloUserDisplayNameById(const std::string& userId) {
    return ContactDisplayNames::getHolloUserDisplayNameById(userId);
}

// ---------------------------------------------------------------- settings, flags and lists

bool DataEnvironment::hasSyncUserSetting() const { return defaults()->boolForKey(kUserSettingSyncFlag); }

Value DataEnvironment::getUserSettingByKey(const std::string& key) const {
    Value settings = defaults()->dictionaryForKey(kUserSettingInfo);
    // A missing settings dictionary gives nil for every key.
    return settings.isNil() ? Value() : settings[key];
}

bool DataEnvironment::needSetNickName() const {
    // The flag is per user: the key is the base key, a dash and the current user id, so user id
    // "u1" gives "kUserDefaultKeyNeedSetNickName-u1", and with no user id the key ends in the
    // dash.
    return defaults()->boolForKey(NSString::stringWithFormat("%@-%@", kUserDefaultKeyNeedSetNickName, getUserId()));
}

void DataEnvironment::setNeedSetNickName(bool need) {
    store(Value(need), NSString::stringWithFormat("%@-%@", kUserDefaultKeyNeedSetNickName, getUserId()));
}

std::string DataEnvironment::getAudioCategory() const {
    auto category = storedString(kUserDefaultKeyAudioCategory);
    // An empty stored category falls back too, not only a missing one.
    return category && !category->empty() ? *category : std::string(kDefaultAudioCategory);
}

void DataEnvironment::setAudioCategory(const std::string& category) { store(Value(category), kUserDefaultKeyAudioCategory); }

void DataEnvironment::saveAddressbooks(const Value& data) {
    // Nil is ignored, so this method never erases a stored book.
    if (data.isNil()) return;
    store(data, kUserDefaultKeyAddressBook);
}

Value DataEnvironment::getSavedAddressbooks() const { return defaults()->dataForKey(kUserDefaultKeyAddressBook); }

Value DataEnvironment::getLoginUsers() const { return defaults()->arrayForKey(kUserDefaultKeyLoginUsers); }

void DataEnvironment::storeLoginUsers(const Array& users) { store(Value(users), kUserDefaultKeyLoginUsers); }

// Keeps the list newest first, unique by login name and at most kMaxLoginUsers long. Example with
// five stored entries and a new name: none is erased, the list is cut to four, and the new entry
// goes to the front, giving five. If the name is already at position 2, that entry is erased
// first, leaving four, so nothing is cut.
void DataEnvironment::insertLoginUserLoginNameUserUrl(const std::string& userId, const std::string& loginName,
                                                      const std::string& userUrl) {
    Value entry = Value::array({Value(userId), Value(loginName), Value(userUrl)});
    Value stored = getLoginUsers();
    // No stored list: the new entry alone becomes the list.
    if (stored.isNil()) {
        storeLoginUsers({entry});
        return;
    }
    // The stored list is copied, edited and written back whole through storeLoginUsers.
    Array users = *stored.arrayPtr();
    // Entries match on index 1 (the login name), not on the user id, so one user id may appear
    // under two login names.
    auto same = std::find_if(users.begin(), users.end(), [&](const Value& u) { return sameText(u[1], loginName); });
    if (same != users.end()) users.erase(same);
    if (users.size() >= kMaxLoginUsers) users.resize(kMaxLoginUsers - 1);
    users.insert(users.begin(), entry);
    storeLoginUsers(users);
}

// Replaces the URL of the first entry with this user id, keeping its login name; an empty URL or
// no stored list changes nothing, and the list is rewritten even when no entry matches.
void DataEnvironment::updateLoginUserUserUrl(const std::string& userId, const std::string& userUrl) {
    Value stored = getLoginUsers();
    if (userUrl.empty() || stored.isNil()) return;
    Array users = *stored.arrayPtr();
    for (auto& u : users) {
        if (!sameText(u[0], userId)) continue;
        u = Value::array({Value(userId), u[1], Value(userUrl)});
        break;
    }
    storeLoginUsers(users);
}

void DataEnvironment::deleteLoginUser(size_t index) {
    Value stored = getLoginUsers();
    // The count check bounds the index before the erase; index 0 is the newest entry.
    if (stored.isNil() || index >= stored.count()) return;
    Array users = *stored.arrayPtr();
    users.erase(users.begin() + static_cast<std::ptrdiff_t>(index));
    storeLoginUsers(users);
}

void DataEnvironment::deleteLoginUserWithUserID(const std::string& userId) {
    Value stored = getLoginUsers();
    if (stored.isNil()) return;
    Array users = *stored.arrayPtr();
    // Only the first entry with this user id, at index 0 of each entry, is removed.
    auto it = std::find_if(users.begin(), users.end(), [&](const Value& u) { return sameText(u[0], userId); });
    if (it == users.end()) return;
    users.erase(it);
    storeLoginUsers(users);
}
