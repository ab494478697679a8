// What the tests of the result lists' and search lists' rows share: the loopback
// gateway and search site of SearchTestSupport.h, plus the UI kit as the screens have
// it (a key window, the fixed-metric measurer, the app's hooks and style sheet, named
// pictures from the repository's resources at scale 1, the renderer) and a URL request
// queue with a cache of its own in the test's home, so item pictures come from the
// loopback server playing the picture host.
#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "Libraries/QDCore/QDOrientation.h"
#include "Libraries/QDSDK/Classes/Models/QDWapItem.h"
#include "Libraries/QDUI/Controllers/QDNavigationController.h"
#include "Libraries/QDUI/Controllers/QDTableViewController.h"
#include "Libraries/QDUI/QDUIHooks.h"
#include "Libraries/QDUI/Views/QDXStyleSheet.h"
#include "Platform/CoreGraphics/CGImage.h"
#include "Platform/CoreGraphics/CGImageDestination.h"
#include "Platform/Network/URLCache.h"
#include "Platform/Renderer/LayerRenderer.h"
#include "Platform/Storage/NSBundle.h"
#include "Platform/TableFramework/Network/URLRequestQueue.h"
#include "Platform/UIKit/FixedMetricTextMeasurer.h"
#include "Platform/UIKit/PangoTextMeasurer.h"
#include "Platform/UIKit/UIApplication.h"
#include "Platform/UIKit/UIColor.h"
#include "Platform/UIKit/UITableViewCell.h"
#include "Platform/UIKit/UIImage.h"
#include "Platform/UIKit/UIScreen.h"
#include "Platform/UIKit/UITableView.h"
#include "Platform/UIKit/UIWindow.h"
#include "SearchTestSupport.h"
#include "Support/Renderer/RenderedView.h"
#include "Support/QDUI/AppScreenLook.h"
#include "Support/QDUI/ScreenTestEnd.h"
#include "Support/QDUI/TransitionStyleRecorder.h"

// A list screen of the tests: the table screen with the tile-tap selector the list
// screens answer, recording the items it was given.
class SearchTestListScreen : public QDTableViewController {
    QD_CLASS(SearchTestListScreen, QDTableViewController)
public:
    SearchTestListScreen() { setVariableHeightRows(true); }
    void qdAuctionDidSelected(const std::shared_ptr<QDWapItem>& item) { selected.push_back(item); }
    std::vector<std::shared_ptr<QDWapItem>> selected;
};

namespace search_test {

// The colour of the loopback picture host's pictures.
inline constexpr CGPixel kPictureHostColour{40, 120, 220, 255};

// A list item as the search site's answers describe one.
struct TestItem {
    std::string id, title = "连衣裙", price = "19.9";
    std::string priceWithRate, promotionPrice, reservePrice, postFee, isCod, promotedService, isB2c, sold = "12";
    std::string picture;  // pic_url
    std::string location = "浙江 杭州";
};

inline std::shared_ptr<QDWapItem> makeItem(const TestItem& t) {
    auto item = QDModel::model<QDWapItem>();
    item->item_id = t.id;
    item->setTitle(t.title);
    item->setPrice(t.price);
    auto textOrNil = [](const std::string& s) { return s.empty() ? QDText() : QDText(s); };
    item->setPriceWithRate(textOrNil(t.priceWithRate));
    item->promotionPrice = textOrNil(t.promotionPrice);
    item->reservePrice = textOrNil(t.reservePrice);
    item->setPost_fee(textOrNil(t.postFee));
    item->isCod = textOrNil(t.isCod);
    item->setPromotedService(textOrNil(t.promotedService));
    item->isB2c = textOrNil(t.isB2c);
    item->sold = textOrNil(t.sold);
    item->setPic_url(textOrNil(t.picture));
    item->location = Value(t.location);
    return item;
}

// Items numbered from 0.
inline std::vector<std::shared_ptr<QDWapItem>> numberedItems(size_t count) {
    std::vector<std::shared_ptr<QDWapItem>> items;
    for (size_t i = 0; i < count; ++i) items.push_back(makeItem({.id = std::to_string(i)}));
    return items;
}

class SearchScreenTest : public SearchModelsTest {
protected:
    std::shared_ptr<UIWindow> window;
    std::shared_ptr<URLCache> cache;
    std::shared_ptr<URLRequestQueue> queue;
    std::mutex pictureMutex;
    std::vector<std::string> picturePaths;  // what the picture host was asked for

