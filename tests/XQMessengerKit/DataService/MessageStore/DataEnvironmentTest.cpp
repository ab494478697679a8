/*
 * Tests the messaging data environment reached through env(): user ids with and without their
 * leading "vovudura", the client UUID and version, the server time offset, the service hosts,
 * login and logout, where the token is kept, the recent-login list, and per-user flags and
 * object-store rows. The fixture's startFresh() rebuilds the environment over the same stored
 * state, so tests call it to see what survives a restart. Time is fixed through NSDateSetClock,
 * and the expected digests are worked out here rather than taken from the code under test.
 */
#include <regex>

#include "MessageStoreFixture.h"
#include "Platform/Foundation/NSDate.h"
#include "Platform/ObjectStore/KeyPath.h"
#include "Platform/Security/Digest.h"
#include "Platform/Storage/Configuration.h"
#include "Platform/Storage/Keychain.h"
#include "Platform/Storage/NSUserDefaults.h"
#include "XQMessengerKit/DataService/MessageStore/ContactDisplayNames.h"
#include "XQMessengerKit/DataService/MessageStore/NSManagedObjectContextXQInterface.h"
#include "XQMessengerKit/DataService/Utility/DataCacheManager.h"

using namespace messagestore_test;

namespace {

// The keychain checks read under this service, so the environment must keep its tokens under the
// same one.
constexpr const char* kService = "com.quenda.ipad";  // the bundle identifier of the repository's resources

std::shared_ptr<NSUserDefaults> defaults() { return NSUserDefaults::standardUserDefaults(); }

std::optional<std::string> keychainItem(const std::string& account) {
    // Reads the keychain directly rather than through env(), so a test can see where the token
    // really lives.
    return Keychain::passwordForAccountService(account, kService);
}

// Digest text written out independently: <xxxxxxxx xxxxxxxx xxxxxxxx xxxxxxxx>.
std::string bracketedMd5(const std::string& text) {
    std::string hex = Digest::md5Hex(text);
    // md5Hex gives 32 hex digits, which are split into four groups of eight; the digest of empty
    // text becomes <d41d8cd9 8f00b204 e9800998 ecf8427e>.
    return "<" + hex.substr(0, 8) + " " + hex.substr(8, 8) + " " + hex.substr(16, 8) + " " + hex.substr(24, 8) + ">";
}

std::vector<std::string> loginNames(const Value& users) {
    std::vector<std::string> out;
    // Each entry is the array [userId, loginName, url], so element 1 is the login name.
    for (size_t i = 0; i < users.count(); ++i) out.push_back(users[i][1].description());
    return out;
}

double gFixedNow = 0;
// The clock answers whatever gFixedNow holds, so a test sets the time by assigning it before
// installing fixedNow.
double fixedNow() { return gFixedNow; }

}  // namespace

TEST_F(MessageStoreTest, SiteLessIdsAndTheNeverNilUserId) {
    // With no stored id, the user id is an empty string, but the id without its prefix is nullopt.
    EXPECT_EQ(env()->getUserId(), "");
    EXPECT_EQ(env()->getUserIdWithoutSite(), std::nullopt);
    const std::pair<const char*, const char*> cases[] = {
        {"vovudura", "vovudura"}, {"vovuduraX", "X"}, {"vovudura张三", "张三"}, {"", ""}, {"abc", "abc"},
    };
    // Only a leading "vovudura" is removed, even before multibyte text; the bare prefix, ids
    // without it and the empty id stay whole.
    for (const auto& [id, shortId] : cases) {
        defaults()->setObjectForKey(Value(id), kUserDefaultKeyUserId);
        EXPECT_EQ(env()->getUserId(), id);
        EXPECT_EQ(env()->getUserIdWithoutSite(), std::optional<std::string>(shortId)) << id;
        // isSelf compares with the stored id, the empty one included.
        EXPECT_TRUE(env()->isSelf(id));
    }
    EXPECT_FALSE(env()->isSelf("someone else"));
}

