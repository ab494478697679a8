// The services helper: the client identification, the activity beacon against a loopback
// server playing the mobile home host (cookies, tracking, retries), the configured
// addresses and their overrides, and the operations nothing in the application calls.
#include "ShellTestSupport.h"

#include <map>
#include <mutex>

#include "Libraries/QDCore/KapiDeviceIdRequest.h"
#include "Libraries/QDShell/SystemHelper.h"
#include "Platform/Device/URLOpener.h"
#include "Platform/Foundation/Base64.h"
#include "Platform/Network/NetworkQueue.h"
#include "Platform/Runtime/JSON.h"
#include "Platform/Security/Digest.h"
#include "Platform/Storage/NSHTTPCookieStorage.h"
#include "Platform/Storage/NSUserDefaults.h"
#include "Platform/UIKit/UIApplication.h"
#include "Support/UserTrack/TrackedRecords.h"

using namespace shell_test;

namespace {

// Expected udid, imei or imsi wherever the helper sends the device's global id; it matches only
// while ShellTest keeps its hardware-address override, because it is derived from the same
// constant.
const std::string kGlobalId = Digest::sha1Hex(kHardwareAddress);
// Set as the WAP ttid in SetUp, and expected verbatim both in the identification text and in the
// beacon's ttid field.
const char* const kTTID = "201200@quenda_ipad_2.0";

// An application delegate that answers to "fetchDeviceToken".
class SystemHelperTokenDelegate : public NSObject, public UIApplicationDelegate {
    QD_CLASS(SystemHelperTokenDelegate, NSObject)
public:
    // Counts the calls that arrive by name through the selector registered below the anonymous
    // namespace; the delegate test expects exactly one.
    int asked = 0;
    void fetchDeviceToken() { ++asked; }
};

// Adds pinned device facts and a beacon route whose answer status a test can change between cases.
class SystemHelperTest : public ShellTest {
protected:
    // Guards beaconStatus, which the server's handler reads on its own thread while the test
    // writes it.
    std::mutex statusMutex;
    // Status the beacon route answers with; a change takes effect on the next request.
    int beaconStatus = 200;

    void SetUp() override {
        ShellTest::SetUp();
        // These facts appear together as the sysenv text "iPhone OS-6.1.3@iPad2,1" (system name,
        // version and machine), and the "pad" idiom picks the app name quenda4ipad in the
        // identification.
        Configuration::setOverride("device.systemName", Value("iPhone OS"));
        Configuration::setOverride("device.systemVersion", Value("6.1.3"));
        Configuration::setOverride("device.machine", Value("iPad2,1"));
        Configuration::setOverride("device.idiom", Value("pad"));
        VOX::setWapTTID(std::string(kTTID));
        VOX::setAppVersion(std::string("2.0.1"));
        // Each test starts with an empty cookie store, so cookieDomains() sees only the cookies
        // that test seeds.
        NSHTTPCookieStorage::sharedHTTPCookieStorage()->deleteAllCookies();
        // The status is read under the lock when the answer is built, so a value set before
        // statUserAction applies to that request.
        server.route(SystemHelper::kBeaconPath, [this](const TestHTTPRequest&) {
            std::lock_guard lock(statusMutex);
            return TestHTTPResponse::text("ok", beaconStatus);
        });
    }

    void TearDown() override {
        // Drops any beacon retry the helper still has queued on the main loop, so it cannot fire
        // once this fixture is gone.
        NSRunLoop::mainRunLoop()->cancelPerformRequests(SystemHelper::sharedSystemHelper().get());
        // Back to having no system identifier, so the imei/imsi choice made in one test does not
        // carry over into another.
        SystemHelper::setSystemDeviceIdentifier(std::nullopt);
        NSHTTPCookieStorage::sharedHTTPCookieStorage()->deleteAllCookies();
        // Clears the app version that SetUp set.
        VOX::setAppVersion(std::nullopt);
        ShellTest::TearDown();
    }

    // Only the domain matters to the beacon tests, which check which domains survive; name and
    // value are fixed.
    static void seedCookie(const std::string& domain) {
        auto cookie = std::make_shared<NSHTTPCookie>();
        cookie->name = "sid";
        cookie->value = "v";
        cookie->domain = domain;
        NSHTTPCookieStorage::sharedHTTPCookieStorage()->setCookie(cookie);
    }

    static std::vector<std::string> cookieDomains() {
        std::vector<std::string> domains;
        for (auto& cookie : NSHTTPCookieStorage::sharedHTTPCookieStorage()->cookies()) domains.push_back(cookie->domain);
        // Sorted so comparisons do not depend on the store's order.
        std::sort(domains.begin(), domains.end());
        return domains;
    }

