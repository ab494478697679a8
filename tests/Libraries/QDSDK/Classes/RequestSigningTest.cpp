// Parameters, envelopes and signatures of the open-platform and gateway requests,
// checked against digests computed independently (Python's hashlib) from the fixed
// deployment values of QDSDKTestSupport.h at 2013-01-01 08:00:00 in Shanghai.
#include "QDSDKTestSupport.h"

#include "Libraries/QDSDK/Classes/KAPIRequest.h"
#include "Libraries/QDSDK/Classes/KAPIRequestSignConfig.h"
#include "Platform/Runtime/JSON.h"

using namespace qdsdk_test;

namespace {

// Checks the two request families against fixed expected values: open-platform requests
// (VOXRequest), whose parameters are sent flat, and gateway requests (KAPIRequest), whose business
// parameters go into one JSON "data" field. Each test builds a request and sometimes sets session
// state through logIn or the VOX setters. It then calls processRequestParams to copy listed
// properties into parameters, or dataForRequest to add the envelope and signature. Signatures are
// compared as whole strings, so any change to envelope keys, their order or the signed text breaks
// these expectations.
class ItemSearchRequest : public VOXRequest {
    QD_CLASS(ItemSearchRequest, VOXRequest)
public:
    // The method name given here is what the copy test later finds under "method".
    ItemSearchRequest() : VOXRequest("quenda.items.search") {}
    // Left empty, processRequestParams removes any "q" parameter added earlier, as
    // ParameterValuesAndProperties checks.
    std::optional<std::string> q;
    // Set to Value(3), this is sent as the string "3".
    Value page;
    // Mutable so GetAddressJoinsAnExistingQuery can give it an existing query and check how the
    // GET address is joined.
    std::string base = "https://open.test/router/rest";
    // Each name here must be registered by QD_PROPERTIES below for processRequestParams to find
    // the property.
    std::vector<std::string> requestParamNames() const override { return {"q", "page"}; }
    // urlForGetRequest builds on this address, so changing base changes the GET prefix.
    std::string urlForRequest() override { return base; }
};

// Its method name takes the ecode prefix in GatewayEcodePrefixForListedMethods, unlike
// "kapi.item.detail".
class CartRequest : public KAPIRequest {
    QD_CLASS(CartRequest, KAPIRequest)
public:
    CartRequest() : KAPIRequest("com.quenda.kapi.cart.queryCartList") {}
    // Goes into the gateway JSON data keeping its number type, so Value(3) appears as 3, not "3".
    Value itemId;
    std::vector<std::string> requestParamNames() const override { return {"itemId"}; }
};

}  // namespace

// Registers the listed properties by name, matching requestParamNames of each subclass.
QD_PROPERTIES(ItemSearchRequest, q, page)
QD_PROPERTIES(CartRequest, itemId)

