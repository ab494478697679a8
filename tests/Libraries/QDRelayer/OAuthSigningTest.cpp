// Signing of OAuth requests. The expected base strings and signatures were computed
// once with an independent implementation (Python's hmac, hashlib, base64 and
// urllib.parse.quote with safe "-._~") and are pinned here; case A is also the
// well-known example signature of the OAuth 1.0 documentation.
#include "RelayerTestSupport.h"

#include "Libraries/QDRelayer/Relayer/Core/Helpers/OAuth/NSMutableURLRequest+Parameters.h"
#include "Libraries/QDRelayer/Relayer/Core/Helpers/OAuth/NSString+URLEncoding.h"
#include "Libraries/QDRelayer/Relayer/Core/Helpers/OAuth/NSURL+Base.h"
#include "Libraries/QDRelayer/Relayer/Core/Helpers/OAuth/OAHMAC_SHA1SignatureProvider.h"
#include "Libraries/QDRelayer/Relayer/Core/Helpers/OAuth/OAMutableURLRequest.h"
#include "Libraries/QDRelayer/Relayer/Core/Helpers/OAuth/OAPlaintextSignatureProvider.h"
#include "Platform/Foundation/NSString.h"
#include "Platform/Storage/NSUserDefaults.h"

using namespace relayer_test;

namespace {

// Every request built by fixed() gets this nonce and timestamp, so base strings and signatures
// stay byte-for-byte the same from run to run. Both are passed as text and appear unchanged in the
// base string and the header.
constexpr const char* kNonce = "kllo9940pd9333jh";
constexpr const char* kTimestamp = "1191242096";

// Each call makes a new consumer or token, so no test sees another test's changes. With both
// secrets present, the signing key is the consumer secret, then "&", then the token secret, as the
// first test checks.
std::shared_ptr<OAConsumer> consumer() { return OAConsumer::initWithKeySecret("dpx95u4j0o4d8s18", "kd24iq12o263ja94"); }
std::shared_ptr<OAToken> token() { return OAToken::initWithKeySecret("nnpp935s01sl7vtp", "pfsferu6ol9j7j98"); }
std::shared_ptr<NSURL> url(const char* text) { return NSURL::URLWithString(text); }

// Builds a request with the pinned timestamp and no realm. A null provider leaves the request's
// default, which RequestDefaults shows is HMAC-SHA1. The nonce is a parameter only so the tencent
// case can pass its 32-character one.
std::shared_ptr<OAMutableURLRequest> fixed(const char* address, std::shared_ptr<OAToken> t,
                                           std::optional<std::string> flag = std::nullopt,
                                           std::shared_ptr<OASignatureProviding> provider = nullptr,
                                           std::string nonce = kNonce) {
    // Without a flag, the constructor that takes no service flag is used, so serviceFlag() stays
    // unset as in RequestDefaults. With a flag, the flagged constructor is used, and the sina and
    // tencent tests show such a request starts with firstLoading() true.
    if (!flag)
        return OAMutableURLRequest::initWithURLConsumerTokenRealmSignatureProviderNonceTimestamp(
            url(address), consumer(), std::move(t), std::nullopt, std::move(provider), nonce, kTimestamp);
    return OAMutableURLRequest::initWithURLConsumerTokenRealmSignatureProviderNonceTimestampServiceFlag(
        url(address), consumer(), std::move(t), std::nullopt, std::move(provider), nonce, kTimestamp, flag);
}

// A request that sent no Authorization header reads as an empty string, which the tencent test
// relies on.
std::string authorization(const OAMutableURLRequest& r) { return r.valueForHTTPHeaderField("Authorization"); }

class OAuthSigning : public RelayerTest {};

}  // namespace

