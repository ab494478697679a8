// Where the framework hands the URLs of tapped rows (linked items, accessory
// buttons): a handler the application's navigator installs. Without one a URL
// opens nothing.
#pragma once

#include <functional>
#include <string>

namespace URLNavigator {

using Handler = std::function<void(const std::string& url)>;
void setOpenURLHandler(Handler handler);
// Hands the URL to the handler; NO when there is none or the URL is empty.
bool openURL(const std::string& url);

}  // namespace URLNavigator
