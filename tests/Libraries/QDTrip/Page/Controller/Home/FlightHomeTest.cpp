// The flight home: its search form, the city and date pickers and the hot-price pane,
// headless at 1024 x 768 against a loopback server playing the flight API, with the
// program's virtual clock pinned to 2013-04-30 10:00 in Shanghai.
#include <algorithm>

#include "FlightPageTestSupport.h"
#include "Libraries/QDSDK/Classes/VOX.h"
#include "Libraries/QDShell/QDXVozContainerHelper.h"
#include "Libraries/QDTrip/Common/API/QDTripCityHelper.h"
#include "Libraries/QDTrip/Common/API/QDTripCore.h"
#include "Libraries/QDTrip/EasyCore/EasyCore.h"
#include "Libraries/QDTrip/Page/Controller/QDFlightDayButton.h"
#include "Libraries/QDTrip/Page/Controller/QDFlightHomeViewController.h"
#include "Libraries/QDTrip/Page/Controller/QDFlightHotPriceButton.h"
#include "Libraries/QDTrip/Page/Controller/QDFlightHotPriceViewController.h"
#include "Libraries/QDTrip/Page/Controller/QDFlightMonthView.h"
#include "Libraries/QDTrip/Page/Controller/QDFlightOrderViewController.h"
#include "Libraries/QDTrip/Page/Controller/QDFlightSearchResultViewController.h"
#include "Libraries/QDUI/Controllers/QDNavigationController.h"
#include "Libraries/QDUI/Views/QDErrorView.h"
#include "Platform/Foundation/NSCalendar.h"
#include "Platform/Foundation/NSString.h"
#include "Platform/Foundation/NSTimeZone.h"
#include "Platform/RunLoop/NSNotificationCenter.h"
#include "Platform/RunLoop/NSRunLoop.h"
#include "Platform/TableFramework/Views/ActivityLabel.h"
#include "Platform/UIKit/UIApplication.h"
#include "Platform/UIKit/UIColor.h"
#include "Platform/UIKit/UILabel.h"
#include "Platform/UIKit/UIScrollView.h"
#include "Platform/UIKit/UITableView.h"
#include "Platform/UIKit/UITouchInjector.h"
#include "Support/QDUI/TransitionStyleRecorder.h"
#include "Support/Renderer/RenderedView.h"
#include "Support/UserTrack/TrackedRecords.h"

namespace {

// The main screen as the home finds it by name: its portal stack only.
class QDXMainViewController : public UIViewController {
    QD_CLASS(QDXMainViewController, UIViewController)
public:
    // Filled by openHome with a navigation stack whose root is the home; tests read the pages
    // pushed onto it through viewControllers() and pushedRoot.
    std::shared_ptr<QDNavigationController> portal;
    std::shared_ptr<QDNavigationController> portalNavigationController() const { return portal; }
};

}  // namespace

// Only a getter is registered under the property name, so code that goes through the class
// registry can read the portal stack but has no setter to replace it.
QD_REGISTER_CLASS(QDXMainViewController, b) {
    b.readonlyProperty("portalNavigationController", &QDXMainViewController::portalNavigationController);
}

namespace {

// These paths are handed to replyJSON, reply and requestsTo as they stand; the server records them
// after "/api/ticket/", which is the form onSaleRequests and the search lookup compare against.
constexpr const char* kHomeOnSalePath = "onsale/flights_by_city";
constexpr const char* kHomeSearchPath = "search";
constexpr const char* kHomeOrdersPath = "orders";
// 2013-04-30 10:00 in Shanghai.
constexpr double kHomeNow = 1367287200;

// An on-sale answer: one city pair from depart to arrive with offers on those days.
std::string homeOffers(const char* depart, const char* arrive, const std::vector<std::string>& days) {
    // Each entry is one depart_date with discount 5 and price 560 + 10 * i, joined by commas with
    // none before the first.
    std::string offers;
    // In homeSevenOffers the entry at index 1 is 2013-05-01 at 570 and the one at index 0 is
    // 2013-05-03 at 560; the grid test relies on the 570 tile coming first after sorting by day.
    for (size_t i = 0; i < days.size(); ++i)
        offers += (i ? "," : "") + std::string(R"({"depart_date": ")") + days[i] + R"(", "discount": 5, "price": )" +
                  std::to_string(560 + 10 * i) + "}";
    // The reply holds a status of "ok" and exactly one city pair, so every tile built from it has
    // the same city label.
    return std::string(R"({"status": "ok", "results": {"onSale_flights": [{"depart_city_code": ")") + depart +
           R"(", "arrive_city_code": ")" + arrive + R"(", "onSale_price": [)" + offers + "]}]}}";
}

// The days are given out of order, so a grid that starts at 05-01 shows the pane sorts them. Seven
// offers fill one row of six tiles plus a second row of one.
std::string homeSevenOffers() {
    return homeOffers("BJS", "SHA", {"2013-05-03", "2013-05-01", "2013-05-02", "2013-05-04", "2013-05-05",
                                     "2013-05-06", "2013-05-07"});
}

// The local time of a day at 10:00 in Shanghai.
double homeDay(int year, int month, int day) {
    // Only the date and the hour are set; the minutes and seconds keep their defaults.
    NSDateComponents c;
    c.year = year;
    c.month = month;
    c.day = day;
    c.hour = 10;
    // The current calendar's time zone decides which instant these components name. The result is
    // in seconds since 1970, the unit clock->setTimeIntervalSince1970 takes.
    auto calendar = NSCalendar::currentCalendar();
    return calendar->dateFromComponents(c)->timeIntervalSince1970;
}

// Shared state for every test. SetUp pins the clock, installs the canned replies and records both
// pane notifications into posted. openHome must run before any helper that reads homeScreen, pane
// or mainScreen, because those stay null until then.
class FlightHomeTest : public FlightPageTest {
protected:
    std::shared_ptr<QDXMainViewController> mainScreen;
    // Acts as the portal's delegate and keeps each transition style it is given; the tests check
    // only the last entry in styles.
    std::shared_ptr<TransitionStyleRecorder> portalStyles = std::make_shared<TransitionStyleRecorder>();
    std::shared_ptr<QDFlightHomeViewController> homeScreen;
    std::shared_ptr<QDFlightHotPriceViewController> pane;
    // The tokens are kept so TearDown can remove them. The observer blocks capture this, so
    // without removal they would outlive the fixture.
    std::vector<std::shared_ptr<NSObject>> observers;
    // Notes are keyed by notification name. Tests clear this map just before an action so that the
    // counts cover only that action.
    std::map<std::string, std::vector<std::shared_ptr<NSNotification>>> posted;