// The base string is the method, the URL without its query, and the sorted parameters, each part
// percent-encoded and joined by "&". The query pairs file and size therefore fall before and after
// the oauth_ pairs by plain sort order, with their "=" and "&" encoded as %3D and %26.
TEST_F(OAuthSigning, GetWithQueryAndTokenMatchesTheIndependentComputation) {
    auto request = fixed("http://photos.example.net/photos?file=vacation.jpg&size=original", token());
    EXPECT_EQ(request->_signatureBaseString(),
              "GET&http%3A%2F%2Fphotos.example.net%2Fphotos&file%3Dvacation.jpg%26oauth_consumer_key%3Ddpx95u4j0o4d8s18"
              "%26oauth_nonce%3Dkllo9940pd9333jh%26oauth_signature_method%3DHMAC-SHA1%26oauth_timestamp%3D1191242096"
              "%26oauth_token%3Dnnpp935s01sl7vtp%26oauth_version%3D1.0%26size%3Doriginal");
    EXPECT_EQ(request->signingKey(), "kd24iq12o263ja94&pfsferu6ol9j7j98");
    // prepare() computes the signature and writes the header; signature() and the header are read
    // only after it.
    request->prepare();
    // The signature is base64 text, here 28 characters with one "=" of padding.
    EXPECT_EQ(request->signature(), "tR3+Ty81lMeYAr/Fid0kMTYa/WM=");
    // The header keeps a fixed order rather than the sorted one and gives realm as empty text when
    // none was given. It also percent-encodes the signature, so "+", "/" and "=" become %2B, %2F
    // and %3D.
    EXPECT_EQ(authorization(*request),
              "OAuth realm=\"\", oauth_consumer_key=\"dpx95u4j0o4d8s18\", oauth_token=\"nnpp935s01sl7vtp\", "
              "oauth_signature_method=\"HMAC-SHA1\", oauth_signature=\"tR3%2BTy81lMeYAr%2FFid0kMTYa%2FWM%3D\", "
              "oauth_timestamp=\"1191242096\", oauth_nonce=\"kllo9940pd9333jh\", oauth_version=\"1.0\"");
    // The query stays in the URL.
    EXPECT_EQ(request->URL()->absoluteString(), "http://photos.example.net/photos?file=vacation.jpg&size=original");
}

// With POST, setParameters writes the pairs as a form body rather than a query.
TEST_F(OAuthSigning, PostFormWithoutTokenSortsWholePairs) {
    auto request = fixed("http://api.example.com/statuses/update.json", nullptr);
    request->setHTTPMethod("POST");
    OAParameterAdditions::setParameters(*request, {OARequestParameter::requestParameterWithNameValue("status", "a b"),
                                                   OARequestParameter::requestParameterWithNameValue("a-b", "x"),
                                                   OARequestParameter::requestParameterWithNameValue("a", "1")});
    // The body keeps the order given and encodes the space as %20.
    EXPECT_EQ(bytesText(request->HTTPBody()), "status=a%20b&a-b=x&a=1");
    // Content-Length is the body's byte count: "status=a%20b" is 12, "&a-b=x" is 6 and "&a=1" is
    // 4, giving 22.
    EXPECT_EQ(request->valueForHTTPHeaderField("Content-Length"), "22");
    // Normalization compares whole "name=value" strings by their bytes: "-" (0x2D) comes before
    // "=" (0x3D), which puts "a-b=x" ahead of "a=1".
    EXPECT_EQ(request->valueForHTTPHeaderField("Content-Type"), "application/x-www-form-urlencoded");
    // "a-b=x" sorts before "a=1" as whole strings, and "status" after every oauth_ pair.
    EXPECT_EQ(request->normalizeRequestParameters(),
              "a-b=x&a=1&oauth_consumer_key=dpx95u4j0o4d8s18&oauth_nonce=kllo9940pd9333jh&oauth_signature_method=HMAC-SHA1"
              "&oauth_timestamp=1191242096&oauth_version=1.0&status=a%20b");
    // With no token the token secret is empty, so the key ends in a bare "&".
    EXPECT_EQ(request->signingKey(), "kd24iq12o263ja94&");
    request->prepare();
    EXPECT_EQ(request->signature(), "ngB+lHWEUm6hM3UQ28yRj9vLRG0=");
    // No token: after the consumer key comes the signature method directly.
    EXPECT_EQ(authorization(*request),
              "OAuth realm=\"\", oauth_consumer_key=\"dpx95u4j0o4d8s18\", oauth_signature_method=\"HMAC-SHA1\", "
              "oauth_signature=\"ngB%2BlHWEUm6hM3UQ28yRj9vLRG0%3D\", oauth_timestamp=\"1191242096\", "
              "oauth_nonce=\"kllo9940pd9333jh\", oauth_version=\"1.0\"");
    // A missing token leaves no oauth_token anywhere in the header, not even with an empty value.
    EXPECT_EQ(authorization(*request).find("oauth_token"), std::string::npos);
}

