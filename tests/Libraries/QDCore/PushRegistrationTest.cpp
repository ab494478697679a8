// Device identity and push registration against a loopback gateway: the device id
// per application version, the push key, the push token upload and the binding
// of the device to the user name.
#include <map>
#include <mutex>

#include "Libraries/QDSDK/Classes/QDSDKTestSupport.h"
#include "Libraries/QDCore/KapiDeviceIdRequest.h"
#include "Libraries/QDCore/KapiPushdeviceUpdateRequest.h"
#include "Libraries/QDCore/KapiPushkeyRequest.h"
#include "Libraries/QDCore/QDPushCenter.h"
#include "Libraries/QDCore/UIDevice+IdentifierAddition.h"
#include "Libraries/QDSDK/Classes/KAPIRequest.h"
#include "Libraries/QDUtility/NSData+HexDump.h"
#include "Platform/Network/NetworkQueue.h"
#include "Platform/Device/PushRegistration.h"
#include "Platform/Runtime/JSON.h"
#include "Platform/Security/Digest.h"
#include "Platform/Storage/Keychain.h"
#include "Platform/Storage/NSUserDefaults.h"

namespace {

// kId40 is 40 characters long, a length the stored-id check accepts; 39 and 41 are refused in a
// test below. kMac is the hardware address that every identity digest in these tests starts from.
const std::string kId40 = "d0000000000000000000000000000000000000a1";
const std::string kNewId = "d0000000000000000000000000000000000000b2";
const std::string kMac = "AA:BB:CC:DD:EE:FF";

// One gateway call as the server saw it. api is the method field, envelope holds every query or
// form field, and data is the "data" field parsed as JSON, or an empty Value when it does not
// parse.
struct Call {
    std::string api;
    std::map<std::string, std::string> envelope;
    Value data;
};

class PushRegistrationTest : public qdsdk_test::LoopbackServiceTest {
protected:
    // The server's handler and the test both touch calls, answers and answered, so every access
    // takes this lock.
    std::mutex mutex;
    std::vector<Call> calls;
    // Answers by method: each call takes the next one (the last repeats); none: success with no data.
    std::map<std::string, std::vector<std::string>> answers;
    // Counts how many bodies each method has already been given. answer() leaves this count as it
    // is; only startAfresh resets it.
    std::map<std::string, size_t> answered;

    void SetUp() override {
        // The base set-up runs first. The hardware address is then overridden so every digest
        // comes from kMac, and registration is reset and hooked before any request.
        LoopbackServiceTest::SetUp();
        Configuration::setOverride("device.hardwareAddress", Value(kMac));
        PushRegistration::reset();
        QDPushCenter::installServiceHooks();
        server.route("/rest/api3.do", [this](const TestHTTPRequest& r) {
            // GET calls carry their fields in the query and all other calls in the form body.
            auto fields = r.method == "GET" ? r.queryItems() : r.formItems();
            // A call without an "api" field is recorded under an empty method name, because the
            // map's operator[] inserts an empty entry.
            Call call{fields["api"], fields, JSON::parse(fields["data"]).valueOr(Value())};
            std::lock_guard lock(mutex);
            calls.push_back(call);
            // This is the default answer when nothing is queued for the method: success with an
            // empty data object.
            std::string body = R"({"ret":["SUCCESS::ok"],"data":{}})";
            if (auto it = answers.find(call.api); it != answers.end() && !it->second.empty()) {
                size_t n = answered[call.api]++;
                // The last body repeats. With bodies {A, B}, successive calls get A, B, B, B.
                body = it->second[std::min(n, it->second.size() - 1)];
            }
            return TestHTTPResponse::json(body);
        });
    }

    void TearDown() override {
        // Every exchange is finished before registration is reset and the base tear-down runs, so
        // no answer arrives into reset state.
        settle();
        PushRegistration::reset();
        LoopbackServiceTest::TearDown();
        server.stop();  // no handler may run once the recorded calls are gone
    }

    void answer(const std::string& api, std::vector<std::string> bodies) {
        std::lock_guard lock(mutex);
        // Replacing the bodies does not reset the method's count, so new bodies are taken from the
        // index already reached.
        answers[api] = std::move(bodies);
    }

