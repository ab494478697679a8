// The chat starter (app login, messaging login with its indicator, the delegate told
// once), the seller status asked of a loopback status page, and the query dictionary.
#include "HolloUserTestSupport.h"
#include "Libraries/QDHollo/ChatHelper/NSURL+Parameters.h"
#include "Libraries/QDHollo/ChatHelper/QDHolloChatHelper.h"
#include "Libraries/QDHollo/ChatHelper/QDHolloContactStatusModel.h"
#include "Libraries/QDHollo/HUD/HUDActivityView.h"
#include "Libraries/QDSDK/Classes/VOX.h"
#include "Platform/Foundation/NSURL.h"
#include "Platform/TableFramework/Model/ModelDelegate.h"
#include "Platform/UIKit/UIViewController.h"

// A screen of another library: it only registers the selector the starter calls.
class HolloChatOpener : public NSObject {
    QD_CLASS(HolloChatOpener, NSObject)
public:
    std::vector<Value> opened;
    void openChatViewWithTargetUserId(const Value& targetUserId) { opened.push_back(targetUserId); }
};

QD_REGISTER_CLASS(HolloChatOpener, b) {
    b.selector("openChatViewWithTargetUserId:", &HolloChatOpener::openChatViewWithTargetUserId);
}

namespace hollo_user_test {
namespace {

class ChatHelperTest : public HolloUserTest {
protected:
    std::shared_ptr<HolloChatOpener> opener = std::make_shared<HolloChatOpener>();
    std::shared_ptr<UIViewController> parent = std::make_shared<UIViewController>();