    // The beacon records (event 3001) written so far, as their fields.
    std::vector<std::vector<std::string>> beaconRecords() {
        std::vector<std::vector<std::string>> found;
        // Only records with at least seven fields and the event 3001 in field 3 count; the tests
        // then read field 2 (page), 4 (URL) and 5 (status).
        for (auto& record : trackedRecords(home.path())) {
            auto f = trace_test::fields(record);
            if (f.size() >= 7 && f[3] == "3001") found.push_back(f);
        }
        return found;
    }

    static std::string decodedIdentification(const std::string& identification) {
        // Checks the "client=" prefix, then decodes the Base64 after its seven characters back
        // into the plain field list.
        EXPECT_EQ(identification.rfind("client=", 0), 0u);
        Bytes bytes = Base64::decode(identification.substr(7));
        return std::string(bytes.begin(), bytes.end());
    }
};

}  // namespace

QD_REGISTER_CLASS(SystemHelperTokenDelegate, b) { b.selector("fetchDeviceToken", &SystemHelperTokenDelegate::fetchDeviceToken); }

TEST_F(SystemHelperTest, TheClientIdentificationIsBase64OfTheFixedFields) {
    // The nick contains "&co=1" so the expected qdnick shows it percent-escaped (& as %26, = as
    // %3D) and unable to split the field list; the space in the system name likewise becomes %20.
    logIn("sess", "sid", "小青&co=1");
    std::string identification = SystemHelper::userIdentifierString();
    EXPECT_EQ(identification,
              "client=" + Base64::encode("app=quenda4ipad&udid=" + kGlobalId +
                                         "&sysenv=iPhone%20OS-6.1.3@iPad2,1&ttid=201200@quenda_ipad_2.0&appver=2.0.1"
                                         "&qdnick=%E5%B0%8F%E9%9D%92%26co%3D1"));

    // Logged out on the phone idiom the app name becomes quenda4iphone and qdnick stays present
    // but empty; sysenv still names iPad2,1 because only the idiom changed.
    VOX::clearSession();
    Configuration::setOverride("device.idiom", Value("phone"));
    EXPECT_EQ(decodedIdentification(SystemHelper::userIdentifierString()),
              "app=quenda4iphone&udid=" + kGlobalId +
                  "&sysenv=iPhone%20OS-6.1.3@iPad2,1&ttid=201200@quenda_ipad_2.0&appver=2.0.1&qdnick=");
}

TEST_F(SystemHelperTest, EveryBeaconAnswerDropsTheSiteCookiesAndIsTracked) {
    struct Case {
        std::string action;
        std::optional<std::string> nick;  // logged in with it
        // Expected qdnike query value, or nullopt when the field must be absent; in these rows it
        // is sent only with "qvlogin", and empty when logged out.
        std::optional<std::string> qdnike;
    };
    const Case cases[] = {
        {"startup", "小青", std::nullopt},
        {"startup1", std::nullopt, std::nullopt},
        {"qvlogin", "小青 a&b", "小青 a&b"},
        {"qvlogin", std::nullopt, ""},
        {"login1", "demo", std::nullopt},
    };
    // Flips 200, 404, 200 and so on across the cases, so both a success and an error answer are
    // checked for dropping cookies and for being tracked; status keeps the value for the record
    // check.
    int status = 200;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.action + (c.nick ? " as " + *c.nick : " logged out"));
        VOX::clearSession();
        if (c.nick) logIn("sess", "sid", *c.nick);
        {
            std::lock_guard lock(statusMutex);
            beaconStatus = status = status == 200 ? 404 : 200;  // any answer counts
        }
        // The two domains with a leading dot under the site domain are expected to go, while
        // ".other.test" and the host-only "m.quenda.test" are expected to stay.
        for (const char* domain : {".m.quenda.test", ".quenda.test", ".other.test", "m.quenda.test"}) seedCookie(domain);
        // Counting the records and clearing the request log first lets each case check exactly one
        // new request and one new record.
        size_t before = beaconRecords().size();
        server.clearRequests();

        SystemHelper::statUserAction(c.action);
        // Waits for the cookie drop, which comes with the answer, not merely for the request to be
        // sent.
        ASSERT_TRUE(runUntil([] { return cookieDomains().size() == 2; }));
        EXPECT_EQ(cookieDomains(), (std::vector<std::string>{".other.test", "m.quenda.test"}));

        ASSERT_EQ(server.requestCount(), 1u);
        auto query = server.lastRequest().queryItems();
        EXPECT_EQ(query["ttid"], kTTID);
        EXPECT_EQ(query["imei"], kGlobalId);
        EXPECT_EQ(query["clt_act"], c.action);
        EXPECT_EQ(query["env"], "iPhone OS-6.1.3@iPad2,1");
        // With no system identifier set, the global id goes as imei and imsi is left out.
        EXPECT_EQ(query.count("imsi"), 0u);
        EXPECT_EQ(query.count("qdnike") ? std::optional(query["qdnike"]) : std::nullopt, c.qdnike);

        auto records = beaconRecords();
        ASSERT_EQ(records.size(), before + 1);
        EXPECT_EQ(records.back()[2], "Page_SystemHelper");
        // The tracked URL carries only clt_act, not the other query fields.
        EXPECT_EQ(records.back()[4], server.origin() + "/syscheck.htm?clt_act=" + c.action);
        EXPECT_EQ(records.back()[5], std::to_string(status));
    }
    main->runUntilIdle();
    // Even after the 404 answers, nothing stays queued for the helper on the main loop.
    EXPECT_EQ(main->cancelPerformRequests(SystemHelper::sharedSystemHelper().get()), 0u) << "answers are not repeated";
}

