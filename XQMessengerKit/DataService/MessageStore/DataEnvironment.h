// The messaging account environment: the messaging login state and account ids,
// the messaging token (keychain only), the servers that reach the messaging
// service, the server-time offset, the client's identity and version, per-user
// flags, and the way into the messaging store of the calling thread.
//
// Almost everything lives in the standard user defaults (each setter
// synchronizes), so it survives restarts; the object itself keeps only the
// request host, the in-memory login flag, the push device token and the client
// version. One object per launch: it is made again only when the application's
// home changes or a relaunch is simulated (tests). Safe to call from any thread;
// store calls work on the calling thread's own context.
#pragma once

#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "Platform/ObjectStore/NSManagedObjectContext.h"
#include "Platform/Runtime/NSObject.h"

// User-defaults keys of the messaging account.
inline constexpr const char* kUserDefaultKeyLogined = "kUserDefaultKeyLogined";
inline constexpr const char* kUserDefaultKeyLoginId = "kUserDefaultKeyLoginId";
inline constexpr const char* kUserDefaultKeyUserId = "kUserDefaultKeyUserId";
inline constexpr const char* kUserDefaultKeyNickname = "kUserDefaultKeyNickname";
inline constexpr const char* kUserDefaultKeyLoginServer = "kUserDefaultKeyLoginServer";
inline constexpr const char* kUserDefaultKeyAllotServer = "kUserDefaultKeyAllotServer";
inline constexpr const char* kUserDefaultKeyWebServerHost = "kUserDefaultKeyWebServerHost";
inline constexpr const char* kUserDefaultKeyClientUUID = "kUserDefaultKeyClientUUID";
inline constexpr const char* kUserDefaultKeyServerTimeInterval = "kUserDefaultKeyServerTimeInterval";
inline constexpr const char* kUserDefaultKeyDatabaseID = "kUserDefaultKeyDatabaseID";
inline constexpr const char* kUserDefaultKeyAddressBook = "kUserDefaultKeyAddressBook";
inline constexpr const char* kUserDefaultKeyAudioCategory = "kUserDefaultKeyAudioCategory";
inline constexpr const char* kUserDefaultKeyLoginUsers = "kUserDefaultKeyLoginUsers";
inline constexpr const char* kUserDefaultKeyNeedSetNickName = "kUserDefaultKeyNeedSetNickName";
inline constexpr const char* kUSER_DEFAULT_KEY_NEWESTVER = "kUSER_DEFAULT_KEY_NEWESTVER";
inline constexpr const char* kUSER_DEFAULT_KEY_NEWESTVERURL = "kUSER_DEFAULT_KEY_NEWESTVERURL";
inline constexpr const char* kUSER_DEFAULT_KEY_NEWESTVERDESC = "kUSER_DEFAULT_KEY_NEWESTVERDESC";
inline constexpr const char* kUserDefaultKeyConmmentURL = "kUserDefaultKeyConmmentURL";
inline constexpr const char* kUserSettingSyncFlag = "UserSettingSyncFlag";
inline constexpr const char* kUserSettingInfo = "UserSettingInfo";
inline constexpr const char* kLastGetPluginListTime = "kLastGetPluginListTime";
// The keychain account of the messaging token (service: the bundle identifier).
// Old installs kept the token in the defaults under the same name.
inline constexpr const char* kUserDefaultKeyLoginToken = "kUserDefaultKeyLoginToken";
// The audio category of voice playback when none is stored.
inline constexpr const char* kDefaultAudioCategory = "AVAudioSessionCategoryPlayback";
// The client version sent at login when none was set.
inline constexpr const char* kDefaultClientVersion = "1.6.7_IPHONE_QV";
// Where the messaging web-service base address (scheme and host) is configured.
inline constexpr const char* kMessagingWebServiceConfigurationKey = "hosts.messagingWebServiceBaseURL";

class NSManagedObjectModel;
class NSPersistentStoreCoordinator;

class DataEnvironment : public NSObject {
    QD_CLASS(DataEnvironment, NSObject)
public:
    // The list of remembered login users holds at most this many entries.
    static constexpr size_t kMaxLoginUsers = 5;

    DataEnvironment();

    static std::shared_ptr<DataEnvironment> sharedDataEnvironment();

    // ---- The messaging store of the calling thread.
    std::shared_ptr<NSManagedObjectContext> managedObjectContext();
    std::shared_ptr<NSManagedObjectModel> managedObjectModel();
    std::shared_ptr<NSPersistentStoreCoordinator> persistentStoreCoordinator();
    // Saves the calling thread's context; nil, or the error of a failed save.
    std::shared_ptr<NSError> saveCoreData();
    // Closes every context and the store.
    void resetCoreDataObjects();

