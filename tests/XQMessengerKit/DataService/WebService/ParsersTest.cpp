// What the request classes write from their answers: profiles, settings, the
// address list, the profile-list hand-over and the plugin service, against the
// loopback server and a real store. The messaging client's operations the parsers
// call are stood in for by small doubles on the same store.
#include "WebServiceFixture.h"

#include "Platform/RunLoop/NSNotificationCenter.h"
#include "XQMessengerKit/DataService/Utility/Utils.h"
#include "XQMessengerKit/DataService/WebService/GetAddressListFriendsDataRequest.h"
#include "XQMessengerKit/DataService/WebService/GetPluginListRequest.h"
#include "XQMessengerKit/DataService/WebService/GetPluginsDetailRequest.h"
#include "XQMessengerKit/DataService/WebService/GetQuendaProfileDataRequest.h"
#include "XQMessengerKit/DataService/WebService/GetQuendaUsersProfileDataRequest.h"
#include "XQMessengerKit/DataService/WebService/GetUserProfileDataRequest.h"
#include "XQMessengerKit/DataService/WebService/GetUserSetting.h"
#include "XQMessengerKit/DataService/WebService/GetUsersProfileDataRequest.h"
#include "XQMessengerKit/DataService/WebService/PluginMgrRequest.h"
#include "XQMessengerKit/DataService/WebService/UpdateUserSetting.h"
#include "XQMessengerKit/DataService/WebService/WebServiceKeys.h"

using namespace webservice_test;

namespace {

// Default avatars that the parsers put in place of an empty or missing avatar in this test setup.
constexpr const char* kDefaultAvatar = "https://img.test/avatar.png";
constexpr const char* kDefaultProductSiteAvatar = "https://img.test/avatar_qd.png";

// Runs the parsers against real store rows. The messaging client's operations are doubles that
// record their calls, hand-overs are kept, and profile-update notifications are counted.
class ParsersTest : public WebServiceTest {
protected:
    std::vector<std::string> calls;  // what the messaging client's doubles were asked
    // The values given to the two profile-list operations, in the order they were called.
    std::vector<Value> handedOver;
    // Kept so TearDown can remove the block, which captures this fixture.
    std::shared_ptr<NSObject> observer;
    int profileNotifications = 0;

    // The base SetUp runs first, because the doubles use its context through insert and rows.
    void SetUp() override {
        WebServiceTest::SetUp();
        WebServiceCollaborators::Operations ops;
        // Inserts a real Person, so later checks find the row, and saves only when the parser
        // asks.
        ops.addPerson = [this](const std::string& id, bool isFriend, const std::string& name, bool save) {
            calls.push_back("addPerson " + id);
            auto row = insert("Person", {{"user_id", Value(id)}, {"name", Value(name)}, {"isFriend", Value(isFriend)}});
            if (save) env()->saveCoreData();
            return row;
        };
        // Returns nullptr when no row has this pid, which makes the parser treat the plugin as
        // unknown.
        ops.getPluginInfo = [this](int64_t pid) {
            auto found = rows("Plugins", KeyPath("pid") == Value(pid));
            return found.empty() ? nullptr : found.front();
        };
        ops.insertPluginInfo = [this](int64_t pid) { return insert("Plugins", {{"pid", Value(pid)}}); };
        ops.getAllPlugins = [this] { return rows("Plugins"); };
        // Deletes without saving and records " save" only when the parser asks for a save; the
        // plugin list test expects the call without it.
        ops.removePluginInfoAndSave = [this](const std::shared_ptr<NSManagedObject>& row, bool save) {
            calls.push_back("removePlugin " + row->valueForKey("pid").description() + (save ? " save" : ""));
            context->deleteObject(row);
        };
        // These two only record their calls; no message or session rows exist in these tests.
        ops.removePluginSessionAndSave = [this](int64_t pid, bool save) {
            calls.push_back("removeSession " + std::to_string(pid) + (save ? " save" : ""));
        };
        ops.removeAllPluginMessageAndSave = [this](int64_t pid, bool save) {
            calls.push_back("removeMessages " + std::to_string(pid) + (save ? " save" : ""));
        };
        ops.updateLocalPersonsInfosWithData = [this](const Value& v) { handedOver.push_back(v); calls.push_back("persons"); };
        ops.updateLocalQVPersonsInfosWithData = [this](const Value& v) { handedOver.push_back(v); calls.push_back("qvpersons"); };
        // Replaces the collaborators the parsers call with these doubles for the rest of the test.
        WebServiceCollaborators::install(std::move(ops));
        // Counts each kNotificationUserInfoDidUpdate post; the profile tests expect one for the
        // user's own profile and none for other users.
        observer = NSNotificationCenter::defaultCenter()->addObserverForNameObjectUsingBlock(
            kNotificationUserInfoDidUpdate, Value(), [this](auto&) { ++profileNotifications; });
    }