    // The clock is pinned and the replies installed before any home exists, so the home's first
    // on-sale ask already gets the seven offers dated after the pinned day.
    void SetUp() override {
        FlightPageTest::SetUp();
        clock->setTimeIntervalSince1970(kHomeNow);
        replyJSON(kHomeOnSalePath, homeSevenOffers());
        replyJSON(kHomeSearchPath, R"({"status": "ok", "results": {"flights": []}})");
        replyJSON(kHomeOrdersPath, R"({"status": "ok", "results": {"orders": [], "next_page": false}})");
        // Observing with an empty Value as the object records notes from any sender; the tile test
        // sees change notes sent by a tile and select notes sent by the pane.
        for (const char* name : {QDFlightHotPriceViewController::kConditionChangedNotification,
                                 QDFlightHotPriceViewController::kSelectNotification})
            observers.push_back(NSNotificationCenter::defaultCenter()->addObserverForNameObjectUsingBlock(
                name, Value(), [this, name](const std::shared_ptr<NSNotification>& note) { posted[name].push_back(note); }));
    }
    // Observers go first so nothing is written into posted while the screens are torn down. The
    // window lets go of the stack before pane and home are released, and the main-view helper is
    // cleared only after the run loop drains.
    void TearDown() override {
        for (auto& token : observers) NSNotificationCenter::defaultCenter()->removeObserver(token);
        // This loop keeps ending the ignoring of events until the application reports none left. A
        // test that stops mid-animation would otherwise leave the next test's taps dropped.
        while (UIApplication::sharedApplication()->isIgnoringInteractionEvents())
            UIApplication::sharedApplication()->endIgnoringInteractionEvents();
        window->setRootViewController(nullptr);
        pane.reset();
        homeScreen.reset();
        // Work still queued on the main loop runs here, while the helper still names mainScreen.
        NSRunLoop::mainRunLoop()->runUntilIdle();
        QDXVozContainerHelper::setMainViewController(nullptr);
        mainScreen.reset();
        // openHome turns the status bar to landscape; setting it back means each test starts in
        // portrait.
        UIApplication::sharedApplication()->setStatusBarOrientation(UIInterfaceOrientationPortrait);
        FlightPageTest::TearDown();
    }

    // The home made by name as the navigator makes it, at the root of the portal stack in
    // the window, in landscape; the pane's first answer is in.
    void openHome() {
        // Making the home through the class registry, not a constructor, is how the navigator does
        // it; the module test depends on that path.
        auto made = NSClassFromString("QDFlightHomeViewController")->createInstance();
        homeScreen = std::dynamic_pointer_cast<QDFlightHomeViewController>(made);
        ASSERT_TRUE(homeScreen);
        // The pane is taken from the home before any view appears. settlePane then waits for the
        // first on-sale answer, so by the time openHome returns the grid is already built from
        // homeSevenOffers.
        pane = homeScreen->hotPriceController();
        ASSERT_TRUE(pane);
        settlePane();
        mainScreen = std::make_shared<QDXMainViewController>();
        mainScreen->portal = QDNavigationController::initWithRootViewController(homeScreen);
        mainScreen->portal->setDelegate(portalStyles);
        // The helper is given the main screen before its stack goes into the window.
        QDXVozContainerHelper::setMainViewController(mainScreen);
        // Landscape is set before the stack is shown; the first test expects the home to be 1024
        // wide.
        UIApplication::sharedApplication()->setStatusBarOrientation(UIInterfaceOrientationLandscapeRight);
        window->setRootViewController(mainScreen->portal);
        // Draining the loop lets the appearance run, which records the one page enter the first
        // test counts. Layout follows so that frames read back settled.
        NSRunLoop::mainRunLoop()->runUntilIdle();
        window->layoutIfNeeded();
    }
    void settlePane() {
        // EXPECT rather than ASSERT: if the wait times out, the test is marked failed but keeps
        // going. The idle run afterwards lets work queued by the answer finish.
        EXPECT_TRUE(pumpUntil([&] { return !pane->isLoading(); }));
        NSRunLoop::mainRunLoop()->runUntilIdle();
    }
    std::shared_ptr<QDFlightSerachView> form() const { return homeScreen->searchView(); }
    // The order is depart city, arrive city, depart date, which is the order every expected vector
    // uses.
    std::vector<std::string> formTexts() const {
        return {form()->getDepartCity(), form()->getArriveCity(), form()->getDepartDate()};
    }
    // Usage records of the flight page: its enters, or clicks of the control.
    size_t tracked(const std::string& control = "") const {
        size_t count = 0;
        // Records are split into fields. Any with fewer than five are skipped, which keeps the
        // f[4] lookup in range.
        for (const auto& record : trackedRecords(home.path())) {
            auto f = trace_test::fields(record);
            if (f.size() < 5) continue;
            // With no control given, this counts event "2001" whose field 2 is "Page_Flight".
            // Otherwise it counts "2101" whose field 4 is the control with a prefix; for example,
            // tracked("Button_FlightSearch") matches "Page_Flight_Button_FlightSearch".
            if (control.empty() ? (f[3] == "2001" && f[2] == "Page_Flight")
                                : (f[3] == "2101" && f[4] == "Page_Flight_" + control))
                ++count;
        }
        return count;
    }
    std::vector<TestHTTPRequest> onSaleRequests() const {
        // Requests are kept in the order the server saw them, so the size is the number of on-sale
        // asks and back() is the latest.
        std::vector<TestHTTPRequest> list;
        for (const auto& request : server.requests())
            if (request.path == std::string("/api/ticket/") + kHomeOnSalePath) list.push_back(request);
        return list;
    }
    std::string lastOnSaleCity() const {
        auto list = onSaleRequests();
        // This gives "" both when nothing was asked and when the ask carried an empty code; the
        // unknown-city case in the grid test relies on the second.
        return list.empty() ? "" : list.back().queryItems().at("depart_city_code");
    }
    // The step navigation pushed last on the portal stack, and its root.
    std::shared_ptr<QDTripViewController> pushedRoot() const {
        // back() needs a non-empty stack. The result is null when the top page is not a step
        // navigation or when its root is not a QDTripViewController.
        auto steps = std::dynamic_pointer_cast<QDTripStepNavigationController>(mainScreen->portal->viewControllers().back());
        return steps ? std::dynamic_pointer_cast<QDTripViewController>(steps->rootViewController()) : nullptr;
    }
    void tapAndAnimate(const std::shared_ptr<UIView>& view) {
        ASSERT_TRUE(UITouchInjector::tap(view));
        // Half a second of the virtual clock covers the pickers' opening and the 0.4 s label
        // travel, so the tests read their state after the animation has ended.
        advance(0.5);
        window->layoutIfNeeded();
    }
};