    // ---- Account and login state.
    void saveLoginedUserInfoUseridNicknameLogintokenLoginSrvs(const std::string& loginId, const std::string& userId,
                                                              const std::string& nickname, const std::string& loginToken,
                                                              const Value& loginServers);
    // Forgets the logged-in account (ids, login token, settings, the data cache) and
    // closes the store. Allot URL, last servers, web host, client id, server-time
    // offset, store owner, per-user tokens and version info stay.
    void manualLogout();
    bool hasLastLogined() const;
    bool isLogined() const;
    void setIsLogined(bool logined);
    // The user id with its site prefix; the empty text when none is stored.
    std::string getUserId() const;
    // The stored user id without its 8-character site prefix (unchanged up to 8
    // characters); nothing when no id is stored.
    std::optional<std::string> getUserIdWithoutSite() const;
    std::optional<std::string> getLoginId() const;
    std::optional<std::string> getNickname() const;
    Value getLastLoginSrvs() const;
    std::optional<std::string> getAllotSrv() const;
    void setAllotSrv(const std::string& url);
    // The stored web-service base address, else the configured one.
    std::string getWebServerHost() const;
    void setWebServerHost(const std::string& host);
    std::string urlRequestHost() const;
    void setUrlRequestHost(const std::string& host);

    // The messaging token, kept in the keychain. A token that an old install left
    // in the defaults is moved into the keychain when it is first read.
    std::optional<std::string> getToken();
    void setToken(const std::string& token);
    // The token of one user (its own keychain item); nothing is stored for an empty token or id.
    void setTokenUserid(const std::string& token, const std::string& userId);
    std::optional<std::string> getToken(const std::string& userId) const;
    // MD5 digest text of the MD5 digest text of the token, followed by "_v1".
    std::string getSelfHashToken();
    std::optional<std::string> deviceToken() const;
    void setDeviceToken(std::optional<std::string> token);

    // ---- Client identity, time and version.
    // The per-install client id (8-4-4-4-12, upper case), made once.
    std::string getClientUUID();
    void setCurrentAppVer(const std::string& version);
    std::string getCurrentAppVer() const;
    // Local time minus server time, in whole seconds.
    void setServerTimeInterval(long seconds);
    // The server's time: now (whole seconds) minus the stored offset.
    Date getServerTime() const;
    void saveVersionInfoAndVerUrlAndVerDesc(const std::string& version, const std::string& url, const std::string& desc);
    std::optional<std::string> getLatestVersion() const;
    std::optional<std::string> getLatestVersionUrl() const;
    std::optional<std::string> getLatestVersionDesc() const;
    std::optional<std::string> getCommentURL() const;

    // ---- Store owner and the user's own row.
    // YES when no owner is stored or the owner is this id.
    bool IsSameDatabaseUserId(const std::string& userId) const;
    void setDatabaseUserId(const std::string& userId);
    // The UserInfo row of the current user in the calling thread's context, or nil.
    std::shared_ptr<NSManagedObject> getUserInfo();
    // Creates or refreshes the row (user id, login id, nickname) and saves. The token
    // is not copied into the row: it lives only in the keychain.
    void updateUserInfo();
    bool needPlayMessageSound();
    bool needPlayMessageVibrate();
    bool needPushMessage();
    bool needPlayTTS();
    bool isUserBindedPhoneNumber();
    bool isSelf(const std::string& userId) const;
    // Copies the row's profile fields into the user's own Person row where that row
    // has a differing value (fields the Person does not have stay empty).
    void syncUserInfoToPerson(const std::shared_ptr<NSManagedObject>& userInfo);
    std::string getUserDisplayNameById(const std::string& userId);
    std::string getHolloUserDisplayNameById(const std::string& userId);

    // ---- Settings, flags and lists.
    bool hasSyncUserSetting() const;
    Value getUserSettingByKey(const std::string& key) const;
    bool needSetNickName() const;
    void setNeedSetNickName(bool need);
    std::string getAudioCategory() const;
    void setAudioCategory(const std::string& category);
    // Nothing is stored for nil.
    void saveAddressbooks(const Value& data);
    Value getSavedAddressbooks() const;
    // Entries [user id, login name, user URL], newest first; nil when none is stored.
    Value getLoginUsers() const;
    void insertLoginUserLoginNameUserUrl(const std::string& userId, const std::string& loginName,
                                         const std::string& userUrl);
    void updateLoginUserUserUrl(const std::string& userId, const std::string& userUrl);
    // An index outside the list changes nothing.
    void deleteLoginUser(size_t index);
    void deleteLoginUserWithUserID(const std::string& userId);

private:
    bool userInfoFlag(const char* key);
    void storeLoginUsers(const Array& users);

    mutable std::mutex mutex_;  // the fields below
    std::string urlRequestHost_;
    bool isLogined_ = false;
    std::optional<std::string> currentAppVer_;
    std::optional<std::string> deviceToken_;
};
