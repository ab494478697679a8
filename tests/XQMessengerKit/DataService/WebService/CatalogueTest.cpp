// The catalogue of the messaging web API: each class's method and request line as
// the loopback server records it, with the static parameters appended.
#include "WebServiceFixture.h"

#include "Platform/Foundation/NSString.h"
#include "XQMessengerKit/DataService/WebService/BindPhoneNumber.h"
#include "XQMessengerKit/DataService/WebService/CheckVerificationCodeRequest.h"
#include "XQMessengerKit/DataService/WebService/DeviceTokenDataRequest.h"
#include "XQMessengerKit/DataService/WebService/DuvoreRovaFetchRewardRequest.h"
#include "XQMessengerKit/DataService/WebService/GetAddressListFriendsDataRequest.h"
#include "XQMessengerKit/DataService/WebService/GetAdvertisingInfosDataRequest.h"
#include "XQMessengerKit/DataService/WebService/GetDuvoreRovaRewardTypeListRequest.h"
#include "XQMessengerKit/DataService/WebService/GetDuvoreRovaShakeResultRequest.h"
#include "XQMessengerKit/DataService/WebService/GetHolloOnlineStatus.h"
#include "XQMessengerKit/DataService/WebService/GetPluginListRequest.h"
#include "XQMessengerKit/DataService/WebService/GetPluginsDetailRequest.h"
#include "XQMessengerKit/DataService/WebService/GetQenZoneItemsUseableStatusRequest.h"
#include "XQMessengerKit/DataService/WebService/GetQuendaProfileDataRequest.h"
#include "XQMessengerKit/DataService/WebService/GetQuendaUsersProfileDataRequest.h"
#include "XQMessengerKit/DataService/WebService/GetUserProfileDataRequest.h"
#include "XQMessengerKit/DataService/WebService/GetUserSetting.h"
#include "XQMessengerKit/DataService/WebService/GetUsersProfileDataRequest.h"
#include "XQMessengerKit/DataService/WebService/GetVerificationCodeRequest.h"
#include "XQMessengerKit/DataService/WebService/PluginMgrRequest.h"
#include "XQMessengerKit/DataService/WebService/PostFeedbackDataRequest.h"
#include "XQMessengerKit/DataService/WebService/RegisterUserRequest.h"
#include "XQMessengerKit/DataService/WebService/UpdateProfileImageDataRequest.h"
#include "XQMessengerKit/DataService/WebService/UpdateUserProfileDataRequest.h"
#include "XQMessengerKit/DataService/WebService/UpdateUserSetting.h"
#include "XQMessengerKit/DataService/WebService/UploadContactsDataRequest.h"
#include "XQMessengerKit/DataService/WebService/WebServiceKeys.h"

using namespace webservice_test;

namespace {

using Starter = std::function<std::shared_ptr<ITTBaseDataRequest>(std::shared_ptr<RecordingDelegate>, const Value&)>;

// Adapts one request class's static factory to the common Starter signature, so a single table can
// hold rows for unrelated types. The lambda captures nothing and forwards the delegate and
// parameters unchanged.
template <class T>
Starter starter() {
    return [](std::shared_ptr<RecordingDelegate> d, const Value& parameters) {
        return T::requestWithDelegateWithParameters(std::move(d), parameters);
    };
}

// The static parameters as they appear on the wire.
std::string statics() {
    // Every row ends with this text, after the query for GET or after the body for POST, so the
    // static parameters always follow the caller's ones. The token is escaped with the same call
    // the PluginMgrRequest row repeats by hand, so a change in that escaping moves both
    // expectations together.
    return "token=" + NSString::stringByAddingPercentEscapes(kToken, NSUTF8StringEncoding, "/") + "&userId=" + kUserId;
}

// The expected query strings list the caller's parameters in the order they are written here, for
// example pluginids, uid, token, then requesttype for PluginMgrRequest, so the rows rely on the
// dictionary keeping that order.
Value parameters(std::initializer_list<std::pair<std::string, Value>> entries) { return Value::dictionary(entries); }

}  // namespace