    // For example, success("{}") gives {"ret":["SUCCESS::ok"],"data":{}}, and failure("-9") gives
    // {"ret":["-9::no"],"data":{}}.
    static std::string success(const std::string& dataJSON) { return R"({"ret":["SUCCESS::ok"],"data":)" + dataJSON + "}"; }
    static std::string failure(const std::string& code) { return R"({"ret":[")" + code + R"(::no"],"data":{}})"; }

    // Lets every exchange and what follows from it finish (the queue counts an exchange
    // until its answer has been handled, and requests sent meanwhile join before it ends).
    void settle() {
        auto queue = NetworkQueue::sharedQueue();
        do {
            // runUntil gets a bound of 10. An ASSERT inside this helper returns only from settle,
            // so the calling test continues after a failure here.
            ASSERT_TRUE(main->runUntil([&] { return queue->requestsCount() == 0; }, 10));
            main->runUntilIdle();  // may answer a push registration, which sends again
        } while (queue->requestsCount() != 0);
    }

    // A new launch with nothing stored: no device id, push key or bound name.
    void startAfresh() {
        // The device id is kept in the keychain under kDeviceIdKey as both account and service,
        // besides its copy in the defaults.
        Keychain::deletePasswordForAccountService(KapiDeviceIdRequest::kDeviceIdKey, KapiDeviceIdRequest::kDeviceIdKey);
        auto defaults = NSUserDefaults::standardUserDefaults();
        for (const char* key : {KapiDeviceIdRequest::kDeviceIdKey, KapiDeviceIdRequest::kDeviceIdVersionKey,
                                KapiPushkeyRequest::kPushKeyKey, KapiPushkeyRequest::kPushKeyVersionKey,
                                KapiPushdeviceUpdateRequest::kUserNameKey})
            defaults->removeObjectForKey(key);
        // The removals are synchronized before the relaunch so the new launch starts from the
        // emptied defaults. Calls, answers and counts are cleared last, so the next case begins at
        // the first queued body.
        defaults->synchronize();
        home.relaunch();
        clearCalls();
        std::lock_guard lock(mutex);
        answers.clear();
        answered.clear();
    }

    // Returns copies of the matching calls, in the order they arrived.
    std::vector<Call> callsTo(const std::string& api) {
        std::lock_guard lock(mutex);
        std::vector<Call> out;
        for (auto& c : calls)
            if (c.api == api) out.push_back(c);
        return out;
    }

    std::vector<std::string> apis() {
        std::lock_guard lock(mutex);
        std::vector<std::string> out;
        for (auto& c : calls) out.push_back(c.api);
        return out;
    }

    void clearCalls() {
        std::lock_guard lock(mutex);
        calls.clear();
    }

    void storeDeviceId(const std::string& id, const std::string& version = "2.0") {
        // Only the keychain and the version are written; the id's copy in the defaults is not.
        // Tests that need that copy set it themselves. The default version "2.0" is the
        // application version these tests expect.
        Keychain::setPasswordForAccountService(id, KapiDeviceIdRequest::kDeviceIdKey, KapiDeviceIdRequest::kDeviceIdKey);
        NSUserDefaults::standardUserDefaults()->setObjectForKey(Value(version), KapiDeviceIdRequest::kDeviceIdVersionKey);
    }

    void storePushKey(const std::string& key, const std::string& version = "2.0") {
        auto defaults = NSUserDefaults::standardUserDefaults();
        defaults->setObjectForKey(Value(key), KapiPushkeyRequest::kPushKeyKey);
        defaults->setObjectForKey(Value(version), KapiPushkeyRequest::kPushKeyVersionKey);
    }

