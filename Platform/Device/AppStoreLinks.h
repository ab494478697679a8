// The application store's links to an application's pages, for handing to the
// store through URLOpener ("itms-apps" URLs). The identifier is the application's
// number in the store.
#pragma once

#include <string>

namespace AppStoreLinks {

// The application's page in the store.
std::string storePageURL(const std::string& appIdentifier);
// The store's page where the user rates and reviews the application.
std::string reviewPageURL(const std::string& appIdentifier);

}  // namespace AppStoreLinks