TEST_F(SystemHelperTest, ADeviceWithASystemIdSendsItAsImeiAndTheGlobalIdAsImsi) {
    // A system id goes as imei (its space escaped, its slash kept, another field after it) and the
    // global id moves to imsi.
    SystemHelper::setSystemDeviceIdentifier(std::string("sys id/1"));
    SystemHelper::statUserAction("startup");
    ASSERT_TRUE(server.waitForRequestCount(1));
    auto request = server.lastRequest();
    EXPECT_NE(request.query.find("imei=sys%20id/1&"), std::string::npos) << request.query;
    EXPECT_EQ(request.queryItems()["imsi"], kGlobalId);
    // Waits for the first record, so the second beacon's record count starts from a finished first
    // one.
    ASSERT_TRUE(runUntil([&] { return beaconRecords().size() == 1; }));

    SystemHelper::setSystemDeviceIdentifier(std::string());  // an empty answer counts as none
    SystemHelper::statUserAction("startup");
    ASSERT_TRUE(server.waitForRequestCount(2));
    EXPECT_EQ(server.lastRequest().queryItems()["imei"], kGlobalId);
    EXPECT_EQ(server.lastRequest().queryItems().count("imsi"), 0u);
    ASSERT_TRUE(runUntil([&] { return beaconRecords().size() == 2; }));
}

TEST_F(SystemHelperTest, WithoutANetworkTheBeaconIsRepeatedEveryTenSeconds) {
    Configuration::setOverride("hosts.mobileHomeBaseURL", Value("http://127.0.0.1:1"));  // nothing listens there
    // A cookie on the site domain shows that a failed connection drops cookies as an answer does.
    seedCookie(".quenda.test");
    SystemHelper::statUserAction("startup");
    ASSERT_TRUE(runUntil([&] { return beaconRecords().size() == 1; }));
    auto first = beaconRecords()[0];
    EXPECT_EQ(first[4], "http://127.0.0.1:1/syscheck.htm?clt_act=startup");
    // Status 0 is recorded when no HTTP answer arrived at all.
    EXPECT_EQ(first[5], "0");
    EXPECT_TRUE(cookieDomains().empty()) << "a failed attempt drops the cookies too";

    // For each retry: reseed a cookie, see nothing new at 9.9 s of virtual time, then by 10.0 s a
    // new record with status 0 and the cookie dropped again.
    for (int attempt = 2; attempt <= 3; ++attempt) {
        seedCookie(".m.quenda.test");
        advance(9.9);
        EXPECT_EQ(beaconRecords().size(), size_t(attempt - 1)) << "not before 10 s";
        advance(0.1);
        ASSERT_TRUE(runUntil([&] { return beaconRecords().size() == size_t(attempt); }));
        EXPECT_EQ(beaconRecords().back()[5], "0");
        EXPECT_TRUE(cookieDomains().empty());
    }
}

