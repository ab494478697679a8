/*
 * Signs a request with OAuth 1.0 and attaches the result. normalizeRequestParameters collects the
 * oauth_ pairs, the extra OAuth parameters and the request's own query or form pairs, sorted;
 * baseStringFor adds the method and address. prepare signs that with the provider and signingKey,
 * then writes either an Authorization header or, for the "tencent" flag, a new query. The service
 * flag and firstLoading_ choose which verifier and callback pairs are signed, and prepare clears
 * firstLoading_ for the flags that read it, after signing.
 */
#include "Libraries/QDRelayer/Relayer/Core/Helpers/OAuth/OAMutableURLRequest.h"

#include <algorithm>
#include <vector>

#include "Libraries/QDRelayer/Relayer/Core/Helpers/OAuth/NSMutableURLRequest+Parameters.h"
#include "Libraries/QDRelayer/Relayer/Core/Helpers/OAuth/NSString+URLEncoding.h"
#include "Libraries/QDRelayer/Relayer/Core/Helpers/OAuth/NSURL+Base.h"
#include "Libraries/QDRelayer/Relayer/Core/Helpers/OAuth/OAHMAC_SHA1SignatureProvider.h"
#include "Libraries/QDRelayer/Relayer/Core/Helpers/OAuth/OARequestParameter.h"
#include "Libraries/QDRelayer/Relayer/Core/Helpers/TSMutableString.h"
#include "Platform/Foundation/NSString.h"
#include "Platform/Storage/Configuration.h"
#include "Platform/Storage/NSUserDefaults.h"

QD_IMPLEMENT_CLASS(OAMutableURLRequest)

using OAURLEncodingAdditions::URLEncodedString;

namespace {

// Encodes through OARequestParameter, so the oauth_ pairs use the same encoding as the parameters
// read from the request.
std::string pair(const std::string& name, const std::string& value) {
    return OARequestParameter(name, value).URLEncodedNameValuePair();
}

// Quotes the value as given. Callers encode values first, except the timestamp and nonce, which go
// in as generated.
std::string field(const std::string& name, const std::string& value) { return name + "=\"" + value + "\""; }

}  // namespace

// A missing consumer, token or provider is replaced by a default, so later code dereferences them
// without checks.
OAMutableURLRequest::OAMutableURLRequest(std::shared_ptr<NSURL> url, std::shared_ptr<OAConsumer> consumer,
                                         std::shared_ptr<OAToken> token, std::optional<std::string> realm,
                                         std::shared_ptr<OASignatureProviding> provider,
                                         std::optional<std::string> nonce, std::optional<std::string> timestamp,
                                         std::optional<std::string> serviceFlag, bool firstLoading)
    : NSMutableURLRequest(std::move(url), NSURLRequestReloadIgnoringLocalCacheData, kTimeoutInterval),
      consumer_(consumer ? std::move(consumer) : std::make_shared<OAConsumer>()),
      token_(token ? std::move(token) : std::make_shared<OAToken>()),
      realm_(realm.value_or(std::string())),
      signatureProvider_(provider ? std::move(provider) : std::make_shared<OAHMAC_SHA1SignatureProvider>()),
      serviceFlag_(std::move(serviceFlag)),
      firstLoading_(firstLoading) {
    // These run in the body, after every member is initialised, so _generateNonce already sees the
    // service flag.
    if (timestamp) timestamp_ = std::move(*timestamp);
    else _generateTimestamp();
    if (nonce) nonce_ = std::move(*nonce);
    else _generateNonce();
}

std::shared_ptr<OAMutableURLRequest> OAMutableURLRequest::initWithURLConsumerTokenRealmSignatureProvider(
    std::shared_ptr<NSURL> url, std::shared_ptr<OAConsumer> consumer, std::shared_ptr<OAToken> token,
    std::optional<std::string> realm, std::shared_ptr<OASignatureProviding> provider) {
    return std::make_shared<OAMutableURLRequest>(std::move(url), std::move(consumer), std::move(token), std::move(realm),
                                                 std::move(provider), std::nullopt, std::nullopt, std::nullopt, false);
}