TEST_F(OAuthSigning, MultipartBodyContributesNothing) {
    auto request = fixed("http://api.example.com/statuses/upload.json", token());
    request->setHTTPMethod("POST");
    std::string body = "status=ignored";
    request->setHTTPBody(Bytes(body.begin(), body.end()));
    request->setValueForHTTPHeaderField("multipart/form-data;  charset=utf-8; boundary=0xKhTmLbOuNdArY", "Content-Type");
    // The body and method stay the same in both checks; only Content-Type decides whether the
    // body's pairs are signed.
    EXPECT_EQ(request->normalizeRequestParameters().find("status"), std::string::npos);
    request->setValueForHTTPHeaderField("application/x-www-form-urlencoded", "Content-Type");
    // The leading "&" in this search shows that status sorts in after the oauth_ pairs rather than
    // first.
    EXPECT_NE(request->normalizeRequestParameters().find("&status=ignored"), std::string::npos);
}

// The verifier is read from the user defaults key "oauth_verifier". Passing false as the last
// constructor argument makes this a later exchange, so the verifier is signed.
TEST_F(OAuthSigning, SinaSignsAndSendsTheStoredVerifierAfterTheFirstExchange) {
    NSUserDefaults::standardUserDefaults()->setObjectForKey(Value("123456"), "oauth_verifier");
    auto request = OAMutableURLRequest::initWithURLConsumerTokenRealmSignatureProviderServiceFlagLoadingFirst(
        url("http://api.example.com/oauth/access_token"), consumer(), token(), std::nullopt, nullptr, "sina", false);
    // Generated values replaced by the pinned ones of the independent computation.
    auto pinned = OAMutableURLRequest::initWithURLConsumerTokenRealmSignatureProviderNonceTimestamp(
        url("http://api.example.com/oauth/access_token"), consumer(), token(), std::nullopt, nullptr, kNonce, kTimestamp);
    // The unflagged constructor starts with firstLoading() false, so setting the flag afterwards
    // is enough to make this a later sina exchange with the pinned nonce and timestamp.
    pinned->setServiceFlag("sina");
    pinned->setHTTPMethod("POST");
    pinned->prepare();
    EXPECT_EQ(pinned->signature(), "8GGJQRRvTtaW5AaN5Jqj5j4HhXY=");
    // The verifier follows oauth_version at the very end of the header, after the fixed order.
    EXPECT_TRUE(NSString::hasSuffix(authorization(*pinned), "oauth_version=\"1.0\", oauth_verifier=\"123456\""));
    EXPECT_FALSE(pinned->firstLoading());

    // The generated form signs the verifier too.
    EXPECT_NE(request->normalizeRequestParameters().find("oauth_verifier=123456"), std::string::npos);

    // A first exchange signs and sends no verifier, and is no longer first afterwards.
    auto first = fixed("http://api.example.com/oauth/request_token", nullptr, "sina");
    // The flagged constructor used by fixed() starts a first exchange.
    EXPECT_TRUE(first->firstLoading());
    // The base string can be read before prepare(), and it already leaves the verifier out.
    EXPECT_EQ(first->_signatureBaseString().find("oauth_verifier"), std::string::npos);
    first->prepare();
    EXPECT_EQ(authorization(*first).find("oauth_verifier"), std::string::npos);
    // prepare() clears firstLoading(), so this request now counts as a later exchange.
    EXPECT_FALSE(first->firstLoading());
}