    // The observer is removed before the base tear-down, so the block cannot run on a fixture that
    // is going away.
    void TearDown() override {
        NSNotificationCenter::defaultCenter()->removeObserver(observer);
        WebServiceTest::TearDown();
    }

    // Answers the path with the body, starts the request and waits for its end.
    template <class R>
    std::shared_ptr<R> send(const std::string& path, const std::string& body, const Value& parameters = {}) {
        // The route is set before the request starts, and the member delegate is replaced on every
        // call, so `delegate` always belongs to the latest request.
        answer(path, body);
        delegate = std::make_shared<RecordingDelegate>();
        auto request = R::requestWithDelegateWithParameters(delegate, parameters);
        waitForEnd();
        return request;
    }

    // Returns nullptr unless exactly one row matches, so a duplicated Person also fails the
    // checks.
    std::shared_ptr<NSManagedObject> person(const std::string& id) {
        auto found = rows("Person", KeyPath("user_id") == Value(id));
        return found.size() == 1 ? found.front() : nullptr;
    }
    std::shared_ptr<NSManagedObject> qvPerson(const std::string& id) {
        auto found = rows("QVPerson", KeyPath("qd_id") == Value(id));
        return found.size() == 1 ? found.front() : nullptr;
    }
};

}  // namespace

// The user's own profile updates UserInfo, mirrors the avatar into the matching Person and the
// login user entry, stores the identity and settings in user defaults, posts one notification and
// saves.
TEST_F(ParsersTest, TheOwnProfileWritesUserInfoSettingsAndTheLoginUser) {
    env()->updateUserInfo();
    env()->insertLoginUserLoginNameUserUrl(kUserId, "login-name", "https://img.test/old.png");
    insert("Person", {{"user_id", Value(kUserId)}, {"avatar", Value("https://img.test/old.png")}});
    // Saved here, so hasChanges being false at the end proves that the parser saved.
    ASSERT_EQ(env()->saveCoreData(), nullptr);

    // The answer also carries token, loginId and latestSyncFriendsFlag, which must not be taken.
    // userIdentity "3" becomes the integer 3 under a key ending in the user id.
    auto request = send<GetUserProfileDataRequest>("/api/v2/account/profile.json", R"({"code":200,"data":{
        "user_id":"vovudurauser1","name":"新名字","avatar":"https://img.test/me.png","userIdentity":"3",
        "settingValues":{"push":"1"},"token":"server-token","loginId":"evil","latestSyncFriendsFlag":9}})");
    EXPECT_EQ(server.lastRequest().path, "/api/v2/account/profile.json");
    auto own = env()->getUserInfo();
    ASSERT_NE(own, nullptr);
    EXPECT_EQ(own->valueForKey("name"), Value("新名字"));
    EXPECT_EQ(own->valueForKey("token"), Value());
    EXPECT_EQ(own->valueForKey("loginId"), Value("login-name"));
    // 0, not the answer's 9: the flag is not stored from the answer.
    EXPECT_EQ(own->valueForKey("latestSyncFriendsFlag"), Value(0));
    EXPECT_EQ(person(kUserId)->valueForKey("avatar"), Value("https://img.test/me.png"));  // mirrored into the Person
    EXPECT_EQ(defaults()->integerForKey(std::string("UserIdentityflag_") + kUserId), 3);
    EXPECT_EQ(defaults()->dictionaryForKey("UserSettingInfo"), Value::dictionary({{"push", Value("1")}}));
    EXPECT_TRUE(defaults()->boolForKey("UserSettingSyncFlag"));
    // The third field of the first login user, set from the third argument of
    // insertLoginUserLoginNameUserUrl, now holds the new avatar.
    EXPECT_EQ(env()->getLoginUsers()[0][2], Value("https://img.test/me.png"));
    EXPECT_EQ(profileNotifications, 1);
    // The delegate's result carries the UserInfo row itself.
    EXPECT_EQ(delegate->resultDic[kQueryKeyPersonInfo].objectAs<NSManagedObject>(), own);
    EXPECT_FALSE(context->hasChanges());  // saved
}