TEST_F(FlightHomeTest, TheNavigatorMakesTheHomeWhichRegistersTheFlightModulesAndAsksForOffersFromBeijing) {
    auto core = EasyCore::getInstace();
    // Both module IDs must already resolve before the home is made; the pointers are kept so they
    // can be compared once it exists.
    ASSERT_TRUE(core->moduleForID(10000));
    ASSERT_TRUE(core->moduleForID(30000));
    const auto http = core->moduleForID(10000), flight = core->moduleForID(30000);
    openHome();
    // The modules stay those registered once.
    EXPECT_EQ(core->moduleForID(10000), http);
    EXPECT_EQ(core->moduleForID(30000), flight);
    // Opening asks once, for the default departure 北京, and the city goes out as code BJS. The
    // query has no "results" key.
    ASSERT_EQ(onSaleRequests().size(), 1u);
    const auto query = onSaleRequests().back().queryItems();
    EXPECT_EQ(query.at("depart_city_code"), "BJS");
    EXPECT_FALSE(query.count("results"));

    // First appearance: the defaults, the page enter, the two columns.
    EXPECT_EQ(formTexts(), (std::vector<std::string>{"北京", "杭州", "2013-05-01"}));
    // Counts the one page enter recorded by the appearance in openHome.
    EXPECT_EQ(tracked(), 1u);
    const CGSize size = homeScreen->view()->bounds().size;
    EXPECT_EQ(size.width, 1024);
    // The form takes the left 256 points and the pane the rest: 256 + 768 = 1024.
    EXPECT_EQ(form()->frame(), CGRectMake(0, 0, 256, size.height));
    EXPECT_EQ(pane->view()->frame(), CGRectMake(256, 0, 768, size.height));
    EXPECT_EQ(pane->titleLabel()->text(), "特价机票");
    RenderedView shot(*homeScreen->view());
    shot.save("FlightHomeTest_home");
    // The search button's blue and a tile's resting ground are drawn.
    EXPECT_TRUE(pixelNear(shot.at(20, 272), shot.at(200, 272)));
    EXPECT_FALSE(pixelNear(shot.at(20, 272), shot.at(20, 10), 10));

    // A later appearance keeps what the user chose and records the page again.
    form()->fillDepartCityArriveCityDepartDate("上海", "广州", "2013-06-01");
    // viewWillAppear is called directly to stand for a return to the page. The chosen texts
    // survive it and the enter count rises to 2.
    homeScreen->viewWillAppear(false);
    EXPECT_EQ(formTexts(), (std::vector<std::string>{"上海", "广州", "2013-06-01"}));
    EXPECT_EQ(tracked(), 2u);

    // A second home registers nothing more and asks for Beijing again.
    auto second = NSClassFromString("QDFlightHomeViewController")->createInstance();
    EXPECT_EQ(core->moduleForID(30000), flight);
    second.reset();
}

TEST_F(FlightHomeTest, TheDeparturePickerOpensOverTheFormAndATapOnTheDimmedFormOnlyClosesIt) {
    openHome();
    tapAndAnimate(form()->departButton());  // opens and runs the opening animation
    // The tap is recorded as a click under the departure control's name.
    EXPECT_EQ(tracked("Button_Flight_FromCity"), 1u);
    auto picker = homeScreen->selectCityView();
    ASSERT_TRUE(picker);
    EXPECT_EQ(picker->titleLabel()->text(), "出发城市");
    // The picker is 320 wide and sits just right of the form, at x 256.
    EXPECT_EQ(picker->frame(), CGRectMake(256, 0, 320, homeScreen->view()->bounds().size.height));
    auto overlay = homeScreen->cancelSlideView();
    ASSERT_TRUE(overlay);
    // The overlay dims with black at half alpha.
    EXPECT_TRUE(overlay->backgroundColor()->isEqual(UIColor::colorWithWhiteAlpha(0, 0.5)));
    // The pane is pushed aside by a transform of the picker's width, 320, rather than by a change
    // to its frame.
    EXPECT_EQ(pane->view()->transform().tx, 320);
    EXPECT_FALSE(UIApplication::sharedApplication()->isIgnoringInteractionEvents());
    RenderedView(*homeScreen->view()).save("FlightHomeTest_cityPicker");

    // Rotating keeps the pane aside and the picker beside the form.
    homeScreen->willAnimateRotationToInterfaceOrientationDuration(UIInterfaceOrientationPortrait, 0);
    EXPECT_EQ(pane->view()->transform().tx, 320);
    EXPECT_EQ(picker->frame().origin.x, 256);
    // The overlay covers exactly the form's frame, so a tap aimed at any form button lands on the
    // overlay.
    EXPECT_EQ(overlay->frame(), form()->frame());

    // A tap on the dimmed search button closes the picker and searches nothing.
    const size_t stacked = mainScreen->portal->viewControllers().size();
    ASSERT_TRUE(UITouchInjector::tap(form()->searchButton()));
    // Events are ignored while the picker closes, and it stays on screen until the 0.5 s advance
    // has run the closing.
    EXPECT_TRUE(UIApplication::sharedApplication()->isIgnoringInteractionEvents());
    EXPECT_TRUE(homeScreen->selectCityView());
    advance(0.5);
    EXPECT_FALSE(homeScreen->selectCityView());
    EXPECT_FALSE(homeScreen->cancelSlideView());
    EXPECT_FALSE(picker->superview());
    EXPECT_FALSE(overlay->superview());
    EXPECT_EQ(pane->view()->transform().tx, 0);
    EXPECT_EQ(mainScreen->portal->viewControllers().size(), stacked);
    EXPECT_FALSE(UIApplication::sharedApplication()->isIgnoringInteractionEvents());

    // During the opening animation taps go nowhere.
    ASSERT_TRUE(UITouchInjector::tap(form()->arriveButton()));
    advance(0.2);
    EXPECT_TRUE(UIApplication::sharedApplication()->isIgnoringInteractionEvents());
    UITouchInjector::tap(homeScreen->cancelSlideView());
    advance(0.3);
    ASSERT_TRUE(homeScreen->selectCityView());
    EXPECT_EQ(homeScreen->selectCityView()->titleLabel()->text(), "到达城市");
    EXPECT_EQ(tracked("Button_Flight_FromCity"), 1u);
}

