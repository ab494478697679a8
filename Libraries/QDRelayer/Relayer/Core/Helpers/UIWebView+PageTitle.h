// The title of the page a web view shows, as the sharing screens put it in their bar.
#pragma once

#include <string>

class UIWebView;

namespace PageTitle {

// The result of evaluating "document.title" in the web view.
std::string pageTitle(UIWebView& webView);

}  // namespace PageTitle