std::shared_ptr<OAMutableURLRequest> OAMutableURLRequest::initWithURLConsumerTokenRealmSignatureProviderNonceTimestamp(
    std::shared_ptr<NSURL> url, std::shared_ptr<OAConsumer> consumer, std::shared_ptr<OAToken> token,
    std::optional<std::string> realm, std::shared_ptr<OASignatureProviding> provider, std::string nonce,
    std::string timestamp) {
    return std::make_shared<OAMutableURLRequest>(std::move(url), std::move(consumer), std::move(token), std::move(realm),
                                                 std::move(provider), std::move(nonce), std::move(timestamp),
                                                 std::nullopt, false);
}

std::shared_ptr<OAMutableURLRequest> OAMutableURLRequest::initWithURLConsumerTokenRealmSignatureProviderServiceFlagLoadingFirst(
    std::shared_ptr<NSURL> url, std::shared_ptr<OAConsumer> consumer, std::shared_ptr<OAToken> token,
    std::optional<std::string> realm, std::shared_ptr<OASignatureProviding> provider,
    std::optional<std::string> serviceFlag, bool loadingFirst) {
    return std::make_shared<OAMutableURLRequest>(std::move(url), std::move(consumer), std::move(token), std::move(realm),
                                                 std::move(provider), std::nullopt, std::nullopt, std::move(serviceFlag),
                                                 loadingFirst);
}

std::shared_ptr<OAMutableURLRequest> OAMutableURLRequest::initWithURLConsumerTokenRealmSignatureProviderNonceTimestampServiceFlag(
    std::shared_ptr<NSURL> url, std::shared_ptr<OAConsumer> consumer, std::shared_ptr<OAToken> token,
    std::optional<std::string> realm, std::shared_ptr<OASignatureProviding> provider, std::string nonce,
    std::string timestamp, std::optional<std::string> serviceFlag) {
    return std::make_shared<OAMutableURLRequest>(std::move(url), std::move(consumer), std::move(token), std::move(realm),
                                                 std::move(provider), std::move(nonce), std::move(timestamp),
                                                 std::move(serviceFlag), true);
}

void OAMutableURLRequest::_generateTimestamp() { timestamp_ = TSMutableString::_generateTimestamp(); }

void OAMutableURLRequest::_generateNonce() {
    nonce_ = TSMutableString::_generateNonce();
    // resize(32) makes the nonce exactly 32 characters long.
    if (isFlag("tencent")) nonce_.resize(32);
}

void OAMutableURLRequest::setOAuthParameterNameWithValue(std::string name, std::string value) {
    // A second value for the same name replaces the first. The map keeps names ascending, which
    // fixes their order in the header tail.
    extraOAuthParameters_[std::move(name)] = std::move(value);
}

std::string OAMutableURLRequest::storedVerifier() {
    // Before the web login has stored one, the verifier is signed and sent empty.
    return NSUserDefaults::standardUserDefaults()->stringForKey(kVerifierDefaultsKey).value_or(std::string());
}

std::string OAMutableURLRequest::normalizeRequestParameters() const {
    std::vector<std::string> pairs;
    pairs.push_back(pair("oauth_consumer_key", consumer_->key()));
    pairs.push_back(pair("oauth_signature_method", signatureProvider_->name()));
    pairs.push_back(pair("oauth_timestamp", timestamp_));
    pairs.push_back(pair("oauth_nonce", nonce_));
    pairs.push_back(pair("oauth_version", "1.0"));
    if ((isFlag("sina") || isFlag("tencent")) && !firstLoading_) pairs.push_back(pair("oauth_verifier", storedVerifier()));
    if (isFlag("tencent") && firstLoading_)
        pairs.push_back(pair("oauth_callback", Configuration::stringForKeyPath(kTencentCallbackKeyPath,
                                                                              kTencentCallbackDefault)));
    // An empty token key leaves oauth_token out both here and in the header that prepare builds,
    // so the signed and sent pairs stay in step.
    if (!token_->key().empty()) pairs.push_back(pair("oauth_token", token_->key()));
    // Extras are encoded before they are paired, so their names and values travel
    // encoded twice in the base string; the services verify them that way.
    for (const auto& [name, value] : extraOAuthParameters_) pairs.push_back(pair(URLEncodedString(name), URLEncodedString(value)));
    // A multipart body is left out of the signature. For any other request, the pairs were decoded
    // by parameters() and are encoded again here, so what is signed follows this encoding rather
    // than the text's own spelling.
    if (!NSString::hasPrefix(valueForHTTPHeaderField("Content-Type"), "multipart/form-data")) {
        if (auto parameters = OAParameterAdditions::parameters(*this))
            for (const auto& p : *parameters) pairs.push_back(p->URLEncodedNameValuePair());
    }
    // Whole "name=value" strings are compared, not names first, so "a=2" comes before "a_b=1"
    // because '=' sorts before '_'.
    std::sort(pairs.begin(), pairs.end());
    std::string joined;
    for (const auto& p : pairs) {
        if (!joined.empty()) joined += '&';
        joined += p;
    }
    return joined;
}

