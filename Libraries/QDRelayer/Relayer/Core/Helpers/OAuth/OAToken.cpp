/*
 * Builds OAuth tokens from a token answer's form-encoded body, and loads or stores a token's key
 * and secret in the standard user defaults. The defaults keys are formed from a fixed pattern with
 * the prefix and the provider name. Only key and secret go through the defaults; the session
 * handle comes only from a response body.
 */
#include "Libraries/QDRelayer/Relayer/Core/Helpers/OAuth/OAToken.h"

#include "Libraries/QDRelayer/Relayer/Core/Helpers/OAuth/NSString+URLEncoding.h"
#include "Platform/Foundation/NSString.h"
#include "Platform/Storage/NSUserDefaults.h"

// Registered by name only: the token's parts are not reachable as properties.
QD_IMPLEMENT_CLASS(OAToken)

namespace {

// The "%@" placeholders are filled in order: first prefix, then provider. For example, prefix
// "APP" and provider "Sina" give "OAUTH_APP_Sina_KEY".
std::string defaultsKey(const char* format, const std::string& prefix, const std::string& provider) {
    return NSString::stringWithFormat(format, prefix, provider);
}

}  // namespace

std::shared_ptr<OAToken> OAToken::initWithHTTPResponseBody(std::string_view body) {
    // Starts from the default token, so a name missing from the body leaves that part empty. The
    // session handle then stays an empty string, not unset.
    auto token = std::make_shared<OAToken>();
    for (const auto& [name, value] : OAURLEncodingAdditions::splitPairs(body, '&')) {
        if (name == "oauth_token") token->key_ = OAURLEncodingAdditions::URLDecodedString(value);
        else if (name == "oauth_token_secret") token->secret_ = OAURLEncodingAdditions::URLDecodedString(value);
        else if (name == "oauth_session_handle") token->sessionHandle_ = OAURLEncodingAdditions::URLDecodedString(value);
    }
    return token;
}

std::shared_ptr<OAToken> OAToken::initWithUserDefaultsUsingServiceProviderNamePrefix(const std::string& provider,
                                                                                    const std::string& prefix) {
    auto defaults = NSUserDefaults::standardUserDefaults();
    auto key = defaults->stringForKey(defaultsKey("OAUTH_%@_%@_KEY", prefix, provider));
    auto secret = defaults->stringForKey(defaultsKey("OAUTH_%@_%@_SECRET", prefix, provider));
    // A key stored without its secret, or a secret without its key, gives no token.
    if (!key || !secret) return nullptr;
    // The two-argument constructor leaves the session handle unset, so a loaded token never has
    // one.
    return std::make_shared<OAToken>(*key, *secret);
}

bool OAToken::storeInUserDefaultsWithServiceProviderNamePrefix(const std::string& provider,
                                                               const std::string& prefix) const {
    auto defaults = NSUserDefaults::standardUserDefaults();
    // Key and secret are written even when empty.
    defaults->setObjectForKey(Value(key_), defaultsKey("OAUTH_%@_%@_KEY", prefix, provider));
    defaults->setObjectForKey(Value(secret_), defaultsKey("OAUTH_%@_%@_SECRET", prefix, provider));
    // Only the synchronise result decides the return value; the two writes report nothing.
    return defaults->synchronize();
}
