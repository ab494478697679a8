// What the tests of the item page's rates and deal-records tabs share: the loopback
// gateway of tests/Support/Gateway (its server also plays the deal-record page, whose
// answers are queued under its path), a fresh application with a key window in
// landscape (no status bar), the fixed-metric measurer, the app's style sheet and
// pictures, and the screen shown as the window's root (recorded for orientation).
#pragma once

#include <memory>
#include <string>

#include "Libraries/QDCore/QDOrientation.h"
#include "Libraries/QDUI/QDUIHooks.h"
#include "Libraries/QDUI/Views/LoadingPromptTableViewCell.h"
#include "Libraries/QDUI/Views/QDXStyleSheet.h"
#include "Platform/Renderer/LayerRenderer.h"
#include "Platform/Storage/NSBundle.h"
#include "Platform/UIKit/FixedMetricTextMeasurer.h"
#include "Platform/UIKit/UIApplication.h"
#include "Platform/UIKit/UIImage.h"
#include "Platform/UIKit/UIScreen.h"
#include "Platform/UIKit/UITableView.h"
#include "Platform/UIKit/UIViewController.h"
#include "Platform/UIKit/UIWindow.h"
#include "Support/Gateway/LoopbackGatewayTest.h"
#include "Support/Renderer/RenderedView.h"

namespace item_tabs_test {

using gateway_test::gatewayAnswer;
using test_support::json;

inline constexpr const char* kDealRecordPath = "/json/show_buyer_list.htm";
inline constexpr const char* kDealSalt = "deal-salt-for-tests-0123456789ab";  // 32 characters
inline constexpr const char* kDealRefer = "https://a.m.test/deal_records.htm";

class ItemTabsTest : public gateway_test::LoopbackGatewayTest {
protected:
    std::shared_ptr<UIWindow> window;

    void SetUp() override {
        LoopbackGatewayTest::SetUp();
        TextMeasurer::setShared(std::make_shared<FixedMetricTextMeasurer>());
        auto app = UIApplication::sharedApplication();
        app->resetForTesting();
        LayerRenderer::install();
        UIScreen::mainScreen()->setScale(1);
        UIImage::setResourceDirectories({NSBundle::mainBundle()->resourcePath()});
        QDUIHooks::install();
        StyleSheet::setGlobalStyleSheet(std::make_shared<QDXStyleSheet>());
        app->setStatusBarHidden(true);
        app->setStatusBarOrientation(UIInterfaceOrientationLandscapeLeft);
        window = std::make_shared<UIWindow>();
        window->makeKeyAndVisible();
        Configuration::setOverride("itemDetail.dealRecordBaseURL", Value(server.origin()));
        Configuration::setOverride("itemDetail.dealRecordReferURL", Value(kDealRefer));
        Configuration::setOverride("secrets.dealRecordSigningSalt", Value(kDealSalt));
        server.route(kDealRecordPath, [this](const TestHTTPRequest&) { return serve(kDealRecordPath); });
        main->runUntilIdle();
    }

    void TearDown() override {
        window->setRootViewController(nullptr);
        QDOrientation::setRootViewController(nullptr);
        window->setHidden(true);
        main->runUntilIdle();
        UIApplication::sharedApplication()->resetForTesting();
        StyleSheet::setGlobalStyleSheet(nullptr);
        UIViewController::setSharedBehavior(nullptr);
        TextMeasurer::setShared(nullptr);
        LoopbackGatewayTest::TearDown();
    }

    // The screen as the window's root, appeared and laid out.
    void show(const std::shared_ptr<UIViewController>& screen) {
        QDOrientation::setRootViewController(screen);
        window->setRootViewController(screen);
        window->layoutIfNeeded();
        main->runUntilIdle();
    }

    // Runs the main loop until the model has ended one more load than at mark.
    bool loaded(size_t mark) { return runUntil([&] { return events->ended(mark); }); }

    // Scrolls the table to its end, so that its last row is shown.
    static void scrollToEnd(UITableView& table) {
        const int64_t rows = table.numberOfRowsInSection(0);
        if (rows > 0)
            table.scrollToRowAtIndexPathAtScrollPositionAnimated(NSIndexPath(0, rows - 1), UITableViewScrollPositionBottom,
                                                                 false);
        table.layoutIfNeeded();
    }

    // Whether the table's last row, scrolled into sight, is the loading row.
    static bool lastRowIsLoading(UITableView& table) {
        scrollToEnd(table);
        const int64_t rows = table.numberOfRowsInSection(0);
        return rows > 0 && std::dynamic_pointer_cast<LoadingPromptTableViewCell>(
                               table.cellForRowAtIndexPath(NSIndexPath(0, rows - 1))) != nullptr;
    }
    // Shows the loading row and waits for the page it asks for.
    void showLoadingRow(UITableView& table) {
        size_t mark = events->log.size();
        ASSERT_TRUE(lastRowIsLoading(table));
        ASSERT_TRUE(loaded(mark));
        main->runUntilIdle();
    }

    // Turns the whole application to the orientation.
    void rotateTo(UIInterfaceOrientation orientation) {
        ASSERT_TRUE(UIApplication::sharedApplication()->rotateToInterfaceOrientation(orientation));
        advance(0.4);
    }

    // The requests the server saw for a path, in order.
    std::vector<TestHTTPRequest> requestsTo(const std::string& path) const {
        std::vector<TestHTTPRequest> out;
        for (const auto& request : server.requests())
            if (request.path == path) out.push_back(request);
        return out;
    }
};

}  // namespace item_tabs_test