std::string OAMutableURLRequest::baseStringFor(const std::string& normalized) const {
    // The method goes in as given. The normalized string is encoded once more, so its "&" and "="
    // become %26 and %3D and cannot be confused with the three-part separators.
    return HTTPMethod() + "&" + URLEncodedString(OABaseAdditions::URLStringWithoutQuery(URL())) + "&" +
           URLEncodedString(normalized);
}

std::string OAMutableURLRequest::_signatureBaseString() const { return baseStringFor(normalizeRequestParameters()); }

std::string OAMutableURLRequest::signingKey() const {
    // Both halves are encoded and the "&" is always present: consumer secret "k" and no token
    // secret give the key "k&".
    return URLEncodedString(consumer_->secret()) + "&" + URLEncodedString(token_->secret());
}

void OAMutableURLRequest::prepare() {
    // The guard is set before signing, so parameters changed after prepare are not re-signed. The
    // fetchers call prepare too, and a request prepared earlier keeps its first signature.
    if (didPrepare_) return;
    didPrepare_ = true;
    // The normalized string is computed once and used both for the signature and for the "tencent"
    // query, so the query carries exactly the pairs that were signed.
    const std::string normalized = normalizeRequestParameters();
    signature_ = signatureProvider_->signClearTextWithSecret(baseStringFor(normalized), signingKey());

    std::string tail;
    if (isFlag("sina")) {
        // Sent only after the first exchange, matching the verifier pair signed in
        // normalizeRequestParameters; "tencent" carries its verifier only inside the query.
        if (!firstLoading_) tail += ", " + field("oauth_verifier", URLEncodedString(storedVerifier()));
        // Cleared after signing, so this signature still matches the first-exchange pairs.
        firstLoading_ = false;
    }
    for (const auto& [name, value] : extraOAuthParameters_)
        tail += ", " + field(URLEncodedString(name), URLEncodedString(value));

    // The realm is sent but not signed; with no realm, the field reads realm="".
    std::string header = "OAuth " + field("realm", URLEncodedString(realm_));
    header += ", " + field("oauth_consumer_key", URLEncodedString(consumer_->key()));
    if (!token_->key().empty()) header += ", " + field("oauth_token", URLEncodedString(token_->key()));
    header += ", " + field("oauth_signature_method", URLEncodedString(signatureProvider_->name()));
    header += ", " + field("oauth_signature", URLEncodedString(signature_));
    // The timestamp and nonce go in unencoded, unlike the other fields.
    header += ", " + field("oauth_timestamp", timestamp_);
    header += ", " + field("oauth_nonce", nonce_);
    header += ", " + field("oauth_version", "1.0");
    header += tail;

    if (isFlag("tencent")) {
        // Any existing query is replaced by the signed, re-encoded pairs. These include the extras
        // encoded twice and, for a body method, the form pairs, which then travel in both the
        // query and the body.
        auto url = NSURL::URLWithString(OABaseAdditions::URLStringWithoutQuery(URL()) + "?" + normalized +
                                        "&oauth_signature=" + URLEncodedString(signature_));
        // If the text is not a valid URL, the old one stays and carries no signature.
        if (url) setURL(url);
        firstLoading_ = false;
    } else {
        setValueForHTTPHeaderField(header, "Authorization");
    }
}