// A profile of another user writes a Person row with defaults and search fields, saves, and posts
// no notification. For an existing blocked contact, the block flag and the stored avatar survive
// the answer.
TEST_F(ParsersTest, AnotherUsersProfileWritesAPersonAndPostsNothing) {
    send<GetUserProfileDataRequest>("/api/v2/account/profile.json",
                                    R"({"code":200,"data":{"user_id":"abcdefgh","gender":"f","avatar":""}})",
                                    Value::dictionary({{"uid", Value("abcdefgh")}}));
    // The caller's uid is sent as a query item.
    EXPECT_EQ(server.lastRequest().queryItem("uid"), "abcdefgh");
    auto row = person("abcdefgh");
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->valueForKey("gender"), Value("f"));
    // The empty avatar is replaced by the default.
    EXPECT_EQ(row->valueForKey("avatar"), Value(kDefaultAvatar));
    EXPECT_EQ(row->valueForKey("name"), Value());
    EXPECT_EQ(row->valueForKey("full"), Value(Utils::genNewSearchFieldMIF(std::nullopt, "abcdefgh")));  // the whole id
    // sectionName follows the same text as the search field: the id here, and the new name for the
    // blocked contact below.
    EXPECT_EQ(row->valueForKey("sectionName"), Value("A"));
    EXPECT_EQ(row->valueForKey("profileHasUpdated"), Value(true));
    EXPECT_EQ(delegate->resultDic[kQueryKeyPersonInfo].objectAs<NSManagedObject>(), row);
    EXPECT_EQ(profileNotifications, 0);
    // Saved without the notification that the user's own profile posts.
    EXPECT_FALSE(context->hasChanges());

    // A blocked contact stays blocked; its name and search fields follow the answer.
    auto blocked = insert("Person", {{"user_id", Value("vovuduraP9")}, {"name", Value("张三")}, {"isBlacklist", Value(true)},
                                     {"avatar", Value("https://img.test/keep.png")}, {"full", Value("zhangsan\tzs\n")}});
    send<GetUserProfileDataRequest>("/api/v2/account/profile.json",
                                    R"({"code":200,"data":{"user_id":"vovuduraP9","name":"李四","isBlacklist":false}})");
    EXPECT_EQ(blocked->valueForKey("isBlacklist"), Value(true));
    EXPECT_EQ(blocked->valueForKey("name"), Value("李四"));
    EXPECT_EQ(blocked->valueForKey("avatar"), Value("https://img.test/keep.png"));
    // The search field is rebuilt from the stored "full" text and the new name.
    EXPECT_EQ(blocked->valueForKey("full"), Value(Utils::genNewSearchFieldMIF(std::string("zhangsan\tzs\n"), "李四")));
    EXPECT_EQ(blocked->valueForKey("sectionName"), Value("L"));
    // Updated in place: still one row per user id.
    EXPECT_EQ(rows("Person").size(), 2u);
}

// Code 500 changes and saves nothing, leaving the unsaved marker row. A successful answer without
// user_id saves the context but creates no Person.
TEST_F(ParsersTest, AProfileWithoutIdOnlySavesAndAFailedOneChangesNothing) {
    // An unsaved row, used as a marker that shows whether an answer saved the context.
    insert("QVGroup", {{"gid", Value(1)}});
    send<GetUserProfileDataRequest>("/api/v2/account/profile.json", R"({"code":500,"data":{"user_id":"abcdefgh"}})");
    EXPECT_TRUE(context->hasChanges());
    EXPECT_EQ(person("abcdefgh"), nullptr);
    send<GetUserProfileDataRequest>("/api/v2/account/profile.json", R"({"code":200,"data":{"name":"x"}})");
    EXPECT_FALSE(context->hasChanges());
    EXPECT_EQ(rows("Person").size(), 0u);
}

