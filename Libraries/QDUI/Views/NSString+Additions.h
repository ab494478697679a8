// Text tests, and a guess of the encoding a URL query was written in.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Platform/Foundation/FoundationTypes.h"

namespace NSStringAdditions {

// "" for nil and for exactly "null" (so "NULL" stays); otherwise the text.
std::string rectifyString(const std::optional<std::string>& string);
// YES when nothing is left once white space and line breaks are trimmed at both ends.
bool isEmpty(std::string_view string);
// The candidate under which most keys of the query have a value that decodes (the
// first such candidate on a tie; callers pass UTF-8 first, GB 18030 second); 0 when no
// candidate decodes any. With no candidates, the UI defaults' encoding (QDGlobal).
NSStringEncoding encodingForQueryStringEncodingCandidates(std::string_view query,
                                                          const std::vector<NSStringEncoding>& candidates);

}  // namespace NSStringAdditions
