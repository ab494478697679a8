// A URL's query as a dictionary (the picture bubbles read "width" and "height" of it).
#pragma once

#include "Platform/Runtime/Value.h"

class NSURL;

namespace NSURLParameters {

// The query split at "&", each piece at "=": the first part is the key, the second the
// value, both with their percent escapes read as UTF-8 (a part whose escapes do not
// decode is kept as written); a piece without "=" is skipped, parts after the second are
// ignored and a later key replaces an earlier one. No query: an empty dictionary.
Dictionary queryParameyersDictionary(const NSURL& url);

}  // namespace NSURLParameters
