// What the tests of the page kit's views share: the UI fixture (virtual clock, fixed-metric
// text, a key window, the renderer), the page kit's bundle, a loopback server with a URL
// cache and request queue of the test's own, a navigator that records the URL actions it
// is given, and host hooks that record what they are asked.
#pragma once

#include <fstream>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "Libraries/QDPageKit/QDPageKitHelper.h"
#include "Libraries/QDPageKit/QDViewItemAttributeSetter.h"
#include "Libraries/QDShell/QDUINavigator.h"
#include "Libraries/QDShell/QDURLAction.h"
#include "Libraries/QDUI/QDUITestSupport.h"
#include "PageKitTestSupport.h"
#include "Platform/CoreGraphics/CGImage.h"
#include "Platform/Network/HTTPEngine.h"
#include "Platform/Network/URLCache.h"
#include "Platform/TableFramework/Network/URLRequestQueue.h"
#include "Platform/UIKit/UIColor.h"
#include "Platform/UIKit/UIImage.h"
#include "Support/Renderer/RenderedView.h"
#include "Tools/LoopbackServers/HTTPServer/TestHTTPServer.h"

// Keeps every URL action instead of opening it.
class PageKitRecordingNavigator : public QDUINavigator {
public:
    std::vector<std::shared_ptr<QDURLAction>> opened;
    bool openURLAction(const std::shared_ptr<QDURLAction>& action) override {
        opened.push_back(action);
        return true;
    }
};

// Records the hooks' calls; answers extraInfo for every item.
class PageKitRecordingHelper : public QDPageKitHelper {
public:
    std::vector<std::pair<std::shared_ptr<NSObject>, std::shared_ptr<NSObject>>> logins;  // target, item
    std::vector<std::shared_ptr<NSObject>> tracked;
    std::vector<std::pair<std::shared_ptr<NSObject>, std::shared_ptr<UIView>>> extraInfoAsked;
    Value extraInfo;

    void loginWithTargetPageItem(const std::shared_ptr<NSObject>& target, const std::shared_ptr<NSObject>& item) override {
        logins.emplace_back(target, item);
    }
    Value extraInfoForPageItemSourceView(const std::shared_ptr<NSObject>& item,
                                         const std::shared_ptr<UIView>& view) override {
        extraInfoAsked.emplace_back(item, view);
        return extraInfo;
    }
    void trackPageItem(const std::shared_ptr<NSObject>& item) override { tracked.push_back(item); }
};

class PageKitViewTest : public QDUITest {
protected:
    static constexpr CGPixel kPagePictureColour{220, 40, 60, 255};
    static constexpr CGPixel kPageWhite{255, 255, 255, 255};

    TemporaryHome home;
    PageKitTestBundle bundle;
    TestHTTPServer server;
    std::shared_ptr<URLCache> cache;
    std::shared_ptr<URLRequestQueue> queue;
    std::shared_ptr<PageKitRecordingNavigator> navigator = std::make_shared<PageKitRecordingNavigator>();
    std::shared_ptr<PageKitRecordingHelper> hooks = std::make_shared<PageKitRecordingHelper>();

    void SetUp() override {
        QDUITest::SetUp();
        bundle.setUp(home);
        cache = std::make_shared<URLCache>("PageKitViewTestURLCache");
        queue = std::make_shared<URLRequestQueue>();
        queue->setCache(cache);
        URLRequestQueue::setMainQueue(queue);
        QDUINavigator::setNavigator(navigator);
        // A picture the loopback server serves, 8 × 8 of one colour.
        server.route("/picture.png", [](const TestHTTPRequest&) {
            auto image = UIImage::imageWithCGImage(CGImage::createFilled(8, 8, kPagePictureColour));
            auto png = UIImagePNGRepresentation(image.get());
            return TestHTTPResponse::bytes(std::string(png->begin(), png->end()), "image/png");
        });
    }
    void TearDown() override {
        window->setRootViewController(nullptr);
        for (auto subviews = window->subviews(); auto& subview : subviews) subview->removeFromSuperview();
        queue->cancelAllRequests();
        NSRunLoop::mainRunLoop()->runUntil([] { return HTTPEngine::shared().activeTransferCount() == 0; }, 10);
        NSRunLoop::mainRunLoop()->runUntilIdle();
        URLRequestQueue::setMainQueue(nullptr);
        QDUINavigator::setNavigator(nullptr);
        QDPageKitHelper::setDefaultHelper(nullptr);
        QDViewItemAttributeSetter::removeAllAttributeSettersForTesting();
        server.stop();
        bundle.tearDown();
        QDUITest::TearDown();
    }

    // Runs the main loop until the condition holds (loopback answers arrive in real time).
    bool runUntil(const std::function<bool()>& condition) { return NSRunLoop::mainRunLoop()->runUntil(condition, 10); }

    // An 8 × 8 picture of the colour written into the bundle; answers its "bundle://" URL.
    static std::string bundlePicture(const std::string& name, CGPixel colour) {
        auto image = UIImage::imageWithCGImage(CGImage::createFilled(8, 8, colour));
        auto png = UIImagePNGRepresentation(image.get());
        std::ofstream(ApplicationEnvironment::resourcesDirectory() + "/" + name, std::ios::binary)
            .write(reinterpret_cast<const char*>(png->data()), std::streamsize(png->size()));
        return "bundle://" + name;
    }

    // A view of a size in the window, white, for views under test.
    std::shared_ptr<UIView> stage(CGSize size) {
        auto view = std::make_shared<UIView>(CGRectMake(0, 0, size.width, size.height));
        view->setBackgroundColor(UIColor::whiteColor());
        window->addSubview(view);
        return view;
    }
};