TEST_F(FlightHomeTest, PickingTheArrivalCityAsDepartureSwapsTheCitiesAndTheSwitchButtonPostsBoth) {
    openHome();
    tapAndAnimate(form()->departButton());
    auto picker = homeScreen->selectCityView();
    ASSERT_TRUE(picker);
    // The hot group first: pick 杭州 there.
    const Value hot = QDTripCityHelper::getInstance()->getCityDataDic()[QDTripCityHelper::kHotCityKey];
    int64_t row = -1;
    for (size_t i = 0; i < hot.count(); ++i)
        if (hot[i]["city_name"] == Value("杭州")) row = int64_t(i);
    ASSERT_GE(row, 0);
    // Cleared so that only this pick's notes are counted.
    posted.clear();
    // The delegate method is called directly with section 0, the hot section, which the picker
    // lists first.
    picker->tableViewDidSelectRowAtIndexPath(picker->tableView().get(), NSIndexPath(0, row));
    auto& changes = posted[QDFlightHotPriceViewController::kConditionChangedNotification];
    ASSERT_EQ(changes.size(), 1u);
    // The first note goes out at once and carries only the departure.
    EXPECT_EQ(changes[0]->userInfo(), Value::dictionary({{"depart_city", "杭州"}}));
    advance(0.5);
    // 杭州 was the arrival, so picking it as the departure swaps the two cities. The second note,
    // sent after the animation, carries both.
    EXPECT_EQ(formTexts(), (std::vector<std::string>{"杭州", "北京", "2013-05-01"}));
    ASSERT_EQ(changes.size(), 2u);
    EXPECT_EQ(changes[1]->userInfo(), Value::dictionary({{"depart_city", "杭州"}, {"arrive_city", "北京"}}));
    EXPECT_FALSE(homeScreen->selectCityView());
    EXPECT_FALSE(UIApplication::sharedApplication()->isIgnoringInteractionEvents());
    settlePane();
    // The pane asks again for the new departure, whose code is HGH.
    EXPECT_EQ(lastOnSaleCity(), "HGH");

    // The switch button: the labels travel for 0.4 s, then the texts are exchanged.
    const CGRect departFrame = form()->departLabel()->frame();
    ASSERT_TRUE(UITouchInjector::tap(form()->switchButton()));
    // Right after the tap the texts have not yet changed and events are ignored; the exchange
    // happens only once the 0.4 s travel ends.
    EXPECT_EQ(form()->getDepartCity(), "杭州");
    EXPECT_TRUE(UIApplication::sharedApplication()->isIgnoringInteractionEvents());
    advance(0.5);
    EXPECT_EQ(formTexts(), (std::vector<std::string>{"北京", "杭州", "2013-05-01"}));
    EXPECT_EQ(form()->departLabel()->frame(), departFrame);
    EXPECT_EQ(changes.back()->userInfo(), Value::dictionary({{"depart_city", "北京"}, {"arrive_city", "杭州"}}));
    settlePane();
    EXPECT_EQ(lastOnSaleCity(), "BJS");

    // Others' changes are shown; the form's own are not applied twice.
    NSNotificationCenter::defaultCenter()->postNotificationNameObjectUserInfo(
        QDFlightSerachView::kConditionChangedNotification, Value(), Value::dictionary({{"arrive_city", "上海"}}));
    EXPECT_EQ(form()->getArriveCity(), "上海");
    // A change posted with the form itself as the object is left unapplied, so the arrival stays
    // 上海.
    NSNotificationCenter::defaultCenter()->postNotificationNameObjectUserInfo(
        QDFlightSerachView::kConditionChangedNotification, Value(std::static_pointer_cast<NSObject>(form())),
        Value::dictionary({{"arrive_city", "广州"}}));
    EXPECT_EQ(form()->getArriveCity(), "上海");
}