// Marketplace profiles. An answer whose qd_id differs from the one asked for is ignored; one for
// the user's own qd_id sets avatarQV on UserInfo; any other id becomes a QVPerson with defaults.
TEST_F(ParsersTest, ProductSiteProfiles) {
    const std::string own = "vovudurauser1";  // the own user's marketplace id
    env()->updateUserInfo();
    ASSERT_EQ(env()->saveCoreData(), nullptr);
    insert("QVGroup", {{"gid", Value(1)}});  // an unsaved change shows whether the answer saved

    // The answer's qd_id differs from the requested one: no row is written and the marker stays
    // unsaved.
    send<GetQuendaProfileDataRequest>("/api/v2/users/quenda/profile.json",
                                      R"({"code":200,"data":{"qd_id":"cnhkelpoabc","qd_nick":"x"}})",
                                      Value::dictionary({{"qd_id", Value("vovuduraabc")}}));
    EXPECT_EQ(rows("QVPerson").size(), 0u);
    EXPECT_TRUE(context->hasChanges());

    // The user's own id writes avatarQV, saves and creates no QVPerson.
    send<GetQuendaProfileDataRequest>("/api/v2/users/quenda/profile.json",
                                      R"({"code":200,"data":{"qd_id":"vovudurauser1","avatar":"https://img.test/qv.png"}})");
    EXPECT_EQ(env()->getUserInfo()->valueForKey("avatarQV"), Value("https://img.test/qv.png"));
    EXPECT_EQ(rows("QVPerson").size(), 0u);
    EXPECT_FALSE(context->hasChanges());
    // Without an avatar, avatarQV falls back to the default product-site avatar.
    send<GetQuendaProfileDataRequest>("/api/v2/users/quenda/profile.json", R"({"code":200,"data":{"qd_id":"vovudurauser1"}})");
    EXPECT_EQ(env()->getUserInfo()->valueForKey("avatarQV"), Value(kDefaultProductSiteAvatar));

    // The empty qd_nick becomes "abc", taken from the id, and the text "7" becomes the integer
    // seller_rank 7.
    send<GetQuendaProfileDataRequest>("/api/v2/users/quenda/profile.json",
                                      R"({"code":200,"data":{"qd_id":"vovuduraabc","qd_nick":"","seller_rank":"7"}})");
    auto row = qvPerson("vovuduraabc");
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->valueForKey("qd_nick"), Value("abc"));
    EXPECT_EQ(row->valueForKey("avatar"), Value(kDefaultProductSiteAvatar));
    EXPECT_EQ(row->valueForKey("seller_rank"), Value(7));
    EXPECT_EQ(row->valueForKey("full_name"), Value(Utils::genNewSearchFieldMIF(std::nullopt, "abc")));
    EXPECT_EQ(row->valueForKey("profileHasUpdated"), Value(true));
    EXPECT_EQ(delegate->resultDic[kQueryKeyPersonInfo].objectAs<NSManagedObject>(), row);
    EXPECT_EQ(profileNotifications, 0);
}