// Names compare byte by byte. "oauth_ti" comes before "oauth_to" since "i" < "o", and "oauth_veri"
// comes before "oauth_vers" since "i" < "s". So the token and the verifier fall between timestamp
// and version.
TEST_F(OAuthSigning, PairsOfTokenAndVerifierSortBetweenTimestampAndVersion) {
    NSUserDefaults::standardUserDefaults()->setObjectForKey(Value("654321"), "oauth_verifier");
    auto request = fixed("http://api.example.com/x", token(), "sina");
    // fixed() with a flag starts a first exchange, which would leave the verifier out; clearing it
    // puts the verifier into the pairs.
    request->setFirstLoading(false);
    std::string pairs = request->normalizeRequestParameters();
    size_t timestamp = pairs.find("oauth_timestamp="), tokenPair = pairs.find("oauth_token="),
           verifier = pairs.find("oauth_verifier="), version = pairs.find("oauth_version=");
    EXPECT_LT(timestamp, tokenPair);
    EXPECT_LT(tokenPair, verifier);
    EXPECT_LT(verifier, version);
}

TEST_F(OAuthSigning, TencentFirstExchangeSignsTheCallbackAndSendsTheSignatureInTheQuery) {
    // The callback comes from this configuration override, and the first tencent exchange signs it
    // as oauth_callback.
    Configuration::setOverride(OAMutableURLRequest::kTencentCallbackKeyPath, Value("http://cb.test/back"));
    auto request = fixed("http://open.example.com/cgi-bin/request_token", nullptr, "tencent", nullptr,
                         "0123456789ABCDEF0123456789ABCDEF");
    request->prepare();
    EXPECT_EQ(request->signature(), "PRFyxRetYdXCKGJTILIr+Rz6TSE=");
    // On this tencent request, prepare() moves every oauth_ pair into the query in sorted order.
    // The callback is encoded once there, and oauth_signature is appended after the sorted pairs.
    EXPECT_EQ(request->URL()->absoluteString(),
              "http://open.example.com/cgi-bin/request_token?oauth_callback=http%3A%2F%2Fcb.test%2Fback"
              "&oauth_consumer_key=dpx95u4j0o4d8s18&oauth_nonce=0123456789ABCDEF0123456789ABCDEF"
              "&oauth_signature_method=HMAC-SHA1&oauth_timestamp=1191242096&oauth_version=1.0"
              "&oauth_signature=PRFyxRetYdXCKGJTILIr%2BRz6TSE%3D");
    // The signature travels in the query, so no Authorization header is set and it reads empty.
    EXPECT_EQ(authorization(*request), "");
    EXPECT_FALSE(request->firstLoading());

    // Generated nonces of "tencent" requests have 32 characters, the others 36.
    auto generated = OAMutableURLRequest::initWithURLConsumerTokenRealmSignatureProviderServiceFlagLoadingFirst(
        url("http://open.example.com/x"), consumer(), nullptr, std::nullopt, nullptr, "tencent", true);
    // This constructor, unlike fixed(), generates the nonce itself, so only its length is checked.
    EXPECT_EQ(generated->nonce().size(), 32u);
    auto plain = OAMutableURLRequest::initWithURLConsumerTokenRealmSignatureProvider(url("http://open.example.com/x"),
                                                                                      consumer(), nullptr, std::nullopt,
                                                                                      nullptr);
    EXPECT_EQ(plain->nonce().size(), 36u);
    // Later tencent exchanges sign the verifier and no callback.
    generated->setFirstLoading(false);
    EXPECT_EQ(generated->normalizeRequestParameters().find("oauth_callback"), std::string::npos);
    EXPECT_NE(generated->normalizeRequestParameters().find("oauth_verifier="), std::string::npos);
}

