// What the browsing history screen tests share: the screen made by name as the root of
// a navigation stack inside a root container standing in for the main screen (in the
// key window, landscape, no status bar, recorded as the root for orientation), a home
// of its own for the user defaults and the usage tracker, a loopback picture server
// answering every "..._160x160.jpg" with a plain picture, and records for the store.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "Libraries/QDCore/QDOrientation.h"
#include "Libraries/QDUI/Controllers/QDContainerViewController.h"
#include "Libraries/QDUI/Controllers/QDNavigationController.h"
#include "Libraries/QDUI/Controllers/UIViewController+QDAdditions.h"
#include "Libraries/QDUI/QDUITestSupport.h"
#include "Libraries/QDXScreens/Account/QDBrowsingHistoryItemView.h"
#include "Libraries/QDXScreens/Account/QDXBrowsingHistoryHelper.h"
#include "Libraries/QDXScreens/Account/QDXBrowsingHistoryTableViewCell.h"
#include "Libraries/QDXScreens/Account/QDXBrowsingHistoryTypeCell.h"
#include "Libraries/QDXScreens/Account/QDXBrowsingHistoryViewController.h"
#include "Platform/CoreGraphics/CGImage.h"
#include "Platform/CoreGraphics/CGImageDestination.h"
#include "Platform/Network/HTTPEngine.h"
#include "Platform/Network/URLCache.h"
#include "Platform/Storage/Configuration.h"
#include "Platform/Storage/TemporaryHome.h"
#include "Platform/TableFramework/Network/URLRequestQueue.h"
#include "Platform/TableFramework/Views/RemoteImageView.h"
#include "Platform/UIKit/UIImageView.h"
#include "Platform/UIKit/UILabel.h"
#include "Platform/UIKit/UITableView.h"
#include "Tools/LoopbackServers/HTTPServer/TestHTTPServer.h"

namespace browsing_history_test {

// The main screen: a root container whose content is one navigation stack, passing its
// appearance and rotation calls on to it.
class HistoryTestMainScreen : public QDContainerViewController {
public:
    explicit HistoryTestMainScreen(std::shared_ptr<QDNavigationController> navigation)
        : navigation(std::move(navigation)) {}
    std::shared_ptr<QDNavigationController> navigation;

    void viewDidLoad() override {
        QDContainerViewController::viewDidLoad();
        auto content = navigation->view();
        content->setFrame(view()->bounds());
        content->setAutoresizingMask(UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight);
        view()->insertSubviewAtIndex(content, 0);
        UIViewControllerQDAdditions::addQdChildViewController(*this, navigation);
    }
    void viewWillAppear(bool animated) override {
        QDContainerViewController::viewWillAppear(animated);
        navigation->viewWillAppear(animated);
    }
    void viewDidAppear(bool animated) override {
        QDContainerViewController::viewDidAppear(animated);
        navigation->viewDidAppear(animated);
    }
    void willAnimateRotationToInterfaceOrientationDuration(UIInterfaceOrientation o, double duration) override {
        QDContainerViewController::willAnimateRotationToInterfaceOrientationDuration(o, duration);
        navigation->willAnimateRotationToInterfaceOrientationDuration(o, duration);
    }
};

inline const CGPixel kHistoryPictureRed{220, 40, 40, 255};

class BrowsingHistoryScreenTest : public QDUITest {
protected:
    void SetUp() override {
        QDUITest::SetUp();
        home = std::make_unique<TemporaryHome>();
        // The usage tracker's uploads go nowhere.
        Configuration::setOverride("serviceClient.gatewayURL", Value("http://127.0.0.1:9"));
        queue = std::make_shared<URLRequestQueue>();
        queue->setCache(std::make_shared<URLCache>("BrowsingHistoryTestCache"));
        URLRequestQueue::setMainQueue(queue);
        server.setFallback([](const TestHTTPRequest&) {
            auto bytes = CGImageEncodePNG(*CGImage::createFilled(160, 160, kHistoryPictureRed));
            return TestHTTPResponse::bytes(bytes.ok() ? std::string(bytes->begin(), bytes->end()) : std::string(),
                                           "image/png");
        });
        auto app = UIApplication::sharedApplication();
        app->setStatusBarHidden(true);
        app->setStatusBarOrientation(UIInterfaceOrientationLandscapeLeft);
    }
    void TearDown() override {
        window->setRootViewController(nullptr);
        QDOrientation::setRootViewController(nullptr);
        queue->cancelAllRequests();
        NSRunLoop::mainRunLoop()->runUntil([] { return HTTPEngine::shared().activeTransferCount() == 0; }, 10);
        NSRunLoop::mainRunLoop()->runUntilIdle();
        URLRequestQueue::setMainQueue(nullptr);
        QDUITest::TearDown();
        Configuration::clearOverrides();
        home.reset();
    }

