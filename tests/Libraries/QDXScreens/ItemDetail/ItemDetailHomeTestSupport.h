// What the item-detail home's tests share: the loopback gateway of tests/Support/Gateway,
// whose one server also plays the search site ("/search.htm"), the open platform
// ("/router/rest", answers per method) and the picture host ("/pic/..."); the UI kit as
// the screens have it (key window in landscape, fixed metrics, the app's hooks, sheet
// and pictures, renderer) with a URL request queue of its own; and a recording item
// page registered under the name the home makes its pages by. Pages log their
// appearance calls, activity and page-tracking enters and leaves into one log.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "Libraries/QDCore/QDOrientation.h"
#include "Libraries/QDSDK/Classes/Models/QDWapItem.h"
#include "Libraries/QDSDK/Classes/UserTrack/UIViewController+QDUserTrack.h"
#include "Libraries/QDUI/ContainerTestSupport.h"
#include "Libraries/QDXScreens/ItemDetail/QDXItemDetailHomeController.h"
#include "Libraries/QDXScreens/ItemDetail/QDXItemDetailPage.h"
#include "Libraries/QDXScreens/Search/QDKAPIItemSearchModel.h"
#include "Platform/CoreGraphics/CGImage.h"
#include "Platform/CoreGraphics/CGImageDestination.h"
#include "Platform/Network/URLCache.h"
#include "Platform/TableFramework/Network/URLRequestQueue.h"
#include "Platform/UIKit/FixedMetricTextMeasurer.h"
#include "Platform/UIKit/UIApplication.h"
#include "Platform/UIKit/UIColor.h"
#include "Platform/UIKit/UITouchInjector.h"
#include "Platform/UIKit/UIWindow.h"
#include "Support/Gateway/LoopbackGatewayTest.h"
#include "Support/QDUI/AppScreenLook.h"
#include "Support/QDUI/ScreenTestEnd.h"
#include "Support/Renderer/RenderedView.h"

namespace item_home_stand_in {

// The item page stand-in: made by name with the home's two initialisers, logging into
// the log the test installs. It takes the page's name only while a test asks for it
// (useRecordingItemPage); otherwise the name is the library's page.
class QDXItemDetailSplitViewController : public UIViewController, public QDXItemDetailPage, public QDUserTrackPage {
    QD_CLASS(QDXItemDetailSplitViewController, UIViewController)
public:
    static inline std::shared_ptr<container_test::ContainerLog> log;
    static inline int made = 0;
    std::string name;
    std::shared_ptr<QDWapItem> wapItem;

    static std::shared_ptr<QDXItemDetailSplitViewController> initWithItemId(const std::string& itemId) {
        auto page = std::make_shared<QDXItemDetailSplitViewController>();
        page->name = itemId;
        ++made;
        return page;
    }
    static std::shared_ptr<QDXItemDetailSplitViewController> initWithWapItem(const std::shared_ptr<QDWapItem>& item) {
        auto page = std::make_shared<QDXItemDetailSplitViewController>();
        page->wapItem = item;
        page->name = item && item->item_id ? *item->item_id : "?";
        ++made;
        return page;
    }

    void loadView() override {
        auto view = std::make_shared<UIView>(CGRectMake(0, 0, 100, 100));
        view->setBackgroundColor(UIColor::whiteColor());
        setView(view);
    }
    void viewWillAppear(bool) override { add("will-appear"); }
    void viewDidAppear(bool) override { add("did-appear"); }
    void viewWillDisappear(bool) override { add("will-disappear"); }
    void becomeActive() override { add("active"); }
    void becomeInactive() override { add("inactive"); }
    bool refusesToTurn = false;
    bool shouldAutorotateToInterfaceOrientation(UIInterfaceOrientation) const override { return !refusesToTurn; }
    void willRotateToInterfaceOrientationDuration(UIInterfaceOrientation, double) override { add("will-rotate"); }
    void didRotateFromInterfaceOrientation(UIInterfaceOrientation) override { add("did-rotate"); }

