// A signature method of OAuth 1.0: its name as sent in "oauth_signature_method" and
// the signature of a text under a signing key.
#pragma once

#include <string>
#include <string_view>

class OASignatureProviding {
public:
    virtual ~OASignatureProviding() = default;
    virtual std::string name() const = 0;
    virtual std::string signClearTextWithSecret(std::string_view text, std::string_view secret) const = 0;
};