// Runs every row against the loopback server and compares the method, the request target and the
// form body the server recorded with the expected wire form. Each row is one request class, its
// caller parameters and the exact text expected, so a change in parameter order or escaping in any
// class shows here.
TEST_F(WebServiceTest, EveryClassSendsItsMethodAndRequestLine) {
    // One request class's input and its expected wire form; `body` is empty for every GET row.
    struct Row {
        const char* name;
        Starter start;
        Value parameters;
        const char* method;
        std::string target;  // GET: the whole request line; POST: the address, the form in body
        std::string body;
    };
    // The fixture's user id, spliced into the expected plugin targets where the caller passes it
    // as `uid`.
    const std::string U = kUserId;
    // Escaping seen in the rows: a comma becomes %2C, "[]" becomes %5B%5D and "好" becomes its
    // UTF-8 bytes %E5%A5%BD. A caller's `token` is dropped for GetPluginsDetailRequest and
    // replaced by the static one at the end, while PluginMgrRequest keeps it in place and appends
    // only userId. GetUserProfileDataRequest appears twice, once without parameters and once with
    // `uid`.
    const Row rows[] = {
        {"GetQuendaProfileDataRequest", starter<GetQuendaProfileDataRequest>(), parameters({{"qd_id", Value("vovuduraabc")}}),
         "GET", "/api/v2/users/quenda/profile.json?_input_charset=utf-8&qd_id=vovuduraabc&" + statics(), ""},
        {"GetUserProfileDataRequest", starter<GetUserProfileDataRequest>(), Value(), "GET",
         "/api/v2/account/profile.json?_input_charset=utf-8&" + statics(), ""},
        {"GetUserProfileDataRequest uid", starter<GetUserProfileDataRequest>(), parameters({{"uid", Value("vovuduraP1")}}),
         "GET", "/api/v2/account/profile.json?_input_charset=utf-8&uid=vovuduraP1&" + statics(), ""},
        {"GetUsersProfileDataRequest", starter<GetUsersProfileDataRequest>(), parameters({{"uids", Value("vovuduraa,")}}),
         "POST", "/api/v2/users/profiles.json?_input_charset=utf-8&", "uids=vovuduraa%2C&" + statics()},
        {"GetQuendaUsersProfileDataRequest", starter<GetQuendaUsersProfileDataRequest>(),
         parameters({{"qd_ids", Value("vovuduraa,")}}), "POST", "/api/v2/users/quenda/profiles.json?_input_charset=utf-8&",
         "qd_ids=vovuduraa%2C&" + statics()},
        {"GetUserSetting", starter<GetUserSetting>(), parameters({{"settingKey", Value("all")}}), "GET",
         "/api/xquser/setting.json?settingKey=all&" + statics(), ""},
        {"GetPluginListRequest", starter<GetPluginListRequest>(), parameters({{"version", Value(2)}, {"uid", Value(U)}}),
         "GET", "/mobileimweb/xqplugin/userplugin?requesttype=1&version=2&uid=" + U + "&" + statics(), ""},
        {"GetPluginsDetailRequest", starter<GetPluginsDetailRequest>(),
         parameters({{"pluginids", Value("7,12")}, {"uid", Value(U)}, {"token", Value(kToken)}}), "GET",
         "/mobileimweb/xqplugin/userplugin?requesttype=2&pluginids=7%2C12&uid=" + U + "&" + statics(), ""},
        {"PluginMgrRequest", starter<PluginMgrRequest>(),
         parameters({{"pluginids", Value(7)}, {"uid", Value(U)}, {"token", Value(kToken)}, {"requesttype", Value(3)}}),
         "GET",
         "/mobileimweb/xqplugin/userplugin?pluginids=7&uid=" + U + "&token=" +
             NSString::stringByAddingPercentEscapes(kToken, NSUTF8StringEncoding, "/") + "&requesttype=3&userId=" + U,
         ""},
        {"UpdateUserSetting", starter<UpdateUserSetting>(),
         parameters({{"settingKey", Value("push")}, {"settingValue", Value("1")}}), "POST", "/api/xquser/updateSetting.json?",
         "settingKey=push&settingValue=1&" + statics()},
        {"GetVerificationCodeRequest", starter<GetVerificationCodeRequest>(), parameters({{"phone_no", Value("138")}}), "GET",
         "/api/v2/users/phone_no.json?phone_no=138&" + statics(), ""},
        {"CheckVerificationCodeRequest", starter<CheckVerificationCodeRequest>(), parameters({{"code", Value("1")}}), "GET",
         "/api/v2/users/phone_no.json?code=1&" + statics(), ""},
        {"RegisterUserRequest", starter<RegisterUserRequest>(), parameters({{"name", Value("n")}}), "POST",
         "/api/v2/users.json?", "name=n&" + statics()},
        {"BindPhoneNumber", starter<BindPhoneNumber>(), parameters({{"phone_no", Value("138")}}), "POST",
         "/api/v2/users.json?", "phone_no=138&" + statics()},
        {"UploadContactsDataRequest", starter<UploadContactsDataRequest>(), parameters({{"contacts", Value("[]")}}), "POST",
         "/api/v2/contacts.json?PUT=true&_input_charset=utf-8&", "contacts=%5B%5D&" + statics()},
        {"UpdateProfileImageDataRequest", starter<UpdateProfileImageDataRequest>(), parameters({{"a", Value("b")}}), "POST",
         "/api/v2/account/avatar.json?PUT=true&", "a=b&" + statics()},
        {"DeviceTokenDataRequest", starter<DeviceTokenDataRequest>(), parameters({{"device_token", Value("d")}}), "GET",
         "/api/v2/account/device_token.json?PUT=true&device_token=d&" + statics(), ""},
        {"UpdateUserProfileDataRequest", starter<UpdateUserProfileDataRequest>(), parameters({{"name", Value("n")}}), "GET",
         "/api/v2/account/profile.json?PUT=true&name=n&" + statics(), ""},
        {"PostFeedbackDataRequest", starter<PostFeedbackDataRequest>(), parameters({{"content", Value("好")}}), "POST",
         "/api/v2/misc/feedback.json?", "content=%E5%A5%BD&" + statics()},
        {"GetAddressListFriendsDataRequest", starter<GetAddressListFriendsDataRequest>(), Value(), "GET",
         "/api/v2/contacts/activated.json?chatto=true&" + statics(), ""},
        {"GetHolloOnlineStatus", starter<GetHolloOnlineStatus>(), parameters({{"uids", Value("abc")}}), "GET",
         "/muliuserstatus.aw?charset=utf-8&site=vovudura&uids=abc&" + statics(), ""},
        {"GetAdvertisingInfosDataRequest", starter<GetAdvertisingInfosDataRequest>(), Value(), "GET",
         "/api/promo/flipAdv.json?" + statics(), ""},
    };
    // Each row gets a fresh delegate, so a late callback from one row cannot be recorded against
    // the next.
    for (const auto& row : rows) {
        // Names the row in any failure message, since every row shares the same assertions.
        SCOPED_TRACE(row.name);
        auto d = std::make_shared<RecordingDelegate>();
        // Counting from the current total checks that exactly one request was sent for this row,
        // whatever earlier rows sent.
        size_t before = server.requestCount();
        // The returned request is held in a local for the whole wait.
        auto request = row.start(d, row.parameters);
        // Blocks until the delegate records the end of the request, so the server has recorded it
        // before it is read.
        waitForEnd(d);
        // A fatal failure returns from the test, so a row that sends nothing or sends twice stops
        // the rest of the table.
        ASSERT_EQ(server.requestCount(), before + 1);
        auto got = server.lastRequest();
        // Method, target and body are compared separately, so a failure shows which part differs.
        EXPECT_EQ(got.method, row.method);
        EXPECT_EQ(got.target, row.target);
        EXPECT_EQ(got.body, row.body);
    }
}

