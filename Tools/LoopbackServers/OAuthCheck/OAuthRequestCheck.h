// What an OAuth 1.0 service checks of a request, for loopback servers that play one
// (the local marketplace's microblog sites, the sharing tests):
//
//   auto oauth = OAuthRequestCheck::oauthFields(request);        // header, else query
//   if (!OAuthRequestCheck::signatureMatches(request, oauth, consumerSecret, tokenSecret)) ...
//
// The signature is recomputed as the services verify it: HMAC-SHA1 (or PLAINTEXT) over
// the method, "http://" + Host + path, and the pairs of the oauth_ fields (but the
// signature), the query of a GET or DELETE, the fields of a URL-encoded form body and
// the text parts (not the files) of a multipart body, each pair percent-encoded and the
// pairs sorted as whole texts.
#pragma once

#include <map>
#include <string>

#include "Tools/LoopbackServers/HTTPServer/TestHTTPServer.h"

namespace OAuthRequestCheck {

// Percent-encoding as OAuth signs: everything but letters, digits and "-._~".
std::string encoded(const std::string& text);
// The fields of an "Authorization: OAuth a="b", c="d"" header, values percent-decoded;
// empty when the header is no OAuth header.
std::map<std::string, std::string> authorizationFields(const std::string& header);
// The OAuth fields of the request: its Authorization header, else its query.
std::map<std::string, std::string> oauthFields(const TestHTTPRequest& request);
// The pairs the signature covers, sorted and joined with "&".
std::string normalizedParameters(const TestHTTPRequest& request, const std::map<std::string, std::string>& oauth);
std::string signatureBaseString(const TestHTTPRequest& request, const std::map<std::string, std::string>& oauth);
// The signature the service expects for these secrets (the token's is "" without one).
std::string expectedSignature(const TestHTTPRequest& request, const std::map<std::string, std::string>& oauth,
                              const std::string& consumerSecret, const std::string& tokenSecret);
bool signatureMatches(const TestHTTPRequest& request, const std::map<std::string, std::string>& oauth,
                      const std::string& consumerSecret, const std::string& tokenSecret);

}  // namespace OAuthRequestCheck
