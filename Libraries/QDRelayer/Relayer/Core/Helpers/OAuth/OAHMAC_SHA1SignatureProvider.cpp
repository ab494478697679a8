/*
 * Signs with the platform's HMAC-SHA1, using the secret as key and the text as message, then
 * Base64-encodes the 20-byte digest.
 */
#include "Libraries/QDRelayer/Relayer/Core/Helpers/OAuth/OAHMAC_SHA1SignatureProvider.h"

#include "Platform/Foundation/Base64.h"
#include "Platform/Security/Digest.h"

QD_IMPLEMENT_CLASS(OAHMAC_SHA1SignatureProvider)

std::string OAHMAC_SHA1SignatureProvider::signClearTextWithSecret(std::string_view text, std::string_view secret) const {
    return Base64::encode(Digest::hmacSha1(secret, text));
}