TEST_F(FlightHomeTest, TheCityPickerListsTheHotCitiesFirstAndReportsTheSameCityFromEitherSection) {
    openHome();
    tapAndAnimate(form()->arriveButton());
    auto picker = homeScreen->selectCityView();
    ASSERT_TRUE(picker);
    auto table = picker->tableView();
    // The index starts with "热" and the remaining letters are in sorted order. The size check
    // guarantees at least one letter after it.
    const auto titles = picker->sectionIndexTitlesForTableView(table.get());
    ASSERT_GT(titles.size(), 2u);
    EXPECT_EQ(titles[0], "热");
    EXPECT_TRUE(std::is_sorted(titles.begin() + 1, titles.end()));
    // Returns "" when the header view is not a UILabel, so a missing header fails the comparison
    // instead of crashing.
    auto headerText = [&](int64_t section) {
        auto label = std::dynamic_pointer_cast<UILabel>(picker->tableViewViewForHeaderInSection(table.get(), section));
        return label ? label->text() : "";
    };
    EXPECT_EQ(headerText(0), "热门城市");
    EXPECT_EQ(headerText(1), titles[1]);
    EXPECT_TRUE(table->sectionIndexColor()->isEqual(UIColor::whiteColor()));
    EXPECT_EQ(table->sectionIndexTitles(), titles);
    window->layoutIfNeeded();
    EXPECT_TRUE(table->sectionIndexView());
    RenderedView(*picker).save("FlightHomeTest_cityList");
    // The index down the right edge brings a letter's cities up.
    const auto letter = int64_t(std::find(titles.begin(), titles.end(), "S") - titles.begin());
    ASSERT_LT(size_t(letter), titles.size());
    const CGRect title = table->rectForSectionIndexTitleAtIndex(letter);
    // The centre of the index title is converted from the table's coordinates into the window's,
    // because tapAt takes a point in the window.
    UITouchInjector::tapAt(window, table->convertPointToView({CGRectGetMidX(title), CGRectGetMidY(title)}, window.get()));
    // The offset is the section's top, capped at the largest offset the content allows. A letter
    // near the end therefore stops at the bottom rather than at its own top.
    EXPECT_EQ(table->contentOffset().y, std::min(table->rectForSection(letter).origin.y,
                                                 table->contentSize().height - table->bounds().size.height));
    RenderedView(*picker).save("FlightHomeTest_cityListAtS");
    // Every letter section has cities.
    for (int64_t s = 1; s < table->numberOfSections(); ++s) EXPECT_GT(table->numberOfRowsInSection(s), 0) << s;

    // 上海 from the hot group and from "S" report one dictionary.
    struct Pick {
        int64_t section;
        int64_t row;
    };
    std::vector<Pick> picks;
    // cellForRowAtIndexPath returns only cells that have been made, so this scan can miss rows.
    // Its picks are discarded and rebuilt from the data below.
    for (int64_t s = 0; s < table->numberOfSections(); ++s)
        for (int64_t r = 0; r < table->numberOfRowsInSection(s); ++r)
            if (table->cellForRowAtIndexPath(NSIndexPath(s, r)) &&
                table->cellForRowAtIndexPath(NSIndexPath(s, r))->textLabel()->text() == "上海")
                picks.push_back({s, r});
    // Cells off screen are not made: look the rows up in the table instead.
    const Value cities = QDTripCityHelper::getInstance()->getCityDataDic();
    picks.clear();
    // sectionArray gives the key of each section in the city table. 上海 has to turn up twice, first
    // in the hot section 0.
    for (size_t s = 0; s < picker->sectionArray().size(); ++s) {
        const Value list = cities[picker->sectionArray()[s]];
        for (size_t r = 0; r < list.count(); ++r)
            if (list[r]["city_name"] == Value("上海")) picks.push_back({int64_t(s), int64_t(r)});
    }
    ASSERT_EQ(picks.size(), 2u);
    EXPECT_EQ(picks[0].section, 0);
    // A local delegate takes the place of the home, so the two picks are recorded here instead of
    // reaching the form.
    struct Recorder : QDFlightSelectCityViewDelegate, NSObject {
        std::vector<Value> cities;
        void onSelectCity(const Value& city) override { cities.push_back(city); }
        void onCancelSelectCity() override {}
    };
    auto recorder = std::make_shared<Recorder>();
    picker->setDelegate(recorder);
    for (const auto& pick : picks) picker->tableViewDidSelectRowAtIndexPath(table.get(), NSIndexPath(pick.section, pick.row));
    ASSERT_EQ(recorder->cities.size(), 2u);
    // Both picks have to report the same dictionary, whose city_code is SHA.
    EXPECT_EQ(recorder->cities[0], recorder->cities[1]);
    EXPECT_EQ(recorder->cities[0]["city_code"], Value("SHA"));

    // Without hot cities the hot section stays first, empty; letters without cities have none.
    const Value noHot = Value::dictionary({{"S", Value::array()}, {"B", Value::array()}});
    // The hot key comes first even though the input has no hot entry; B comes before S by sorting,
    // although both lists are empty.
    EXPECT_EQ(QDFlightSelectCityView::sectionKeys(noHot),
              (std::vector<std::string>{QDTripCityHelper::kHotCityKey, "B", "S"}));
}

TEST_F(FlightHomeTest, TheCalendarListsThirteenMonthsAndOffersTodayToTheSameDayNextYear) {
    struct Case {
        int year, month, day;
        std::vector<std::pair<std::string, bool>> pressable;
    };
    // The leap-day case shows the year-end limit: 2012-02-29 is followed next year by 2013-02-28
    // as the last pressable day, and 2013-03-01 is not pressable.
    const Case cases[] = {
        {2013, 4, 30, {{"2013-04-29", false}, {"2013-04-30", true}, {"2014-04-30", true}, {"2014-05-01", false}}},
        {2013, 12, 5, {{"2013-12-04", false}, {"2013-12-05", true}, {"2014-12-05", true}, {"2014-12-06", false}}},
        {2012, 2, 29, {{"2012-02-28", false}, {"2012-02-29", true}, {"2013-02-28", true}, {"2013-03-01", false}}},
    };
    for (const auto& c : cases) {
        // The trace reads as year and month, for example 201304.
        SCOPED_TRACE(c.year * 100 + c.month);
        clock->setTimeIntervalSince1970(homeDay(c.year, c.month, c.day));
        // A new panel is built after the clock is set, so its months start from that day.
        auto panel = std::make_shared<QDFlightSelectDateView>(CGRectMake(256, 0, 320, 768));
        std::vector<int64_t> tags;
        // Only month views among the scroll's subviews are counted. Their tags run from 201304 to
        // 201404 in the first case: 13 months in all.
        for (const auto& view : panel->scrollView()->subviews())
            if (auto month = std::dynamic_pointer_cast<QDFlightMonthView>(view)) tags.push_back(month->tag());
        ASSERT_EQ(tags.size(), 13u);
        EXPECT_EQ(tags.front(), c.year * 100 + c.month);
        EXPECT_EQ(tags.back(), (c.year + 1) * 100 + c.month);
        for (const auto& [day, pressable] : c.pressable) {
            // "YYYY-MM-DD" is split at fixed offsets: 0 for the year, 5 for the month and 8 for
            // the day.
            const int y = std::stoi(day.substr(0, 4)), m = std::stoi(day.substr(5, 2)), d = std::stoi(day.substr(8, 2));
            auto month = panel->monthView(y, m);
            // A day after the last listed month is not there to be pressed.
            if (!pressable && !month) continue;
            ASSERT_TRUE(month) << day;
            auto button = month->dayButton(d);
            ASSERT_TRUE(button) << day;
            EXPECT_EQ(button->dateText(), day);
            EXPECT_EQ(button->isEnabled(), pressable) << day;
        }
    }
}