TEST_F(SystemHelperTest, AddressesComeFromOverridesElseTheBuiltInOnes) {
    // Base for register_push_notification, which is expected as this base plus "/push/reg_client".
    Configuration::setOverride("hosts.pushRegistrationBaseURL", Value("https://push.quenda.test"));
    auto defaults = NSUserDefaults::standardUserDefaults();
    struct Case {
        std::string key;
        std::optional<std::string> override;
        std::optional<std::string> expected;
    };
    const Case cases[] = {
        {"check_version_url", std::nullopt, server.url("/go/rgn/quenda4iphone/checkversion_ipad.php")},
        {"check_version_url", "", server.url("/go/rgn/quenda4iphone/checkversion_ipad.php")},
        {"check_version_url", "https://v.quenda.test/check?x=1", "https://v.quenda.test/check?x=1"},
        {"home_categories", std::nullopt, server.url("/go/rgn/quenda4ipad/home10.php")},
        {"register_push_notification", std::nullopt, "https://push.quenda.test/push/reg_client"},
        {"register_seller_shop", std::nullopt, std::nullopt},
        {"register_seller_shop", "https://shop.quenda.test/reg", "https://shop.quenda.test/reg"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key + " " + c.override.value_or("(none)"));
        // Writes the "appconfig_" + key default, or removes it with nil; an empty override falls
        // back to the built-in address just as a missing one does, and register_seller_shop has no
        // built-in address.
        defaults->setObjectForKey(c.override ? Value(*c.override) : Value(), "appconfig_" + c.key);
        EXPECT_EQ(SystemHelper::appConfigForKey(c.key), c.expected);
        // Both lookups must give the same result for every key.
        EXPECT_EQ(SystemHelper::appConfigURLForModule(c.key), c.expected);
    }
    // A tablepage URL comes back unchanged.
    EXPECT_EQ(SystemHelper::tmsURL("tablepage://x/y?z=1"), "tablepage://x/y?z=1");
    EXPECT_EQ(SystemHelper::appVersion(), "2.0") << "the bundle's CFBundleVersion";
}

TEST_F(SystemHelperTest, OnlyAShopConfigurationTextWithDigitsRegistersTheShop) {
    server.route("/register_shop", [](const TestHTTPRequest&) { return TestHTTPResponse::text("ok"); });
    struct Case {
        std::string text;
        bool registered;
    };
    // Only an all-digit, non-empty text after "about:shopconfig?" registers; "12a", "-1" and an
    // empty id fail, and the other text of equal length shows the prefix itself is compared, not
    // just its length.
    const Case cases[] = {
        {"about:shopconfig?", false},
        {"about:shopconfig?123", true},
        {"about:shopconfig?12a", false},
        {"about:shopxxxxxx?123", false},  // another text of the prefix's length
        {"about:shopconfig?-1", false},
    };
    auto defaults = NSUserDefaults::standardUserDefaults();
    // The registration address carries its own v=2, which the request must keep beside the added
    // data field.
    defaults->setObjectForKey(Value(server.url("/register_shop?v=2")), "appconfig_register_seller_shop");
    size_t expectedRequests = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(SystemHelper::registerSellerShop(c.text), c.registered);
        if (c.registered) {
            // Waits for each expected request so the final count is exact.
            ASSERT_TRUE(server.waitForRequestCount(++expectedRequests));
        }
    }
    // Lets the network queue drain, so a request from a rejected case would be counted before the
    // check.
    main->runUntil([] { return NetworkQueue::sharedQueue()->requestsCount() == 0; });
    ASSERT_EQ(server.requestCount(), 1u);
    auto request = server.lastRequest();
    EXPECT_EQ(request.method, "GET");
    EXPECT_EQ(request.queryItems()["v"], "2");
    // data is the Base64 of "shop_id=" followed by the digits.
    EXPECT_EQ(request.queryItems()["data"], Base64::encode(std::string("shop_id=123")));

    // Without a configured address even a valid text does not register.
    defaults->removeObjectForKey("appconfig_register_seller_shop");
    EXPECT_FALSE(SystemHelper::registerSellerShop("about:shopconfig?123"));
}