// Four classes build their URL from the path alone. getRequestUrl returns that path with a
// trailing "?", the HTTP client refuses it with HTTPUnableToCreateRequestErrorType, and the
// loopback server sees nothing. Their answer handling is then driven directly, without the
// network.
TEST_F(WebServiceTest, TheFourRequestsWithoutBaseAddressAskForThePathAlone) {
    struct Row {
        Starter start;
        const char* path;
    };
    const Row rows[] = {
        {starter<GetQenZoneItemsUseableStatusRequest>(), "/qenworld/menu.json?"},
        {starter<GetDuvoreRovaRewardTypeListRequest>(), "/duvorerova/typeList.json?"},
        {starter<GetDuvoreRovaShakeResultRequest>(), "/duvorerova/shake.json?"},
        {starter<DuvoreRovaFetchRewardRequest>(), "/duvorerova/fetch.json?"},
    };
    for (const auto& row : rows) {
        auto d = std::make_shared<RecordingDelegate>();
        auto request = row.start(d, Value());
        // Checked straight after construction, before the refusal arrives.
        EXPECT_EQ(request->getRequestUrl(), row.path);
        waitForEnd(d);
        // An address without host cannot be sent: the HTTP client refuses to start it.
        ASSERT_NE(d->error, nullptr) << row.path;
        EXPECT_EQ(d->error->code(), HTTPUnableToCreateRequestErrorType);
    }
    // Zero after all four rows, so none of them reached the server by any route.
    EXPECT_EQ(server.requestCount(), 0u);

    // Their answers, were one to come, keep "data" with the time it was fetched.
    auto zone = GetQenZoneItemsUseableStatusRequest::requestWithDelegate(nullptr);
    // Fed straight to handleResultString with a null delegate; the "data" array is stored under
    // the user-defaults key together with an update stamp.
    EXPECT_TRUE(zone->handleResultString(R"({"code":200,"data":[1,2]})"));
    EXPECT_EQ(defaults()->objectForKey(kUserDefaultKeyUseableItemInQenZone), Value::array({Value(1), Value(2)}));
    // Only checks that a large integer stamp was written, not its exact value, which depends on
    // the clock.
    EXPECT_GT(defaults()->integerForKey(kUDKQenZoneItemUseableStatuUpdateTime), 1000000000);
    auto rewards = GetDuvoreRovaRewardTypeListRequest::requestWithDelegate(nullptr);
    // A null inside "types" makes processing fail: nothing is stored and the error is logged, yet
    // handleResultString still returns true.
    EXPECT_TRUE(rewards->handleResultString(R"({"code":200,"data":{"types":[null]}})"));
    EXPECT_TRUE(defaults()->objectForKey(kUDKDuvoreRovaRewardTypeList).isNil());
    EXPECT_TRUE(loggedContaining("GetDuvoreRovaRewardTypeListRequest result processe error:"));
    // A valid answer stores the whole "data" object, not only the list.
    EXPECT_TRUE(rewards->handleResultString(R"({"code":200,"data":{"types":["a"]}})"));
    EXPECT_EQ(defaults()->objectForKey(kUDKDuvoreRovaRewardTypeList), Value::dictionary({{"types", Value::array({Value("a")})}}));
}