    // Stores the three app-side credentials; tests that skip this see the starter go to the app's
    // login hook instead of the messaging login.
    static void logIntoTheApp() {
        VOX::setSession(std::string("session"));
        VOX::setWapSID(std::string("sid"));
        VOX::setUserNick(std::string("buyer"));
    }
    // Builds the helper through its public factory and sets the shared opener as its delegate
    // before any startChat, so no delegate call can be missed.
    std::shared_ptr<QDHolloChatHelper> helperFor(const std::optional<std::string>& nick,
                                                 const std::shared_ptr<UIViewController>& parentController) {
        auto helper = QDHolloChatHelper::chatHelperWithTargetQuendaUserNickNameParentViewController(nick, parentController);
        helper->setDelegate(opener);
        return helper;
    }
};

// Each pair is a nick and its expected messaging id. The prefix is added unless the nick already
// starts with it in the same case, so an uppercase copy or a prefix in the middle still gets one.
// An empty nick yields the bare prefix, and nil stays nil. A helper made from the nick must report
// the same id.
TEST_F(ChatHelperTest, ANickBecomesAMessagingIdUnlessItHasThePrefixAlready) {
    const std::pair<std::optional<std::string>, std::optional<std::string>> cases[] = {
        {std::string("abc"), std::string("vovuduraabc")},
        {std::string("vovuduraabc"), std::string("vovuduraabc")},
        {std::string("xvovudura"), std::string("vovuduraxvovudura")},
        {std::string("VOVUDURAabc"), std::string("vovuduraVOVUDURAabc")},
        {std::string(""), std::string("vovudura")},
        {std::nullopt, std::nullopt},
    };
    for (const auto& [nick, id] : cases) {
        EXPECT_EQ(QDHolloChatHelper::holloUserIdForNick(nick), id) << nick.value_or("nil");
        EXPECT_EQ(helperFor(nick, nullptr)->targetHolloUserId(), id);
    }
}

// Not logged into the app, startChat hands the helper and its parent to the app's login hook
// exactly once. It neither starts the messaging login nor opens a chat.
TEST_F(ChatHelperTest, LoggedOutOfTheAppItAsksTheAppsLoginHook) {
    auto hooks = std::make_shared<RecordingHolloHelper>();
    QDHolloHelper::setDefaultHelper(hooks);
    auto helper = helperFor(std::string("seller"), parent);
    helper->startChat();
    ASSERT_EQ(hooks->appLogins.size(), 1u);
    EXPECT_EQ(hooks->appLogins[0].first, helper);
    EXPECT_EQ(hooks->appLogins[0].second, parent);
    EXPECT_EQ(noteCount(kMessengerBeginLoginToServer), 0u);
    EXPECT_TRUE(opener->opened.empty());

    // What the hook sends after a successful app login: the messaging login.
    logIntoTheApp();
    // Sends the selector by name with a nil argument, as the hook's caller would. The messaging
    // login that follows runs asynchronously, hence the wait.
    helper->performSelectorWithObject("loginToHollo:", Value());
    ASSERT_TRUE(runUntil([&] { return !opener->opened.empty(); }));
    EXPECT_EQ(opener->opened, std::vector<Value>{Value("vovuduraseller")});
}

// Logged in on both sides, startChat tells the delegate at once and marks the helper used. A
// second startChat and a later login-success note then add no call, and the begin-login note count
// stays at one.
TEST_F(ChatHelperTest, LoggedInEverywhereTheDelegateIsToldOnce) {
    logIntoTheApp();
    logInOnTheServer();
    auto helper = helperFor(std::string("seller"), nullptr);
    helper->startChat();
    EXPECT_EQ(opener->opened, std::vector<Value>{Value("vovuduraseller")});
    EXPECT_TRUE(helper->isUsed());
    helper->startChat();
    // A late success note must not reopen the chat for a helper that is already used.
    NSNotificationCenter::defaultCenter()->postNotificationNameObject(NOTIFICATION_HOLLO_DID_LOGIN_SUCCESSFULLY);
    EXPECT_EQ(opener->opened.size(), 1u);
    EXPECT_EQ(noteCount(kMessengerBeginLoginToServer), 1u);

    // A helper that only logs in tells its delegate nil.
    auto loginOnly = helperFor(std::nullopt, nullptr);
    loginOnly->startChat();
    EXPECT_EQ(opener->opened.back(), Value());
}

// With a parent, the messaging login lays the indicator over the parent's whole view (frame equal
// to its bounds). The indicator is removed when the chat opens, and exactly one login request
// reaches the server.
TEST_F(ChatHelperTest, TheMessagingLoginShowsTheIndicatorOverTheParentUntilTheChatOpens) {
    logIntoTheApp();
    // Taken before startChat, so the superview check compares against the same view object.
    auto view = parent->view();
    auto helper = helperFor(std::string("seller"), parent);
    helper->startChat();
    EXPECT_TRUE(user->isLogining());
    auto indicator = helper->activityIndicator();
    ASSERT_NE(indicator, nullptr);
    EXPECT_EQ(indicator->superview(), view);
    EXPECT_EQ(indicator->frame(), view->bounds());
    EXPECT_TRUE(opener->opened.empty());

    ASSERT_TRUE(runUntil([&] { return !opener->opened.empty(); }));
    EXPECT_EQ(opener->opened, std::vector<Value>{Value("vovuduraseller")});
    EXPECT_EQ(indicator->superview(), nullptr);
    EXPECT_EQ(server->packetsOf(IM_REQ_LOGIN).size(), 1u);
}

// A refused login removes the indicator but leaves the helper unused and the delegate untold.
// Because the helper stays live, the next login that succeeds still opens the chat.
TEST_F(ChatHelperTest, AFailedMessagingLoginOnlyTakesTheIndicatorAway) {
    logIntoTheApp();
    // This call makes the next logins fail; the call with 0 further down lets them succeed again.
    server->refuseLogin(1, "");
    auto helper = helperFor(std::string("seller"), parent);
    helper->startChat();
    EXPECT_NE(helper->activityIndicator()->superview(), nullptr);
    ASSERT_TRUE(runUntil([&] { return holloCount(NOTIFICATION_HOLLO_DID_LOGIN_FAILED) == 1; }));
    EXPECT_EQ(helper->activityIndicator()->superview(), nullptr);
    EXPECT_FALSE(helper->isUsed());
    EXPECT_TRUE(opener->opened.empty());

    // The live helper opens the chat on the next login that succeeds.
    server->refuseLogin(0, "");
    user->login();
    ASSERT_TRUE(runUntil([&] { return !opener->opened.empty(); }));
    EXPECT_TRUE(helper->isUsed());
}

// Without a parent, the indicator is never added to any view and keeps a zero frame, yet the chat
// still opens.
TEST_F(ChatHelperTest, WithoutParentThereIsNoIndicatorButTheChatOpens) {
    logIntoTheApp();
    auto helper = helperFor(std::string("seller"), nullptr);
    helper->startChat();
    ASSERT_TRUE(runUntil([&] { return !opener->opened.empty(); }));
    EXPECT_EQ(helper->activityIndicator()->superview(), nullptr);
    EXPECT_EQ(helper->activityIndicator()->frame(), CGRectZero);
}

// Drives the starter only through names, as a caller without its header would: the class is found
// by name, built with the two-argument class selector, and given its delegate and start through
// selectors. The result must match the direct calls.
TEST_F(ChatHelperTest, TheMainScreenReachesTheStarterByName) {
    logIntoTheApp();
    logInOnTheServer();
    // The nil second argument stands for no parent controller.
    Value args[] = {Value("seller"), Value()};
    auto helper = performClassSelector(NSClassFromString("QDHolloChatHelper"),
                                       "chatHelperWithTargetQuendaUserNickName:parentViewController:", args)
                      .objectAs<QDHolloChatHelper>();
    ASSERT_NE(helper, nullptr);
    helper->performSelectorWithObject("setDelegate:", Value(opener));
    helper->performSelector("startChat");
    EXPECT_EQ(opener->opened, std::vector<Value>{Value("vovuduraseller")});
}

// ----- seller status

class StatusRecorder : public ModelDelegate {
public:
    // Running counts of load outcomes; the loop waits until both equal its expected totals.
    int finished = 0, failed = 0;
    void modelDidFinishLoad(const std::shared_ptr<Model>&) override { ++finished; }
    void modelDidFailLoadWithError(const std::shared_ptr<Model>&, const std::shared_ptr<NSError>&) override { ++failed; }
};

// Online is read from the answer's eleventh character: '1', 't', 'T' and 'Y' mean online, any
// other character offline. Characters are counted, not bytes, so the Chinese body's eleventh is
// '1'. A shorter answer or a status-500 load leaves the previous value, as the third and last
// cases show.
TEST_F(ChatHelperTest, TheSellerStatusIsTheAnswersEleventhCharacter) {
    // Points the status page at the loopback web server, so the route below answers.
    Configuration::setOverride("hosts.messagingStatusPageBaseURL", Value(web.origin()));
    std::string body;
    int status = 200;
    // Captures body and status by reference, so each case changes the answer without registering
    // the route again.
    web.route("/muliuserstatus.aw", [&](const TestHTTPRequest&) { return TestHTTPResponse::text(body, status); });
    // A nick with a space and an ampersand checks that the uids value is percent-encoded as '%20'
    // and '%26'.
    auto model = QDHolloContactStatusModel::initWithContactNickName(std::string("a b&c"));
    auto recorder = std::make_shared<StatusRecorder>();
    model->addDelegate(recorder);

    struct Case {
        std::string body;
        int status;
        bool online;
    };
    const Case cases[] = {
        {"0123456789", 200, false},   {"01234567891", 200, true},  {"0123456789", 200, true},
        {"0123456789Y", 200, true},   {"01234567890", 200, false}, {"0123456789t", 200, true},
        {"0123456789T", 200, true},   {"0123456789x", 200, false}, {"状态状态状态状态状态1", 200, true},
        {"01234567890", 500, true},
    };
    int finished = 0, failed = 0;
    size_t requests = web.requests().size();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.body + " " + std::to_string(c.status));
        body = c.body;
        status = c.status;
        model->getContactStatus();
        (c.status == 200 ? finished : failed)++;
        ASSERT_TRUE(runUntil([&] { return recorder->finished == finished && recorder->failed == failed; }));
        EXPECT_EQ(model->online(), c.online);
        // Every ask reaches the page: nothing is taken from the cache.
        ASSERT_EQ(web.requests().size(), ++requests);
        EXPECT_EQ(web.requests().back().target,
                  "/muliuserstatus.aw?beginnum=0&site=vovudura&charset=utf-8&uids=a%20b%26c");
    }
}

// Each query part is split on '='. Parts without '=' are dropped, and only the first two pieces
// count, so 'c=2=3' gives '2'. A later duplicate key wins, and percent escapes, UTF-8 included,
// are decoded in key and value. Empty keys and values are kept, and a URL without a query gives an
// empty dictionary.
TEST(HolloURLParametersTest, TheQueryBecomesADictionaryOfItsFirstTwoParts) {
    const std::pair<const char*, Dictionary> cases[] = {
        {"http://x.example/p?a=1&b&c=2=3", {{"a", "1"}, {"c", "2"}}},
        {"http://x.example/p?width=10&width=20&height=5", {{"width", "20"}, {"height", "5"}}},
        {"http://x.example/p?k%26=v%3D%E4%B8%AD", {{"k&", "v=中"}}},
        {"http://x.example/p?=1&a=", {{"", "1"}, {"a", ""}}},
        {"http://x.example/p", {}},
    };
    for (const auto& [text, expected] : cases) {
        auto url = NSURL::URLWithString(text);
        ASSERT_NE(url, nullptr) << text;
        EXPECT_EQ(NSURLParameters::queryParameyersDictionary(*url), expected) << text;
    }
}

}  // namespace
}  // namespace hollo_user_test