// Parameters set with setOAuthParameterNameWithValue are encoded in the normalized pairs and then
// encoded again. "x y" becomes "x%20y" and then "x%2520y", and "a&b" becomes "a%26b" and then
// "a%2526b". They sort after oauth_version since "x" > "o".
TEST_F(OAuthSigning, ExtraParametersAreEncodedTwiceInTheBaseStringAndOnceInTheHeader) {
    auto request = fixed("http://photos.example.net/photos", token());
    request->setOAuthParameterNameWithValue("x y", "a&b");
    EXPECT_EQ(request->normalizeRequestParameters(),
              "oauth_consumer_key=dpx95u4j0o4d8s18&oauth_nonce=kllo9940pd9333jh&oauth_signature_method=HMAC-SHA1"
              "&oauth_timestamp=1191242096&oauth_token=nnpp935s01sl7vtp&oauth_version=1.0&x%2520y=a%2526b");
    request->prepare();
    EXPECT_EQ(request->signature(), "Syr6nv8vIrNBiBzK2AslWTSOIZQ=");
    // The header carries the once-encoded name and value after oauth_version.
    EXPECT_TRUE(NSString::hasSuffix(authorization(*request), "oauth_version=\"1.0\", x%20y=\"a%26b\""));
}

TEST_F(OAuthSigning, PrepareSignsOnce) {
    Configuration::setOverride(OAMutableURLRequest::kTencentCallbackKeyPath, Value("http://cb.test/back"));
    // The test runs once for "tencent", whose signature ends up in the URL, and once for another
    // flag, so both URL and header are compared before and after a second prepare().
    for (const char* flag : {"other", "tencent"}) {
        SCOPED_TRACE(flag);
        auto request = fixed("http://api.example.com/a?q=1", token(), flag);
        request->prepare();
        std::string signature = request->signature(), header = authorization(*request),
                    address = request->URL()->absoluteString();
        // What changes after signing is sent but not signed.
        request->setHTTPMethod("POST");
        std::string body = "status=later";
        request->setHTTPBody(Bytes(body.begin(), body.end()));
        // The second prepare() finds didPrepare() set and signs nothing again, even though the
        // method and body now differ.
        request->prepare();
        EXPECT_TRUE(request->didPrepare());
        EXPECT_EQ(request->signature(), signature);
        EXPECT_EQ(authorization(*request), header);
        EXPECT_EQ(request->URL()->absoluteString(), address);
    }
}

TEST_F(OAuthSigning, SignatureProviders) {
    auto hmac = std::make_shared<OAHMAC_SHA1SignatureProvider>();
    for (const char* text : {"", "a", "GET&x&y", "一段中文"}) {
        // HMAC-SHA1 yields 20 bytes, and base64 of 20 bytes is 28 characters with one "=" of
        // padding (20 = 6×3 + 2), whatever the text, empty or UTF-8.
        std::string signature = hmac->signClearTextWithSecret(text, "key&");
        EXPECT_EQ(signature.size(), 28u);
        EXPECT_EQ(signature.back(), '=');
    }
    // PLAINTEXT without a token: the encoded consumer secret followed by "&".
    auto request = OAMutableURLRequest::initWithURLConsumerTokenRealmSignatureProviderNonceTimestamp(
        url("http://api.example.com/a"), OAConsumer::initWithKeySecret("k", "s&cret 1"), nullptr, "photos",
        std::make_shared<OAPlaintextSignatureProvider>(), kNonce, kTimestamp);
    request->prepare();
    // In the consumer secret, "&" becomes %26 and the space %20.
    EXPECT_EQ(request->signature(), "s%26cret%201&");
    // The header encodes the signature once more, turning each "%" into %25 and the final "&" into
    // %26. The realm given to the constructor leads the header.
    EXPECT_TRUE(NSString::hasPrefix(authorization(*request), "OAuth realm=\"photos\", oauth_consumer_key=\"k\", "
                                                             "oauth_signature_method=\"PLAINTEXT\", "
                                                             "oauth_signature=\"s%2526cret%25201%26\""));
}