// GetUserSetting answers: for "all", a valid data object replaces the stored settings and an empty
// or missing one clears them, both setting the sync flag. A single key merges into the stored
// settings without the flag. Failures change nothing. UpdateUserSetting then merges its request
// parameters.
TEST_F(ParsersTest, SettingsAnswers) {
    struct Case {
        const char* key;
        const char* body;
        Value storedBefore;  // nil: nothing stored
        Value storedAfter;
        // The expected UserSettingSyncFlag after the answer.
        bool flag;
    };
    const Value one = Value::dictionary({{"a", Value(1)}});
    // The top-level code decides even when a nested "result" says 200. Array data and data holding
    // a null are rejected, the stored settings stay and the flag stays false.
    const Case cases[] = {
        {"all", R"({"code":200,"data":{"a":1,"b":"x"}})", Value(), Value::dictionary({{"a", Value(1)}, {"b", Value("x")}}), true},
        {"all", R"({"code":200,"data":{}})", one, Value(), true},
        {"all", R"({"code":200})", one, Value(), true},
        {"b", R"({"code":200,"data":{"b":2}})", one, Value::dictionary({{"a", Value(1)}, {"b", Value(2)}}), false},
        {"b", R"({"code":200,"data":{"b":2}})", Value(), Value::dictionary({{"b", Value(2)}}), false},
        {"all", R"({"code":500,"data":{"b":2}})", one, one, false},
        {"all", R"({"result":{"code":200},"code":500,"data":{"b":2}})", one, one, false},
        {"all", R"({"code":200,"data":[1]})", one, one, false},
        {"all", R"({"code":200,"data":{"n":null}})", one, one, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " " + c.body);
        // Both keys are reset before each case, so the checks reflect this answer alone.
        defaults()->removeObjectForKey("UserSettingSyncFlag");
        if (c.storedBefore.isNil()) defaults()->removeObjectForKey("UserSettingInfo");
        else defaults()->setObjectForKey(c.storedBefore, "UserSettingInfo");
        send<GetUserSetting>("/api/xquser/setting.json", c.body, Value::dictionary({{"settingKey", Value(c.key)}}));
        EXPECT_EQ(defaults()->objectForKey("UserSettingInfo"), c.storedAfter);
        EXPECT_EQ(defaults()->boolForKey("UserSettingSyncFlag"), c.flag);
    }
    // At least one rejected case logged this message.
    EXPECT_TRUE(loggedContaining("GetUserSetting result processe error:"));

    // One changed setting is merged into what is stored.
    defaults()->setObjectForKey(one, "UserSettingInfo");
    // The answer carries only a code: the merged key and value come from the request parameters.
    send<UpdateUserSetting>("/api/xquser/updateSetting.json", R"({"code":200})",
                            Value::dictionary({{"settingKey", Value("push")}, {"settingValue", Value("0")}}));
    EXPECT_EQ(server.lastRequest().method, "POST");
    EXPECT_EQ(defaults()->objectForKey("UserSettingInfo"), Value::dictionary({{"a", Value(1)}, {"push", Value("0")}}));
    defaults()->removeObjectForKey("UserSettingInfo");
    // With nothing stored, the result is a new dictionary holding just this setting.
    send<UpdateUserSetting>("/api/xquser/updateSetting.json", R"({"code":200})",
                            Value::dictionary({{"settingKey", Value("push")}, {"settingValue", Value("1")}}));
    EXPECT_EQ(defaults()->objectForKey("UserSettingInfo"), Value::dictionary({{"push", Value("1")}}));
}

// The address-list answer maps group names to user lists. Unknown ids are created through
// addPerson and listed as new members; known ones are updated in place. Every listed user is
// marked qv_friend and profileHasUpdated, and the result is saved.
TEST_F(ParsersTest, TheAddressListMarksFriendsAndListsTheNewOnes) {
    auto known = insert("Person", {{"user_id", Value("vovuduraP2")}, {"qv_friend", Value(true)}, {"name", Value("老朋友")}});
    // The g2 entries, one with an empty id and one without an id, are skipped; g3 is empty.
    send<GetAddressListFriendsDataRequest>("/api/v2/contacts/activated.json", R"({"code":200,"data":{
        "g1":[{"user_id":"vovuduraP1","name":"张三","isFriend":true},{"user_id":"vovuduraP2"}],
        "g2":[{"user_id":""},{"name":"no id"}],"g3":[]}})");
    // rfind at position 0 is a prefix test, so the token and the rest may follow.
    EXPECT_EQ(server.lastRequest().target.rfind("/api/v2/contacts/activated.json?chatto=true&token=", 0), 0u);
    auto fresh = person("vovuduraP1");
    ASSERT_NE(fresh, nullptr);
    // Only the unknown user goes through addPerson; the known one is updated without a call.
    EXPECT_EQ(calls, (std::vector<std::string>{"addPerson vovuduraP1"}));
    for (const auto& row : {fresh, known}) {
        EXPECT_EQ(row->valueForKey("qv_friend"), Value(true));
        EXPECT_EQ(row->valueForKey("profileHasUpdated"), Value(true));
    }
    EXPECT_EQ(fresh->valueForKey("isFriend"), Value(false));  // local state is not the server's
    EXPECT_EQ(fresh->valueForKey("sectionName"), Value("Z"));
    EXPECT_EQ(known->valueForKey("full"), Value(Utils::genNewSearchFieldMIF(std::nullopt, "老朋友")));
    // Only users created by this answer are listed as new members.
    Value newMembers = delegate->resultDic[kQueryKeyNewMembers];
    ASSERT_EQ(newMembers.count(), 1u);
    EXPECT_EQ(newMembers[0].objectAs<NSManagedObject>(), fresh);
    EXPECT_FALSE(context->hasChanges());
}

