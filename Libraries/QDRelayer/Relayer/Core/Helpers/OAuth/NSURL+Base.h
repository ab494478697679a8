// The address of a URL without its query.
#pragma once

#include <memory>
#include <string>

class NSURL;

namespace OABaseAdditions {

// The absolute URL text up to the first "?" (all of it when there is none; "" for no URL).
std::string URLStringWithoutQuery(const std::shared_ptr<NSURL>& url);

}  // namespace OABaseAdditions
