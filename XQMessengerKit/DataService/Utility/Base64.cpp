#include "XQMessengerKit/DataService/Utility/Base64.h"

#include "Platform/Foundation/Base64.h"

namespace XQMessengerKit {

std::string Base64::encodeLength(const uint8_t* bytes, size_t length) {
    if (!bytes) return {};
    return ::Base64::encode(std::string_view(reinterpret_cast<const char*>(bytes), length));
}

std::optional<Bytes> Base64::decodeLength(const char* characters, size_t length) {
    if (!characters) return length > 0 ? std::nullopt : std::optional<Bytes>(Bytes());
    std::string_view text(characters, length);
    // The platform's strict decoder also allows white space; this one allows nothing
    // but the alphabet and the final padding.
    if (text.find_first_of(" \t\r\n") != std::string_view::npos) return std::nullopt;
    return ::Base64::decodeStrict(text);
}

}  // namespace XQMessengerKit