// Each malformed answer is logged under its class, still ends with start and finish, and writes no
// rows, settings or saves. The UpdateUserSetting case fails because its parameters lack
// settingKey.
TEST_F(ParsersTest, AnswersOfTheWrongFormAreLoggedAndChangeNothing) {
    struct Case {
        std::function<void()> send;
        const char* logged;
    };
    insert("QVGroup", {{"gid", Value(1)}});  // an unsaved change: no parser may save it
    const Case cases[] = {
        {[&] { send<GetUserProfileDataRequest>("/api/v2/account/profile.json", R"({"code":200,"data":[1]})"); },
         "GetUserProfileDataRequest processed exception:\"data\" is no object"},
        {[&] { send<GetUserProfileDataRequest>("/api/v2/account/profile.json", R"({"code":200,"data":{"user_id":7}})"); },
         "GetUserProfileDataRequest processed exception:\"user_id\" is no text"},
        {[&] { send<GetQuendaProfileDataRequest>("/api/v2/users/quenda/profile.json", R"({"code":200,"data":"x"})"); },
         "GetQuendaProfileDataRequest processed exception:"},
        {[&] { send<GetAddressListFriendsDataRequest>("/api/v2/contacts/activated.json", R"({"code":200,"data":{"g":{}}})"); },
         "GetAddressListFriendsDataRequest processed exception:"},
        {[&] { send<GetPluginListRequest>("/mobileimweb/xqplugin/userplugin", R"({"retCode":0,"plugin_id_list":{}})"); },
         "PluginListRequest result process error:"},
        {[&] { send<GetPluginsDetailRequest>("/mobileimweb/xqplugin/userplugin", R"({"plugin_detail_list":[1]})"); },
         "PluginListRequest process error:"},
        {[&] { send<PluginMgrRequest>("/mobileimweb/xqplugin/userplugin", R"({"retCode":[0]})"); },
         "PluginMgrRequest result process error:"},
        {[&] {
             // settingKey is left out on purpose; the answer itself is valid.
             send<UpdateUserSetting>("/api/xquser/updateSetting.json", R"({"code":200})",
                                     Value::dictionary({{"settingValue", Value("1")}}));
         },
         "UpdateUserSetting result processe error:"},
    };
    // The log is cleared per case, so a message from an earlier case cannot satisfy a later one.
    for (const auto& c : cases) {
        clearLog();
        c.send();
        EXPECT_TRUE(loggedContaining(c.logged)) << c.logged;
        // Parse failures never reach the delegate as a failure.
        EXPECT_EQ(delegate->events, (std::vector<std::string>{"start", "finish"})) << c.logged;
    }
    // The marker row from the start is still unsaved, so no parser saved the context.
    EXPECT_TRUE(context->hasChanges());
    EXPECT_EQ(rows("Person").size(), 0u);
    EXPECT_EQ(rows("QVPerson").size(), 0u);
    EXPECT_EQ(rows("Plugins").size(), 0u);
    EXPECT_TRUE(defaults()->objectForKey("UserSettingInfo").isNil());
}

