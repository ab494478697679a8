// The group-buying list screen inside the group-buying module, under a stand-in main
// screen (the root container the switch panel slides into, with the portal stack),
// against the loopback open platform, with scripted location fixes and placemarks:
// the city header, the located-city offer, the chooser's way back, opening a group buy
// and the load error.
#include "Libraries/QDXScreens/Swarm/SwarmScreenLook.h"

#include "Libraries/QDShell/QDXVozContainerHelper.h"
#include "Libraries/QDUI/Controllers/QDContainerViewController.h"
#include "Libraries/QDUI/Controllers/QDNavigationController.h"
#include "Libraries/QDUI/Controllers/QDXVerifyViewController.h"
#include "Libraries/QDUI/Controllers/UIViewController+QDAdditions.h"
#include "Libraries/QDUI/Views/QDErrorView.h"
#include "Libraries/QDUI/Views/QDViewsLayout.h"
#include "Libraries/QDXScreens/Swarm/QDLocationUtility.h"
#include "Libraries/QDXScreens/Swarm/QDSwarmCityHelper.h"
#include "Libraries/QDXScreens/Swarm/QDXSwarmCell.h"
#include "Libraries/QDXScreens/Swarm/QDXSwarmCityViewController.h"
#include "Libraries/QDXScreens/Swarm/QDXSwarmDataSource.h"
#include "Libraries/QDXScreens/Swarm/QDXSwarmItemView.h"
#include "Libraries/QDXScreens/Swarm/QDXSwarmNavViewController.h"
#include "Libraries/QDXScreens/Swarm/Screen/QDXSwarmViewController.h"
#include "Platform/Device/CLLocationManager.h"
#include "Platform/Device/MKReverseGeocoder.h"
#include "Platform/Storage/NSUserDefaults.h"
#include "Platform/UIKit/UIApplication.h"
#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UILabel.h"
#include "Platform/UIKit/UITableView.h"
#include "Platform/UIKit/UITouchInjector.h"
#include "Platform/UIKit/UIWindow.h"
#include "Support/QDUI/ItemDetailHomeStandIn.h"
#include "Support/Renderer/RenderedView.h"

using namespace swarm_test;

// The main screen as the list finds it: the window's root container, with the portal
// stack by name.
class QDXMainViewController : public QDContainerViewController {
    QD_CLASS(QDXMainViewController, QDContainerViewController)
public:
    // Set by showModule before the controller goes into the window. Every forwarding override
    // checks it for null, so a main screen without a portal still works.
    std::shared_ptr<QDNavigationController> portal;
    // Returns the same pointer as the field. The registration below exposes it under the name the
    // list looks up.
    std::shared_ptr<QDNavigationController> portalNavigationController() const { return portal; }
    // Each lifecycle override calls the base class first and then sends the same call to the
    // portal stack, if there is one. This lets the module inside the stack see appearance and
    // rotation even though showModule attaches the portal by hand.
    void viewWillAppear(bool animated) override {
        QDContainerViewController::viewWillAppear(animated);
        if (portal) portal->viewWillAppear(animated);
    }
    void viewDidAppear(bool animated) override {
        QDContainerViewController::viewDidAppear(animated);
        if (portal) portal->viewDidAppear(animated);
    }
    // Rotation is forwarded the same way. The chooser's rotation checks need the list's new height
    // to reach the module's extra controller.
    void willAnimateRotationToInterfaceOrientationDuration(UIInterfaceOrientation orientation, double duration) override {
        QDContainerViewController::willAnimateRotationToInterfaceOrientationDuration(orientation, duration);
        if (portal) portal->willAnimateRotationToInterfaceOrientationDuration(orientation, duration);
    }
};

// A read-only property named portalNavigationController lets code that works through the class
// runtime, rather than the C++ type, find the portal stack.
QD_REGISTER_CLASS(QDXMainViewController, b) {
    b.readonlyProperty("portalNavigationController", &QDXMainViewController::portalNavigationController);
}

namespace {

// The open-platform method the list calls for a city's group buys. Both the scripted answer in
// SetUp and citiesAsked key on this name.
constexpr const char* kListCityItems = "quenda.bee.cityitems.get";
// Delivered by locateHangzhou. The geocoder's answer is scripted separately in SetUp, so these
// coordinates do not decide the city name that comes back.
constexpr CLLocationCoordinate2D kListHangzhou{30.25, 120.166667};

// Fixture that hosts the list inside a module, inside the portal stack of a main screen, and
// scripts the location fix, the placemark and the list's server answer.
class SwarmListScreen : public SwarmScreenLook {
protected:
    // Rebuilt by each showModule call, so a test that loops over cases gets a fresh controller
    // tree each time.
    std::shared_ptr<QDXMainViewController> mainScreen;
    std::shared_ptr<QDXSwarmNavViewController> module;
    // Null if the module's list controller is not a QDXSwarmViewController; tests dereference it
    // without checking.
    std::shared_ptr<QDXSwarmViewController> list;
    // Kept as a member so it lives for the whole test. The tapped-group-buy test reads the
    // openings that ItemDetailHomeStandIn records.
    ItemDetailHomeInstalled detailHome;