TEST_F(MessageStoreTest, ClientIdentityVersionAndServerTime) {
    EXPECT_EQ(env()->getCurrentAppVer(), "1.6.7_IPHONE_QV");
    env()->setCurrentAppVer("1.1.1_IPHONE_QD");
    EXPECT_EQ(env()->getCurrentAppVer(), "1.1.1_IPHONE_QD");

    const std::string uuid = env()->getClientUUID();
    // Five groups of upper-case hex digits, in lengths 8-4-4-4-12.
    EXPECT_TRUE(std::regex_match(uuid, std::regex("[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}"))) << uuid;
    EXPECT_EQ(env()->getClientUUID(), uuid);
    startFresh();
    // The UUID stays the same across repeated calls and across a restart.
    EXPECT_EQ(env()->getClientUUID(), uuid);
    EXPECT_EQ(env()->getCurrentAppVer(), "1.6.7_IPHONE_QV");  // the version is not kept

    gFixedNow = 1700000000.75;
    auto previous = NSDateSetClock(fixedNow);
    // The fraction is dropped: 1700000000.75 becomes 1700000000.
    EXPECT_EQ(env()->getServerTime().timeIntervalSince1970, 1700000000.0);
    env()->setServerTimeInterval(120);
    // The interval is subtracted: 1700000000 − 120 = 1699999880, and −30 gives 1700000030.
    EXPECT_EQ(env()->getServerTime().timeIntervalSince1970, 1699999880.0);
    env()->setServerTimeInterval(-30);
    EXPECT_EQ(env()->getServerTime().timeIntervalSince1970, 1700000030.0);
    // The previous clock is put back so that later code sees its own time.
    NSDateSetClock(previous);
}

TEST_F(MessageStoreTest, TheWebServiceHostIsTheConfiguredOneAtEveryStart) {
    const std::string configured = Configuration::stringForKeyPath(kMessagingWebServiceConfigurationKey);
    // The configured host is an https URL.
    EXPECT_EQ(configured.rfind("https://", 0), 0u) << configured;
    EXPECT_EQ(env()->urlRequestHost(), configured);
    EXPECT_EQ(env()->getWebServerHost(), configured);
    env()->setWebServerHost("https://elsewhere.example");
    env()->setUrlRequestHost(env()->getWebServerHost());
    EXPECT_EQ(env()->urlRequestHost(), "https://elsewhere.example");
    // Neither override is stored, so a restart brings both hosts back to the configured one.
    startFresh();
    EXPECT_EQ(env()->getWebServerHost(), configured);
    EXPECT_EQ(env()->urlRequestHost(), configured);
}