TEST_F(FlightHomeTest, MonthGridsHaveTheirWeeksAndEveryDay) {
    struct Case {
        int year, month;
        double height;
        int days;
    };
    // February 2015 begins on a Sunday; June 2013 on a Saturday; May 2013 on a Wednesday.
    const Case cases[] = {{2015, 2, 229, 28}, {2013, 6, 319, 30}, {2013, 5, 274, 31}, {2012, 2, 274, 29}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.year * 100 + c.month);
        // The valid range is wide enough that every day of each month lies inside it.
        auto month = QDFlightMonthView::generateMonthViewMonthValidFromValidTo(c.year, c.month, "2000-01-01", "2099-01-01");
        EXPECT_EQ(month->frame().size, CGSizeMake(300, c.height));
        int buttons = 0;
        for (const auto& view : month->subviews())
            if (std::dynamic_pointer_cast<QDFlightDayButton>(view)) ++buttons;
        EXPECT_EQ(buttons, c.days);
        // The label shows the year and a zero-padded month, for example "2013-06".
        EXPECT_EQ(month->monthLabel()->text(), NSString::stringWithFormat("%d-%02d", c.year, c.month));
    }
    // June 2013: the 1st on Saturday, the 2nd starts the next row; columns 43 apart.
    auto june = QDFlightMonthView::generateMonthViewMonthValidFromValidTo(2013, 6, "2000-01-01", "2099-01-01");
    // Seven columns 42 wide and 43 apart put the last column at 258, ending at 300, the grid's
    // width. The 1st of June falls there in the first row.
    EXPECT_EQ(june->dayButton(1)->frame(), CGRectMake(258, 50, 42, 44));
    std::vector<double> xs;
    for (int d = 2; d <= 8; ++d) {
        xs.push_back(june->dayButton(d)->frame().origin.x);
        EXPECT_EQ(june->dayButton(d)->frame().origin.y, 95);
    }
    EXPECT_EQ(xs, (std::vector<double>{0, 43, 86, 129, 172, 215, 258}));
    // The 30th is in the sixth row: the 2nd, 9th, 16th, 23rd and 30th start rows 1 to 5, so its y
    // is 50 + 45 * 5 = 275.
    EXPECT_EQ(june->dayButton(30)->frame().origin.y, 50 + 45 * 5);
}

TEST_F(FlightHomeTest, ATappedDayReachesTheFormAndTheMarkedDayScrollsToTheTopOrTheEnd) {
    openHome();
    tapAndAnimate(form()->departDateButton());
    auto panel = homeScreen->selectDateView();
    ASSERT_TRUE(panel);
    // Tomorrow is marked (blue at rest) and May is at the top.
    auto may = panel->monthView(2013, 5);
    ASSERT_TRUE(may);
    EXPECT_TRUE(may->dayButton(1)->backgroundColor()->isEqual(
        UIColor::colorWithRedGreenBlueAlpha(61 / 255.0, 155 / 255.0, 208 / 255.0, 1)));
    EXPECT_TRUE(may->dayButton(2)->backgroundColor()->isEqual(UIColor::whiteColor()));
    EXPECT_EQ(panel->scrollView()->contentOffset().y, may->frame().origin.y);
    RenderedView(*homeScreen->view()).save("FlightHomeTest_calendar");

    posted.clear();
    auto day = may->dayButton(20);
    // The offset is set again so that the 20th is on screen before the tap is injected.
    panel->scrollView()->setContentOffset(CGPointMake(0, may->frame().origin.y));
    window->layoutIfNeeded();
    ASSERT_TRUE(UITouchInjector::tap(day));
    advance(0.5);
    EXPECT_EQ(form()->getDepartDate(), "2013-05-20");
    EXPECT_FALSE(homeScreen->selectDateView());
    auto& changes = posted[QDFlightHotPriceViewController::kConditionChangedNotification];
    ASSERT_EQ(changes.size(), 1u);
    // The note carries only the new date.
    EXPECT_EQ(changes[0]->userInfo(), Value::dictionary({{"depart_dates", "2013-05-20"}}));
    // A date change does not ask for offers again.
    NSRunLoop::mainRunLoop()->runUntilIdle();
    EXPECT_EQ(onSaleRequests().size(), 1u);

    // A day in the last month scrolls only to the end; one outside the list to the top.
    auto late = std::make_shared<QDFlightSelectDateView>(CGRectMake(0, 0, 320, 768));
    late->setSelectDate("2014-04-10");
    advance(0.5);
    const double end = late->scrollView()->contentSize().height - late->scrollView()->frame().size.height;
    EXPECT_EQ(late->scrollView()->contentOffset().y, end);
    // April 2014's top lies beyond the largest offset, so the scroll stops at the end instead.
    EXPECT_LT(end, late->monthView(2014, 4)->frame().origin.y);
    late->setSelectDate("2015-01-01");
    advance(0.5);
    // 2015-01-01 is outside the list, and the offset goes back to 0.
    EXPECT_EQ(late->scrollView()->contentOffset().y, 0);
}