// Successful profile-list answers are handed whole to the messaging client, as a copy of
// resultDic; a failed answer is not handed over.
TEST_F(ParsersTest, ProfileListsAreHandedToTheMessagingClient) {
    auto request = send<GetUsersProfileDataRequest>("/api/v2/users/profiles.json",
                                                    R"({"code":200,"data":{"users":[{"user_id":"a"}]}})",
                                                    Value::dictionary({{"uids", Value("vovuduraa,vovudurab,")}}));
    EXPECT_EQ(server.lastRequest().method, "POST");
    // The commas arrive decoded in the form body.
    EXPECT_EQ(server.lastRequest().formItems()["uids"], "vovuduraa,vovudurab,");
    ASSERT_EQ(handedOver.size(), 1u);
    EXPECT_EQ(handedOver[0], request->resultDic());
    // Changing the handed-over value leaves the request's resultDic unchanged, showing it was a
    // copy.
    handedOver[0].setObjectForKey(Value("changed"), "code");
    EXPECT_EQ(request->resultDic()["code"], Value(200));  // a copy

    send<GetQuendaUsersProfileDataRequest>("/api/v2/users/quenda/profiles.json", R"({"code":200,"data":{"users":[]}})",
                                           Value::dictionary({{"qd_ids", Value("vovuduraa,")}}));
    send<GetUsersProfileDataRequest>("/api/v2/users/profiles.json", R"({"code":404})");
    // The 404 answer added no call: just the two successful hand-overs.
    EXPECT_EQ(calls, (std::vector<std::string>{"persons", "qvpersons"}));
}