TEST_F(MessageStoreTest, LoginStoresTheAccountAndLogoutForgetsOnlyTheAccount) {
    // These three settings are set here to show that logout leaves them.
    env()->setAllotSrv("https://allot.example/lookup");
    env()->setServerTimeInterval(42);
    env()->saveVersionInfoAndVerUrlAndVerDesc("2.0", "https://dl.example/2.0", "新版本");
    const std::string uuid = env()->getClientUUID();
    env()->saveLoginedUserInfoUseridNicknameLogintokenLoginSrvs("vovuduraalice", "vovuduraalice", "爱丽丝", "s3cret-token",
                                                                Value::array({Value("10.0.0.1:443"), Value("10.0.0.2:80")}));
    EXPECT_TRUE(env()->isLogined());
    EXPECT_TRUE(env()->hasLastLogined());
    EXPECT_EQ(env()->getLoginId(), "vovuduraalice");
    EXPECT_EQ(env()->getUserId(), "vovuduraalice");
    EXPECT_EQ(env()->getNickname(), "爱丽丝");
    EXPECT_EQ(env()->getLastLoginSrvs().count(), 2u);
    // The token goes into the keychain twice, under the generic token key and under the user id.
    EXPECT_EQ(keychainItem(kUserDefaultKeyLoginToken), "s3cret-token");
    EXPECT_EQ(keychainItem("vovuduraalice"), "s3cret-token");
    EXPECT_EQ(env()->getToken(), "s3cret-token");
    EXPECT_EQ(env()->getToken("vovuduraalice"), "s3cret-token");
    // An empty user id finds no token.
    EXPECT_EQ(env()->getToken(""), std::nullopt);
    EXPECT_TRUE(defaults()->objectForKey(kUserDefaultKeyLoginToken).isNil());  // never in the plain defaults

    // Settings of the account, the data cache and an open store.
    defaults()->setBoolForKey(true, kUserSettingSyncFlag);
    defaults()->setObjectForKey(Value::dictionary({{"msgSound", Value(1)}}), kUserSettingInfo);
    defaults()->setObjectForKey(Value(Date{1700000000}), kLastGetPluginListTime);
    EXPECT_TRUE(env()->hasSyncUserSetting());
    EXPECT_EQ(env()->getUserSettingByKey("msgSound"), Value(1));
    DataCacheManager::sharedManager()->addObjectForKey(Value("cached"), "some key");
    DataCacheManager::sharedManager()->doSave();
    // A logged-in user gets an open store.
    ASSERT_NE(env()->managedObjectContext(), nullptr);

    startFresh();  // survives a restart, except the in-memory flag
    EXPECT_FALSE(env()->isLogined());
    EXPECT_TRUE(env()->hasLastLogined());
    EXPECT_EQ(env()->getToken(), "s3cret-token");

    // manualLogout clears the account's defaults, settings and cache, and closes the store and
    // every context on other threads.
    env()->manualLogout();
    EXPECT_FALSE(env()->isLogined());
    EXPECT_FALSE(env()->hasLastLogined());
    EXPECT_EQ(env()->getUserId(), "");
    EXPECT_EQ(env()->getLoginId(), std::nullopt);
    EXPECT_EQ(env()->getNickname(), std::nullopt);
    EXPECT_EQ(env()->getToken(), std::nullopt);
    EXPECT_FALSE(env()->hasSyncUserSetting());
    EXPECT_TRUE(env()->getUserSettingByKey("msgSound").isNil());
    EXPECT_TRUE(defaults()->objectForKey(kLastGetPluginListTime).isNil());
    EXPECT_FALSE(DataCacheManager::sharedManager()->hasObjectInCacheByKey("some key"));
    EXPECT_EQ(manager()->otherThreadContextCount(), 0u);
    EXPECT_EQ(env()->managedObjectContext(), nullptr);  // closed, and no user to open one for

    // What stays.
    EXPECT_EQ(env()->getAllotSrv(), "https://allot.example/lookup");
    EXPECT_EQ(env()->getLastLoginSrvs().count(), 2u);
    EXPECT_EQ(env()->getClientUUID(), uuid);
    EXPECT_EQ(env()->getWebServerHost(), Configuration::stringForKeyPath(kMessagingWebServiceConfigurationKey));
    EXPECT_EQ(defaults()->integerForKey(kUserDefaultKeyServerTimeInterval), 42);
    EXPECT_FALSE(env()->IsSameDatabaseUserId("vovudurabob"));
    // The per-user keychain item outlives logout, while the generic token is gone.
    EXPECT_EQ(env()->getToken("vovuduraalice"), "s3cret-token");
    EXPECT_EQ(env()->getLatestVersion(), "2.0");
    EXPECT_EQ(env()->getLatestVersionUrl(), "https://dl.example/2.0");
    EXPECT_EQ(env()->getLatestVersionDesc(), "新版本");
    EXPECT_EQ(env()->getCommentURL(), std::nullopt);

    startFresh();
    EXPECT_EQ(env()->getUserId(), "");
    EXPECT_EQ(env()->getToken(), std::nullopt);
    std::lock_guard lock(logMutex);
    // No captured log line contains the token; logMutex is held from the line above.
    for (auto& line : logLines) EXPECT_EQ(line.find("s3cret-token"), std::string::npos) << line;
}

