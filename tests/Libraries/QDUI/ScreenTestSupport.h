// What the tests of the base model and table screens share: the UI fixture plus a home
// of its own with its own URL cache and request queue, a loopback server, service
// errors of every kind, a model the test finishes and fails by hand, and the stand-in
// login gate registered as "QDXUserAuthorizer" (ScreenTestSupport.cpp).
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Libraries/QDSDK/Classes/QDErrorResponse.h"
#include "Libraries/QDSDK/Classes/QDSDKRequestModel.h"
#include "Libraries/QDSDK/Classes/VOX.h"
#include "Libraries/QDUI/Views/QDErrorView.h"
#include "Platform/Network/HTTPEngine.h"
#include "Platform/Network/URLCache.h"
#include "Platform/Storage/ApplicationEnvironment.h"
#include "Platform/Storage/TemporaryHome.h"
#include "Platform/TableFramework/Model/Model.h"
#include "Platform/TableFramework/Network/URLImageResponse.h"
#include "Platform/TableFramework/Network/URLRequestQueue.h"
#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UIImageView.h"
#include "Platform/UIKit/UILabel.h"
#include "QDUITestSupport.h"
#include "Support/TableFramework/HandDrivenModel.h"
#include "Tools/LoopbackServers/HTTPServer/TestHTTPServer.h"

// The login gate the base screens find by the name "QDXUserAuthorizer": it records
// every completion it is given and the login state at that moment.
struct ScreenTestLoginGate {
    static std::vector<std::function<void(bool)>>& completions();
    static std::vector<bool>& loggedInWhenAsked();
    static void reset();
};

// While alive, no class is registered as "QDXUserAuthorizer".
class ScreenTestLoginGateMissing {
public:
    ScreenTestLoginGateMissing();
    ~ScreenTestLoginGateMissing();
};

// A model the test drives: loadMore starts a load (recorded), finish and fail end it.
class ScreenTestModel : public HandDrivenModel {
public:
    std::vector<unsigned> policies;  // the cache policy of every load
    std::vector<bool> mores;         // its more flag
    int resets = 0;
    bool outdated = false;
    std::function<void()> onLoad;  // runs as a load starts

    bool isOutdated() const override { return outdated; }
    void loadMore(unsigned policy, bool more) override {
        policies.push_back(policy);
        mores.push_back(more);
        if (onLoad) onLoad();
        startLoad();
    }
    void reset() override {
        ++resets;
        loaded = false;
    }
    size_t loads() const { return policies.size(); }
};

// A service-request model the test drives the same way.
class ScreenTestServiceModel : public QDSDKRequestModel {
public:
    int loads = 0;
    std::shared_ptr<NSObject> request;

    void loadMore(unsigned, bool) override {
        ++loads;
        request = std::make_shared<NSObject>();
        requestDidStartLoad(request);
    }
    void finish() { requestDidFinishLoad(request); }
};

// What an error view shows: the picture's "bundle://" URL, the texts, the button's title.
struct ScreenTestErrorLook {
    std::string image, title, subtitle, button;
};

inline void expectErrorViewLook(const QDErrorView& view, const ScreenTestErrorLook& look) {
    EXPECT_EQ(view.imageView()->image(), URLImageResponse::cachedImageForURL(look.image));
    EXPECT_EQ(view.titleLabel()->text(), look.title);
    EXPECT_EQ(view.subtitleLabel()->text(), look.subtitle);
    ASSERT_TRUE(view.actionButton());
    EXPECT_EQ(view.actionButton()->titleForState(UIControlStateNormal), look.button);
}

class QDUIScreenTest : public QDUITest {
protected:
    TemporaryHome home;
    TestHTTPServer server;
    std::shared_ptr<URLCache> cache;
    std::shared_ptr<URLRequestQueue> queue;

    void SetUp() override {
        QDUITest::SetUp();
        cache = std::make_shared<URLCache>("ScreenTestURLCache");
        queue = std::make_shared<URLRequestQueue>();
        queue->setCache(cache);
        URLRequestQueue::setMainQueue(queue);
        ScreenTestLoginGate::reset();
    }
    void TearDown() override {
        window->setRootViewController(nullptr);
        queue->cancelAllRequests();
        NSRunLoop::mainRunLoop()->runUntil([] { return HTTPEngine::shared().activeTransferCount() == 0; }, 10);
        NSRunLoop::mainRunLoop()->runUntilIdle();
        URLRequestQueue::setMainQueue(nullptr);
        ScreenTestLoginGate::reset();
        VOX::clearSession();
        QDUITest::TearDown();
    }

    // Shows a controller as the key window's root.
    void show(const std::shared_ptr<UIViewController>& controller) {
        window->setRootViewController(controller);
        window->layoutIfNeeded();
        NSRunLoop::mainRunLoop()->runUntilIdle();
    }
    // Runs the main loop until the condition holds (network answers arrive in real time).
    bool runUntil(const std::function<bool()>& condition) { return NSRunLoop::mainRunLoop()->runUntil(condition, 10); }

    static void logIn() {
        VOX::setSession("screen-test-session");
        VOX::setWapSID("screen-test-sid");
        VOX::setUserNick("screen-test-nick");
    }

    // A service error with the code, msg and sub_msg given.
    static std::shared_ptr<QDErrorResponse> serviceError(const std::string& code, const std::string& msg,
                                                         std::optional<std::string> subMsg) {
        auto error = std::make_shared<QDErrorResponse>();
        error->setCode(Value(code));
        error->setMsg(msg);
        error->setSub_msg(std::move(subMsg));
        return error;
    }
    // What every transport failure of the service requests carries.
    static std::shared_ptr<QDErrorResponse> transportError() {
        return serviceError("httprequest-failed", QDErrorResponse::kNetworkErrorMessage, "HTTP/1.1 502 Bad Gateway");
    }
    static std::shared_ptr<NSError> plainError() { return NSError::make("ScreenTestDomain", 7, "broken"); }
};
