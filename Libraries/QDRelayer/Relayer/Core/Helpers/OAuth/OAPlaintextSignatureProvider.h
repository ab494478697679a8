// "PLAINTEXT": the signature is the signing key itself.
#pragma once

#include "Libraries/QDRelayer/Relayer/Core/Helpers/OAuth/OASignatureProviding.h"
#include "Platform/Runtime/NSObject.h"

class OAPlaintextSignatureProvider : public NSObject, public OASignatureProviding {
    QD_CLASS(OAPlaintextSignatureProvider, NSObject)
public:
    std::string name() const override { return "PLAINTEXT"; }
    // The text is ignored and the secret is returned unchanged, so the secret "abc" signs any text
    // as "abc".
    std::string signClearTextWithSecret(std::string_view text, std::string_view secret) const override {
        return std::string(secret);
    }
};
