/*
 * Moves a request's parameters between their wire text and a list of OARequestParameter objects.
 * parameters reads the query for GET and DELETE or the body otherwise, splits it with splitPairs
 * and decodes each half; setParameters encodes the list back into the same place. Both pick that
 * place through takesQuery, so a request whose method changes between the two calls reads from
 * somewhere other than where it was written.
 */
#include "Libraries/QDRelayer/Relayer/Core/Helpers/OAuth/NSMutableURLRequest+Parameters.h"

#include <algorithm>

#include "Libraries/QDRelayer/Relayer/Core/Helpers/OAuth/NSString+URLEncoding.h"
#include "Libraries/QDRelayer/Relayer/Core/Helpers/OAuth/NSURL+Base.h"
#include "Platform/Network/NSMutableURLRequest.h"

namespace OAParameterAdditions {

namespace {

// The method is compared exactly, so a lower-case "get" is treated as a body method.
bool takesQuery(const NSURLRequest& request) {
    return request.HTTPMethod() == "GET" || request.HTTPMethod() == "DELETE";
}

}  // namespace

std::optional<Parameters> parameters(const NSURLRequest& request) {
    std::string text;
    if (takesQuery(request)) {
        if (!request.URL() || !request.URL()->query()) return std::nullopt;
        text = *request.URL()->query();
    } else {
        const Bytes& body = request.HTTPBody();
        // Any byte at or above 0x80 makes the body non-ASCII, and then nothing is returned, so
        // binary or UTF-8 bodies are never split and signed as form text.
        if (std::any_of(body.begin(), body.end(), [](uint8_t b) { return b >= 0x80; })) return std::nullopt;
        text.assign(body.begin(), body.end());
    }
    if (text.empty()) return std::nullopt;
    Parameters list;
    for (const auto& [name, value] : OAURLEncodingAdditions::splitPairs(text, '&'))
        list.push_back(std::make_shared<OARequestParameter>(OAURLEncodingAdditions::URLDecodedString(name),
                                                            OAURLEncodingAdditions::URLDecodedString(value)));
    return list;
}

void setParameters(NSMutableURLRequest& request, const Parameters& parameters) {
    std::string joined;
    for (const auto& p : parameters) {
        if (!joined.empty()) joined += '&';
        joined += p->URLEncodedNameValuePair();
    }
    if (takesQuery(request)) {
        // If the rebuilt text is not a valid URL, the old URL stays. An empty list leaves the URL
        // ending in a bare "?".
        if (auto url = NSURL::URLWithString(OABaseAdditions::URLStringWithoutQuery(request.URL()) + "?" + joined))
            request.setURL(url);
    } else {
        request.setHTTPBody(Bytes(joined.begin(), joined.end()));
        // The length is the byte count of the joined text; for example, "a=1&b=2" gives "7".
        request.setValueForHTTPHeaderField(std::to_string(joined.size()), "Content-Length");
        request.setValueForHTTPHeaderField("application/x-www-form-urlencoded", "Content-Type");
    }
}

}  // namespace OAParameterAdditions