    void SetUp() override {
        SearchModelsTest::SetUp();
        TextMeasurer::setShared(std::make_shared<FixedMetricTextMeasurer>());
        UIApplication::sharedApplication()->resetForTesting();
        UIApplication::sharedApplication()->setStatusBarHidden(true);
        UIApplication::sharedApplication()->setStatusBarOrientation(UIInterfaceOrientationLandscapeLeft);
        installAppScreenLook();
        cache = std::make_shared<URLCache>("SearchScreenTestURLCache");
        queue = std::make_shared<URLRequestQueue>();
        queue->setCache(cache);
        URLRequestQueue::setMainQueue(queue);
        window = std::make_shared<UIWindow>();
        window->makeKeyAndVisible();
        // The cells ask the root orientation; showList records its own screen.
        QDOrientation::setRootViewController(std::make_shared<UIViewController>());
        // The picture host: every "/pic/..." path answers a 16 x 16 picture.
        server.setFallback([this](const TestHTTPRequest& r) {
            if (r.path.rfind("/pic/", 0) != 0) return TestHTTPResponse::text("no such page", 404);
            {
                std::lock_guard<std::mutex> lock(pictureMutex);
                picturePaths.push_back(r.path);
            }
            auto png = CGImageEncodePNG(*CGImage::createFilled(16, 16, kPictureHostColour));
            return TestHTTPResponse::bytes(png.ok() ? std::string(png->begin(), png->end()) : std::string(),
                                           "image/png");
        });
        main->runUntilIdle();
    }

    void TearDown() override {
        endScreenTest(*window, *queue);
        SearchModelsTest::TearDown();
    }

    // The root orientation the cells lay themselves out for.
    void setOrientation(UIInterfaceOrientation orientation) {
        UIApplication::sharedApplication()->setStatusBarOrientation(orientation);
    }

    // A screen over the data source as the window's root (the whole screen in the root
    // orientation: 1024 x 768 in landscape), its model loading as the screen has it.
    std::shared_ptr<SearchTestListScreen> showList(const std::shared_ptr<TableViewDataSource>& dataSource) {
        auto screen = std::make_shared<SearchTestListScreen>();
        screen->setDataSource(dataSource);
        QDOrientation::setRootViewController(screen);
        window->setRootViewController(screen);
        window->layoutIfNeeded();
        main->runUntilIdle();
        screen->tableView()->layoutIfNeeded();
        return screen;
    }

    // The screen over the data source once its model has loaded, laid out (nil when the
    // model did not load).
    std::shared_ptr<SearchTestListScreen> showLoaded(const std::shared_ptr<TableViewDataSource>& dataSource) {
        auto screen = showList(dataSource);
        auto model = dataSource->model();
        if (!runUntil([&] { return model->isLoaded() && !model->isLoading(); })) return nullptr;
        settle(screen);
        return screen;
    }

    // Lays the table out again after its rows changed.
    void settle(const std::shared_ptr<SearchTestListScreen>& screen) {
        main->runUntilIdle();
        screen->view()->layoutIfNeeded();
        screen->tableView()->layoutIfNeeded();
    }

    // Saves a picture of the screen to look at, drawn with the real fonts (the fixed
    // metrics measure differently) and, for the panels' lists, on their dark ground.
    void saveLook(const std::shared_ptr<SearchTestListScreen>& screen, const std::string& name, bool dark) {
        TextMeasurer::setShared(std::make_shared<PangoTextMeasurer>());
        auto table = screen->tableView();
        table->reloadData();
        settle(screen);
        if (dark) {
            table->setBackgroundColor(UIColor::colorWithWhiteAlpha(0.2, 1));
            for (const auto& cell : table->visibleCells())
                if (!cell->backgroundView()) cell->setBackgroundColor(UIColor::colorWithWhiteAlpha(0.24, 1));
        }
        RenderedView(*screen->view()).save(name);
        TextMeasurer::setShared(std::make_shared<FixedMetricTextMeasurer>());
        table->reloadData();
        settle(screen);
    }

    // The query items of the requests for a path, in order.
    std::vector<std::map<std::string, std::string>> queriesTo(const std::string& path) {
        std::vector<std::map<std::string, std::string>> out;
        for (const auto& request : server.requests())
            if (request.path == path) out.push_back(request.queryItems());
        return out;
    }

    size_t picturesAsked() {
        std::lock_guard<std::mutex> lock(pictureMutex);
        return picturePaths.size();
    }
};

}  // namespace search_test
