// What the detail tab's tests share: the buy panel's set-up (loopback gateway, key window
// in landscape, the login gate and order screen stand-ins) with the open platform played
// by the same server ("/router/rest", answers queued per method), item answers, and a
// navigator that records what it is asked to open.
#pragma once

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "BuyPanelTestSupport.h"
#include "Libraries/QDShell/QDUINavigator.h"
#include "Libraries/QDShell/QDURLAction.h"
#include "Platform/RunLoop/NSRunLoop.h"
#include "Platform/UIKit/UIWebView.h"

namespace detail_screen_test {

using buy_panel_test::gatewayAnswer;
using test_support::json;

inline constexpr const char* kDescMethod = "quenda.item.get";
inline constexpr const char* kJoinMethod = "quenda.bee.group.join";

// An open-platform answer: the method's response object ("quenda.a.b" -> "a_b_response").
inline std::string descPlatformAnswer(const std::string& method, const std::string& payload) {
    std::string key = method.rfind("quenda.", 0) == 0 ? method.substr(7) : method;
    std::replace(key.begin(), key.end(), '.', '_');
    return R"({")" + key + R"(_response":)" + payload + "}";
}
inline std::string descAnswer(const std::string& desc) {
    return descPlatformAnswer(kDescMethod, R"({"item":{"num_iid":42,"desc":)" + desc + "}}");
}

// A navigator that opens nothing and keeps the actions.
class RecordingDetailNavigator : public QDUINavigator {
public:
    std::vector<std::shared_ptr<QDURLAction>> opened;
    bool openURLAction(const std::shared_ptr<QDURLAction>& action) override {
        opened.push_back(action);
        return true;
    }
};

class DetailScreenTest : public buy_panel_test::BuyPanelTest {
protected:
    void SetUp() override {
        BuyPanelTest::SetUp();
        server.route("/router/rest", [this](const TestHTTPRequest& r) { return serve(r.formItems()["method"]); });
    }

    // Runs the main loop until the web view has finished loading a page whose body is the
    // markup (the web engine keeps real time; bounded).
    static bool waitForBody(UIWebView& web, const std::string& body) {
        return NSRunLoop::mainRunLoop()->runUntil(
            [&] {
                return !web.isLoading() && !web.pageHTML().empty() &&
                       web.stringByEvaluatingJavaScriptFromString("document.body?document.body.innerHTML:''") == body;
            },
            30);
    }

    // The open-platform requests of a method, in order.
    std::vector<TestHTTPRequest> platformRequests(const std::string& method) const {
        std::vector<TestHTTPRequest> out;
        for (const auto& r : server.requests())
            if (r.path == "/router/rest" && r.formItems()["method"] == method) out.push_back(r);
        return out;
    }
};

}  // namespace detail_screen_test
