/*
 * Passes the key as its own fallback value, and returns it unchanged when there is no main bundle.
 */
#include "Platform/TableFramework/TableFrameworkStrings.h"

#include "Platform/Storage/NSBundle.h"

namespace TableFrameworkStrings {

std::string localizedString(const std::string& key) {
    auto bundle = NSBundle::mainBundle();
    if (!bundle) return key;
    return bundle->localizedStringForKeyValueTable(key, key, "TableFramework");
}

}  // namespace TableFrameworkStrings
