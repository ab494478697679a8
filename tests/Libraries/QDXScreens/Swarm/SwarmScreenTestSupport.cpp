#include "SwarmScreenTestSupport.h"

#include "Libraries/QDUI/Controllers/QDExtraViewContainerController.h"
#include "Libraries/QDUI/Controllers/UIViewController+QDExtraViewController.h"
#include "Libraries/QDUI/QDUIHooks.h"
#include "Libraries/QDUI/Views/QDXStyleSheet.h"
#include "Libraries/QDXScreens/Swarm/QDLocationUtility.h"
#include "Libraries/QDXScreens/Swarm/QDXSwarmItemDetegate.h"
#include "Platform/CoreGraphics/CGImageDestination.h"
#include "Platform/Renderer/LayerRenderer.h"
#include "Platform/Storage/NSBundle.h"
#include "Platform/UIKit/FixedMetricTextMeasurer.h"
#include "Platform/UIKit/UIApplication.h"
#include "Platform/UIKit/UIColor.h"
#include "Platform/UIKit/UIImage.h"
#include "Platform/UIKit/UIScreen.h"
#include "Support/QDUI/AppScreenLook.h"

// ---------------------------------------------------------------- the list screen's stand-in

QD_REGISTER_CLASS(QDXSwarmViewController, b) {
    // These bindings let the framework call the initialisers and "reloadWithCity:" by their
    // selector names.
    b.initializer("init", &QDXSwarmViewController::init);
    b.initializer("initWithType:", &QDXSwarmViewController::initWithType);
    b.selector("reloadWithCity:", &QDXSwarmViewController::reloadWithCity);
}

// With no type given, the screen uses type "100".
std::shared_ptr<QDXSwarmViewController> QDXSwarmViewController::init() { return initWithType("100"); }

std::shared_ptr<QDXSwarmViewController> QDXSwarmViewController::initWithType(std::optional<std::string> kind) {
    auto screen = std::make_shared<QDXSwarmViewController>();
    screen->kind_ = kind;
    // The type is copied into kind_ before it is moved into the data source, so this order keeps
    // kind() filled.
    screen->swarmDataSource_ = QDXSwarmDataSource::initWithBeesType(std::move(kind));
    // An absent or empty default city leaves the data source's city as it was.
    if (auto city = QDLocationUtility::userDefaultCity(); city && !city->empty())
        screen->swarmDataSource_->setLocationCity(city);
    screen->setVariableHeightRows(true);
    return screen;
}

std::shared_ptr<QDXSwarmCityViewController> QDXSwarmViewController::swarmCityController() {
    if (!swarmCityController_) swarmCityController_ = std::make_shared<QDXSwarmCityViewController>();
    return swarmCityController_;
}

void QDXSwarmViewController::showCityController() {
    auto container = UIViewControllerQDExtraViewController::qdExtraViewContainerController(*this);
    if (!container) return;
    // The distance is the view height less the header, so a 768-point view gives 704.
    container->presentExtraViewControllerAtPositionWithDistanceModalAnimationStyle(
        swarmCityController(), QDExtraViewPositionVoz, float(view()->bounds().size.height - kHeaderHeight), true,
        QDExtraViewAnimationStyleSlide);
}

void QDXSwarmViewController::reloadWithCity(const std::optional<std::string>& city) {
    // Every call is recorded before the checks, including empty and repeated cities.
    reloadedWithCities.push_back(city);
    // An absent or empty city, or the city already held, returns without a reload, so the same
    // city sent twice reloads once.
    if (!city || city->empty() || city == swarmDataSource_->locationCity()) return;
    swarmDataSource_->setLocationCity(city);
    reload();
}

std::shared_ptr<UITableViewDelegate> QDXSwarmViewController::createDelegate() {
    return std::make_shared<QDXSwarmItemDetegate>(this);
}