// The plugin list, detail and management answers, checked against stored Plugins rows and the
// follow-up uninstall request.
TEST_F(ParsersTest, ThePluginService) {
    insert("Plugins", {{"pid", Value(7)}, {"gmtModified", Value(100)}, {"installed", Value(true)}});
    insert("Plugins", {{"pid", Value(8)}, {"gmtModified", Value(5)}});
    // A stamp above 32 bits: 4294967296 + 42 cut to unsigned 32 bits is 42, equal to the listed
    // 42, so plugin 12 counts as unchanged.
    insert("Plugins", {{"pid", Value(12)}, {"gmtModified", Value(4294967296LL + 42)}});
    // Saved so the hasChanges checks afterwards reflect only the parser.
    ASSERT_EQ(env()->saveCoreData(), nullptr);

    // The list: a changed stamp and a new plugin go to "updateList", an unchanged one (compared as
    // unsigned 32-bit values) does not, and a plugin no longer listed is removed.
    auto list = send<GetPluginListRequest>(
        "/mobileimweb/xqplugin/userplugin",
        R"({"retCode":0,"plugin_id_list":[{"id":7,"gmtModify":101},{"id":"12","gmtModify":42},{"id":30,"gmtModify":1}]})",
        Value::dictionary({{"version", Value(2)}, {"uid", Value(kUserId)}}));
    EXPECT_EQ(server.lastRequest().target.rfind("/mobileimweb/xqplugin/userplugin?requesttype=1&version=2&uid=vovudurauser1&token=", 0), 0u);
    // The list request gives no result object; its outcome is the update list in the delegate's
    // resultDic.
    EXPECT_EQ(list->result(), nullptr);
    // Plugin 7, with stamp 100 changed to 101, and the new plugin 30 are listed. Plugin 12 is not,
    // even though its id came as text.
    EXPECT_EQ(delegate->resultDic[kQueryKeyPluginUpdateList], Value::array({Value(7), Value(30)}));
    // Plugin 8 was not in the answer and is removed, without a save from the double.
    EXPECT_EQ(calls, (std::vector<std::string>{"removePlugin 8"}));
    auto added = rows("Plugins", KeyPath("pid") == Value(30));
    ASSERT_EQ(added.size(), 1u);
    EXPECT_EQ(added[0]->valueForKey("is_new"), Value(true));
    EXPECT_FALSE(context->hasChanges());

    // Without "retCode" nothing happens.
    calls.clear();
    send<GetPluginListRequest>("/mobileimweb/xqplugin/userplugin", R"({"plugin_id_list":[]})");
    EXPECT_TRUE(calls.empty());
    EXPECT_EQ(rows("Plugins").size(), 3u);

    // Details: an abandoned stored plugin is uninstalled (with all such ids in one request), one
    // no longer installed loses its session and notices, an unknown one becomes a new row.
    calls.clear();
    // Cleared so requests() holds only this request and the uninstall it triggers.
    server.clearRequests();
    // The id 12 and 30 rows are abandoned stored plugins, 7 is no longer installed, and 99 is
    // abandoned but unknown.
    send<GetPluginsDetailRequest>("/mobileimweb/xqplugin/userplugin", R"({"plugin_detail_list":[
        {"id":12,"abandoned":1},{"id":7,"installed":0,"title":"七","logoBig":"b","logoSmall":"s","desc":"d","grade":4.5,"gmtModify":101},
        {"id":30,"abandoned":1},{"id":99,"abandoned":1,"installed":1,"title":"新"}]})",
        Value::dictionary({{"pluginids", Value("7,12")}}));
    // Two requests: the detail request and the uninstall it sends on its own; the rows are then
    // awaited until plugin 99 has been added.
    ASSERT_TRUE(server.waitForRequestCount(2));
    ASSERT_TRUE(runUntil([&] { return rows("Plugins").size() == 4; }));
    // Sessions and messages are removed for 7 and for the abandoned 12 and 30, in answer order.
    // The unknown 99 gets no call.
    EXPECT_EQ(calls, (std::vector<std::string>{"removeSession 7", "removeMessages 7", "removeSession 12", "removeMessages 12",
                                               "removeSession 30", "removeMessages 30"}));
    // title, logoBig and gmtModify are stored as name, big_logo_url and gmtModified; grade keeps
    // its fraction.
    auto seven = rows("Plugins", KeyPath("pid") == Value(7)).front();
    EXPECT_EQ(seven->valueForKey("name"), Value("七"));
    EXPECT_EQ(seven->valueForKey("installed"), Value(false));
    EXPECT_EQ(seven->valueForKey("gmtModified"), Value(101));
    EXPECT_EQ(seven->valueForKey("grade"), Value(4.5));
    EXPECT_EQ(seven->valueForKey("big_logo_url"), Value("b"));
    auto fresh = rows("Plugins", KeyPath("pid") == Value(99)).front();
    EXPECT_EQ(fresh->valueForKey("is_new"), Value(true));
    EXPECT_EQ(fresh->valueForKey("installed"), Value(true));
    // One uninstall request, with type 4 and the abandoned stored ids joined in answer order; 99
    // is not among them.
    auto uninstall = server.requests().back();
    EXPECT_EQ(uninstall.queryItem("requesttype"), "4");
    EXPECT_EQ(uninstall.queryItem("pluginids"), "12,30");
    EXPECT_EQ(uninstall.queryItem("uid"), kUserId);
    EXPECT_EQ(uninstall.queryItem("token"), kToken);

    // State: a single numeric id sets the install state by the request type; a list changes nothing.
    auto eight = insert("Plugins", {{"pid", Value(8)}, {"uninstall_pending", Value(1)}});
    // A numeric id with type 3 and retCode 0 marks the plugin installed and clears the pending
    // flag.
    send<PluginMgrRequest>("/mobileimweb/xqplugin/userplugin", R"({"retCode":0})",
                           Value::dictionary({{"pluginids", Value(8)}, {"requesttype", Value(3)}}));
    EXPECT_EQ(eight->valueForKey("installed"), Value(true));
    EXPECT_EQ(eight->valueForKey("uninstall_pending"), Value(0));
    eight->setValueForKey(Value(1), "uninstall_pending");
    // With the ids given as a list, the request still goes out with "8", but no row changes.
    send<PluginMgrRequest>("/mobileimweb/xqplugin/userplugin", R"({})",
                           Value::dictionary({{"pluginids", Value::array({Value(8)})}, {"requesttype", Value(4)}}));
    EXPECT_EQ(server.lastRequest().queryItem("pluginids"), "8");
    EXPECT_EQ(eight->valueForKey("installed"), Value(true));
    EXPECT_EQ(eight->valueForKey("uninstall_pending"), Value(1));
    // retCode 1 leaves the row unchanged.
    send<PluginMgrRequest>("/mobileimweb/xqplugin/userplugin", R"({"retCode":1})",
                           Value::dictionary({{"pluginids", Value(8)}, {"requesttype", Value(4)}}));
    EXPECT_EQ(eight->valueForKey("installed"), Value(true));
    // An answer without retCode, for a numeric id with type 4, marks the plugin uninstalled.
    send<PluginMgrRequest>("/mobileimweb/xqplugin/userplugin", R"({})",
                           Value::dictionary({{"pluginids", Value(8)}, {"requesttype", Value(4)}}));
    EXPECT_EQ(eight->valueForKey("installed"), Value(false));
}
