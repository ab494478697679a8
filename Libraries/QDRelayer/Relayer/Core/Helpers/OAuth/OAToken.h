// A request or access token: key, secret and session handle. An empty key means
// that there is no token. Nothing here prints or logs the secret parts.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "Platform/Runtime/NSObject.h"

class OAToken : public NSObject {
    QD_CLASS(OAToken, NSObject)
public:
    // Key, secret and session handle all empty: no token.
    OAToken() = default;
    // Key and secret; the session handle stays unset.
    OAToken(std::string key, std::string secret)
        : key_(std::move(key)), secret_(std::move(secret)), sessionHandle_(std::nullopt) {}
    static std::shared_ptr<OAToken> initWithKeySecret(std::string key, std::string secret) {
        return std::make_shared<OAToken>(std::move(key), std::move(secret));
    }
    // A token answer "oauth_token=...&oauth_token_secret=...&oauth_session_handle=...":
    // the three known names set key, secret and session handle (percent escapes
    // replaced); other names are ignored and a later piece of the same name wins.
    static std::shared_ptr<OAToken> initWithHTTPResponseBody(std::string_view body);
    // The token kept in the standard user defaults under "OAUTH_<prefix>_<provider>_KEY"
    // and "..._SECRET"; nullptr when either is missing.
    static std::shared_ptr<OAToken> initWithUserDefaultsUsingServiceProviderNamePrefix(const std::string& provider,
                                                                                      const std::string& prefix);
    // Writes both values there and synchronises the user defaults; YES when stored.
    bool storeInUserDefaultsWithServiceProviderNamePrefix(const std::string& provider, const std::string& prefix) const;

    const std::string& key() const { return key_; }
    void setKey(std::string key) { key_ = std::move(key); }
    const std::string& secret() const { return secret_; }
    void setSecret(std::string secret) { secret_ = std::move(secret); }
    // Unset for a token made from key and secret.
    const std::optional<std::string>& sessionHandle() const { return sessionHandle_; }
    void setSessionHandle(std::optional<std::string> handle) { sessionHandle_ = std::move(handle); }

private:
    std::string key_;
    std::string secret_;
    std::optional<std::string> sessionHandle_ = std::string();
};
