// Shared set-up of the account tests: the loopback gateway of tests/Support/Gateway,
// whose server also plays the open platform ("/router/rest", answers queued per
// method, read from the form) and the picture host (every path ending in a picture
// suffix answers a small PNG); builders of open-platform answers; and, for the screens
// and cells, the UI kit as the app runs it (fixed-metric text, a key window, the
// renderer, the app's pictures, hooks and style sheet, a URL cache of the test's own).
#pragma once

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "Libraries/QDUI/QDUIHooks.h"
#include "Libraries/QDUI/Views/QDXStyleSheet.h"
#include "Platform/CoreGraphics/CGImageDestination.h"
#include "Platform/Foundation/NSString.h"
#include "Platform/Network/URLCache.h"
#include "Platform/Renderer/LayerRenderer.h"
#include "Platform/Storage/NSBundle.h"
#include "Platform/TableFramework/Network/URLRequestQueue.h"
#include "Platform/UIKit/FixedMetricTextMeasurer.h"
#include "Platform/UIKit/UIApplication.h"
#include "Platform/UIKit/UIImage.h"
#include "Platform/UIKit/UIScreen.h"
#include "Platform/UIKit/UIViewController.h"
#include "Platform/UIKit/UIWindow.h"
#include "Support/Gateway/LoopbackGatewayTest.h"
#include "Support/QDUI/AppScreenLook.h"
#include "Support/QDUI/ScreenTestEnd.h"

namespace account_test {

using gateway_test::gatewayAnswer;
using gateway_test::openPlatformAnswer;
using test_support::json;

// The colour of the pictures the loopback picture host serves.
inline constexpr CGPixel kOrderPictureColour{40, 170, 60, 255};

// An open-platform refusal, with a sub-message when one is given.
inline std::string openPlatformError(const std::string& code, const std::string& subMsg = "") {
    std::string body = R"({"error_response":{"code":)" + code + R"(,"msg":"Remote service error")";
    if (!subMsg.empty()) body += R"(,"sub_code":"isv.failed","sub_msg":")" + subMsg + "\"";
    return body + "}}";
}

// The form fields of a request body in the order they were sent, decoded.
inline std::vector<std::pair<std::string, std::string>> orderedFormFields(const std::string& body) {
    auto decoded = [](std::string_view text) {
        return NSString::stringByReplacingPercentEscapesUsingEncoding(text, NSUTF8StringEncoding).value_or("");
    };
    std::vector<std::pair<std::string, std::string>> fields;
    for (size_t start = 0; start < body.size();) {
        size_t end = std::min(body.find('&', start), body.size());
        std::string_view pair = std::string_view(body).substr(start, end - start);
        size_t eq = pair.find('=');
        if (!pair.empty())
            fields.emplace_back(decoded(pair.substr(0, eq)), eq == std::string_view::npos ? "" : decoded(pair.substr(eq + 1)));
        start = end + 1;
    }
    return fields;
}

class AccountModelsTest : public gateway_test::LoopbackGatewayTest {
protected:
    void SetUp() override {
        LoopbackGatewayTest::SetUp();
        server.route("/router/rest", [this](const TestHTTPRequest& r) { return serve(r.formItems()["method"]); });
        server.setFallback([](const TestHTTPRequest& r) {
            if (!r.path.ends_with("_100x100.jpg")) return TestHTTPResponse::text("not here", 404);
            auto png = CGImageEncodePNG(*CGImage::createFilled(46, 46, kOrderPictureColour));
            return TestHTTPResponse::bytes(png.ok() ? std::string(png->begin(), png->end()) : std::string(),
                                           "image/png");
        });
    }

    // The open-platform requests for a method, in order.
    std::vector<TestHTTPRequest> sentTo(const std::string& method) {
        std::vector<TestHTTPRequest> out;
        for (auto& r : server.requests())
            if (r.path == "/router/rest" && r.formItems()["method"] == method) out.push_back(r);
        return out;
    }
    // A picture on the loopback picture host.
    std::string picture(const std::string& name) { return server.url("/pic/" + name + ".jpg"); }
};

// The same with the UI kit for screens and cells.
class AccountScreenTest : public AccountModelsTest {
protected:
    std::shared_ptr<UIWindow> window;
    std::shared_ptr<URLCache> cache;
    std::shared_ptr<URLRequestQueue> queue;

    void SetUp() override {
        AccountModelsTest::SetUp();
        TextMeasurer::setShared(std::make_shared<FixedMetricTextMeasurer>());
        UIApplication::sharedApplication()->resetForTesting();
        installAppScreenLook();
        cache = std::make_shared<URLCache>("AccountTestURLCache");
        queue = std::make_shared<URLRequestQueue>();
        queue->setCache(cache);
        URLRequestQueue::setMainQueue(queue);
        window = std::make_shared<UIWindow>();
        window->makeKeyAndVisible();
        main->runUntilIdle();
    }
    void TearDown() override {
        endScreenTest(*window, *queue);
        AccountModelsTest::TearDown();
    }

    // Shows a controller as the key window's root and lets it settle.
    void show(const std::shared_ptr<UIViewController>& controller) {
        window->setRootViewController(controller);
        window->layoutIfNeeded();
        main->runUntilIdle();
    }
    // Lays the window out and lets what is due run.
    void settle() {
        window->layoutIfNeeded();
        main->runUntilIdle();
    }
};

}  // namespace account_test