void QDXSwarmViewController::viewDidLoad() {
    QDTableViewController::viewDidLoad();
    auto root = view();
    auto header = std::make_shared<UIView>(CGRectMake(0, 0, root->bounds().size.width, kHeaderHeight));
    header->setAutoresizingMask(UIViewAutoresizingFlexibleWidth);
    root->addSubview(header);
    auto table = tableView();
    table->setSeparatorStyle(UITableViewCellSeparatorStyleNone);
    table->setBackgroundColor(UIColor::whiteColor());
    // The table fills the space below the header, so a 1024 x 768 root gives a table frame of (0,
    // 64, 1024, 704).
    table->setFrame(CGRectMake(0, kHeaderHeight, root->bounds().size.width, root->bounds().size.height - kHeaderHeight));
}

void QDXSwarmViewController::viewWillAppear(bool animated) {
    // The data source is set before the base class's viewWillAppear, so the base class already
    // sees it.
    setDataSource(swarmDataSource_);
    QDTableViewController::viewWillAppear(animated);
}

void QDXSwarmViewController::didSelectObjectAtIndexPath(const std::shared_ptr<NSObject>& object, const NSIndexPath&) {
    selectedObjects.push_back(object);
}

// ---------------------------------------------------------------- the fixture

namespace swarm_test {

std::string SwarmItemJSON::json() const {
    // The id is written as a bare JSON number, so it must be all digits.
    std::string out = R"({"item_id":)" + id + R"(,"long_name":")" + name + R"(","original_price":)" +
                      std::to_string(original) + R"(,"activity_price":)" + std::to_string(activity) +
                      R"(,"sold_count":)" + std::to_string(sold) + R"(,"discount":")" + discount +
                      R"(","item_status":")" + status + R"(")";
    // "pic_url" is added only when a picture is set.
    if (!picture.empty()) out += R"(,"pic_url":")" + picture + R"(")";
    return out + "}";
}

void SwarmScreenTest::serveCityPages(std::vector<size_t> sizes) {
    answer("quenda.bee.cityitems.get", [sizes](const Form& form) {
        // page_no must be numeric, or stoul throws; a page past the given sizes gets zero items.
        const size_t page = std::stoul(form.at("page_no"));
        const size_t count = page < sizes.size() ? sizes[page] : 0;
        std::vector<SwarmItemJSON> items;
        for (size_t i = 0; i < count; ++i) {
            // Ids step by 6 per page, so item 2 of page 1 is 1008 with picture "i2/p1008.jpg"; a
            // page of more than 6 items repeats ids of the next page.
            const std::string id = std::to_string(1000 + page * 6 + i);
            items.push_back({.id = id, .name = "团购" + id, .picture = "i" + std::to_string(i % 10) + "/p" + id + ".jpg"});
        }
        return openPlatformAnswer("quenda.bee.cityitems.get", swarmItemsPayload(items));
    });
}

std::string SwarmScreenTest::picturePath(const std::string& shortPath) {
    // The host digit is the short path's second character, so "i2/p1008.jpg" maps to
    // "/img02/tps/i2/p1008.jpg_250x250.jpg"; a path shorter than two characters uses host 3.
    const std::string host = shortPath.size() >= 2 ? std::string(1, shortPath[1]) : "3";
    return "/img0" + host + "/tps/" + shortPath + "_250x250.jpg";
}

void SwarmScreenTest::servePicture(const std::string& shortPath, CGPixel colour) {
    auto bytes = CGImageEncodePNG(*CGImage::createFilled(250, 250, colour));
    // If encoding fails, the route serves an empty body.
    std::string body = bytes.ok() ? std::string(bytes->begin(), bytes->end()) : std::string();
    server.route(picturePath(shortPath), [body](const TestHTTPRequest&) { return TestHTTPResponse::bytes(body, "image/png"); });
}

size_t SwarmScreenTest::requestsFor(const std::string& path) {
    size_t count = 0;
    for (const auto& r : server.requests())
        if (r.path == path) ++count;
    return count;
}

void SwarmScreenTest::show(const std::shared_ptr<UIViewController>& controller) {
    // The frame is set before the controller becomes root, so the layout pass uses 1024 x 768.
    controller->view()->setFrame(CGRectMake(0, 0, 1024, 768));
    window->setRootViewController(controller);
    window->layoutIfNeeded();
    main->runUntilIdle();
}

}  // namespace swarm_test