    // Resets both simulators before scripting them, so fixes or answers from an earlier test do
    // not carry over. Location access is granted, and the geocoder answers every query with the
    // same placemark.
    void SetUp() override {
        SwarmScreenLook::SetUp();
        LocationSimulator::reset();
        GeocoderSimulator::reset();
        LocationSimulator::setAuthorizationStatus(kCLAuthorizationStatusAuthorized);
        GeocoderSimulator::setAnswer(Value::dictionary({{"City", "杭州市"}}));
        // Clears the stored city, so a test starts without one unless it stores its own before
        // showModule.
        QDLocationUtility::updateUserDefaultCity(std::nullopt);
        // Every city has two group buys.
        answer(kListCityItems, [](const Form& form) {
            std::string items;
            // Only the first page carries items. Any later page gets an empty item_data array, so
            // the list ends at two group buys.
            if (form.at("page_no") == "0")
                items = R"({"item_id":501,"long_name":"团购甲","activity_price":990,"original_price":1990},)"
                        R"({"item_id":502,"long_name":"团购乙","activity_price":990,"original_price":1990})";
            // Wraps the item JSON in the open-platform answer envelope for this method.
            return openPlatformAnswer(kListCityItems, R"({"item_list":{"item_data":[)" + items + "]}}");
        });
    }

    // Detaches the main screen from the helper and the window before dropping the fixture's
    // pointers, so no global still holds the controllers when they are reset. The simulators are
    // reset again for the next fixture.
    void TearDown() override {
        QDXVozContainerHelper::setMainViewController(nullptr);
        window->setRootViewController(nullptr);
        list.reset();
        module.reset();
        mainScreen.reset();
        LocationSimulator::reset();
        GeocoderSimulator::reset();
        SwarmScreenLook::TearDown();
    }

    // The module of the kind in the portal stack of the main screen, in the window.
    void showModule(const std::string& type) {
        // Builds a fresh main screen on every call; the previous one is released when this pointer
        // is reassigned.
        mainScreen = std::make_shared<QDXMainViewController>();
        module = QDXSwarmNavViewController::initWithType(type);
        mainScreen->portal = QDNavigationController::initWithRootViewController(module);
        // A 1024 by 768 landscape frame. The portal view is then sized to fill it.
        mainScreen->view()->setFrame(CGRectMake(0, 0, 1024, 768));
        mainScreen->portal->view()->setFrame(mainScreen->view()->bounds());
        mainScreen->view()->addSubview(mainScreen->portal->view());
        // Registers the portal as a child of the main screen, alongside adding its view as a
        // subview on the line above.
        UIViewControllerQDAdditions::addQdChildViewController(*mainScreen, mainScreen->portal);
        // Makes this main screen the one the helper hands out, which is how the list reaches the
        // screen and its slid panel.
        QDXVozContainerHelper::setMainViewController(mainScreen);
        window->setRootViewController(mainScreen);
        window->layoutIfNeeded();
        // Taken from the module after layout, so its view exists before tests read its header and
        // table.
        list = std::dynamic_pointer_cast<QDXSwarmViewController>(module->swarmViewController());
        // Lets queued work run, such as the first list request when a city is stored.
        main->runUntilIdle();
    }

    bool listLoaded() {
        // True only when the data source has finished and the model is no longer loading. It
        // returns runUntil's result, so callers can ASSERT on it.
        return runUntil([&] { return list->swarmDataSource()->isModelLoadingFinished() && !list->model()->isLoading(); });
    }

    // The device finds itself in Hangzhou; the geocoder's answer arrives.
    void locateHangzhou() {
        // The fix starts the geocoder query; running until idle lets the placemark answer arrive.
        LocationSimulator::deliverLocation(kListHangzhou);
        main->runUntilIdle();
        // The extra second lets the offer panel finish sliding in before tests look for it.
        pass(1);
    }

    std::shared_ptr<QDXVerifyViewController> slidPanel() {
        // Null when nothing is slid in, or when the slid controller is of another class.
        return std::dynamic_pointer_cast<QDXVerifyViewController>(mainScreen->qdSlidedModalViewController());
    }

    // The city field of every request sent for the group buys, in order. For example, it is
    // {"上海","杭州"} after a confirmed switch.
    std::vector<std::string> citiesAsked() { return sentValues(kListCityItems, "city"); }
};

}  // namespace