// GetUserSetting keeps reaching the loopback server after the request host is moved, while
// GetUserProfileDataRequest builds its URL from the moved host. A plain-text status answer is then
// shown to end in an error that still keeps the raw text.
TEST_F(WebServiceTest, TheSettingsBaseDoesNotFollowTheRequestHost) {
    env()->setUrlRequestHost("http://127.0.0.1:9");  // the service base moves away
    auto d = std::make_shared<RecordingDelegate>();
    GetUserSetting::requestWithDelegateWithParameters(d, Value::dictionary({{"settingKey", Value("all")}}));
    waitForEnd(d);
    // Start then finish, with no failure in between: the request reached the loopback server
    // despite the moved host.
    EXPECT_EQ(d->events, (std::vector<std::string>{"start", "finish"}));
    EXPECT_EQ(server.lastRequest().path, "/api/xquser/setting.json");
    // A null delegate is enough here, because only the URL it builds is checked.
    auto moved = GetUserProfileDataRequest::requestWithDelegate(nullptr);
    EXPECT_EQ(moved->getRequestUrl(), "http://127.0.0.1:9/api/v2/account/profile.json?_input_charset=utf-8&");

    // Status page answers are no JSON: the base reports them as unreadable.
    server.route("/muliuserstatus.aw", [](auto&) { return TestHTTPResponse::text("0000000000" "1"); });
    d = std::make_shared<RecordingDelegate>();
    auto status = GetHolloOnlineStatus::requestWithDelegate(d);
    // Known before sending, so the base expects non-JSON for this class.
    EXPECT_FALSE(status->isJsonResult());
    waitForEnd(d);
    ASSERT_NE(d->error, nullptr);
    // Code 0 rather than an HTTP status code: the answer arrived with success and was only
    // unreadable.
    EXPECT_EQ(d->error->code(), 0);
    // The raw text is kept as the result even though the delegate got an error.
    EXPECT_EQ(status->resultString(), std::optional<std::string>("00000000001"));
}

// An answer for the contacts upload keeps "code" and "msg" in resultDic, while its "data" object
// is removed.
TEST_F(WebServiceTest, UploadedContactsDropTheirData) {
    // Scripts the loopback server to answer this path with the given JSON.
    answer("/api/v2/contacts.json", R"({"code":200,"data":{"big":1},"msg":"ok"})");
    auto d = std::make_shared<RecordingDelegate>();
    auto request = UploadContactsDataRequest::requestWithDelegate(d);
    waitForEnd(d);
    EXPECT_EQ(request->resultDic(), Value::dictionary({{"code", Value(200)}, {"msg", Value("ok")}}));
}