TEST_F(FlightHomeTest, OffersFillTheGridAndFollowTheDepartureCity) {
    openHome();
    auto tiles = pane->hotPriceButtons();
    ASSERT_EQ(tiles.size(), 7u);
    EXPECT_EQ(pane->scrollView()->frame().size.width, 741);
    // Tiles are 122 square and step 121, so neighbours share a one-point edge. Six fit in a row,
    // and the seventh wraps to y 121, giving a content height of 121 + 122 = 243.
    for (size_t i = 0; i < 6; ++i) EXPECT_EQ(tiles[i]->frame(), CGRectMake(121.0 * double(i), 0, 122, 122)) << i;
    EXPECT_EQ(tiles[6]->frame(), CGRectMake(0, 121, 122, 122));
    EXPECT_EQ(pane->scrollView()->contentSize(), CGSizeMake(741, 243));
    // Sorted by day: the first is the offer of 05-01 at 570.
    EXPECT_EQ(tiles[0]->cityLabel()->text(), "北京-上海");
    EXPECT_EQ(tiles[0]->priceLabel()->text(), "¥570");
    EXPECT_EQ(tiles[0]->dateLabel()->text(), "05-01");
    EXPECT_FALSE(pane->loadingView() && pane->loadingView()->superview());

    // A new departure city replaces the grid.
    replyJSON(kHomeOnSalePath, homeOffers("SHA", "CAN", {"2013-05-09", "2013-05-10"}));
    form()->updateDepartCity("上海");
    // The loading view appears as soon as the city changes, before any answer.
    EXPECT_TRUE(pane->loadingView() && pane->loadingView()->superview());
    settlePane();
    EXPECT_EQ(lastOnSaleCity(), "SHA");
    tiles = pane->hotPriceButtons();
    ASSERT_EQ(tiles.size(), 2u);
    EXPECT_EQ(tiles[1]->cityLabel()->text(), "上海-广州");
    // With only two tiles there is a single row, so the height is 122.
    EXPECT_EQ(pane->scrollView()->contentSize().height, 122);
    // A city the table does not know is sent with an empty code.
    form()->updateDepartCity("火星");
    settlePane();
    // Requests exist here, so the "" means the 火星 ask went out with an empty code.
    EXPECT_EQ(lastOnSaleCity(), "");
}

TEST_F(FlightHomeTest, AnEmptyAnswerIsAskedAgainAFewTimesWithTheCityCodeOnly) {
    openHome();
    replyJSON(kHomeOnSalePath, R"({"status": "ok", "results": {"onSale_flights": []}})");
    form()->updateDepartCity("上海");
    for (int repeat = 1; repeat <= QDFlightHotPriceViewController::kRepeatLimit; ++repeat) {
        SCOPED_TRACE(repeat);
        // Before the first repeat there are two asks: the opening one and the first for 上海. Each
        // repeat adds one more.
        ASSERT_TRUE(pumpUntil([&] { return pane->isRepeatPending(); }));
        EXPECT_EQ(onSaleRequests().size(), size_t(1 + repeat));
        EXPECT_FALSE(pane->loadingView()->superview() == nullptr);
        // Nothing goes out at 1.9 s, and the repeat is sent by 2.1 s. Each repeat therefore waits
        // between those two times after its empty answer.
        advance(1.9);
        EXPECT_EQ(onSaleRequests().size(), size_t(1 + repeat));
        advance(0.2);
        ASSERT_TRUE(pumpUntil([&] { return onSaleRequests().size() == size_t(2 + repeat); }));
        const auto query = onSaleRequests().back().queryItems();
        EXPECT_EQ(query.at("depart_city_code"), "SHA");
        EXPECT_FALSE(query.count("results"));
    }
    // After the last empty answer the pane stops: an empty grid under the error view, whose
    // button asks again for the city.
    settlePane();
    // Five more seconds bring no further asks. The total stays at 2 + kRepeatLimit: the opening
    // ask, the first for 上海 and each repeat.
    advance(5);
    NSRunLoop::mainRunLoop()->runUntilIdle();
    EXPECT_EQ(onSaleRequests().size(), size_t(2 + QDFlightHotPriceViewController::kRepeatLimit));
    EXPECT_FALSE(pane->loadingView()->superview());
    EXPECT_TRUE(pane->hotPriceButtons().empty());
    ASSERT_TRUE(pane->networkErrorView());
    ASSERT_TRUE(pane->networkErrorView()->superview());
    EXPECT_EQ(pane->networkErrorView()->actionButton()->titleForState(UIControlStateNormal), "重新加载");
    replyJSON(kHomeOnSalePath, homeOffers("SHA", "CAN", {"2013-05-09"}));
    // The reload asks again for 上海 and shows the single offer.
    ASSERT_TRUE(UITouchInjector::tap(pane->networkErrorView()->actionButton()));
    settlePane();
    EXPECT_EQ(lastOnSaleCity(), "SHA");
    EXPECT_FALSE(pane->networkErrorView()->superview());
    EXPECT_EQ(pane->hotPriceButtons().size(), 1u);
    // Empty answers are set up again so that 广州 below gets a pending repeat.
    replyJSON(kHomeOnSalePath, R"({"status": "ok", "results": {"onSale_flights": []}})");

    // A new city cancels a pending repeat.
    form()->updateDepartCity("广州");
    ASSERT_TRUE(pumpUntil([&] { return pane->isRepeatPending(); }));
    const size_t asked = onSaleRequests().size();
    replyJSON(kHomeOnSalePath, homeSevenOffers());
    // Changing the city drops the pending repeat at once. Three seconds later only the 北京 ask has
    // been added to asked, so the dropped repeat was never sent.
    form()->updateDepartCity("北京");
    EXPECT_FALSE(pane->isRepeatPending());
    settlePane();
    advance(3);
    NSRunLoop::mainRunLoop()->runUntilIdle();
    EXPECT_EQ(onSaleRequests().size(), asked + 1);
    EXPECT_EQ(lastOnSaleCity(), "BJS");
    EXPECT_EQ(pane->hotPriceButtons().size(), 7u);
}