// A null token is replaced by one whose key is empty, and a null provider by HMAC-SHA1. Without a
// flag, the request is not a first exchange.
TEST_F(OAuthSigning, RequestDefaults) {
    auto request = OAMutableURLRequest::initWithURLConsumerTokenRealmSignatureProvider(url("http://a.test/"), consumer(),
                                                                                       nullptr, std::nullopt, nullptr);
    EXPECT_EQ(request->cachePolicy(), NSURLRequestReloadIgnoringLocalCacheData);
    EXPECT_EQ(request->timeoutInterval(), 10.0);
    EXPECT_EQ(request->realm(), "");
    EXPECT_EQ(request->token()->key(), "");
    EXPECT_EQ(request->signatureProvider()->name(), "HMAC-SHA1");
    EXPECT_FALSE(request->didPrepare());
    EXPECT_FALSE(request->firstLoading());
    EXPECT_FALSE(request->serviceFlag());
    // The timestamp comes from the test's virtual clock at its default start, written as whole
    // seconds.
    EXPECT_EQ(request->timestamp(), std::to_string(static_cast<long long>(VirtualClock::kDefaultStartSince1970)));
}

TEST_F(OAuthSigning, ParametersOfQueriesAndBodies) {
    // GET reads the query, decoding escapes ("+" stays).
    auto get = fixed("http://a.test/p?q=%E4%B8%AD+x&empty=&flag&&d=1=2", nullptr);
    auto parameters = OAParameterAdditions::parameters(*get);
    // parameters() returns an optional list, and the later cases get an absent list, not an empty
    // one.
    ASSERT_TRUE(parameters);
    std::vector<std::string> seen;
    for (const auto& p : *parameters) seen.push_back(p->description());
    // A piece without "=" is a name without value, empty pieces are skipped, and a
    // second "=" stays in the value.
    EXPECT_EQ(seen, (std::vector<std::string>{"q=中+x", "empty=", "flag=", "d=1=2"}));
    // Re-encoding turns the kept "+" into %2B and 中 into its three UTF-8 bytes, so the pair no
    // longer matches the query as written.
    EXPECT_EQ((*parameters)[0]->URLEncodedNameValuePair(), "q=%E4%B8%AD%2Bx");

    // setParameters on a GET replaces the query.
    OAParameterAdditions::setParameters(*get, {OARequestParameter::requestParameterWithNameValue("a b", "c/d")});
    // The new query writes the space as %20 and the slash as %2F.
    EXPECT_EQ(get->URL()->absoluteString(), "http://a.test/p?a%20b=c%2Fd");

    // No query, an empty body or a body that is not ASCII gives no parameters.
    EXPECT_FALSE(OAParameterAdditions::parameters(*fixed("http://a.test/p", nullptr)));
    auto post = fixed("http://a.test/p", nullptr);
    post->setHTTPMethod("POST");
    EXPECT_FALSE(OAParameterAdditions::parameters(*post));
    std::string utf8 = "status=中";
    post->setHTTPBody(Bytes(utf8.begin(), utf8.end()));
    EXPECT_FALSE(OAParameterAdditions::parameters(*post));
    // DELETE reads the query like GET.
    post->setHTTPMethod("DELETE");
    // With DELETE the query is read, even though the body is still the non-ASCII text.
    post->setURL(url("http://a.test/p?id=7"));
    ASSERT_TRUE(OAParameterAdditions::parameters(*post));
    EXPECT_EQ((*OAParameterAdditions::parameters(*post))[0]->description(), "id=7");
}