    Value dataForUserTrack() const override {
        if (log) log->pageDataAsked(name);
        return Value::dictionary({{"_pageName_", Value("Item" + name)}});
    }
    bool userTrackManually() const override {
        if (log) log->pageCalled(name);
        return false;
    }

private:
    void add(const std::string& what) {
        if (log) log->add(what + " " + name);
    }
};

}  // namespace item_home_stand_in

using RecordingItemPage = item_home_stand_in::QDXItemDetailSplitViewController;

namespace itemdetail_home_test {
// The page name belongs to the recording page until useLibraryItemPage.
void useRecordingItemPage();
void useLibraryItemPage();
}  // namespace itemdetail_home_test

// An item search model that records every load:more: it is asked (then loads as usual).
class HomeTestSearchModel : public QDKAPIItemSearchModel {
public:
    std::vector<std::pair<unsigned, bool>> asked;
    void loadMore(unsigned cachePolicy, bool more) override {
        asked.emplace_back(cachePolicy, more);
        QDKAPIItemSearchModel::loadMore(cachePolicy, more);
    }
};

namespace itemdetail_home_test {

using gateway_test::gatewayAnswer;
using test_support::json;

inline constexpr CGPixel kHomePictureColour{40, 120, 220, 255};

// A page of the search site: count items numbered from first, with pictures.
inline std::string searchPage(size_t first, size_t count, const std::string& total) {
    std::string items;
    for (size_t i = 0; i < count; ++i) {
        const std::string n = std::to_string(first + i);
        items += (i ? "," : "") + std::string(R"({"item_id":")") + n + R"(","title":"t)" + n +
                 R"(","price":")" + n + R"(.50","pic_url":"PICHOST/pic/)" + n + R"(.jpg_310x310.jpg"})";
    }
    return R"({"totalResults":")" + total + R"(","itemsArray":[)" + items + "]}";
}

class ItemDetailHomeTest : public gateway_test::LoopbackGatewayTest {
protected:
    std::shared_ptr<UIWindow> window;
    std::shared_ptr<URLRequestQueue> queue;
    std::shared_ptr<container_test::ContainerLog> log = std::make_shared<container_test::ContainerLog>();
    std::map<std::string, std::function<std::string(const std::map<std::string, std::string>&)>> openPlatform;

    void SetUp() override {
        LoopbackGatewayTest::SetUp();
        Configuration::setOverride("serviceClient.mobileSearchHost", Value("127.0.0.1:" + std::to_string(server.port())));
        server.route("/search.htm", [this](const TestHTTPRequest&) {
            TestHTTPResponse response = serve("/search.htm");
            return response;
        });
        server.route("/router/rest", [this](const TestHTTPRequest& r) {
            auto form = r.formItems();
            std::function<std::string(const std::map<std::string, std::string>&)> answer;
            {
                std::lock_guard<std::mutex> lock(mutex);
                auto found = openPlatform.find(form["method"]);
                if (found != openPlatform.end()) answer = found->second;
            }
            return TestHTTPResponse::json(answer ? answer(form) : R"({"error_response":{"code":99}})");
        });
        server.setFallback([](const TestHTTPRequest& r) {
            if (r.path.rfind("/pic/", 0) != 0) return TestHTTPResponse::text("no such page", 404);
            auto png = CGImageEncodePNG(*CGImage::createFilled(16, 16, kHomePictureColour));
            return TestHTTPResponse::bytes(png.ok() ? std::string(png->begin(), png->end()) : std::string(),
                                           "image/png");
        });
        TextMeasurer::setShared(std::make_shared<FixedMetricTextMeasurer>());
        UIApplication::sharedApplication()->resetForTesting();
        UIApplication::sharedApplication()->setStatusBarHidden(true);
        UIApplication::sharedApplication()->setStatusBarOrientation(UIInterfaceOrientationLandscapeLeft);
        installAppScreenLook();
        queue = std::make_shared<URLRequestQueue>();
        queue->setCache(std::make_shared<URLCache>("ItemDetailHomeTestCache"));
        URLRequestQueue::setMainQueue(queue);
        window = std::make_shared<UIWindow>();
        window->makeKeyAndVisible();
        QDOrientation::setRootViewController(std::make_shared<UIViewController>());
        useRecordingItemPage();
        RecordingItemPage::log = log;
        RecordingItemPage::made = 0;
        main->runUntilIdle();
    }

