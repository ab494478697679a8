/*
 * Reads a web view's page title by evaluating JavaScript in it.
 */
#include "Libraries/QDRelayer/Relayer/Core/Helpers/UIWebView+PageTitle.h"

#include "Platform/UIKit/UIWebView.h"

namespace PageTitle {

std::string pageTitle(UIWebView& webView) { return webView.stringByEvaluatingJavaScriptFromString("document.title"); }

}  // namespace PageTitle