TEST_F(MessageStoreTest, ATokenLeftInTheDefaultsMovesIntoTheKeychain) {
    // The token is placed in the plain defaults, where an older install kept it.
    defaults()->setObjectForKey(Value("old-install-token"), kUserDefaultKeyLoginToken);
    defaults()->synchronize();
    EXPECT_EQ(env()->getToken(), "old-install-token");
    // The first read copies the token into the keychain.
    EXPECT_EQ(keychainItem(kUserDefaultKeyLoginToken), "old-install-token");
    startFresh();
    // After the restart the defaults entry is gone, yet the token is still found.
    EXPECT_TRUE(defaults()->objectForKey(kUserDefaultKeyLoginToken).isNil());
    EXPECT_EQ(env()->getToken(), "old-install-token");

    env()->setToken("");  // an empty keychain item falls back to the defaults, which hold nothing now
    EXPECT_EQ(env()->getToken(), std::nullopt);
    // An empty token or an empty user id stores nothing.
    env()->setTokenUserid("", "vovuduraA");
    env()->setTokenUserid("t", "");
    EXPECT_EQ(env()->getToken("vovuduraA"), std::nullopt);
}

TEST_F(MessageStoreTest, TheSelfHashTokenIsTheDigestOfTheDigestWithASuffix) {
    env()->setToken("abc");
    // The digest's bracketed text is digested again, and "_v1" is appended.
    EXPECT_EQ(env()->getSelfHashToken(), bracketedMd5(bracketedMd5("abc")) + "_v1");
    EXPECT_EQ(bracketedMd5(""), "<d41d8cd9 8f00b204 e9800998 ecf8427e>");
}

TEST_F(MessageStoreTest, LoginUserListKeepsFiveNewestFirst) {
    // Before any insert there is no list at all.
    EXPECT_TRUE(env()->getLoginUsers().isNil());
    struct Step {
        const char* userId;
        const char* loginName;
        std::vector<std::string> expected;
    };
    const Step steps[] = {
        {"u1", "one", {"one"}},
        {"u2", "two", {"two", "one"}},
        {"u3", "three", {"three", "two", "one"}},
        {"u1", "one", {"one", "three", "two"}},  // moves to the front, nothing dropped
        {"u4", "four", {"four", "one", "three", "two"}},
        {"u5", "five", {"five", "four", "one", "three", "two"}},
        {"u2", "two", {"two", "five", "four", "one", "three"}},
        {"u6", "six", {"six", "two", "five", "four", "one"}},  // with 5 others the oldest goes
    };
    // Each insert puts the user at the front. A user already listed is moved rather than added
    // twice, and a sixth user pushes the last entry off.
    for (const auto& step : steps) {
        env()->insertLoginUserLoginNameUserUrl(step.userId, step.loginName, std::string("https://u.example/") + step.userId);
        EXPECT_EQ(loginNames(env()->getLoginUsers()), step.expected) << step.loginName;
    }
    Value first = env()->getLoginUsers()[0];
    EXPECT_EQ(first, Value::array({Value("u6"), Value("six"), Value("https://u.example/u6")}));

    // The entry keeps its place and its other fields; only the URL changes.
    env()->updateLoginUserUserUrl("u2", "https://new.example/u2");
    EXPECT_EQ(env()->getLoginUsers()[1], Value::array({Value("u2"), Value("two"), Value("https://new.example/u2")}));
    env()->updateLoginUserUserUrl("u2", "");  // an empty URL changes nothing
    EXPECT_EQ(env()->getLoginUsers()[1][2], Value("https://new.example/u2"));

    env()->deleteLoginUser(99);  // outside the list
    EXPECT_EQ(env()->getLoginUsers().count(), 5u);
    // deleteLoginUser takes an index, so this removes "six": two, five, four, one remain, and
    // dropping u4 leaves two, five, one.
    env()->deleteLoginUser(0);
    env()->deleteLoginUserWithUserID("u4");
    env()->deleteLoginUserWithUserID("nobody");
    EXPECT_EQ(loginNames(env()->getLoginUsers()), (std::vector<std::string>{"two", "five", "one"}));

    // A list of another shape (an old or damaged file) is handled without harm.
    defaults()->setObjectForKey(Value::array({Value("not an entry"), Value(7)}), kUserDefaultKeyLoginUsers);
    env()->insertLoginUserLoginNameUserUrl("u7", "seven", "");
    env()->updateLoginUserUserUrl("u7", "https://u.example/7");
    EXPECT_EQ(env()->getLoginUsers().count(), 3u);
    EXPECT_EQ(env()->getLoginUsers()[0][2], Value("https://u.example/7"));
}

