// Where the framework hands the URLs of tapped rows (linked items, accessory
// buttons): a handler the application's navigator installs, told the URL and the
// view the tap came from (the table). Without one a URL opens nothing.
#pragma once

#include <functional>
#include <string>

class UIView;

namespace URLNavigator {

using Handler = std::function<void(const std::string& url, UIView* sourceView)>;
void setOpenURLHandler(Handler handler);
// Hands the URL to the handler; NO when there is none or the URL is empty.
bool openURL(const std::string& url, UIView* sourceView = nullptr);

}  // namespace URLNavigator