    // The screen made by name, shown as the root of the main screen's stack.
    void showHistory() {
        screen = std::dynamic_pointer_cast<QDXBrowsingHistoryViewController>(
            NSObjectCreateByName("QDXBrowsingHistoryViewController", UIViewController::staticClass()));
        ASSERT_TRUE(screen);
        navigation = QDNavigationController::initWithRootViewController(screen);
        main = std::make_shared<HistoryTestMainScreen>(navigation);
        QDOrientation::setRootViewController(main);
        window->setRootViewController(main);
        window->layoutIfNeeded();
        NSRunLoop::mainRunLoop()->runUntilIdle();
        ASSERT_EQ(screen->view()->bounds().size, CGSizeMake(1024, 768));
    }
    std::shared_ptr<UITableView> table() { return screen->tableView(); }
    std::shared_ptr<UITableViewCell> cellAt(int64_t section, int64_t row) {
        return table()->cellForRowAtIndexPath(NSIndexPath(section, row));
    }
    std::string typeRowText(int64_t section) {
        auto cell = std::dynamic_pointer_cast<QDXBrowsingHistoryTypeCell>(cellAt(section, 0));
        return cell ? cell->titleLabel()->text() : "(no type row)";
    }
    // The tiles of a tile row, in order.
    std::vector<std::shared_ptr<QDBrowsingHistoryItemView>> tilesAt(int64_t section, int64_t row) {
        std::vector<std::shared_ptr<QDBrowsingHistoryItemView>> tiles;
        auto cell = std::dynamic_pointer_cast<QDXBrowsingHistoryTableViewCell>(cellAt(section, row));
        if (!cell) return tiles;
        cell->contentItemView()->layoutIfNeeded();
        for (const auto& view : cell->contentItemView()->subviews())
            if (auto tile = std::dynamic_pointer_cast<QDBrowsingHistoryItemView>(view)) tiles.push_back(tile);
        return tiles;
    }
    bool emptyShown() {
        auto label = screen->emptyLabel();
        return label && label->superview() == screen->view();
    }
    // Runs the main loop until the condition holds (the picture server answers in real time).
    bool runUntil(const std::function<bool()>& condition) { return NSRunLoop::mainRunLoop()->runUntil(condition, 10); }

    // Items "1", "2", ... priced "1.00", ... with pictures on the picture server.
    void addItems(int count, int first = 1) {
        for (int i = first; i < first + count; ++i)
            QDXBrowsingHistoryHelper::addAuctionItemWithNumIdPricePromotionPricePicURL(
                std::to_string(i), std::to_string(i) + ".00", "", server.url("/i" + std::to_string(i) + ".jpg"));
    }
    // Shops "1", "2", ... of sellers "seller1", ..., titled "店1", ...
    void addShops(int count, int first = 1) {
        for (int i = first; i < first + count; ++i)
            QDXBrowsingHistoryHelper::addShopItemWithSellerIdTitlePicURLShopId(
                "seller" + std::to_string(i), "店" + std::to_string(i), server.url("/s" + std::to_string(i) + ".jpg"),
                std::to_string(i));
    }

    std::unique_ptr<TemporaryHome> home;
    TestHTTPServer server;
    std::shared_ptr<URLRequestQueue> queue;
    std::shared_ptr<QDXBrowsingHistoryViewController> screen;
    std::shared_ptr<QDNavigationController> navigation;
    std::shared_ptr<HistoryTestMainScreen> main;
};

}  // namespace browsing_history_test
