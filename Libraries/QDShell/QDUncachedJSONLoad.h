// The shell's small JSON documents (app configuration, version check) are loaded the same
// way: one GET at a time, past the URL cache (neither read nor written), as raw bytes,
// and accepted only when they are a JSON object in UTF-8.
#pragma once

#include <string>

#include "Platform/Runtime/Value.h"

class URLRequest;
class URLRequestModel;

namespace QDUncachedJSONLoad {

// Cancels the model's load still running, then sends a GET of the URL with the model as
// delegate, cache policy none, expiration age 0 and a raw-data response.
void start(URLRequestModel& model, const std::string& url);
// The finished request's answer when it is a JSON object; nil otherwise.
Value answerObject(const URLRequest& request);

}  // namespace QDUncachedJSONLoad