    void TearDown() override {
        QDOrientation::setRootViewController(nullptr);
        RecordingItemPage::log = nullptr;
        useLibraryItemPage();
        server.releaseStalled();
        endScreenTest(*window, *queue);
        LoopbackGatewayTest::TearDown();
    }

    // The search page with the server's own address as the picture host.
    std::string page(size_t first, size_t count, const std::string& total) {
        std::string text = searchPage(first, count, total);
        for (size_t at; (at = text.find("PICHOST")) != std::string::npos;) text.replace(at, 7, server.origin());
        return text;
    }

    // An item search model with its first page of count items loaded (total as given).
    std::shared_ptr<HomeTestSearchModel> loadedSearch(size_t count, const std::string& total) {
        serveInTurn("/search.htm", {page(0, count, total)});
        auto model = std::make_shared<HomeTestSearchModel>();
        model->searchRequest()->setKeyword(std::string("连衣裙"));
        model->addDelegate(events);
        EXPECT_TRUE(load([&] { model->loadMore(URLRequestCachePolicyDefault, true); },
                         [&] { return !model->searchRequest()->isRunning(); }));
        model->asked.clear();
        return model;
    }

    // The home as the window's root, appeared and laid out.
    void show(const std::shared_ptr<UIViewController>& controller) {
        QDOrientation::setRootViewController(controller);
        window->setRootViewController(controller);
        window->layoutIfNeeded();
        main->runUntilIdle();
    }

    // The paging scroll view's overscroll past the last page.
    static double overscroll(const std::shared_ptr<QDXItemDetailHomeController>& home) {
        auto scroll = home->detailScrollView();
        return scroll->contentOffset().x - (scroll->contentSize().width - scroll->bounds().size.width);
    }

    // A point of the home's view in the window (whose space is portrait while the
    // screen is in landscape).
    CGPoint inWindow(const std::shared_ptr<QDXItemDetailHomeController>& home, CGPoint point) const {
        return home->view()->convertPointToView(point, window.get());
    }
    // The middle of the home's view, in its own space.
    static CGPoint middle(const std::shared_ptr<QDXItemDetailHomeController>& home) {
        const CGSize size = home->view()->bounds().size;
        return CGPointMake(size.width / 2, size.height / 2);
    }
    // A finger down in the middle of the home (the point is kept in the home's space).
    std::shared_ptr<UITouch> fingerDown(const std::shared_ptr<QDXItemDetailHomeController>& home, CGPoint& finger) {
        finger = middle(home);
        return UITouchInjector::touchDown(window, inWindow(home, finger));
    }
    // Moves a held touch left until the overscroll reaches at least the distance, or
    // right until it falls to at most it.
    void pullTo(const std::shared_ptr<QDXItemDetailHomeController>& home, const std::shared_ptr<UITouch>& touch,
                CGPoint& finger, double distance) {
        const bool further = overscroll(home) < distance;
        for (int step = 0; step < 400; ++step) {
            if (further ? overscroll(home) >= distance : overscroll(home) <= distance) return;
            finger.x += further ? -4 : 4;
            advance(0.01);
            UITouchInjector::touchMove(touch, inWindow(home, finger));
            main->runUntilIdle();
        }
    }

    // Pulls the last page 120 points further and lets go: no sign shows and nothing is asked.
    void expectNoSignWhenPulled(const std::shared_ptr<QDXItemDetailHomeController>& home) {
        const size_t requests = server.requestCount();
        CGPoint finger;
        auto touch = fingerDown(home, finger);
        pullTo(home, touch, finger, 120);
        EXPECT_GE(overscroll(home), 120);
        EXPECT_EQ(home->loadMoreIndicator(), nullptr);
        UITouchInjector::touchUp(touch, inWindow(home, finger));
        advance(1);
        EXPECT_EQ(server.requestCount(), requests);
    }
};

}  // namespace itemdetail_home_test
