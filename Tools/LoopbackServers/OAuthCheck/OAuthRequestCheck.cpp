/*
 * Recomputes an OAuth 1.0 signature for a request received by the test HTTP server and compares it
 * with the one the request carries. The OAuth fields come from an Authorization header of the form
 * OAuth name="value", ..., or from the query when that header gives none. normalizedParameters()
 * builds the sorted parameter string, signatureBaseString() prefixes method and URL, and
 * expectedSignature() signs that with HMAC-SHA1 or returns the PLAINTEXT key.
 */
#include "Tools/LoopbackServers/OAuthCheck/OAuthRequestCheck.h"

#include <algorithm>
#include <vector>

#include "Platform/Foundation/Base64.h"
#include "Platform/Network/FormDataRequest.h"
#include "Platform/Security/Digest.h"

std::string OAuthRequestCheck::encoded(const std::string& text) { return FormDataRequest::encodeURLComponent(text); }

std::map<std::string, std::string> OAuthRequestCheck::authorizationFields(const std::string& header) {
    std::map<std::string, std::string> fields;
    // Any other scheme yields no fields, which makes oauthFields() fall back to the query items.
    if (header.rfind("OAuth ", 0) != 0) return fields;
    TestHTTPRequest holder;  // decodes a value as a query item
    size_t pos = 6;
    while (pos < header.size()) {
        size_t eq = header.find("=\"", pos);
        if (eq == std::string::npos) break;
        size_t end = header.find('"', eq + 2);
        if (end == std::string::npos) break;
        std::string name = header.substr(pos, eq - pos);
        while (!name.empty() && (name.front() == ' ' || name.front() == ',')) name.erase(0, 1);
        // Each value is decoded by parsing it as the only item of a query string.
        holder.query = "v=" + header.substr(eq + 2, end - eq - 2);
        fields[name] = holder.queryItem("v");
        pos = end + 1;
    }
    return fields;
}

std::map<std::string, std::string> OAuthRequestCheck::oauthFields(const TestHTTPRequest& request) {
    auto fields = authorizationFields(request.header("Authorization"));
    return fields.empty() ? request.queryItems() : fields;
}

std::string OAuthRequestCheck::normalizedParameters(const TestHTTPRequest& request,
                                                    const std::map<std::string, std::string>& oauth) {
    std::vector<std::string> pairs;
    for (const auto& [name, value] : oauth)
        if (name.rfind("oauth_", 0) == 0 && name != "oauth_signature") pairs.push_back(encoded(name) + "=" + encoded(value));
    TestHTTPRequest signedPart;
    // The query is signed only for GET and DELETE; other methods sign a form-encoded body instead.
    if (request.method == "GET" || request.method == "DELETE") signedPart.query = request.query;
    else if (request.header("Content-Type").rfind("application/x-www-form-urlencoded", 0) == 0) signedPart.query = request.body;
    for (const auto& [name, value] : signedPart.queryItems())
        if (name.rfind("oauth_", 0) != 0 || !oauth.count(name)) pairs.push_back(encoded(name) + "=" + encoded(value));
    for (const auto& part : request.multipartParts())
        if (!part.hasFileName) pairs.push_back(encoded(part.name) + "=" + encoded(part.data));
    // Sorting the encoded name=value strings orders by name, then by value.
    std::sort(pairs.begin(), pairs.end());
    std::string joined;
    for (const auto& pair : pairs) joined += (joined.empty() ? "" : "&") + pair;
    return joined;
}

std::string OAuthRequestCheck::signatureBaseString(const TestHTTPRequest& request,
                                                   const std::map<std::string, std::string>& oauth) {
    // The scheme is always http, and the host comes from the Host header.
    return request.method + "&" + encoded("http://" + request.header("Host") + request.path) + "&" +
           encoded(normalizedParameters(request, oauth));
}

std::string OAuthRequestCheck::expectedSignature(const TestHTTPRequest& request,
                                                 const std::map<std::string, std::string>& oauth,
                                                 const std::string& consumerSecret, const std::string& tokenSecret) {
    // Both secrets are encoded and joined by "&"; under PLAINTEXT this key is itself the
    // signature.
    std::string key = encoded(consumerSecret) + "&" + encoded(tokenSecret);
    auto method = oauth.find("oauth_signature_method");
    if (method != oauth.end() && method->second == "PLAINTEXT") return key;
    return Base64::encode(Digest::hmacSha1(key, signatureBaseString(request, oauth)));
}

bool OAuthRequestCheck::signatureMatches(const TestHTTPRequest& request, const std::map<std::string, std::string>& oauth,
                                         const std::string& consumerSecret, const std::string& tokenSecret) {
    auto signature = oauth.find("oauth_signature");
    // A request without oauth_signature never matches.
    return signature != oauth.end() && signature->second == expectedSignature(request, oauth, consumerSecret, tokenSecret);
}