TEST_F(FlightHomeTest, FailuresEmptyTheGridAndTheReloadAsksForTheLastCity) {
    openHome();
    replyJSON(kHomeOnSalePath, R"({"status": "fail", "error_code": "SYSTEM_ERROR"})");
    form()->updateDepartCity("上海");
    settlePane();
    // A failed status shows an alert and empties the grid, but the error view stays hidden.
    EXPECT_NE(alertText(lastAlert()), "");
    EXPECT_TRUE(pane->hotPriceButtons().empty());
    EXPECT_FALSE(pane->networkErrorView() && pane->networkErrorView()->superview());

    // An answer that is no reply of the service shows the error view as a lost connection does.
    reply(kHomeOnSalePath, TestHTTPResponse::text("<html>busy</html>", 500));
    form()->updateDepartCity("深圳");
    settlePane();
    ASSERT_TRUE(pane->networkErrorView());
    EXPECT_TRUE(pane->networkErrorView()->superview());
    EXPECT_TRUE(pane->hotPriceButtons().empty());

    reply(kHomeOnSalePath, TestHTTPResponse::closeConnection());
    form()->updateDepartCity("广州");
    settlePane();
    ASSERT_TRUE(pane->networkErrorView());
    ASSERT_TRUE(pane->networkErrorView()->superview());
    replyJSON(kHomeOnSalePath, homeSevenOffers());
    ASSERT_TRUE(UITouchInjector::tap(pane->networkErrorView()->actionButton()));
    settlePane();
    // The reload asks for the last departure, 广州, whose code is CAN.
    EXPECT_EQ(lastOnSaleCity(), "CAN");
    EXPECT_FALSE(pane->networkErrorView()->superview());
    EXPECT_EQ(pane->hotPriceButtons().size(), 7u);
}

TEST_F(FlightHomeTest, ATileAndTheSearchButtonOpenTheResultPageOnThePortalStack) {
    openHome();
    // After sorting by day, index 1 is the 05-02 offer.
    auto tile = pane->hotPriceButtons().at(1);  // 2013-05-02
    posted.clear();
    ASSERT_TRUE(UITouchInjector::tap(tile));
    auto& changes = posted[QDFlightHotPriceViewController::kConditionChangedNotification];
    auto& selects = posted[QDFlightHotPriceViewController::kSelectNotification];
    ASSERT_EQ(changes.size(), 1u);
    ASSERT_EQ(selects.size(), 1u);
    // The change note comes from the tile and carries its date; the select note comes from the
    // pane and carries the tile's flight info.
    EXPECT_EQ(changes[0]->object().object(), tile);
    EXPECT_EQ(changes[0]->userInfo(), Value::dictionary({{"depart_dates", "2013-05-02"}}));
    EXPECT_EQ(selects[0]->object().object(), std::static_pointer_cast<NSObject>(pane));
    EXPECT_EQ(selects[0]->userInfo(), tile->getHotFlightInfo());
    // Only the date moves into the form; the cities stay 北京 and 杭州, while the result page takes
    // the tile's pair, 北京 to 上海.
    EXPECT_EQ(formTexts(), (std::vector<std::string>{"北京", "杭州", "2013-05-02"}));
    EXPECT_EQ(tracked("Button_FlightSpecial"), 1u);
    ASSERT_EQ(mainScreen->portal->viewControllers().size(), 2u);
    ASSERT_FALSE(portalStyles->styles.empty());
    EXPECT_EQ(portalStyles->styles.back(), 5);
    auto result = std::dynamic_pointer_cast<QDFlightSearchResultViewController>(pushedRoot());
    ASSERT_TRUE(result);
    EXPECT_TRUE(pumpUntil([&] { return requestsTo(kHomeSearchPath) == 1; }));
    EXPECT_EQ(result->searchCondition()["depart_city_name"], Value("北京"));
    EXPECT_EQ(result->searchCondition()["arrive_city_name"], Value("上海"));
    EXPECT_EQ(result->searchCondition()["depart_dates"], Value("2013-05-02"));
    const auto search = server.requests();
    // The search request is found by scanning from the newest backwards.
    auto it = std::find_if(search.rbegin(), search.rend(),
                           [](const TestHTTPRequest& r) { return r.path == "/api/ticket/search"; });
    ASSERT_NE(it, search.rend());
    EXPECT_EQ(it->queryItems().at("arrive_city_code"), "SHA");

    // "查 询" with the form's three texts.
    advance(1);
    mainScreen->portal->popViewController();
    advance(1);
    ASSERT_EQ(mainScreen->portal->viewControllers().size(), 1u);
    tapAndAnimate(form()->searchButton());
    EXPECT_EQ(tracked("Button_FlightSearch"), 1u);
    ASSERT_EQ(mainScreen->portal->viewControllers().size(), 2u);
    auto searched = std::dynamic_pointer_cast<QDFlightSearchResultViewController>(pushedRoot());
    ASSERT_TRUE(searched);
    // The search button sends exactly the form's three texts, including the 05-02 date the tile
    // left behind.
    EXPECT_EQ(searched->searchCondition(), Value::dictionary({{"depart_city_name", "北京"},
                                                              {"arrive_city_name", "杭州"},
                                                              {"depart_dates", "2013-05-02"}}));
}

TEST_F(FlightHomeTest, MyFlightOrdersOpensBehindTheLoginGate) {
    openHome();
    // With the session cleared, the tap goes to the login gate. Nothing is pushed, no click is
    // recorded and no orders request goes out.
    VOX::clearSession();
    tapAndAnimate(form()->myOrderButton());
    EXPECT_EQ(FlightPageLoginGate::calls(), 1);
    EXPECT_EQ(mainScreen->portal->viewControllers().size(), 1u);
    EXPECT_EQ(tracked("Button_MyFlightOrder"), 0u);
    NSRunLoop::mainRunLoop()->runUntilIdle();
    EXPECT_EQ(requestsTo(kHomeOrdersPath), 0u);

    // Once a session, SID and nick are set, the gate is not called again; the click is recorded
    // and the order list is pushed.
    VOX::setSession("page-test-session");
    VOX::setWapSID("page-test-sid");
    VOX::setUserNick("page-test-nick");
    tapAndAnimate(form()->myOrderButton());
    EXPECT_EQ(FlightPageLoginGate::calls(), 1);
    EXPECT_EQ(tracked("Button_MyFlightOrder"), 1u);
    ASSERT_EQ(mainScreen->portal->viewControllers().size(), 2u);
    EXPECT_EQ(portalStyles->styles.back(), 5);
    auto orders = std::dynamic_pointer_cast<QDFlightOrderViewController>(pushedRoot());
    ASSERT_TRUE(orders);
    // The order list asks for its first page.
    EXPECT_TRUE(pumpUntil([&] { return requestsTo(kHomeOrdersPath) == 1; }));
}

}  // namespace
