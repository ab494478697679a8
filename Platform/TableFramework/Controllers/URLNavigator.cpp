#include "Platform/TableFramework/Controllers/URLNavigator.h"

namespace URLNavigator {

namespace {
Handler& slot() {
    static Handler handler;
    return handler;
}
}  // namespace

void setOpenURLHandler(Handler handler) { slot() = std::move(handler); }

bool openURL(const std::string& url, UIView* sourceView) {
    Handler handler = slot();  // a handler may replace itself while it runs
    if (!handler || url.empty()) return false;
    handler(url, sourceView);
    return true;
}

}  // namespace URLNavigator
