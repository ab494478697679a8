// An HTTP request that signs itself with OAuth 1.0.
//
//   auto request = OAMutableURLRequest::initWithURLConsumerTokenRealmSignatureProviderNonceTimestampServiceFlag(
//       url, consumer, accessToken, std::nullopt, nullptr, nonce, timestamp, "sina");
//   request->setHTTPMethod("POST");
//   OAParameterAdditions::setParameters(*request, {...});
//   request->prepare();            // the fetchers prepare too; a request is signed once
//
// What is signed: method, the URL without its query, the oauth_ values, the extra
// OAuth parameters and the query or form body (not a multipart body), all pairs sorted
// as whole strings. The service flag changes this: "sina" and "tencent" sign the
// stored verifier (user default "oauth_verifier") after the first exchange;
// "tencent" also signs a fixed callback on its first exchange, uses a 32-character
// nonce and sends the signature in the query instead of an Authorization header.
//
// Every request reloads ignoring local cached data and times out after 10 s.
// Tokens and secrets are never logged.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>

#include "Libraries/QDRelayer/Relayer/Core/Helpers/OAuth/OAConsumer.h"
#include "Libraries/QDRelayer/Relayer/Core/Helpers/OAuth/OASignatureProviding.h"
#include "Libraries/QDRelayer/Relayer/Core/Helpers/OAuth/OAToken.h"
#include "Platform/Network/NSMutableURLRequest.h"

class OAMutableURLRequest : public NSMutableURLRequest {
    QD_CLASS(OAMutableURLRequest, NSMutableURLRequest)
public:
    static constexpr double kTimeoutInterval = 10.0;
    // Where the callback of a first "tencent" exchange comes from.
    static constexpr const char* kTencentCallbackKeyPath = "sharing.tencentCallbackURL";
    static constexpr const char* kTencentCallbackDefault = "http://sharing.quenda.example/oauth/tencent/callback";
    // The user default that holds the last verifier of the web login.
    static constexpr const char* kVerifierDefaultsKey = "oauth_verifier";

    // token: nullptr gives an empty token; realm: nothing gives ""; provider: nullptr
    // gives HMAC-SHA1; nonce and timestamp: nothing generates them (after the flag is set).
    OAMutableURLRequest(std::shared_ptr<NSURL> url, std::shared_ptr<OAConsumer> consumer, std::shared_ptr<OAToken> token,
                        std::optional<std::string> realm, std::shared_ptr<OASignatureProviding> provider,
                        std::optional<std::string> nonce, std::optional<std::string> timestamp,
                        std::optional<std::string> serviceFlag, bool firstLoading);

    // Timestamp and nonce generated, no service flag, firstLoading NO.
    static std::shared_ptr<OAMutableURLRequest> initWithURLConsumerTokenRealmSignatureProvider(
        std::shared_ptr<NSURL> url, std::shared_ptr<OAConsumer> consumer, std::shared_ptr<OAToken> token,
        std::optional<std::string> realm, std::shared_ptr<OASignatureProviding> provider);
    // Given timestamp and nonce, no service flag, firstLoading NO.
    static std::shared_ptr<OAMutableURLRequest> initWithURLConsumerTokenRealmSignatureProviderNonceTimestamp(
        std::shared_ptr<NSURL> url, std::shared_ptr<OAConsumer> consumer, std::shared_ptr<OAToken> token,
        std::optional<std::string> realm, std::shared_ptr<OASignatureProviding> provider, std::string nonce,
        std::string timestamp);
    // Generated timestamp and nonce, the given flag and firstLoading.
    static std::shared_ptr<OAMutableURLRequest> initWithURLConsumerTokenRealmSignatureProviderServiceFlagLoadingFirst(
        std::shared_ptr<NSURL> url, std::shared_ptr<OAConsumer> consumer, std::shared_ptr<OAToken> token,
        std::optional<std::string> realm, std::shared_ptr<OASignatureProviding> provider,
        std::optional<std::string> serviceFlag, bool loadingFirst);
    // Given timestamp, nonce and flag; firstLoading YES.
    static std::shared_ptr<OAMutableURLRequest> initWithURLConsumerTokenRealmSignatureProviderNonceTimestampServiceFlag(
        std::shared_ptr<NSURL> url, std::shared_ptr<OAConsumer> consumer, std::shared_ptr<OAToken> token,
        std::optional<std::string> realm, std::shared_ptr<OASignatureProviding> provider, std::string nonce,
        std::string timestamp, std::optional<std::string> serviceFlag);

    // Signs the request and attaches the signature (Authorization header, or the query
    // for "tencent"); does nothing once it has run.
    void prepare();
    // An extra oauth_ parameter, signed and sent in the header.
    void setOAuthParameterNameWithValue(std::string name, std::string value);

    // The signature base string: method & encoded URL without query & encoded
    // normalised parameters.
    std::string _signatureBaseString() const;
    // The sorted pairs joined with "&".
    std::string normalizeRequestParameters() const;
    // Encoded consumer secret "&" encoded token secret.
    std::string signingKey() const;
    void _generateTimestamp();
    void _generateNonce();

    const std::shared_ptr<OAConsumer>& consumer() const { return consumer_; }
    const std::shared_ptr<OAToken>& token() const { return token_; }
    const std::string& realm() const { return realm_; }
    const std::shared_ptr<OASignatureProviding>& signatureProvider() const { return signatureProvider_; }
    const std::string& signature() const { return signature_; }
    const std::string& nonce() const { return nonce_; }
    const std::string& timestamp() const { return timestamp_; }
    const std::map<std::string, std::string>& extraOAuthParameters() const { return extraOAuthParameters_; }
    bool didPrepare() const { return didPrepare_; }
    const std::optional<std::string>& serviceFlag() const { return serviceFlag_; }
    void setServiceFlag(std::optional<std::string> flag) { serviceFlag_ = std::move(flag); }
    bool firstLoading() const { return firstLoading_; }
    void setFirstLoading(bool first) { firstLoading_ = first; }

private:
    bool isFlag(const char* flag) const { return serviceFlag_ && *serviceFlag_ == flag; }
    static std::string storedVerifier();
    std::string baseStringFor(const std::string& normalized) const;

    std::shared_ptr<OAConsumer> consumer_;
    std::shared_ptr<OAToken> token_;
    std::string realm_;
    std::string signature_;
    std::shared_ptr<OASignatureProviding> signatureProvider_;
    std::string nonce_;
    std::string timestamp_;
    std::map<std::string, std::string> extraOAuthParameters_;  // ascending by name
    bool didPrepare_ = false;
    std::optional<std::string> serviceFlag_;
    bool firstLoading_ = false;
};