TEST_F(SystemHelperTest, AServerDocumentOfOverridesReplacesTheAddresses) {
    server.route("/config_update", [](const TestHTTPRequest&) {
        return TestHTTPResponse::json(R"({"check_version_url": "https://v.quenda.test/cv.php", "home_categories": ""})");
    });
    SystemHelper::updateAppConfigurations();  // no address configured: nothing is asked
    NSUserDefaults::standardUserDefaults()->setObjectForKey(Value(server.url("/config_update")),
                                                            "appconfig_config_update_url");
    SystemHelper::updateAppConfigurations();
    // Waits on the stored value, which changes only after the document is fetched and applied.
    ASSERT_TRUE(runUntil([] { return SystemHelper::appConfigForKey("check_version_url") == "https://v.quenda.test/cv.php"; }));
    EXPECT_EQ(server.requestCount(), 1u);
    // An empty value in the document leaves the built-in address in force.
    EXPECT_EQ(SystemHelper::appConfigForKey("home_categories"), server.url("/go/rgn/quenda4ipad/home10.php"));
    // Relaunch reloads defaults from the home folder, so the value must have been written to
    // storage and not only held in memory.
    home.relaunch();
    EXPECT_EQ(SystemHelper::appConfigForKey("check_version_url"), "https://v.quenda.test/cv.php") << "synchronised";
}

TEST_F(SystemHelperTest, TheOlderPushRegistrationSendsTheTokenAndRefetchesAnUnknownDeviceId) {
    std::mutex callsMutex;
    std::vector<std::pair<std::string, Value>> calls;  // api, data
    // Records each call's API name and parsed data; the device-id sync answers with a -9 error,
    // everything else with success, and the helper is expected to answer the error with a second
    // call.
    server.route("/rest/api3.do", [&](const TestHTTPRequest& r) {
        auto fields = r.queryItems();
        std::lock_guard lock(callsMutex);
        calls.emplace_back(fields["api"], JSON::parse(fields["data"]).valueOr(Value()));
        return TestHTTPResponse::json(fields["api"] == SystemHelper::kSynDeviceIdMethod
                                          ? R"({"ret":["-9::unknown device"],"data":{}})"
                                          : R"({"ret":["SUCCESS::ok"],"data":{}})");
    });
    logIn("sess", "sid", "小青");
    SystemHelper::registerPushNotification("0a1b2c");
    ASSERT_TRUE(runUntil([&] {
        std::lock_guard lock(callsMutex);
        return calls.size() == 2;
    }));
    std::lock_guard lock(callsMutex);
    EXPECT_EQ(calls[0].first, SystemHelper::kSynDeviceIdMethod);
    const Value& data = calls[0].second;
    EXPECT_EQ(data["device_token"], Value("0a1b2c"));
    EXPECT_EQ(data["sysenv"], Value("iPad2,1"));
    EXPECT_EQ(data["appver"], Value("2.0.1"));
    EXPECT_EQ(data["qdnick"], Value("小青"));
    EXPECT_EQ(data["enabled_types"], Value("5"));
    EXPECT_EQ(data["udid"], Value(kGlobalId));
    EXPECT_EQ(calls[1].first, KapiDeviceIdRequest::kCreateDeviceIdMethod) << "an unknown device id is fetched again";
}

TEST_F(SystemHelperTest, TheDelegateIsAskedForTheDeviceTokenWhenItAnswersToIt) {
    auto app = UIApplication::sharedApplication();
    auto previous = app->delegate();
    auto delegate = std::make_shared<SystemHelperTokenDelegate>();
    app->setDelegate(delegate);
    // Without a token the helper asks the delegate by selector name; the class registration below
    // the namespace is what makes fetchDeviceToken answerable.
    SystemHelper::registerPushNotification();
    EXPECT_EQ(delegate->asked, 1);
    app->setDelegate(std::make_shared<UIApplicationDelegate>());  // answers to nothing by name
    SystemHelper::registerPushNotification();
    // Restores the application's delegate for later tests; asked staying at 1 shows the bare
    // delegate got no call.
    app->setDelegate(previous);
    EXPECT_EQ(delegate->asked, 1);
}

TEST_F(SystemHelperTest, TheScannerNeedsAThirdSystemAndALaterDevice) {
    struct Case {
        const char* system;
        const char* machine;
        bool supported;
    };
    // The rows show that system 3.0 is refused even on iPhone3,1 while 3.1 suffices, and that
    // iPhone1, iPod3, iPad1 and i386 machines are refused while iPhone2, iPod4 and iPad2 ones are
    // accepted.
    const Case cases[] = {
        {"3.0", "iPhone3,1", false}, {"3.1", "iPhone2,1", true},  {"6.1.3", "iPhone1,2", false},
        {"6.1.3", "iPod3,1", false}, {"6.1.3", "iPod4,1", true},  {"6.1.3", "iPad1,1", false},
        {"6.1.3", "iPad2,1", true},  {"6.1.3", "i386", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.system) + " " + c.machine);
        Configuration::setOverride("device.systemVersion", Value(c.system));
        Configuration::setOverride("device.machine", Value(c.machine));
        EXPECT_EQ(SystemHelper::isSupportQRCode(), c.supported);
    }
    Configuration::setOverride("shell.appStoreIdentifier", Value("123456"));
    // The update URL is built from the configured store identifier, and URLOpener must report it
    // openable.
    EXPECT_EQ(SystemHelper::appUpdateURL(), "itms-apps://itunes.apple.com/app/id123456");
    EXPECT_TRUE(URLOpener::canOpenURL(SystemHelper::appUpdateURL()));
}