TEST_F(OAuthSigning, EncodingAdditions) {
    using namespace OAURLEncodingAdditions;
    // Only letters, digits and "-._~" stay as they are; every other character, "%" included,
    // becomes uppercase %XX.
    EXPECT_EQ(URLEncodedString("aZ09-._~ !*'();:@&=+$,/?%#[]"),
              "aZ09-._~%20%21%2A%27%28%29%3B%3A%40%26%3D%2B%24%2C%2F%3F%25%23%5B%5D");
    // Non-ASCII text is encoded as its UTF-8 bytes.
    EXPECT_EQ(URLEncodedString("中"), "%E4%B8%AD");
    // Decoding turns %20 into a space but leaves "+" alone.
    EXPECT_EQ(URLDecodedString("%E4%B8%AD%20a+b"), "中 a+b");
    EXPECT_EQ(URLDecodedString("100%"), "100%");  // malformed: kept as it was
    // One bad escape keeps the whole string, so even the valid %41 is not decoded.
    EXPECT_EQ(URLDecodedString("%zz%41"), "%zz%41");
    EXPECT_EQ(URLDecodedString("%FF%FE"), "%FF%FE");  // no UTF-8: kept as it was
    // The cut is at the first "?", keeping scheme, host, port and path.
    EXPECT_EQ(OABaseAdditions::URLStringWithoutQuery(url("https://a.test:8080/p/q?x=1?y")), "https://a.test:8080/p/q");
    EXPECT_EQ(OABaseAdditions::URLStringWithoutQuery(url("https://a.test/p")), "https://a.test/p");
}

TEST_F(OAuthSigning, TokensFromAnswersAndUserDefaults) {
    // Each value is URL-decoded, and a repeated name keeps its last value. A name the token
    // doesn't use, such as user_id, is ignored.
    auto token = OAToken::initWithHTTPResponseBody(
        "oauth_token=ab%2Fc&oauth_token_secret=s%3Dx&user_id=42&oauth_session_handle=h&oauth_token=later");
    EXPECT_EQ(token->key(), "later");
    EXPECT_EQ(token->secret(), "s=x");
    EXPECT_EQ(token->sessionHandle(), "h");
    // An empty body still yields a token, with an empty key and an empty but present session
    // handle. The key/secret constructor, by contrast, leaves the handle unset.
    auto empty = OAToken::initWithHTTPResponseBody("");
    EXPECT_EQ(empty->key(), "");
    EXPECT_EQ(empty->sessionHandle(), "");
    EXPECT_FALSE(OAToken::initWithKeySecret("k", "s")->sessionHandle());

    // With nothing stored yet, no token is made.
    EXPECT_FALSE(OAToken::initWithUserDefaultsUsingServiceProviderNamePrefix("sina", "RLY"));
    ASSERT_TRUE(OAToken::initWithKeySecret("k1", "s1")->storeInUserDefaultsWithServiceProviderNamePrefix("sina", "RLY"));
    // After the relaunch the values are still in the user defaults, under keys built from the
    // prefix and the provider name.
    home.relaunch();
    auto defaults = NSUserDefaults::standardUserDefaults();
    EXPECT_EQ(defaults->stringForKey("OAUTH_RLY_sina_KEY"), "k1");
    EXPECT_EQ(defaults->stringForKey("OAUTH_RLY_sina_SECRET"), "s1");
    auto stored = OAToken::initWithUserDefaultsUsingServiceProviderNamePrefix("sina", "RLY");
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->key(), "k1");
    EXPECT_EQ(stored->secret(), "s1");
    defaults->removeObjectForKey("OAUTH_RLY_sina_SECRET");
    // Without the secret no token is made, even though the key is still stored.
    EXPECT_FALSE(OAToken::initWithUserDefaultsUsingServiceProviderNamePrefix("sina", "RLY"));
}