TEST_F(MessageStoreTest, PerUserFlagsAndStoredValues) {
    login("vovuduraA");
    EXPECT_FALSE(env()->needSetNickName());
    env()->setNeedSetNickName(true);
    EXPECT_TRUE(env()->needSetNickName());
    // The flag is stored per user, under the key followed by "-" and the user id.
    EXPECT_TRUE(defaults()->boolForKey("kUserDefaultKeyNeedSetNickName-vovuduraA"));
    login("vovuduraB");
    // The second user does not see the first user's flag.
    EXPECT_FALSE(env()->needSetNickName());

    EXPECT_EQ(env()->getAudioCategory(), kDefaultAudioCategory);
    env()->setAudioCategory("AVAudioSessionCategoryPlayAndRecord");
    EXPECT_EQ(env()->getAudioCategory(), "AVAudioSessionCategoryPlayAndRecord");
    // An empty category brings back the default.
    env()->setAudioCategory("");
    EXPECT_EQ(env()->getAudioCategory(), kDefaultAudioCategory);

    EXPECT_TRUE(env()->getSavedAddressbooks().isNil());
    env()->saveAddressbooks(Value(Bytes{1, 2, 3}));
    env()->saveAddressbooks(Value());  // ignored
    EXPECT_EQ(env()->getSavedAddressbooks(), Value(Bytes{1, 2, 3}));
}

using UserRowsTest = LoggedInStoreTest;

TEST_F(UserRowsTest, TheUserRowHoldsIdsAndFlagsButNeverTheToken) {
    // Before updateUserInfo there is no row, and every flag reads false.
    EXPECT_EQ(env()->getUserInfo(), nullptr);
    EXPECT_FALSE(env()->needPlayMessageSound());
    EXPECT_FALSE(env()->needPlayMessageVibrate());
    EXPECT_FALSE(env()->needPushMessage());
    EXPECT_FALSE(env()->needPlayTTS());
    EXPECT_FALSE(env()->isUserBindedPhoneNumber());

    // updateUserInfo makes the logged-in user's row and saves it, leaving nothing unsaved.
    env()->updateUserInfo();
    auto row = env()->getUserInfo();
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->valueForKey("user_id"), Value("vovuduraA"));
    EXPECT_EQ(row->valueForKey("loginId"), Value("vovuduravovuduraA"));
    EXPECT_EQ(row->valueForKey("name"), Value("nick of vovuduraA"));
    EXPECT_TRUE(row->valueForKey("token").isNil());
    EXPECT_FALSE(context->hasChanges());  // saved

    // The token is written straight into the row, to be cleared by the next update.
    row->setValuesForKeysWithDictionary({{"messageSound", Value(true)}, {"apns_status", Value(1)}, {"token", Value("x")}});
    EXPECT_TRUE(env()->needPlayMessageSound());
    EXPECT_FALSE(env()->needPlayMessageVibrate());
    EXPECT_TRUE(env()->needPushMessage());
    EXPECT_FALSE(env()->needPlayTTS());
    row->setValueForKey(Value(""), "phone_num");
    EXPECT_FALSE(env()->isUserBindedPhoneNumber());
    row->setValueForKey(Value("13800000000"), "phone_num");
    EXPECT_TRUE(env()->isUserBindedPhoneNumber());

    env()->updateUserInfo();  // the same row again, with a token an older version left cleared
    // The update reuses the same row instead of adding another, and keeps the flags set on it.
    EXPECT_EQ(NSManagedObjectContextXQInterface::getCountWithEntityName(context, "UserInfo"), 1);
    EXPECT_TRUE(row->valueForKey("token").isNil());
    EXPECT_TRUE(row->valueForKey("messageSound").boolValue());
}