    std::optional<std::string> defaultText(const char* key) { return NSUserDefaults::standardUserDefaults()->stringForKey(key); }
};

TEST_F(PushRegistrationTest, AStoredIdOf39Or41CharactersIsRequestedAgain) {
    // startAfresh does not reset PushRegistration, so its request count carries over between the
    // two rounds: 1 after the 39-character round and 2 after the 41-character round.
    for (size_t length : {39u, 41u}) {
        SCOPED_TRACE(length);
        startAfresh();
        storeDeviceId(std::string(length, 'e'));
        EXPECT_EQ(KapiDeviceIdRequest::getDeviceId(), std::nullopt);
        answer(KapiDeviceIdRequest::kCreateDeviceIdMethod, {success(R"({"device_id":")" + kNewId + R"("})")});
        answer(KapiPushkeyRequest::kRegisterMethod, {success(R"({"push_key":"k1234567"})")});
        // The flag shows in the request data as new_devices "1"; without it the field is "0", as
        // in the next test.
        QDSetNewDeviceFlag(1);
        QDPushCenter::sharePushCenter()->registerPush();
        settle();

        auto create = callsTo(KapiDeviceIdRequest::kCreateDeviceIdMethod);
        ASSERT_EQ(create.size(), 1u);
        EXPECT_EQ(create[0].envelope["v"], "1.0");
        EXPECT_EQ(create[0].envelope.count("device_id"), 0u);  // the stored one is no device id
        // c2 is the SHA-1 hex digest of kMac and c4 is kMac itself. The other fields are fixed
        // values.
        EXPECT_EQ(create[0].data, Value::dictionary({{"c0", "apple"}, {"c1", "iPad2,1"}, {"c2", Digest::sha1Hex(kMac)},
                                                      {"c3", "0987654321"}, {"c4", kMac}, {"c5", "CPUID"},
                                                      {"c6", "SDCARDID"}, {"new_devices", "1"}}));
        // Kept for this version in the keychain, memory and defaults; then the push key and the token.
        EXPECT_EQ(Keychain::passwordForAccountService(KapiDeviceIdRequest::kDeviceIdKey, KapiDeviceIdRequest::kDeviceIdKey),
                  kNewId);
        EXPECT_EQ(defaultText(KapiDeviceIdRequest::kDeviceIdKey), kNewId);
        EXPECT_EQ(defaultText(KapiDeviceIdRequest::kDeviceIdVersionKey), "2.0");
        EXPECT_EQ(QDPushCenter::sharePushCenter()->getDeviceID(), kNewId);
        auto reg = callsTo(KapiPushkeyRequest::kRegisterMethod);
        ASSERT_EQ(reg.size(), 1u);
        EXPECT_EQ(reg[0].envelope["deviceId"], kNewId);  // every gateway request carries the id
        EXPECT_EQ(reg[0].data, Value::dictionary({{"deviceId", kNewId}, {"appVersion", "2.0"}, {"appInfo", "com.quenda.ipad"}}));
        EXPECT_EQ(KapiPushkeyRequest::getPushkeyForCurrentVersion(), "k1234567");
        EXPECT_EQ(PushRegistration::registrationRequests(), int(length == 39 ? 1 : 2));
    }
}

TEST_F(PushRegistrationTest, AnIdOfTheCurrentVersionGoesStraightToThePushKey) {
    // The id is stored for the current version, so only the push key is requested. The default
    // answer carries no push_key, so no key is stored.
    storeDeviceId(kId40);
    QDPushCenter::sharePushCenter()->registerPush();
    settle();
    EXPECT_EQ(apis(), std::vector<std::string>{KapiPushkeyRequest::kRegisterMethod});
    EXPECT_EQ(callsTo(KapiPushkeyRequest::kRegisterMethod)[0].envelope["imei"], Digest::sha1Hex(kMac));
    EXPECT_EQ(KapiPushkeyRequest::getPushkey(), std::nullopt);  // the answer had no key

    // A key of this version: nothing is sent.
    clearCalls();
    storePushKey("p7654321");
    QDPushCenter::sharePushCenter()->registerPush();
    settle();
    EXPECT_TRUE(apis().empty());

    // After an update both are requested again; the old id travels along.
    home.relaunch();
    // Version "1.9" differs from the current "2.0", so both the stored id and the stored key count
    // as out of date.
    storeDeviceId(kId40, "1.9");
    storePushKey("p7654321", "1.9");
    answer(KapiDeviceIdRequest::kCreateDeviceIdMethod, {success(R"({"device_id":"short"})")});
    VOX::getDeviceID();
    settle();
    auto create = callsTo(KapiDeviceIdRequest::kCreateDeviceIdMethod);
    ASSERT_EQ(create.size(), 1u);
    EXPECT_EQ(create[0].envelope["device_id"], kId40);
    EXPECT_EQ(create[0].data["new_devices"], Value("0"));
    EXPECT_EQ(callsTo(KapiPushkeyRequest::kRegisterMethod).size(), 0u);  // a bad answer ends the flow
    // The answered id "short" is not kept, so the stored version is still the old one.
    EXPECT_EQ(defaultText(KapiDeviceIdRequest::kDeviceIdVersionKey), "1.9");
}

// Every key request is refused as an invalid device id. Each refusal leads to a new id and then
// another key request, until three new ids have been fetched: 1 + 3 = 4 key requests and 3 id
// requests.
TEST_F(PushRegistrationTest, InvalidDeviceIdAnswersAskForANewIdAtMostThreeTimes) {
    storeDeviceId(kId40);
    // The id is also put in the defaults so its removal by the last refusal can be seen.
    NSUserDefaults::standardUserDefaults()->setObjectForKey(Value(kId40), KapiDeviceIdRequest::kDeviceIdKey);
    answer(KapiPushkeyRequest::kRegisterMethod, {failure(KapiPushkeyRequest::kInvalidDeviceIdCode)});
    answer(KapiDeviceIdRequest::kCreateDeviceIdMethod, {success(R"({"device_id":")" + kNewId + R"("})")});
    QDPushCenter::sharePushCenter()->registerPush();
    settle();
    EXPECT_EQ(callsTo(KapiPushkeyRequest::kRegisterMethod).size(), 4u);
    EXPECT_EQ(callsTo(KapiDeviceIdRequest::kCreateDeviceIdMethod).size(), 3u);
    EXPECT_EQ(KapiPushkeyRequest::deviceIdRetries(), 3);
    EXPECT_EQ(defaultText(KapiDeviceIdRequest::kDeviceIdKey), std::nullopt);  // removed by the last refusal

    // A new launch may try again.
    home.relaunch();
    // Only a relaunch brings the retry count back to 0.
    EXPECT_EQ(KapiPushkeyRequest::deviceIdRetries(), 0);
}

TEST_F(PushRegistrationTest, TheSystemTokenIsUploadedWithTheDeviceEnvironment) {
    // The platform's token callbacks are wired to the push center. The token bytes 0xAB, 0x01,
    // 0xFF arrive there as the lower-case hex text "ab01ff".
    PushRegistration::setHandlers(
        [](const Bytes& token) { QDPushCenter::sharePushCenter()->receivePushTokenFromApple(HexDump::hexval(token)); },
        [](const std::shared_ptr<NSError>& e) { QDPushCenter::sharePushCenter()->receivePushTokenFromAppleWithError(e); });
    storeDeviceId(kId40);
    // Both the id and the key are current, so the token upload is the only call this flow adds.
    storePushKey("p7654321");
    PushRegistration::injectToken({0xAB, 0x01, 0xFF});
    QDPushCenter::sharePushCenter()->registerPush();
    settle();
    EXPECT_EQ(PushRegistration::registrationRequests(), 1);
    EXPECT_EQ(PushRegistration::enabledRemoteNotificationTypes(), 7u);
    auto syn = callsTo("kapi.push.device.synDeviceId");
    ASSERT_EQ(syn.size(), 1u);
    EXPECT_EQ(syn[0].envelope["v"], "1.0");
    EXPECT_EQ(syn[0].data, Value::dictionary({{"deviceId", kId40}, {"device_token", "ab01ff"}, {"app", "quenda4iphone"},
                                              {"sysenv", "iPadiPhone OS6.1.3"}, {"appver", "2.0"}, {"enabled_types", "5"},
                                              {"udid", Digest::sha1Hex(kMac)}}));
    EXPECT_EQ(QDPushCenter::sharePushCenter()->pushToken(), "ab01ff");

    // Again after the device-id flow: the token kept is uploaded without asking the system;
    // a logged-in nick goes along (no session is needed), and "-9" asks for a new device id.
    logIn();
    answer("kapi.push.device.synDeviceId", {failure("-9")});
    // The "-9" refusal makes exactly one id request. That request fails, so the flow stops there.
    answer(KapiDeviceIdRequest::kCreateDeviceIdMethod, {failure("FAIL")});
    QDPushCenter::sharePushCenter()->registerPush();
    settle();
    // The count stays 1: the kept token is uploaded again without asking the system.
    EXPECT_EQ(PushRegistration::registrationRequests(), 1);
    syn = callsTo("kapi.push.device.synDeviceId");
    ASSERT_EQ(syn.size(), 2u);
    EXPECT_EQ(syn[1].data["qdnick"], Value("buyer"));
    EXPECT_FALSE(syn[1].data.dictionaryPtr()->contains("sid"));
    EXPECT_EQ(callsTo(KapiDeviceIdRequest::kCreateDeviceIdMethod).size(), 1u);
}

TEST_F(PushRegistrationTest, BindingTheDeviceToTheUserName) {
    logIn();
    storeDeviceId(kId40);
    storePushKey("p7654321");
    auto center = QDPushCenter::sharePushCenter();
    center->updatePushDeviceWithUserName(std::string("buyer"));
    settle();
    auto update = callsTo(KapiPushdeviceUpdateRequest::kUpdateMethod);
    ASSERT_EQ(update.size(), 1u);
    EXPECT_EQ(update[0].envelope["v"], "1.0");
    // The session id comes from logIn. The push token is the MD5 hex digest of the app key, the
    // device id and the push key, joined in that order.
    EXPECT_EQ(update[0].envelope["sid"], "sid-77");
    std::string token = Digest::md5Hex(std::string(qdsdk_test::kAppKey) + kId40 + "p7654321");
    EXPECT_EQ(update[0].data["pushToken"], Value(token));
    EXPECT_EQ(KapiPushdeviceUpdateRequest::pushToken(qdsdk_test::kAppKey, kId40, "p7654321"), token);
    EXPECT_EQ(update[0].data["deviceId"], Value(kId40));
    EXPECT_EQ(update[0].data["appVersion"], Value("2.0"));
    EXPECT_EQ(update[0].data["appInfo"], Value("com.quenda.ipad"));
    // The name is stored only after the update succeeds, and a second call with the same name
    // sends nothing.
    EXPECT_EQ(defaultText(KapiPushdeviceUpdateRequest::kUserNameKey), "buyer");

    center->updatePushDeviceWithUserName(std::string("buyer"));  // bound already
    settle();
    EXPECT_EQ(callsTo(KapiPushdeviceUpdateRequest::kUpdateMethod).size(), 1u);

    VOX::clearSession();
    center->updatePushDeviceWithUserName(std::nullopt);  // logout: always sent, with the session id of the moment
    settle();
    update = callsTo(KapiPushdeviceUpdateRequest::kUpdateMethod);
    ASSERT_EQ(update.size(), 2u);
    // The session was cleared just before, so the logout update carries an empty sid, and the
    // stored name is removed.
    EXPECT_EQ(update[1].envelope["sid"], "");
    EXPECT_EQ(defaultText(KapiPushdeviceUpdateRequest::kUserNameKey), std::nullopt);

    // An empty name is sent like a logout and leaves no name stored.
    center->updatePushDeviceWithUserName(std::string(""));
    settle();
    EXPECT_EQ(callsTo(KapiPushdeviceUpdateRequest::kUpdateMethod).size(), 3u);
    EXPECT_EQ(defaultText(KapiPushdeviceUpdateRequest::kUserNameKey), std::nullopt);
}

TEST_F(PushRegistrationTest, BindingFetchesWhatIsMissingOrRefused) {
    // No push key: the key is requested and nothing is bound.
    storeDeviceId(kId40);
    QDPushCenter::sharePushCenter()->updatePushDeviceWithUserName(std::string("buyer"));
    settle();
    // Without a push key, only the key request goes out and the update is not sent.
    EXPECT_EQ(apis(), std::vector<std::string>{KapiPushkeyRequest::kRegisterMethod});

    // No device id: the device-id flow.
    startAfresh();
    storePushKey("p7654321");
    QDPushCenter::sharePushCenter()->updatePushDeviceWithUserName(std::string("buyer"));
    settle();
    // Without a device id, only the id request goes out.
    EXPECT_EQ(apis(), std::vector<std::string>{KapiDeviceIdRequest::kCreateDeviceIdMethod});

    // A refused push key is forgotten and requested again.
    startAfresh();
    storeDeviceId(kId40);
    storePushKey("p7654321");
    answer(KapiPushdeviceUpdateRequest::kUpdateMethod, {failure(KapiPushdeviceUpdateRequest::kInvalidPushKeyCode)});
    answer(KapiPushkeyRequest::kRegisterMethod, {success(R"({"push_key":"n7654321"})")});
    QDPushCenter::sharePushCenter()->updatePushDeviceWithUserName(std::string("buyer"));
    settle();
    // After the new key arrives, no second update is sent, and the new key replaces the refused
    // one in the defaults.
    EXPECT_EQ(apis(), (std::vector<std::string>{KapiPushdeviceUpdateRequest::kUpdateMethod, KapiPushkeyRequest::kRegisterMethod}));
    EXPECT_EQ(defaultText(KapiPushkeyRequest::kPushKeyKey), "n7654321");
    EXPECT_EQ(defaultText(KapiPushdeviceUpdateRequest::kUserNameKey), std::nullopt);  // not bound

    // A refused device id is replaced by a new one from the gateway, then the flow goes on.
    for (const char* code : {KapiPushdeviceUpdateRequest::kInvalidDeviceIdCode, KapiPushdeviceUpdateRequest::kDeviceNotFoundCode}) {
        SCOPED_TRACE(code);
        startAfresh();
        storeDeviceId(kId40);
        NSUserDefaults::standardUserDefaults()->setObjectForKey(Value(kId40), KapiDeviceIdRequest::kDeviceIdKey);
        storePushKey("p7654321");
        answer(KapiPushdeviceUpdateRequest::kUpdateMethod, {failure(code)});
        answer(KapiDeviceIdRequest::kCreateDeviceIdMethod, {success(R"({"device_id":")" + kNewId + R"("})")});
        QDPushCenter::sharePushCenter()->updatePushDeviceWithUserName(std::string("buyer"));
        settle();
        auto create = callsTo(KapiDeviceIdRequest::kCreateDeviceIdMethod);
        ASSERT_EQ(create.size(), 1u);
        EXPECT_EQ(create[0].envelope["device_id"], kId40);
        EXPECT_EQ(QDPushCenter::sharePushCenter()->getDeviceID(), kNewId);
        EXPECT_EQ(defaultText(KapiDeviceIdRequest::kDeviceIdKey), kNewId);
    }
}

TEST_F(PushRegistrationTest, HardwareIdentityAndItsFallbacks) {
    EXPECT_EQ(IdentifierAddition::macaddress(), kMac);
    // The global identifier is the SHA-1 of the address alone. The device identifier is the SHA-1
    // of the address followed by "com.quenda.ipad".
    EXPECT_EQ(IdentifierAddition::uniqueGlobalDeviceIdentifier(), Digest::sha1Hex(kMac));
    EXPECT_EQ(IdentifierAddition::uniqueDeviceIdentifier(), Digest::sha1Hex(kMac + "com.quenda.ipad"));
    KapiDeviceIdRequest request;
    EXPECT_EQ(request.platform(), "iPad2,1");
    // x86_64 maps to "iPhone Simulator" and iPad1,1 to "iPad". A machine string without a mapping,
    // such as iPhone3,2, is returned unchanged.
    EXPECT_EQ(KapiDeviceIdRequest::platformStringForMachine("x86_64"), "iPhone Simulator");
    EXPECT_EQ(KapiDeviceIdRequest::platformStringForMachine("iPad1,1"), "iPad");
    EXPECT_EQ(KapiDeviceIdRequest::platformStringForMachine("iPhone3,2"), "iPhone3,2");

    // Without a readable address: no identity, and the requests send the stand-ins.
    Configuration::setOverride("device.hardwareAddress", Value());
    Configuration::setOverride("device.hardwareInterface", Value("qd-no-such-interface"));
    EXPECT_EQ(IdentifierAddition::macaddress(), std::nullopt);
    EXPECT_EQ(IdentifierAddition::uniqueGlobalDeviceIdentifier(), std::nullopt);
    QDPushCenter::sharePushCenter()->registerPush();
    settle();
    auto create = callsTo(KapiDeviceIdRequest::kCreateDeviceIdMethod);
    ASSERT_EQ(create.size(), 1u);
    // With no address, c2 and imei carry the fixed value "1234567890", and c4 is empty.
    EXPECT_EQ(create[0].data["c2"], Value("1234567890"));
    EXPECT_EQ(create[0].data["c4"], Value(""));
    EXPECT_EQ(create[0].envelope["imei"], "1234567890");
}

}  // namespace