TEST_F(SwarmListScreen, TheHeaderNamesTheUsersCity) {
    const struct {
        std::optional<std::string> stored;
        const char* title;
    } cases[] = {{std::nullopt, "选择城市"}, {std::string(""), "选择城市"}, {std::string("上海"), "城市 [上海]"}};
    for (const auto& c : cases) {
        QDLocationUtility::updateUserDefaultCity(c.stored);
        // Each case calls showModule again, so the header is built from the city stored just
        // before.
        showModule("55");
        EXPECT_EQ(list->cityTitleLabel()->text(), c.title);
        // The header is 64 points tall; the table starts right under it and takes the rest of the
        // list's height.
        EXPECT_EQ(list->headerView()->frame().size.height, 64);
        EXPECT_EQ(list->tableView()->frame().origin.y, 64);
        EXPECT_EQ(list->tableView()->frame().size.height, list->view()->bounds().size.height - 64);
        EXPECT_EQ(list->cityTitleLabel()->font()->pointSize(), 24);
    }
    // Rendered once after the loop, so the saved image shows only the last case's header.
    RenderedView shot(*mainScreen->view());
    shot.save("SwarmListScreen_header");
}

// Module type 55 gets the same location fix as the others, but never queries the geocoder, never
// sets gpsCity and never slides in an offer.
TEST_F(SwarmListScreen, ACategoryListNeverLooksForTheCity) {
    showModule("55");
    LocationSimulator::deliverLocation(kListHangzhou);
    main->runUntilIdle();
    pass(1);
    EXPECT_EQ(GeocoderSimulator::queryCount(), 0);
    EXPECT_FALSE(list->gpsCity());
    EXPECT_FALSE(mainScreen->qdSlidedModalViewController());
}

TEST_F(SwarmListScreen, ALocatedCityIsOfferedAndTakenOnConfirm) {
    QDLocationUtility::updateUserDefaultCity(std::string("上海"));
    // Type 200 with a stored city: the first request asks for that city, and a later fix triggers
    // the offer.
    showModule("200");
    ASSERT_TRUE(listLoaded());
    EXPECT_EQ(citiesAsked(), std::vector<std::string>{"上海"});
    locateHangzhou();
    // The geocoder answered with a trailing character on the name, and the list keeps the name
    // without it.
    EXPECT_EQ(list->gpsCity(), "杭州");
    auto panel = slidPanel();
    ASSERT_TRUE(panel);
    EXPECT_EQ(mainScreen->slidedModalViewPosition(), QDContainerViewController::kSlidePositionBottom);
    EXPECT_EQ(panel->titleLabel()->text(), "您当前所在城市为杭州,是否切换到该城市?");
    RenderedView(*mainScreen->view()).save("SwarmListScreen_offer");

    // Confirming stores the located city, retitles the header, puts the city first among the
    // recent cities and reloads the list. That reload is the second entry in citiesAsked.
    ASSERT_TRUE(UITouchInjector::tap(panel->checkButton()));
    pass(1);
    EXPECT_FALSE(mainScreen->qdSlidedModalViewController()) << "confirming closes the panel";
    EXPECT_EQ(QDLocationUtility::userDefaultCity(), "杭州");
    EXPECT_EQ(list->cityTitleLabel()->text(), "城市 [杭州]");
    ASSERT_FALSE(QDSwarmCityHelper::recentCities().empty());
    EXPECT_EQ(QDSwarmCityHelper::recentCities().front(), "杭州");
    ASSERT_TRUE(listLoaded());
    EXPECT_EQ(citiesAsked(), (std::vector<std::string>{"上海", "杭州"}));
}

TEST_F(SwarmListScreen, CancellingOnlyClosesTheOffer) {
    // Type 100 with no stored city still offers the located city.
    showModule("100");
    locateHangzhou();
    auto panel = slidPanel();
    ASSERT_TRUE(panel) << "no stored city: the located one is offered";
    // The cross only closes the panel: no city is stored, the header keeps its prompt and no
    // recent city is added.
    ASSERT_TRUE(UITouchInjector::tap(panel->crossButton()));
    pass(1);
    EXPECT_FALSE(mainScreen->qdSlidedModalViewController());
    EXPECT_FALSE(QDLocationUtility::userDefaultCity());
    EXPECT_EQ(list->cityTitleLabel()->text(), "选择城市");
    EXPECT_TRUE(QDSwarmCityHelper::recentCities().empty());
}

TEST_F(SwarmListScreen, TheUsersOwnCityIsNotOffered) {
    // The stored city equals the located one, so no panel appears and the header is unchanged.
    QDLocationUtility::updateUserDefaultCity(std::string("杭州"));
    showModule("200");
    locateHangzhou();
    EXPECT_FALSE(mainScreen->qdSlidedModalViewController());
    EXPECT_EQ(list->cityTitleLabel()->text(), "城市 [杭州]");
}

