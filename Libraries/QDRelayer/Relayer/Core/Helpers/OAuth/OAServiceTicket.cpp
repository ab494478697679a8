/*
 * Registers the ticket's success flag as a read-only runtime property and reads the stored data as
 * UTF-8 text.
 */
#include "Libraries/QDRelayer/Relayer/Core/Helpers/OAuth/OAServiceTicket.h"

#include "Platform/Foundation/NSString.h"

QD_REGISTER_CLASS(OAServiceTicket, b) { b.readonlyProperty("didSucceed", &OAServiceTicket::didSucceed); }

std::optional<std::string> OAServiceTicket::body() const {
    // Empty data gives nothing rather than an empty string.
    if (data_.empty()) return std::nullopt;
    return NSString::initWithDataEncoding(data_, NSUTF8StringEncoding);
}
