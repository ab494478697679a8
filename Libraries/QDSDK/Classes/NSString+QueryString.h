// Conversions between URL queries and dictionaries of texts.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "Platform/Runtime/Value.h"

namespace QueryString {

// The query parameters of a URL: pieces of exactly one "=", key and value percent-decoded
// as UTF-8 (pairs that do not decode are skipped; a later key replaces an earlier one).
// nullopt when the text (trimmed) is no URL or has no or an empty query.
std::optional<Dictionary> queryParamsFromString(std::string_view urlText);
// key=value pairs in the dictionary's order joined with "&", keys and values
// percent-escaped as UTF-8 including the URL-reserved characters. A value that is
// not text is written as its description.
std::string queryStringFromParams(const Dictionary& params);
// The text percent-escaped as UTF-8 including the URL-reserved characters.
std::string stringForHttpRequest(std::string_view text);

}  // namespace QueryString