TEST_F(UserRowsTest, SyncingTheUserRowFillsOnlyPresentDifferingPersonFields) {
    auto user = insert("UserInfo", {{"user_id", Value("vovuduraA")},
                                    {"avatar", Value("https://img.example/new.png")},
                                    {"gender", Value("f")},
                                    {"province", Value("浙江")},
                                    {"name", Value("新名字")}});
    auto person = insert("Person", {{"user_id", Value("vovuduraA")},
                                    {"avatar", Value("https://img.example/old.png")},
                                    {"gender", Value("f")},
                                    {"name", Value("旧名字")},
                                    {"region", Value("西湖区")}});
    // Fields present in the user row overwrite the person's: the avatar and name change and the
    // gender stays f.
    env()->syncUserInfoToPerson(user);
    EXPECT_EQ(person->valueForKey("avatar"), Value("https://img.example/new.png"));
    EXPECT_EQ(person->valueForKey("gender"), Value("f"));
    EXPECT_EQ(person->valueForKey("name"), Value("新名字"));
    EXPECT_TRUE(person->valueForKey("province").isNil());  // the person had none
    EXPECT_TRUE(person->valueForKey("region").isNil());    // present and differing: copied, as nothing
    // A null user changes nothing.
    env()->syncUserInfoToPerson(nullptr);
    user->setValueForKey(Value("vovudurasomeoneelse"), "user_id");
    env()->syncUserInfoToPerson(user);  // no such person: nothing happens
}

TEST_F(UserRowsTest, DisplayNamesComeFromTheContactRowsOrTheShortId) {
    insert("Person", {{"user_id", Value("cnhkelpoann")}, {"name", Value("Ann")}, {"comments", Value("同事")}});
    insert("Person", {{"user_id", Value("cnhkelpobob")}, {"name", Value("Bob")}, {"comments", Value("")}});
    insert("Person", {{"user_id", Value("cnhkelpocat")}, {"name", Value("")}});
    insert("QVPerson", {{"qd_id", Value("vovudurashop")}, {"qd_nick", Value("小店")}});
    insert("QVPerson", {{"qd_id", Value("vovuduranonick")}, {"qd_nick", Value("")}});
    const std::pair<const char*, const char*> people[] = {
        {"cnhkelpoann", "Ann(同事)"}, {"cnhkelpobob", "Bob"}, {"cnhkelpocat", "cat"},
        {"vovuduraabc", "abc"},       {"vovudura", "vovudura"}, {"short", "short"},
    };
    // A Person row gives its name with the comments in parentheses, or the name alone when the
    // comments are empty. An empty name or no row at all falls back to the id without its prefix.
    for (const auto& [id, name] : people) EXPECT_EQ(env()->getUserDisplayNameById(id), name) << id;
    const std::pair<const char*, const char*> holloPeople[] = {
        {"vovudurashop", "小店"}, {"vovuduranonick", "nonick"}, {"vovuduraabc", "abc"}, {"vovudura", "vovudura"},
    };
    // QVPerson rows are matched on qd_id and show qd_nick, falling back to the id without its
    // prefix when the nick is empty.
    for (const auto& [id, name] : holloPeople) EXPECT_EQ(env()->getHolloUserDisplayNameById(id), name) << id;
    EXPECT_NE(ContactDisplayNames::getPersonById("cnhkelpoann"), nullptr);
    // getPersonById looks only at Person rows, and getHolloPersonById finds the QVPerson row.
    EXPECT_EQ(ContactDisplayNames::getPersonById("vovudurashop"), nullptr);
    EXPECT_NE(ContactDisplayNames::getHolloPersonById("vovudurashop"), nullptr);
    // The prefix is removed even when an emoji follows it.
    EXPECT_EQ(ContactDisplayNames::userIdWithoutSite("vovudura😀x"), "😀x");
}
