// The table framework's own texts, looked up in the main bundle's strings table
// "TableFramework" (TableFramework.strings among the resources); a key without a
// translation answers the key itself.
#pragma once

#include <string>

namespace TableFrameworkStrings {

std::string localizedString(const std::string& key);

}  // namespace TableFrameworkStrings
