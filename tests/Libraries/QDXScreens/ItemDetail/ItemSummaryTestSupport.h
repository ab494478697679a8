// What the item summary view tests share: the UI framework's set-up (fixed-metric
// measurer, virtual clock, key window, app style sheet and pictures, renderer), a
// home of its own, a device clock the virtual one drives (so the server time is
// pinned), a loopback picture server answering every path with a plain picture and
// recording the paths asked, and item-detail models parsed from JSON.
#pragma once

#include <memory>
#include <string>

#include "ItemDetailTestSupport.h"
#include "Libraries/QDSDK/Classes/QDSDKTestSupport.h"
#include "Libraries/QDUI/QDUITestSupport.h"
#include "Libraries/QDUtility/Plist.h"
#include "Libraries/QDUtility/UIDeviceHardware.h"
#include "Libraries/QDXScreens/ItemDetail/QDKapiItemDetailModel.h"
#include "Platform/CoreGraphics/CGImage.h"
#include "Platform/CoreGraphics/CGImageDestination.h"
#include "Platform/Foundation/NSDate.h"
#include "Platform/Network/HTTPEngine.h"
#include "Platform/Network/URLCache.h"
#include "Platform/Storage/Configuration.h"
#include "Platform/Storage/TemporaryHome.h"
#include "Platform/TableFramework/Network/URLRequestQueue.h"
#include "Support/Renderer/RenderedView.h"
#include "Tools/LoopbackServers/HTTPServer/TestHTTPServer.h"

namespace item_summary_test {

using itemdetail_test::json;

inline constexpr CGPixel kSummaryPictureBlue{40, 80, 220, 255};

class ItemSummaryViewsTest : public QDUITest {
protected:
    std::unique_ptr<TemporaryHome> home;
    TestHTTPServer server;
    std::shared_ptr<URLRequestQueue> queue;

    void SetUp() override {
        QDUITest::SetUp();
        home = std::make_unique<TemporaryHome>();
        NSDateSetClock(&qdsdk_test::virtualWallClock);
        VOX::setServerTimeOffset(0);
        // The usage tracker's uploads go nowhere.
        Configuration::setOverride("serviceClient.gatewayURL", Value("http://127.0.0.1:9"));
        Configuration::setOverride("itemDetail.itemWebURL", Value("https://item.test"));
        queue = std::make_shared<URLRequestQueue>();
        queue->setCache(std::make_shared<URLCache>("ItemSummaryTestCache"));
        URLRequestQueue::setMainQueue(queue);
        server.setFallback([](const TestHTTPRequest&) {
            auto bytes = CGImageEncodePNG(*CGImage::createFilled(40, 40, kSummaryPictureBlue));
            return TestHTTPResponse::bytes(bytes.ok() ? std::string(bytes->begin(), bytes->end()) : std::string(),
                                           "image/png");
        });
        Plist::instance()->setRetinaDisplay(false);
        UIDeviceHardware::setRetinaDisplayForTesting(false);
    }

    void TearDown() override {
        Plist::instance()->setRetinaDisplay(false);
        UIDeviceHardware::setRetinaDisplayForTesting(std::nullopt);
        window->setRootViewController(nullptr);
        queue->cancelAllRequests();
        server.releaseStalled();
        NSRunLoop::mainRunLoop()->runUntil([] { return HTTPEngine::shared().activeTransferCount() == 0; }, 10);
        NSRunLoop::mainRunLoop()->runUntilIdle();
        URLRequestQueue::setMainQueue(nullptr);
        QDUITest::TearDown();
        VOX::setServerTimeOffset(0);
        NSDateSetClock(nullptr);
        Configuration::clearOverrides();
        home.reset();
    }

    // A model as a loaded detail answer makes it.
    static std::shared_ptr<QDKapiItemDetailModel> parsedItem(const std::string& data, const std::string& itemId = "42") {
        auto model = std::make_shared<QDKapiItemDetailModel>(itemId);
        model->itemDetailRequestDidSucceed(json(data));
        return model;
    }
    std::string pictureURL(const std::string& name) const { return server.origin() + "/" + name; }
    // Runs the main loop until the condition holds (the picture server answers in real time).
    bool runUntil(const std::function<bool()>& condition) { return NSRunLoop::mainRunLoop()->runUntil(condition, 10); }
    bool requested(const std::string& path) {
        for (const auto& r : server.requests())
            if (r.path == path) return true;
        return false;
    }
};

}  // namespace item_summary_test