TEST_F(SwarmListScreen, TheChoosersWayBackReloadsOnlyForAnotherCity) {
    QDLocationUtility::updateUserDefaultCity(std::string("上海"));
    showModule("200");
    ASSERT_TRUE(listLoaded());
    // Tapping selects the button and hands the chooser to the module's extra controller. The drop
    // distance is the list's height minus the 64-point header.
    ASSERT_TRUE(UITouchInjector::tap(list->showCityButton()));
    EXPECT_TRUE(list->showCityButton()->isSelected());
    EXPECT_EQ(module->extraController()->extraViewController(), list->swarmCityController());
    EXPECT_EQ(module->extraController()->distance(), float(list->view()->bounds().size.height - 64));
    pass(1);

    // A rotation keeps the panel down to the list's bottom.
    ASSERT_TRUE(UIApplication::sharedApplication()->rotateToInterfaceOrientation(UIInterfaceOrientationPortrait));
    pass(1);
    // In portrait the list is 1024 tall, so the distance becomes 960. Back in landscape it returns
    // to 768 minus 64, which is 704.
    EXPECT_EQ(list->view()->bounds().size.height, 1024);
    EXPECT_EQ(module->extraController()->distance(), float(1024 - 64));
    ASSERT_TRUE(UIApplication::sharedApplication()->rotateToInterfaceOrientation(UIInterfaceOrientationLandscapeLeft));
    pass(1);
    EXPECT_EQ(module->extraController()->distance(), float(768 - 64));

    // The same city: the button is deselected, nothing is asked.
    Value same[] = {Value("上海")};
    // Calling the selector directly, as the chooser's way back does. The same city only deselects
    // the button, so the request count stays at one.
    list->performSelector("reloadWithCity:", same);
    EXPECT_FALSE(list->showCityButton()->isSelected());
    main->runUntilIdle();
    EXPECT_EQ(citiesAsked().size(), 1u);

    // Another city: the list reloads for it.
    QDLocationUtility::updateUserDefaultCity(std::string("南京"));
    Value other[] = {Value("南京")};
    list->performSelector("reloadWithCity:", other);
    ASSERT_TRUE(listLoaded());
    EXPECT_EQ(citiesAsked(), (std::vector<std::string>{"上海", "南京"}));
    EXPECT_EQ(list->cityTitleLabel()->text(), "城市 [南京]");
}

TEST_F(SwarmListScreen, ATappedGroupBuyOpensTheItemDetailHomeOnThePortalStack) {
    QDLocationUtility::updateUserDefaultCity(std::string("杭州"));
    showModule("200");
    ASSERT_TRUE(listLoaded());
    // Extra idle run and layout so the table has built its first row before the cell is fetched.
    main->runUntilIdle();
    list->tableView()->layoutIfNeeded();
    auto cell = std::dynamic_pointer_cast<QDXSwarmCell>(list->tableView()->cellForRowAtIndexPath(NSIndexPath(0, 0)));
    ASSERT_TRUE(cell);
    auto views = cell->itemViews()->subviews();
    // Both group buys share the first row, each in its own item view.
    ASSERT_EQ(views.size(), 2u);
    // Tapping the second item view opens the detail home with the data source's model and index 1.
    ASSERT_TRUE(UITouchInjector::tap(views[1]));
    auto& opened = ItemDetailHomeStandIn::openings();
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0]->model, std::static_pointer_cast<NSObject>(list->swarmDataSource()->model()));
    EXPECT_EQ(opened[0]->index, 1);
    // The detail home is pushed onto the portal stack above the module, not inside the module. The
    // transition style is checked as the number recorded for the push.
    ASSERT_EQ(mainScreen->portal->viewControllers().size(), 2u);
    EXPECT_TRUE(mainScreen->portal->viewControllers().back()->isKindOfClass(ItemDetailHomeStandIn::staticClass()));
    EXPECT_EQ(mainScreen->portal->pushedTransitionStyles().back(), 5);
}

TEST_F(SwarmListScreen, AFailedLoadOffersToLoadAgain) {
    // Replaces SetUp's answer before showModule, so even the first page request fails.
    answer(kListCityItems, [](const Form&) { return errorAnswer("15"); });
    QDLocationUtility::updateUserDefaultCity(std::string("杭州"));
    showModule("200");
    // Waits for the list's error view rather than for loading to finish. The view must be a
    // QDErrorView that carries a reload action button.
    ASSERT_TRUE(runUntil([&] { return list->errorView() != nullptr; }));
    auto error = std::dynamic_pointer_cast<QDErrorView>(list->errorView());
    ASSERT_TRUE(error);
    ASSERT_TRUE(error->actionButton());
    EXPECT_EQ(error->actionButton()->titleForState(UIControlStateNormal), "重新加载");
}