namespace {

class RequestSigning : public ServiceClientTest {};

// The tests compare this result with ordered lists, so they depend on allKeys returning keys in
// the order they were added.
std::vector<std::string> keysOf(const Dictionary& d) { return d.allKeys(); }

// A request that does not want the session gets no "session" parameter, and its signature is the
// same whether or not the user is logged in.
TEST_F(RequestSigning, OpenPlatformWithoutSession) {
    auto request = VOXRequest::requestWithMethod("quenda.items.search");
    logIn();  // a session, but the request does not want it
    request->setNeedsUserSession(false);
    Dictionary sent = request->dataForRequest();
    // Seven envelope keys in this exact order, with "sign" added last.
    EXPECT_EQ(keysOf(sent), (std::vector<std::string>{"app_key", "format", "v", "sign_method", "method", "timestamp",
                                                      "sign"}));
    EXPECT_EQ(sent.get("app_key"), Value(kAppKey));
    EXPECT_EQ(sent.get("timestamp"), Value("2013-01-01 08:00:00"));
    // The open-platform signature is 32 uppercase hex characters, matching sign_method md5.
    EXPECT_EQ(sent.get("sign"), Value("CAA79FEC870CE95CE3D3BC4256EE9BD5"));
    // The same bytes are signed when the user has no session at all.
    VOX::clearSession();
    // Wanting the session while none exists adds nothing, so the signed bytes and the signature
    // stay the same.
    request->setNeedsUserSession(true);
    EXPECT_EQ(request->dataForRequest().get("sign"), Value("CAA79FEC870CE95CE3D3BC4256EE9BD5"));
    EXPECT_FALSE(request->params().contains("session"));
}

// A logged-in session is sent as "session" and is covered by the signature together with the
// subclass's own parameters.
TEST_F(RequestSigning, OpenPlatformWithSessionAndOwnParameters) {
    logIn("sess-42");
    auto request = std::make_shared<ItemSearchRequest>();
    request->q = "手机";
    // Copies q into the parameters. Without this call, dataForRequest would not see the property.
    request->processRequestParams();
    Dictionary sent = request->dataForRequest();
    EXPECT_EQ(sent.get("session"), Value("sess-42"));
    EXPECT_EQ(sent.get("q"), Value("手机"));
    EXPECT_EQ(sent.get("sign"), Value("945E0B95D8A347EF4AD9E77BEFC04F80"));
    // Signing again replaces the old signature instead of signing it.
    EXPECT_EQ(request->dataForRequest().get("sign"), Value("945E0B95D8A347EF4AD9E77BEFC04F80"));
}

// addParam turns numbers into strings and nil into an empty string, and keeps bytes as data.
TEST_F(RequestSigning, ParameterValuesAndProperties) {
    auto request = std::make_shared<ItemSearchRequest>();
    request->addParam(Value(5), "num");
    request->addParam(Value(), "empty");
    request->addParam(Value(Bytes{1, 2}), "file");
    EXPECT_EQ(request->params().get("num"), Value("5"));
    EXPECT_EQ(request->params().get("empty"), Value(""));
    EXPECT_TRUE(request->params().get("file").isData());
    // A listed property that is nil removes a parameter of its name added earlier.
    request->addParam(Value("old"), "q");
    request->page = Value(3);
    request->processRequestParams();
    EXPECT_FALSE(request->params().contains("q"));
    EXPECT_EQ(request->params().get("page"), Value("3"));
}

TEST_F(RequestSigning, GetAddressJoinsAnExistingQuery) {
    auto request = std::make_shared<ItemSearchRequest>();
    std::string plain = request->urlForGetRequest();
    // rfind with position 0 is a starts-with test. The space and colon of the timestamp appear
    // percent-encoded as %20 and %3A.
    EXPECT_EQ(plain.rfind("https://open.test/router/rest?app_key=10000001&format=json&v=2.0&sign_method=md5"
                          "&method=quenda.items.search&timestamp=2013-01-01%2008%3A00%3A00&sign=",
                          0),
              0u)
        << plain;
    // When the base already holds a "?", the envelope is appended with "&" rather than a second
    // "?".
    request->base = "https://open.test/router/rest?x=1";
    EXPECT_EQ(request->urlForGetRequest().rfind("https://open.test/router/rest?x=1&app_key=", 0), 0u);
    // Array values are written as JSON and then percent-encoded, so [1,"b"] becomes
    // %5B1%2C%22b%22%5D, and a space becomes %20 rather than "+".
    EXPECT_EQ(VOXRequest::dictToQueryString(Dictionary{{"a", Value::array({1, "b"})}, {"s", "x y"}}),
              "a=%5B1%2C%22b%22%5D&s=x%20y");
}

TEST_F(RequestSigning, GatewayEnvelope) {
    VOX::setWapTTID("206200@quenda_ipad_1.0");
    auto request = KAPIRequest::requestWithMethod("kapi.item.detail");
    // Gateway requests default to GET, unlike the open-platform copy test, where POST comes back.
    EXPECT_FALSE(request->usePOST());
    EXPECT_EQ(request->apiMethod(), std::optional<std::string>("kapi.item.detail"));
    request->addParam(Value(3), "itemId");
    // Logging in after addParam still puts the sid into data, because the session is read when
    // dataForRequest runs.
    logIn("sess-42", "sid-77");
    Dictionary sent = request->dataForRequest();
    // Ten envelope keys in this order, with "sign" last.
    EXPECT_EQ(keysOf(sent), (std::vector<std::string>{"api", "v", "ttid", "authType", "imei", "imsi", "appKey", "t",
                                                      "data", "sign"}));
    EXPECT_EQ(sent.get("api"), Value("kapi.item.detail"));
    // The gateway version defaults to "*".
    EXPECT_EQ(sent.get("v"), Value("*"));
    EXPECT_EQ(sent.get("ttid"), Value("206200@quenda_ipad_1.0"));
    EXPECT_EQ(sent.get("authType"), Value("md5"));
    EXPECT_EQ(sent.get("imei"), Value("1234567890"));
    EXPECT_EQ(sent.get("imsi"), Value("0987654321"));
    EXPECT_EQ(sent.get("appKey"), Value(kAppKey));
    // The same clock reading as the open-platform timestamp, but written as digits only, with no
    // separators.
    EXPECT_EQ(sent.get("t"), Value("20130101080000"));
    // The caller's itemId keeps its number type, and "sid" from the session is appended after it.
    EXPECT_EQ(sent.get("data"), Value(R"({"itemId":3,"sid":"sid-77"})"));
    // The gateway signature is 32 lowercase hex characters.
    EXPECT_EQ(sent.get("sign"), Value("ff40f51be6cc8e503a0f7e911fafcc1c"));
    EXPECT_EQ(request->urlForRequest(), "https://gateway.test/rest/api3.do");
}

TEST_F(RequestSigning, GatewaySessionIdOnlyWhenWantedAndSet) {
    auto request = KAPIRequest::requestWithMethod("kapi.item.detail");
    request->addParam(Value(3), "itemId");
    // Put in by the caller, but replaced or removed by the session handling below.
    request->addParam(Value("caller's"), "sid");
    // YES with an empty session id removes a "sid" the caller had put in.
    EXPECT_EQ(request->dataForRequest().get("data"), Value(R"({"itemId":3})"));
    // After dataForRequest, the signature stays in params(), so it can be read there too.
    EXPECT_EQ(request->params().get("sign"), Value("f4f751acf738eb33f0324bde79ca595a"));
    logIn();
    // With the session not wanted, no sid is added even after logIn.
    request->setNeedsUserSession(false);
    EXPECT_EQ(request->dataForRequest().get("data"), Value(R"({"itemId":3})"));
}

TEST_F(RequestSigning, GatewayEcodePrefixForListedMethods) {
    logIn("sess-42", "sid-77");
    VOX::setWapECode("ec0de");
    auto listed = std::make_shared<CartRequest>();
    listed->itemId = Value(3);
    listed->processRequestParams();
    // The listed method's signature differs from the unlisted one below, although both are built
    // from the same data.
    EXPECT_EQ(listed->dataForRequest().get("sign"), Value("9d0ac1608b2ade1b19bd9faf5562afba"));
    // An unlisted method never takes the prefix.
    auto unlisted = KAPIRequest::requestWithMethod("kapi.item.detail");
    unlisted->addParam(Value(3), "itemId");
    // Equals the signature of GatewayEnvelope, so the ecode set above leaves unlisted methods
    // untouched.
    EXPECT_EQ(unlisted->dataForRequest().get("sign"), Value("ff40f51be6cc8e503a0f7e911fafcc1c"));
    // Without an ecode the listed method signs without it.
    VOX::clearSession();
    // clearSession also drops the ecode. Setting the sid back keeps the data the same, so only the
    // missing ecode changes the signature.
    VOX::setWapSID("sid-77");
    EXPECT_EQ(listed->dataForRequest().get("sign"), Value("8a9d2be16d02302bcfcadd4d7a329aed"));

    // The listed methods number 93, and matching is exact and case-sensitive, as the upper-case
    // probe below shows.
    EXPECT_EQ(KAPIRequestSignConfig::loginSignApis().size(), 93u);
    EXPECT_TRUE(KAPIRequestSignConfig::needLoginSignForMethod("kapi.ufind.lbs.track"));
    EXPECT_TRUE(KAPIRequestSignConfig::needLoginSignForMethod("com.quenda.wireless.pic.getFriendsCustom"));
    EXPECT_FALSE(KAPIRequestSignConfig::needLoginSignForMethod("KAPI.UFIND.LBS.TRACK"));
    EXPECT_FALSE(KAPIRequestSignConfig::needLoginSignForMethod("kapi.common.getTimestamp"));
}

TEST_F(RequestSigning, GatewayTimestampFollowsTheServerClock) {
    VOX::setServerTimeOffset(10);
    auto request = KAPIRequest::requestWithMethod("kapi.item.detail");
    // An offset of 10 moves t ten seconds past the fixture clock.
    EXPECT_EQ(request->dataForRequest().get("t"), Value("20130101080010"));
    // Without the automatic time stamp the signed text ends after the data digest.
    auto fixed = KAPIRequest::requestWithMethod("kapi.item.detail");
    // With the timestamp disabled, no "t" is sent. This signature is reused in
    // DeviceIdentifiersFromTheShell.
    fixed->setDisableAutoGenerateTimestamp(true);
    fixed->addParam(Value(3), "itemId");
    Dictionary sent = fixed->dataForRequest();
    EXPECT_FALSE(sent.contains("t"));
    EXPECT_EQ(sent.get("sign"), Value("cb4930cb94513e6f9c479456898d4956"));
}

TEST_F(RequestSigning, BusinessParametersKeepTheirJSONType) {
    auto request = KAPIRequest::requestWithMethod("kapi.item.detail");
    request->addParam(Value(3), "n");
    request->addParam(Value::array({1, 2}), "list");
    request->addParam(Value(), "nothing");
    // addVoxParam writes to the envelope as a string and overrides the default "*" of "v". It does
    // not touch data.
    request->addVoxParam(Value(3), "v");
    // A nil business value becomes "" in data, while numbers and arrays keep their JSON types.
    EXPECT_EQ(request->dataForRequest().get("data"), Value(R"({"n":3,"list":[1,2],"nothing":""})"));
    EXPECT_EQ(request->params().get("v"), Value("3"));
    request->removeParam("list");
    // removeVoxParam takes an envelope key out. removeParam above takes a key out of data.
    request->removeVoxParam("imsi");
    EXPECT_EQ(request->dataForRequest().get("data"), Value(R"({"n":3,"nothing":""})"));
    EXPECT_FALSE(request->params().contains("imsi"));
}

TEST_F(RequestSigning, DeviceIdentifiersFromTheShell) {
    std::string id40(40, 'a');
    // A 39-character push id is left out and a 40-character one is sent as deviceId.
    QDSDKShellServices::setPushDeviceIdSource([] { return std::optional<std::string>(std::string(39, 'b')); });
    EXPECT_FALSE(KAPIRequest::requestWithMethod("kapi.x")->params().contains("deviceId"));
    QDSDKShellServices::setPushDeviceIdSource([&] { return std::optional<std::string>(id40); });
    // The global device identifier becomes "imei".
    QDSDKShellServices::setGlobalDeviceIdentifierSource([] { return std::optional<std::string>("f00d"); });
    auto request = KAPIRequest::requestWithMethod("kapi.item.detail");
    EXPECT_EQ(request->params().get("deviceId"), Value(id40));
    EXPECT_EQ(request->params().get("imei"), Value("f00d"));
    // The signature covers neither deviceId, ttid, appKey nor authType.
    request->setDisableAutoGenerateTimestamp(true);
    request->addParam(Value(3), "itemId");
    // imei is set back to the value used by the fixed-timestamp test, so the two signatures can be
    // compared directly.
    request->addVoxParam(Value("1234567890"), "imei");
    request->addVoxParam(Value("other"), "ttid");
    request->addVoxParam(Value("other"), "authType");
    request->addVoxParam(Value("other"), "appKey");
    EXPECT_EQ(request->dataForRequest().get("sign"), Value("cb4930cb94513e6f9c479456898d4956"));
}

TEST_F(RequestSigning, CopiesKeepParametersDelegateAndSelectors) {
    auto delegate = std::make_shared<NSObject>();
    auto open = std::make_shared<ItemSearchRequest>();
    open->addParam(Value("x"), "extra");
    open->setDelegate(delegate);
    open->setRequestDidFinishSelector("done:");
    open->setNeedsUserSession(false);
    open->setUserInfo(Value::dictionary({{"k", 1}}));
    open->setUsePOST(false);
    // copy() keeps the dynamic class, as isMemberOfClass checks.
    auto copy = open->copy();
    EXPECT_TRUE(copy->isMemberOfClass(ItemSearchRequest::staticClass()));
    EXPECT_EQ(copy->params().get("extra"), Value("x"));
    EXPECT_EQ(copy->params().get("method"), Value("quenda.items.search"));
    EXPECT_EQ(copy->delegate(), delegate);
    EXPECT_EQ(copy->requestDidFinishSelector(), "done:");
    EXPECT_FALSE(copy->needsUserSession());
    EXPECT_EQ(copy->userInfo(), open->userInfo());
    // usePOST was set to false, yet the copy reads true, the open-platform default.
    EXPECT_TRUE(copy->usePOST());  // not copied

    auto gateway = std::make_shared<CartRequest>();
    gateway->addParam(Value(3), "itemId");
    // The cast succeeds only if the copy is still a CartRequest.
    auto gatewayCopy = std::dynamic_pointer_cast<CartRequest>(gateway->copy());
    ASSERT_TRUE(gatewayCopy);
    EXPECT_EQ(gatewayCopy->params().get("api"), Value("com.quenda.kapi.cart.queryCartList"));
    // A gateway copy carries the gateway envelope, not open-platform keys such as app_key.
    EXPECT_FALSE(gatewayCopy->params().contains("app_key"));
    EXPECT_EQ(gatewayCopy->data().get("itemId"), Value(3));
    gatewayCopy->addParam(Value(4), "itemId");
    // Changing the copy's data leaves the original's value at 3, so the two do not share data.
    EXPECT_EQ(gateway->data().get("itemId"), Value(3));  // independent
}

}  // namespace
