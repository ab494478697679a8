// "HMAC-SHA1": the HMAC-SHA1 of the text's bytes keyed with the signing key's bytes,
// in Base64 (28 characters).
#pragma once

#include "Libraries/QDRelayer/Relayer/Core/Helpers/OAuth/OASignatureProviding.h"
#include "Platform/Runtime/NSObject.h"

class OAHMAC_SHA1SignatureProvider : public NSObject, public OASignatureProviding {
    QD_CLASS(OAHMAC_SHA1SignatureProvider, NSObject)
public:
    std::string name() const override { return "HMAC-SHA1"; }
    std::string signClearTextWithSecret(std::string_view text, std::string_view secret) const override;
};
