// The flight search result page with its filter pane and flight list, headless against
// a loopback server playing the flight API, on the program's virtual clock.
#include <algorithm>
#include <chrono>

#include "FlightOrderTestSupport.h"
#include "FlightPageTestSupport.h"
#include "Libraries/QDSDK/Classes/VOX.h"
#include "Libraries/QDShell/QDXVozContainerHelper.h"
#include "Libraries/QDTrip/Common/API/CommonUtility.h"
#include "Libraries/QDTrip/EasyCore/EasyCore.h"
#include "Libraries/QDTrip/Page/Controller/QDCabinInfoCell.h"
#include "Libraries/QDTrip/Page/Controller/QDFlightCell.h"
#include "Libraries/QDTrip/Page/Controller/QDFlightFilterCell.h"
#include "Libraries/QDTrip/Page/Controller/QDFlightFilterViewController.h"
#include "Libraries/QDTrip/Page/Controller/QDFlightListViewController.h"
#include "Libraries/QDTrip/Page/Controller/QDFlightOrderButton.h"
#include "Libraries/QDTrip/Page/Controller/QDFlightSearchResultViewController.h"
#include "Libraries/QDTrip/Page/Controller/QDPriceButton.h"
#include "Libraries/QDUI/Controllers/QDNavigationController.h"
#include "Libraries/QDUI/Views/QDErrorView.h"
#include "Platform/Foundation/NSDate.h"
#include "Platform/RunLoop/NSNotificationCenter.h"
#include "Platform/RunLoop/NSRunLoop.h"
#include "Platform/TableFramework/Views/ActivityLabel.h"
#include "Platform/UIKit/UIApplication.h"
#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UIColor.h"
#include "Platform/UIKit/UIImageView.h"
#include "Platform/UIKit/UILabel.h"
#include "Platform/UIKit/UIScrollView.h"
#include "Platform/UIKit/UITouchInjector.h"
#include "Support/QDUI/TransitionStyleRecorder.h"
#include "Support/Renderer/RenderedView.h"
#include "Support/UserTrack/TrackedRecords.h"
#include "Support/Network/RequestsEnded.h"

namespace {

// Paths are relative to "/api/ticket/", because reply and requestsTo add that prefix.
constexpr const char* kResultSearchPath = "search";
constexpr const char* kResultAgentPath = "search/agent";
constexpr const char* kResultCalendarPath = "onsale/price_calendar";

// One flight of the day 2013-05-01 as the search answers it.
std::string resultFlight(const char* name, const char* airline, const char* hour, int price) {
    // Only the name, airline, departure hour and price vary; for example resultFlight("CA1501",
    // "CA", "11:59", 900) departs "2013-05-01 11:59" at price 900, and every flight arrives at
    // 23:00 with discount 7.
    return std::string(R"({"flight_name": ")") + name + R"(", "airline_code": ")" + airline +
           R"(", "depart_time": "2013-05-01 )" + hour + R"(", "arrive_time": "2013-05-01 23:00", "price": )" +
           std::to_string(price) +
           R"(, "discount": 7, "flight_size": "320", "depart_airport_name": "首都机场", "arrive_airport_name": "萧山机场", "left_number": "A", "is_stop": 0})";
}

std::string resultFlightsReply(const std::vector<std::string>& flights) {
    std::string list;
    // The comma goes only between flights; an empty vector gives "flights": [].
    for (const auto& flight : flights) list += (list.empty() ? "" : ",") + flight;
    return R"({"status": "ok", "results": {"flights": [)" + list + "]}}";
}

// Five flights whose departures lie on the borders of the periods; by price E, B, D, A, C.
std::string resultFiveFlights() {
    // The departure periods checked in the tests: 11:59 falls in period 1, 12:00 and 13:59 in
    // period 2, 14:00 in period 4 and 18:00 in period 8; the prices run 650, 700, 800, 900, 1200
    // ascending.
    return resultFlightsReply({resultFlight("CA1501", "CA", "11:59", 900), resultFlight("MU5101", "MU", "12:00", 700),
                               resultFlight("CA1502", "CA", "13:59", 1200), resultFlight("HU7601", "HU", "14:00", 800),
                               resultFlight("MU5102", "MU", "18:00", 650)});
}

// Three days around the default search day; the middle one equals the searched 2013-05-01, so its
// button starts selected.
constexpr const char* kResultCalendar = R"({"status": "ok", "results": {"thirty_day_flights": [
    {"depart_date": "2013-04-30", "price": 610}, {"depart_date": "2013-05-01", "price": 650},
    {"depart_date": "2013-05-02", "price": 590}]}})";

// Two cabins; the second one's price of 1800 is what the buy test expects to replace the flight's
// 650.
constexpr const char* kResultCabins = R"({"status": "ok", "results": {"cabins": [
    {"nick": "携程", "price": 880, "discount": 7.5, "cabin_class": 2, "cabin_class_name": "经济舱", "left_number": "5", "cabin_id": "c1"},
    {"nick": "去哪儿", "price": 1800, "discount": 10, "cabin_class": 0, "cabin_class_name": "头等舱", "left_number": "A", "qijian": 1}]}})";

// The enter dictionary carries only city names; the page derives the codes (BJS, HGH), as the
// first test checks.
Value resultEnter(const char* from = "北京", const char* to = "杭州", const char* day = "2013-05-01") {
    return Value::dictionary({{"depart_city_name", from}, {"arrive_city_name", to}, {"depart_dates", day}});
}

class FlightSearchResultTest : public FlightPageTest {
protected:
    // The main screen whose portal navigation stack receives the fill-order screen when a purchase
    // goes through.
    std::shared_ptr<FlightOrderMainScreen> mainScreen;
    // Set as the portal's delegate, so it records the transition style of each push.
    std::shared_ptr<TransitionStyleRecorder> portalStyles = std::make_shared<TransitionStyleRecorder>();
    std::shared_ptr<QDFlightSearchResultViewController> page;
    std::shared_ptr<QDFlightListViewController> list;
    // Observer tokens, kept so TearDown can remove them before the fixture that the blocks capture
    // goes away.
    std::vector<std::shared_ptr<NSObject>> observers;
    // Every captured notification, keyed by notification name, in the order it was posted.
    std::map<std::string, std::vector<std::shared_ptr<NSNotification>>> posted;

    void SetUp() override {
        // The base SetUp must come first, since it starts the reply table and server settings that
        // the replies below rely on.
        FlightPageTest::SetUp();
        replyJSON(kResultSearchPath, resultFiveFlights());
        replyJSON(kResultCalendarPath, kResultCalendar);
        replyJSON(kResultAgentPath, kResultCabins);
        mainScreen = makeFlightOrderMainScreen();
        mainScreen->portal = QDNavigationController::initWithRootViewController(std::make_shared<UIViewController>());
        mainScreen->portal->setDelegate(portalStyles);
        // The page reaches the portal through this helper, so the main screen has to be registered
        // before any page opens.
        QDXVozContainerHelper::setMainViewController(mainScreen);
        for (const char* name : {QDFlightListViewController::kFilterNotification,
                                 QDFlightListViewController::kFillOrderNotification,
                                 QDFlightListViewController::kConditionChangedNotification,
                                 QDFlightFilterViewController::kUpdateNotification})
            observers.push_back(NSNotificationCenter::defaultCenter()->addObserverForNameObjectUsingBlock(
                name, Value(), [this, name](const std::shared_ptr<NSNotification>& note) { posted[name].push_back(note); }));
    }
    void TearDown() override {
        // The observers go first, so no late notification writes into posted while the fixture is
        // being torn down.
        for (auto& token : observers) NSNotificationCenter::defaultCenter()->removeObserver(token);
        window->setRootViewController(nullptr);
        list.reset();
        page.reset();
        // After the root, list and page are dropped, the loop is drained so that deferred work
        // tied to them runs before the main screen is unregistered.
        NSRunLoop::mainRunLoop()->runUntilIdle();
        QDXVozContainerHelper::setMainViewController(nullptr);
        mainScreen.reset();
        // openPage switches to landscape, so portrait is restored for the next test.
        UIApplication::sharedApplication()->setStatusBarOrientation(UIInterfaceOrientationPortrait);
        FlightPageTest::TearDown();
    }

    // The page made by name, with "enter" when given, as the window's root in landscape.
    void openPage(const Value& enter) {
        // The class is created by name against the QDTripViewController base; if the name is
        // unknown or of another type, the cast yields null and the assert stops the test.
        page = std::dynamic_pointer_cast<QDFlightSearchResultViewController>(
            NSObjectCreateByName("QDFlightSearchResultViewController", QDTripViewController::staticClass()));
        ASSERT_TRUE(page);
        // A nil enter sets no metadata at all; the second test shows that such a page then sends
        // no request.
        if (!enter.isNil()) page->setMetadataWithkey(enter, "enter");
        // Landscape is set before the page is shown, which is what gives the 1024-point width the
        // layout checks expect.
        UIApplication::sharedApplication()->setStatusBarOrientation(UIInterfaceOrientationLandscapeRight);
        window->setRootViewController(page);
        NSRunLoop::mainRunLoop()->runUntilIdle();
        list = page->contentController();
        ASSERT_TRUE(list);
        settle();
    }
    // Runs the main loop until the list waits for nothing.
    void settle() {
        // An EXPECT rather than an ASSERT, so a timeout is reported but the caller's checks still
        // run; pumpUntil is capped in real seconds.
        EXPECT_TRUE(pumpUntil([&] { return !list->isSearching() && !list->isLoadingPrices() && !list->isLoadingAgents(); }));
        NSRunLoop::mainRunLoop()->runUntilIdle();
        window->layoutIfNeeded();
    }
    // Runs the main loop until no request is on its way and what the answers brought has run.
    void endRequests() {
        ASSERT_TRUE(pumpUntil(test_support::requestsEnded));
        NSRunLoop::mainRunLoop()->runUntilIdle();
    }
    const TestHTTPRequest& lastRequestTo(const std::string& path) const {
        // The copy of the requests is kept in a static so the returned reference stays valid until
        // the next call; with no match, the empty request is returned.
        static const TestHTTPRequest none;
        static std::vector<TestHTTPRequest> kept;
        kept = server.requests();
        // Walks the copy backwards, so the latest request to the path wins.
        for (auto it = kept.rbegin(); it != kept.rend(); ++it)
            if (it->path == "/api/ticket/" + path) return *it;
        return none;
    }

    std::vector<std::string> shownFlights() const {
        std::vector<std::string> names;
        const Value flights = list->displayFlightInfoArray();
        for (size_t i = 0; i < flights.count(); ++i) names.push_back(flights[i]["flight_name"].stringValue());
        // Also checks that the table shows one section per listed flight, so the model and the
        // view agree.
        EXPECT_EQ(list->listTalbeView()->numberOfSections(), int64_t(names.size()));
        return names;
    }
    std::shared_ptr<QDFlightCell> header(int64_t section) const {
        // Layout first, so the table has created the header views that are looked up.
        window->layoutIfNeeded();
        return std::dynamic_pointer_cast<QDFlightCell>(list->listTalbeView()->headerViewForSection(section));
    }
    void tapHeader(int64_t section) {
        auto row = header(section);
        ASSERT_TRUE(row);
        ASSERT_TRUE(UITouchInjector::tap(row));
    }
    std::shared_ptr<UITableViewCell> listRow(int64_t section, int64_t row) const {
        window->layoutIfNeeded();
        return list->listTalbeView()->cellForRowAtIndexPath(NSIndexPath(section, row));
    }
    // The agents of the cabin rows under the flight.
    std::vector<std::string> cabinRows(int64_t section) const {
        std::vector<std::string> agents;
        // Rows that are not cabin cells, such as the loading row, fail the cast and are skipped.
        for (int64_t r = 0; r < list->listTalbeView()->numberOfRowsInSection(section); ++r)
            if (auto cell = std::dynamic_pointer_cast<QDCabinInfoCell>(listRow(section, r)))
                agents.push_back(cell->agentNameLabel()->text());
        return agents;
    }
    std::shared_ptr<QDFlightFilterCell> filterRow(int64_t section, int64_t row) const {
        window->layoutIfNeeded();
        return std::dynamic_pointer_cast<QDFlightFilterCell>(
            page->filterController()->tableView()->cellForRowAtIndexPath(NSIndexPath(section, row)));
    }
    void tapFilterRow(int64_t section, int64_t row) {
        auto cell = filterRow(section, row);
        ASSERT_TRUE(cell);
        ASSERT_TRUE(UITouchInjector::tap(cell));
    }
    std::vector<std::shared_ptr<QDPriceButton>> dayButtons() const {
        std::vector<std::shared_ptr<QDPriceButton>> buttons;
        // Only buttons that are subviews are found; the strip creates buttons lazily, so this
        // lists the built days, not all days.
        for (const auto& view : list->priceScrollView()->subviews())
            if (auto button = std::dynamic_pointer_cast<QDPriceButton>(view)) buttons.push_back(button);
        return buttons;
    }
    // Usage records: page enters of "Page_FlightList", or clicks of the control.
    size_t tracked(const std::string& control = "") const {
        size_t count = 0;
        for (const auto& record : trackedRecords(home.path())) {
            auto f = trace_test::fields(record);
            // Records with fewer than five fields are skipped; the rest are matched on the event
            // id in field 3 together with the page name in field 2, or with the control name in
            // field 4.
            if (f.size() < 5) continue;
            if (control.empty() ? (f[3] == "2001" && f[2] == "Page_FlightList")
                                : (f[3] == "2101" && f[4] == "Page_FlightList_" + control))
                ++count;
        }
        return count;
    }
    // Moves the clock in whole seconds and lets the timing thread and the main loop run.
    void advanceSeconds(double seconds) {
        // For example, 1.5 seconds moves the clock by 1 and then by 0.5; after each step an empty
        // task waits on the timing thread so its check has run, then the main loop drains what it
        // posted.
        for (double moved = 0; moved < seconds; moved += 1) {
            clock->advance(std::min(1.0, seconds - moved));
            EasyCore::getInstace()->timingThread()->postAndWait([] {});
            NSRunLoop::mainRunLoop()->runUntilIdle();
        }
    }
};

TEST_F(FlightSearchResultTest, TheFirstAppearanceSearchesAndAsksForTheCalendar) {
    openPage(resultEnter());
    // Exactly one search and one calendar request on the first appearance.
    ASSERT_EQ(requestsTo(kResultSearchPath), 1u);
    const auto search = lastRequestTo(kResultSearchPath).queryItems();
    EXPECT_EQ(search.at("depart_city_code"), "BJS");
    EXPECT_EQ(search.at("arrive_city_code"), "HGH");
    EXPECT_EQ(search.at("depart_dates"), "2013-05-01");
    // Only the codes are sent: the city names are left out of the query.
    EXPECT_FALSE(search.count("depart_city_name"));
    EXPECT_FALSE(search.count("arrive_city_name"));
    ASSERT_EQ(requestsTo(kResultCalendarPath), 1u);
    const auto calendar = lastRequestTo(kResultCalendarPath).queryItems();
    EXPECT_EQ(calendar.at("depart_city_code"), "BJS");
    EXPECT_EQ(calendar.at("arrive_city_code"), "HGH");
    // The calendar starts at today on the virtual clock, not at the searched day, and asks for 180
    // days.
    EXPECT_EQ(calendar.at("begin_date"), CommonUtility::dateToString(NSDateNow()));
    EXPECT_EQ(calendar.at("day_number"), "180");
    EXPECT_EQ(list->titleInfoLabel()->text(), "北京-杭州 2013年05月01日");
    EXPECT_EQ(page->searchCondition()["depart_city_name"], Value("北京"));
    // The page consumes "enter", so a later appearance cannot search with it again.
    EXPECT_TRUE(page->getMetadataWithKey("enter").isNil());
    EXPECT_EQ(tracked(), 1u);
    const CGSize size = page->view()->bounds().size;
    EXPECT_EQ(size.width, 1024);
    // The filter pane takes the left 256 points; the list takes the remaining 768, with its table
    // starting at y 120 and 130 points shorter than the page.
    EXPECT_EQ(page->filterController()->view()->frame(), CGRectMake(0, 0, 256, size.height));
    EXPECT_EQ(list->view()->frame(), CGRectMake(256, 0, 1024 - 256, size.height));
    EXPECT_EQ(list->listTalbeView()->frame(), CGRectMake(0, 120, 1024 - 256, size.height - 130));
    RenderedView(*page->view()).save("FlightSearchResultTest_page");

    // Later appearances record the page again and ask nothing.
    page->viewWillAppear(false);
    NSRunLoop::mainRunLoop()->runUntilIdle();
    EXPECT_EQ(tracked(), 2u);
    EXPECT_EQ(requestsTo(kResultSearchPath), 1u);
    EXPECT_EQ(requestsTo(kResultCalendarPath), 1u);
    EXPECT_EQ(shownFlights().size(), 5u);
}

TEST_F(FlightSearchResultTest, AnUnknownCityIsSentWithAnEmptyCodeAndAPageWithoutEnterAsksNothing) {
    openPage(resultEnter("火星", "杭州"));
    const auto search = lastRequestTo(kResultSearchPath).queryItems();
    // An unknown city is still sent, with an empty code, while the known one keeps its code.
    EXPECT_EQ(search.at("depart_city_code"), "");
    EXPECT_EQ(search.at("arrive_city_code"), "HGH");
    // The first page is detached before the second opens, so only the new page is on screen.
    window->setRootViewController(nullptr);

    const size_t asked = server.requests().size();
    // A page without enter sends nothing and leaves both tables without sections.
    openPage(Value());
    EXPECT_EQ(server.requests().size(), asked);
    EXPECT_EQ(list->listTalbeView()->numberOfSections(), 0);
    EXPECT_EQ(page->filterController()->tableView()->numberOfSections(), 0);
}


TEST_F(FlightSearchResultTest, TheFilterPaneShowsTheResultsFilterAndEveryTapPostsItWhole) {
    openPage(resultEnter());
    auto pane = page->filterController();
    const Value sections = pane->dataSource();
    ASSERT_EQ(sections.count(), 3u);
    std::vector<std::string> titles;
    for (int64_t s = 0; s < 3; ++s) {
        // The title label is taken as the first subview of each section header; a missing label
        // gives "", which makes the comparison fail.
        auto title = std::dynamic_pointer_cast<UILabel>(
            pane->tableView()->headerViewForSection(s)->subviews().front());
        titles.push_back(title ? title->text() : "");
    }
    EXPECT_EQ(titles, (std::vector<std::string>{"起飞时段:", "航空公司:", "行程单:"}));
    // All four period rows start ticked, which corresponds to the flight_period value 15 in the
    // filter tests.
    for (int64_t row = 0; row < 4; ++row) EXPECT_TRUE(filterRow(0, row)->isTicked());
    ASSERT_EQ(pane->tableView()->numberOfRowsInSection(1), 3);
    std::vector<std::string> airlines;
    for (int64_t row = 0; row < 3; ++row) {
        airlines.push_back(filterRow(1, row)->textLabel()->text());
        EXPECT_TRUE(filterRow(1, row)->isTicked());
    }
    EXPECT_EQ(airlines, (std::vector<std::string>{"国航", "东航", "海航"}));
    EXPECT_EQ(filterRow(2, 0)->textLabel()->text(), "有行程单");
    // The itinerary row starts unticked.
    EXPECT_FALSE(filterRow(2, 0)->isTicked());

    // Unticking the morning posts the whole filter; the list drops the 11:59 flight itself.
    const size_t asked = server.requests().size();
    tapFilterRow(0, 0);
    ASSERT_EQ(posted[QDFlightFilterViewController::kUpdateNotification].size(), 1u);
    const Value sent = posted[QDFlightFilterViewController::kUpdateNotification].back()->userInfo();
    // 14 is 15 with bit 1 cleared: unticking the first period row removes only the period that
    // holds 11:59.
    EXPECT_EQ(sent["flight_period"].integerValue(), 14);
    EXPECT_EQ(sent["airline_codes"],
              Value::dictionary({{"CA", true}, {"MU", true}, {"HU", true}}));
    EXPECT_EQ(sent["itinerary"], Value(false));
    EXPECT_FALSE(filterRow(0, 0)->isTicked());
    // The list filters on its own, in price order, and the request count confirms that nothing is
    // asked of the server.
    EXPECT_EQ(shownFlights(), (std::vector<std::string>{"MU5102", "MU5101", "HU7601", "CA1502"}));
    EXPECT_EQ(server.requests().size(), asked);
    EXPECT_EQ(tracked("Button_FlightTime"), 1u);

    // Unticking an airline posts the airline unticked, not left out.
    tapFilterRow(1, 1);
    // Unticking the second airline row keeps its code in the dictionary with false, and the list
    // drops both MU flights.
    EXPECT_EQ(posted[QDFlightFilterViewController::kUpdateNotification].back()->userInfo()["airline_codes"],
              Value::dictionary({{"CA", true}, {"MU", false}, {"HU", true}}));
    EXPECT_EQ(shownFlights(), (std::vector<std::string>{"HU7601", "CA1502"}));
    EXPECT_EQ(tracked("Button_Airlines"), 1u);
    EXPECT_EQ(server.requests().size(), asked);

    // A filter handed in as "enter" is shown at the next appearance, once.
    pane->setMetadataWithkey(
        Value::dictionary({{"flight_period", 8}, {"airline_codes", Value::dictionary({{"ZZ", false}})}, {"itinerary", true}}),
        "enter");
    pane->viewWillAppear(false);
    EXPECT_TRUE(pane->getMetadataWithKey("enter").isNil());
    EXPECT_FALSE(filterRow(0, 0)->isTicked());
    EXPECT_TRUE(filterRow(0, 3)->isTicked());
    ASSERT_EQ(pane->tableView()->numberOfRowsInSection(1), 1);
    // A code that has no name in the table is shown as the code itself.
    EXPECT_EQ(filterRow(1, 0)->textLabel()->text(), "ZZ");  // unknown to the table: its code
    EXPECT_TRUE(filterRow(2, 0)->isTicked());
}

TEST_F(FlightSearchResultTest, DeparturesFallIntoTheirPeriodsAndEmptyChoicesShowNothing) {
    openPage(resultEnter());
    const Value all = Value::dictionary({{"CA", true}, {"MU", true}, {"HU", true}});
    struct Case {
        // A bit mask of periods; the cases show 1, 2, 4 and 8 each picking one period, 0 picking
        // none and 15 picking all.
        int64_t periods;
        std::vector<std::string> flights;  // in price order
    } cases[] = {
        {1, {"CA1501"}},                        // 11:59
        {2, {"MU5101", "CA1502"}},              // 12:00, 13:59
        {4, {"HU7601"}},                        // 14:00
        {8, {"MU5102"}},                        // 18:00
        {0, {}},
        {15, {"MU5102", "MU5101", "HU7601", "CA1501", "CA1502"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.periods);
        // The filter goes straight to the list, skipping the pane, so only the list's period and
        // airline logic is under test.
        list->updateFilter(Value::dictionary({{"flight_period", c.periods}, {"airline_codes", all}, {"itinerary", false}}));
        EXPECT_EQ(shownFlights(), c.flights);
    }
    // Every airline set to false empties the list even with all periods on, and no search is sent.
    list->updateFilter(Value::dictionary(
        {{"flight_period", 15}, {"airline_codes", Value::dictionary({{"CA", false}, {"MU", false}, {"HU", false}})},
         {"itinerary", false}}));
    EXPECT_TRUE(shownFlights().empty());
    EXPECT_EQ(requestsTo(kResultSearchPath), 1u);
}

TEST_F(FlightSearchResultTest, TheItineraryReceiptSearchesAgainAndTheAirlinesComeBackTicked) {
    openPage(resultEnter());
    // The airline is unticked first, to show that the fresh result brings every airline back
    // ticked.
    tapFilterRow(1, 0);  // 国航 off
    ASSERT_FALSE(filterRow(1, 0)->isTicked());
    replyJSON(kResultSearchPath, resultFlightsReply({resultFlight("MU5101", "MU", "12:00", 700),
                                                     resultFlight("CZ3101", "CZ", "09:00", 500)}));
    // The receipt row changes the search itself: a new request with itinerary=1 goes out, while
    // the calendar is not asked again.
    tapFilterRow(2, 0);
    EXPECT_EQ(tracked("Button_Stroke"), 1u);
    settle();
    ASSERT_EQ(requestsTo(kResultSearchPath), 2u);
    EXPECT_EQ(lastRequestTo(kResultSearchPath).queryItem("itinerary"), "1");
    EXPECT_EQ(requestsTo(kResultCalendarPath), 1u);
    ASSERT_EQ(page->filterController()->tableView()->numberOfRowsInSection(1), 2);
    // The airline rows are rebuilt from the new result, with MU before CZ, and all rows are
    // ticked.
    EXPECT_EQ(filterRow(1, 0)->textLabel()->text(), "东航");
    EXPECT_EQ(filterRow(1, 1)->textLabel()->text(), "南航");
    EXPECT_TRUE(filterRow(1, 0)->isTicked() && filterRow(1, 1)->isTicked());
    EXPECT_TRUE(filterRow(2, 0)->isTicked());
    // CZ3101 at 500 comes before MU5101 at 700 because of price order.
    EXPECT_EQ(shownFlights(), (std::vector<std::string>{"CZ3101", "MU5101"}));

    // A result without flights: the airline group stays, without rows.
    replyJSON(kResultSearchPath, resultFlightsReply({}));
    // A second tap on the receipt row turns it off and searches with itinerary=0; the empty result
    // keeps three sections but leaves the airline section without rows.
    tapFilterRow(2, 0);
    settle();
    EXPECT_EQ(lastRequestTo(kResultSearchPath).queryItem("itinerary"), "0");
    EXPECT_EQ(page->filterController()->tableView()->numberOfSections(), 3);
    EXPECT_EQ(page->filterController()->tableView()->numberOfRowsInSection(1), 0);
    EXPECT_TRUE(shownFlights().empty());
}

TEST_F(FlightSearchResultTest, SortingByPriceAndTimeFlipsOnEveryFurtherTapAndClosesTheOpenFlight) {
    openPage(resultEnter());
    EXPECT_EQ(shownFlights(), (std::vector<std::string>{"MU5102", "MU5101", "HU7601", "CA1501", "CA1502"}));
    // The list starts sorted by ascending price, which is status 1, while the time button is off
    // at status 0.
    EXPECT_EQ(list->priceButton()->buttonStatus(), 1);
    EXPECT_EQ(list->timeButton()->buttonStatus(), 0);
    // One flight is opened first, to show that every sort tap closes it.
    tapHeader(0);
    settle();
    ASSERT_EQ(list->currentOpenIndex(), 0);

    struct Case {
        bool time;
        int64_t priceStatus, timeStatus;
        std::vector<std::string> flights;
    } cases[] = {
        {true, 0, 1, {"CA1501", "MU5101", "CA1502", "HU7601", "MU5102"}},
        {true, 0, 2, {"MU5102", "HU7601", "CA1502", "MU5101", "CA1501"}},
        {false, 1, 0, {"MU5102", "MU5101", "HU7601", "CA1501", "CA1502"}},
        {false, 2, 0, {"CA1502", "CA1501", "HU7601", "MU5101", "MU5102"}},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(UITouchInjector::tap(c.time ? list->timeButton() : list->priceButton()));
        EXPECT_EQ(list->priceButton()->buttonStatus(), c.priceStatus);
        EXPECT_EQ(list->timeButton()->buttonStatus(), c.timeStatus);
        EXPECT_EQ(list->sortIndex(), c.time ? 1 : 0);
        EXPECT_EQ(shownFlights(), c.flights);
        EXPECT_EQ(list->currentOpenIndex(), -1);
        EXPECT_EQ(list->listTalbeView()->numberOfRowsInSection(0), 0);
    }
    // Each sort button is counted twice, once per tap, under its own control name.
    EXPECT_EQ(tracked("Buttton_TimeRanking"), 2u);
    EXPECT_EQ(tracked("Button_PriceRanking"), 2u);
    // Sorting is local: still a single search.
    EXPECT_EQ(requestsTo(kResultSearchPath), 1u);
}

TEST_F(FlightSearchResultTest, PricesSentAsTextsSortByTheirAmount) {
    // The server may send prices as texts: "1280" is dearer than "480".
    replyJSON(kResultSearchPath,
              R"({"status": "ok", "results": {"flights": [
                  {"flight_name": "HU8568", "airline_code": "HU", "depart_time": "2013-05-01 14:30", "arrive_time": "2013-05-01 16:30", "price": "1280"},
                  {"flight_name": "HU9763", "airline_code": "HU", "depart_time": "2013-05-01 08:00", "arrive_time": "2013-05-01 10:00", "price": "480"},
                  {"flight_name": "CA1501", "airline_code": "CA", "depart_time": "2013-05-01 11:00", "arrive_time": "2013-05-01 13:00", "price": 960}]}})");
    openPage(resultEnter());
    // Ascending price gives 480, 960, 1280, and a tap flips it to descending.
    EXPECT_EQ(shownFlights(), (std::vector<std::string>{"HU9763", "CA1501", "HU8568"}));
    ASSERT_TRUE(UITouchInjector::tap(list->priceButton()));
    EXPECT_EQ(shownFlights(), (std::vector<std::string>{"HU8568", "CA1501", "HU9763"}));
}

TEST_F(FlightSearchResultTest, AFlightThatHasLeftIsNotOffered) {
    // The clock stands on 2013-01-01 in the morning: yesterday's flight and today's early one
    // have left.
    const std::string today = CommonUtility::dateToString(NSDateNow());
    // The test depends on the virtual clock standing on this day.
    ASSERT_EQ(today, "2013-01-01");
    replyJSON(kResultSearchPath,
              R"({"status": "ok", "results": {"flights": [
                  {"flight_name": "HU1111", "airline_code": "HU", "depart_time": "2012-12-31 17:30", "arrive_time": "2012-12-31 19:30", "price": 500},
                  {"flight_name": "HU2222", "airline_code": "HU", "depart_time": "2013-01-01 06:00", "arrive_time": "2013-01-01 08:00", "price": 600},
                  {"flight_name": "HU3333", "airline_code": "HU", "depart_time": "2013-01-01 23:00", "arrive_time": "2013-01-02 01:00", "price": 700},
                  {"flight_name": "HU4444", "airline_code": "HU", "depart_time": "2013-01-02 08:00", "arrive_time": "2013-01-02 10:00", "price": 800}]}})");
    openPage(resultEnter());
    // HU3333 (23:00 today) and HU4444 (tomorrow) are kept, while the two earlier departures are
    // dropped.
    EXPECT_EQ(shownFlights(), (std::vector<std::string>{"HU3333", "HU4444"}));
}

TEST_F(FlightSearchResultTest, OpeningAFlightShowsALoadingRowThenItsCabins) {
    openPage(resultEnter());
    auto gate = std::make_shared<TestGate>();
    // The gate holds the agent answer, so the loading row can be inspected before any cabin
    // arrives.
    reply(kResultAgentPath, TestHTTPResponse::json(kResultCabins).waitFor(gate));
    // Section 1 is MU5101, the second cheapest, which is the flight the agent query must name.
    tapHeader(1);
    EXPECT_EQ(tracked("Button_FlightList_Agency"), 1u);
    EXPECT_EQ(list->currentOpenIndex(), 1);
    ASSERT_EQ(list->listTalbeView()->numberOfRowsInSection(1), 1);
    // The loading row is 40 points high and carries both the waiting text and a subview with tag
    // 150003.
    EXPECT_EQ(list->listTalbeView()->rectForRowAtIndexPath(NSIndexPath(1, 0)).size.height, 40);
    auto loading = listRow(1, 0);
    ASSERT_TRUE(loading);
    EXPECT_EQ(loading->reuseIdentifier(), "loadingCell");
    bool saysLoading = false;
    for (const auto& view : loading->contentView()->subviews())
        if (auto label = std::dynamic_pointer_cast<UILabel>(view))
            saysLoading = saysLoading || label->text() == "正在获取代理商信息，请稍候...";
    EXPECT_TRUE(saysLoading);
    EXPECT_TRUE(loading->contentView()->viewWithTag(150003));
    // Waits until the request reaches the server, because the tap sends it without blocking.
    ASSERT_TRUE(pumpUntil([&] { return requestsTo(kResultAgentPath) == 1; }));
    const auto asked = lastRequestTo(kResultAgentPath).queryItems();
    // The agent query repeats the search condition's codes and date, plus the opened flight's
    // name.
    EXPECT_EQ(asked.at("depart_city_code"), "BJS");
    EXPECT_EQ(asked.at("arrive_city_code"), "HGH");
    EXPECT_EQ(asked.at("depart_dates"), "2013-05-01");
    EXPECT_EQ(asked.at("flight_name"), "MU5101");
    advance(1);  // the row animations
    RenderedView(*list->view()).save("FlightSearchResultTest_loading");

    gate->open();
    settle();
    // Once the gate opens, the loading row gives way to two cabin rows of 84 points each, listed
    // in answer order.
    ASSERT_EQ(list->listTalbeView()->numberOfRowsInSection(1), 2);
    EXPECT_EQ(list->listTalbeView()->rectForRowAtIndexPath(NSIndexPath(1, 1)).size.height, 84);
    EXPECT_EQ(cabinRows(1), (std::vector<std::string>{"携程", "去哪儿"}));
    // The open flight shows its down arrow and takes the other arrow image out of its header.
    EXPECT_FALSE(header(1)->arrowDown()->isHidden());
    EXPECT_FALSE(header(1)->arrorImage()->superview());
    advance(1);
    RenderedView open(*page->view());
    open.save("FlightSearchResultTest_open");
    // The cabin rows' ground under the open flight.
    EXPECT_TRUE(pixelNear(open.at(256 + 250, 120 + 2 * 112 + 10), {244, 244, 244, 255}, 2));

    // Opening another flight closes the first in the same update.
    auto second = std::make_shared<TestGate>();
    reply(kResultAgentPath, TestHTTPResponse::json(kResultCabins).waitFor(second));
    // A new gate keeps the second flight loading: its header tap empties section 1 and puts a
    // loading row in section 3 at once.
    tapHeader(3);
    EXPECT_EQ(list->currentOpenIndex(), 3);
    EXPECT_EQ(list->listTalbeView()->numberOfRowsInSection(1), 0);
    EXPECT_EQ(list->listTalbeView()->numberOfRowsInSection(3), 1);
    EXPECT_TRUE(header(1)->arrowDown()->isHidden());
    second->open();
    settle();
    EXPECT_EQ(list->listTalbeView()->numberOfRowsInSection(3), 2);

    // A second tap closes it.
    tapHeader(3);
    // Tapping the open flight's header again closes it, with no open index and no rows.
    EXPECT_EQ(list->currentOpenIndex(), -1);
    EXPECT_EQ(list->listTalbeView()->numberOfRowsInSection(3), 0);
}

TEST_F(FlightSearchResultTest, AgentAnswersWithoutCabinsOrWithFailures) {
    openPage(resultEnter());
    struct Case {
        const char* what;
        TestHTTPResponse answer;
        int64_t openAfter, rowsAfter;
        std::string alert;
    } cases[] = {
        {"no cabins", TestHTTPResponse::json(R"({"status": "ok", "results": {"cabins": []}})"), 0, 0, ""},
        {"no connection", TestHTTPResponse::closeConnection(), -1, 0, "温馨提示 / 亲，请检查网络连接状态 / 确定"},
        // A refusal or an answer that cannot be read says so and closes the flight (no
        // spinner waits for an answer that came): a tap opens it and asks again.
        {"refused by the server", TestHTTPResponse::json(R"({"status": "fail", "error_code": "SEAT_NOT_ENOUGH"})"), -1, 0,
         "*"},
        {"a web page", TestHTTPResponse::text("<html>busy</html>", 200, "text/html"), -1, 0,
         "温馨提示 / 服务暂时不可用，请稍后再试 / OK"},
        {"ok without cabins", TestHTTPResponse::json(R"({"status": "ok", "results": {}})"), -1, 0,
         "温馨提示 / 服务暂时不可用，请稍后再试 / OK"},
        {"a server error status", TestHTTPResponse::json(kResultCabins, 502), -1, 0,
         "温馨提示 / 服务暂时不可用，请稍后再试 / OK"},
        {"cabins again", TestHTTPResponse::json(kResultCabins), 0, 2, ""},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Alerts are reset each round, so lastAlert sees only this case's alert.
        UIAlertView::resetForTesting();
        // Any flight left open by the previous case is closed, so each tap below opens section 0.
        if (list->currentOpenIndex() >= 0) tapHeader(list->currentOpenIndex());
        ASSERT_EQ(list->currentOpenIndex(), -1);
        reply(kResultAgentPath, c.answer);
        tapHeader(0);
        settle();
        // An empty cabin list keeps the flight open without rows or alert; each failure closes it
        // and shows an alert; the final case shows that a later tap opens it again with two
        // cabins.
        EXPECT_EQ(list->currentOpenIndex(), c.openAfter);
        EXPECT_EQ(list->listTalbeView()->numberOfRowsInSection(0), c.rowsAfter);
        // "*" stands for any nonempty alert, since the refusal's wording is not fixed here.
        if (c.alert == "*")
            EXPECT_NE(alertText(lastAlert()), "");
        else
            EXPECT_EQ(alertText(lastAlert()), c.alert);
    }
}

TEST_F(FlightSearchResultTest, BuyingHandsTheSameDictionaryOverAndOpensTheFillOrderScreenWhenLoggedIn) {
    openPage(resultEnter());
    // Section 0 is MU5102, the cheapest; its row 1 is the second cabin.
    tapHeader(0);  // MU5102
    settle();
    auto cell = std::dynamic_pointer_cast<QDCabinInfoCell>(listRow(0, 1));
    ASSERT_TRUE(cell);
    EXPECT_EQ(cell->buyBtn()->tag(), 10001);
    ASSERT_TRUE(UITouchInjector::tap(cell->buyBtn()));
    auto& handed = posted[QDFlightListViewController::kFillOrderNotification];
    ASSERT_EQ(handed.size(), 1u);
    const Value info = handed.back()->userInfo();
    EXPECT_EQ(info["flight_name"], Value("MU5102"));      // the flight's
    // The posted dictionary merges the flight, the cabin and the search condition, with the
    // cabin's fields winning where both have the key.
    EXPECT_EQ(info["price"], Value(1800));                // the cabin's over the flight's
    EXPECT_EQ(info["nick"], Value("去哪儿"));
    EXPECT_EQ(info["depart_dates"], Value("2013-05-01"));  // the search condition's
    EXPECT_EQ(info["depart_city_code"], Value("BJS"));
    EXPECT_EQ(info["depart_city_name"], Value("北京"));

    // The page pushed the fill-order screen on the portal stack.
    ASSERT_EQ(mainScreen->portal->viewControllers().size(), 2u);
    auto steps = std::dynamic_pointer_cast<QDTripStepNavigationController>(mainScreen->portal->viewControllers().back());
    ASSERT_TRUE(steps);
    ASSERT_FALSE(portalStyles->styles.empty());
    EXPECT_EQ(portalStyles->styles.back(), 5);
    auto order = std::dynamic_pointer_cast<QDTripViewController>(steps->rootViewController());
    ASSERT_TRUE(order);
    EXPECT_EQ(order->getClass()->name, "QDFlightFillOrderViewController");
    // The fill-order screen receives as enter a dictionary equal to the one posted.
    EXPECT_EQ(order->getMetadataWithKey("enter"), info);
    EXPECT_EQ(steps->contentCornerRadius(), 5);
    EXPECT_EQ(steps->contentInsets(), UIEdgeInsetsMake(50, 20, 50, 20));
    ASSERT_TRUE(steps->backgroundColor());
    EXPECT_TRUE(steps->backgroundColor()->isEqual(UIColor::colorWithWhiteAlpha(50 / 255.0, 1)));

    // The row hands over an equal dictionary, a new one; the list's records stay.
    advance(1);  // the table's scroll to the opened flight
    // A tap on the row itself, not its button, posts again.
    ASSERT_TRUE(UITouchInjector::tap(cell));
    ASSERT_EQ(handed.size(), 2u);
    EXPECT_EQ(handed.back()->userInfo(), info);
    Value second = handed.back()->userInfo();
    // Changing the second dictionary leaves the first one and the list's flight record unchanged;
    // that record has no "nick" and keeps the flight price of 650.
    second.setObjectForKey("changed", "flight_name");
    EXPECT_EQ(info["flight_name"], Value("MU5102"));
    EXPECT_FALSE(list->displayFlightInfoArray()[0].dictionaryPtr()->contains("nick"));
    EXPECT_EQ(list->displayFlightInfoArray()[0]["price"], Value(650));

    // Logged out: the login gate opens and nothing is pushed.
    const size_t stacked = mainScreen->portal->viewControllers().size();
    // Without a session, the buy button calls the registered login gate and pushes nothing onto
    // the portal.
    VOX::clearSession();
    advance(1);
    ASSERT_TRUE(UITouchInjector::tap(cell->buyBtn()));
    EXPECT_EQ(FlightPageLoginGate::calls(), 1);
    EXPECT_EQ(mainScreen->portal->viewControllers().size(), stacked);
    // The loading row takes no purchase.
    tapHeader(0);
    // Three fill-order posts in all by the time the flight's header is tapped.
    EXPECT_EQ(handed.size(), 3u);
}

TEST_F(FlightSearchResultTest, ThePriceCalendarPicksADayAndSearchesIt) {
    openPage(resultEnter());
    auto days = dayButtons();
    ASSERT_EQ(days.size(), 3u);
    const int64_t tags[] = {20130430, 20130501, 20130502};
    for (size_t k = 0; k < 3; ++k) {
        SCOPED_TRACE(k);
        // Day k sits at x = 10 + 115k with width 95: 10, 125, 240.
        EXPECT_EQ(days[k]->frame(), CGRectMake(10 + 115 * double(k), 0, 95, 45));
        // Each tag is the day as a yyyymmdd number, and infoIndex is 10000 plus the day's
        // position.
        EXPECT_EQ(days[k]->tag(), tags[k]);
        EXPECT_EQ(days[k]->infoIndex(), 10000 + int64_t(k));
        EXPECT_EQ(days[k]->isSelected(), k == 1);
    }
    // 345 is three steps of 115.
    EXPECT_EQ(list->priceScrollView()->contentSize().width, 345);

    ASSERT_TRUE(UITouchInjector::tap(days[2]));
    EXPECT_EQ(tracked("Button_Flight_SearchTime"), 1u);
    auto& changed = posted[QDFlightListViewController::kConditionChangedNotification];
    ASSERT_EQ(changed.size(), 1u);
    // The notification carries only the new date, and its object is the tapped button.
    EXPECT_EQ(changed.back()->userInfo(), Value::dictionary({{"depart_dates", "2013-05-02"}}));
    EXPECT_EQ(changed.back()->object().objectAs<QDPriceButton>(), days[2]);
    EXPECT_TRUE(days[2]->isSelected());
    EXPECT_FALSE(days[1]->isSelected());
    settle();
    EXPECT_EQ(requestsTo(kResultSearchPath), 2u);
    // Choosing a day searches that day, reuses the calendar and retitles the list.
    EXPECT_EQ(lastRequestTo(kResultSearchPath).queryItem("depart_dates"), "2013-05-02");
    EXPECT_EQ(requestsTo(kResultCalendarPath), 1u);
    EXPECT_EQ(list->titleInfoLabel()->text(), "北京-杭州 2013年05月02日");

    // The selected day does nothing.
    ASSERT_TRUE(UITouchInjector::tap(days[2]));
    settle();
    EXPECT_EQ(requestsTo(kResultSearchPath), 2u);
    EXPECT_EQ(changed.size(), 1u);
}

TEST_F(FlightSearchResultTest, ADayOutsideTheCalendarSelectsNoneAndAMissingCalendarIsAskedForAgain) {
    // 2013-06-01 is not among the calendar's three days, so no button is selected.
    openPage(resultEnter("北京", "杭州", "2013-06-01"));
    ASSERT_EQ(dayButtons().size(), 3u);
    for (const auto& day : dayButtons()) EXPECT_FALSE(day->isSelected());
    window->setRootViewController(nullptr);

    // The calendar is asked for once the result is in: wait for each ask to reach the server.
    const size_t before = requestsTo(kResultCalendarPath);
    // The calendar answer is a dropped connection this time.
    reply(kResultCalendarPath, TestHTTPResponse::closeConnection());
    openPage(resultEnter());
    ASSERT_TRUE(pumpUntil([&] { return requestsTo(kResultCalendarPath) > before; }));
    settle();
    // The refused ask has ended on the client too (a calendar still on its way is not asked again).
    endRequests();
    const size_t calendars = requestsTo(kResultCalendarPath);
    // A failed calendar leaves no buttons and no alert, and keeps priceInfoArray nil, which lets
    // the next reload ask again.
    EXPECT_TRUE(dayButtons().empty());
    EXPECT_TRUE(UIAlertView::shownAlerts().empty());
    EXPECT_TRUE(list->priceInfoArray().isNil());
    // Asked again (a refused answer on a kept-alive connection may reach the server twice).
    list->reload();
    EXPECT_TRUE(pumpUntil([&] { return requestsTo(kResultCalendarPath) > calendars; }));
    settle();
    endRequests();
    replyJSON(kResultCalendarPath, kResultCalendar);
    list->reload();
    // calendars + 2 counts the ask from the earlier reload and the one from this reload; >= allows
    // for a duplicated refused request.
    EXPECT_TRUE(pumpUntil([&] { return requestsTo(kResultCalendarPath) >= calendars + 2; }));
    settle();
    EXPECT_EQ(dayButtons().size(), 3u);
    // Once the calendar is in, a new search does not ask for it again.
    const size_t loaded = requestsTo(kResultCalendarPath);
    list->reload();
    settle();
    // Once a calendar has loaded, a reload sends no calendar request.
    EXPECT_EQ(requestsTo(kResultCalendarPath), loaded);
}

TEST_F(FlightSearchResultTest, ACalendarStillOnItsWayIsNotAskedForAgain) {
    // The calendar's answer waits; meanwhile the flights come and the user reloads.
    auto calendarGate = std::make_shared<TestGate>();
    auto held = TestHTTPResponse::json(kResultCalendar);
    // The gate is set on the held response itself, so the same response can be given a different
    // gate later on.
    held.gate = calendarGate;
    reply(kResultCalendarPath, held);
    // Opened by hand rather than through openPage, because settle would wait on isLoadingPrices,
    // which the gated calendar keeps true.
    page = std::dynamic_pointer_cast<QDFlightSearchResultViewController>(
        NSObjectCreateByName("QDFlightSearchResultViewController", QDTripViewController::staticClass()));
    ASSERT_TRUE(page);
    page->setMetadataWithkey(resultEnter(), "enter");
    UIApplication::sharedApplication()->setStatusBarOrientation(UIInterfaceOrientationLandscapeRight);
    window->setRootViewController(page);
    list = page->contentController();
    ASSERT_TRUE(list);
    ASSERT_TRUE(pumpUntil([&] { return !list->isSearching() && requestsTo(kResultCalendarPath) == 1; }));
    ASSERT_TRUE(list->isLoadingPrices());
    // The reload searches again while the first calendar request is still pending, and sends no
    // second calendar request.
    list->reload();
    ASSERT_TRUE(pumpUntil([&] { return requestsTo(kResultSearchPath) == 2 && !list->isSearching(); }));
    EXPECT_TRUE(list->isLoadingPrices()) << "the first ask serves the reload";
    calendarGate->open();
    settle();
    // A single calendar request served both searches, and its middle day is selected.
    EXPECT_EQ(requestsTo(kResultCalendarPath), 1u);
    EXPECT_EQ(dayButtons().size(), 3u);
    EXPECT_TRUE(dayButtons()[1]->isSelected());

    // A calendar on its way for other cities gives way: Shanghai's to Guangzhou's.
    auto shanghaiGate = std::make_shared<TestGate>();
    held.gate = shanghaiGate;
    reply(kResultCalendarPath, held);
    // A new route asks for its own calendar, which the gate holds.
    list->updateSearchCondition(resultEnter("北京", "上海"));
    ASSERT_TRUE(pumpUntil([&] { return requestsTo(kResultCalendarPath) == 2 && !list->isSearching(); }));
    replyJSON(kResultCalendarPath, kResultCalendar);
    list->updateSearchCondition(resultEnter("北京", "广州"));
    // Switching to a third city asks again at once, with the new arrival code CAN, instead of
    // waiting on the held request.
    ASSERT_TRUE(pumpUntil([&] { return requestsTo(kResultCalendarPath) == 3; }));
    EXPECT_EQ(lastRequestTo(kResultCalendarPath).queryItem("arrive_city_code"), "CAN");
    shanghaiGate->open();
    settle();
    // Releasing the held request afterwards brings no further calendar request.
    EXPECT_EQ(requestsTo(kResultCalendarPath), 3u);
}

TEST_F(FlightSearchResultTest, TheListSearchesAgainAfterAFixedTime) {
    openPage(resultEnter());
    ASSERT_TRUE(list->hasRefreshTask());
    // 1199 seconds after the result there is still a single search.
    advanceSeconds(1199);
    EXPECT_EQ(requestsTo(kResultSearchPath), 1u);
    // The timing thread looks every half second.
    advanceSeconds(1.5);
    // The extra 1.5 seconds pass the refresh point, and the timing thread's next check starts the
    // second search; the calendar is not asked for again.
    ASSERT_TRUE(pumpUntil([&] { return requestsTo(kResultSearchPath) == 2; }));
    settle();
    EXPECT_EQ(requestsTo(kResultCalendarPath), 1u);
    EXPECT_EQ(shownFlights().size(), 5u);

    // A new search replaces the pending task: one task, counted from the new result.
    advanceSeconds(600);
    list->reload();
    settle();
    size_t tasks = 0;
    EasyCore::getInstace()->timingThread()->postAndWait([&] { tasks = EasyCore::getInstace()->getTaskArray().size(); });
    EXPECT_EQ(tasks, 1u);
    advanceSeconds(1000);
    // Three searches, not four: had the old task stayed, it would have fired 1200 s after the
    // second search, inside these 1600 seconds, while the new one is only 1000 s old.
    EXPECT_EQ(requestsTo(kResultSearchPath), 3u);

    // A refusal searches again after 600 s.
    replyJSON(kResultSearchPath, R"({"status": "fail", "error_code": "SYSTEM_ERROR"})");
    list->reload();
    settle();
    EXPECT_FALSE(UIAlertView::shownAlerts().empty());
    // After a refusal the retry time is 600 s: nothing happens at 599 s, and the fifth search
    // starts within 1.5 s more.
    advanceSeconds(599);
    EXPECT_EQ(requestsTo(kResultSearchPath), 4u);
    advanceSeconds(1.5);
    ASSERT_TRUE(pumpUntil([&] { return requestsTo(kResultSearchPath) == 5; }));
    settle();

    // No connection: the network-error view, no timer; its button searches again.
    reply(kResultSearchPath, TestHTTPResponse::closeConnection());
    list->reload();
    settle();
    // A dropped connection leaves no refresh task and puts the error view on screen.
    EXPECT_FALSE(list->hasRefreshTask());
    ASSERT_TRUE(list->networkErrorView());
    ASSERT_TRUE(list->networkErrorView()->superview());
    // (The HTTP client itself tries a GET again on a dropped connection.)
    const size_t failed = requestsTo(kResultSearchPath);
    advanceSeconds(1300);
    // No search happens in 1300 s with no task.
    EXPECT_EQ(requestsTo(kResultSearchPath), failed);
    replyJSON(kResultSearchPath, resultFiveFlights());
    ASSERT_TRUE(UITouchInjector::tap(list->networkErrorView()->actionButton()));
    settle();
    // The error view's button searches exactly once, takes the view off screen and restores the
    // refresh task.
    EXPECT_EQ(requestsTo(kResultSearchPath), failed + 1);
    EXPECT_FALSE(list->networkErrorView()->superview());
    EXPECT_EQ(shownFlights().size(), 5u);
    EXPECT_TRUE(list->hasRefreshTask());
}

// A search answer whose flight list cannot be read ends in the network-error view, not in
// an empty list without a word; its button searches again.
TEST_F(FlightSearchResultTest, AnUnreadableFlightListShowsTheErrorViewAndSearchesAgainFromIt) {
    openPage(resultEnter());
    ASSERT_EQ(shownFlights().size(), 5u);
    const struct {
        const char* name;
        TestHTTPResponse answer;
    } cases[] = {
        {"a text for the list", TestHTTPResponse::json(R"({"status": "ok", "results": {"flights": "none"}})")},
        {"an object for the list", TestHTTPResponse::json(R"({"status": "ok", "results": {"flights": {"a": 1}}})")},
        {"a list for the results", TestHTTPResponse::json(R"({"status": "ok", "results": [1, 2]})")},
        {"no list of flights", TestHTTPResponse::json(R"({"status": "ok", "results": {}})")},
        {"flights without their fields", TestHTTPResponse::json(R"({"status": "ok", "results": {"flights": [{"price": 1}]}})")},
        {"a web page", TestHTTPResponse::text("<html>busy</html>", 200, "text/html")},
    };
    // Each unreadable answer brings the error view; after a good reply, the button's single search
    // removes the view and restores all five flights.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        reply(kResultSearchPath, c.answer);
        list->reload();
        settle();
        ASSERT_TRUE(list->networkErrorView());
        EXPECT_TRUE(list->networkErrorView()->superview());
        replyJSON(kResultSearchPath, resultFiveFlights());
        const size_t asked = requestsTo(kResultSearchPath);
        ASSERT_TRUE(UITouchInjector::tap(list->networkErrorView()->actionButton()));
        settle();
        EXPECT_EQ(requestsTo(kResultSearchPath), asked + 1);
        EXPECT_FALSE(list->networkErrorView()->superview());
        EXPECT_EQ(shownFlights().size(), 5u);
    }
}

// A damaged calendar: days that do not name their day are left out and prices no fare can be
// show as none; a calendar none of whose days can be read says so, and the next search asks
// for it again.
TEST_F(FlightSearchResultTest, ADamagedCalendarShowsNoImpossiblePriceAndAnUnreadableOneSaysSo) {
    // Five entries: one has no date and is dropped; -1e308, the largest int64 and 0 show an empty
    // price; the text "590" shows as a price.
    replyJSON(kResultCalendarPath, R"({"status": "ok", "results": {"thirty_day_flights": [
        {"depart_date": "2013-04-30", "price": -1e308}, {"price": 650}, {"depart_date": "2013-05-01", "price": 9223372036854775807},
        {"depart_date": "2013-05-02", "price": "590"}, {"depart_date": "2013-05-03", "price": 0}]}})");
    openPage(resultEnter());
    auto days = dayButtons();
    // Four buttons, one for each entry that names a day.
    ASSERT_EQ(days.size(), 4u);
    const char* prices[] = {"", "", "￥590", ""};
    for (size_t i = 0; i < days.size(); ++i) {
        EXPECT_FALSE(days[i]->dateLabel()->text().empty()) << i;
        EXPECT_EQ(days[i]->priceLabel()->text(), prices[i]) << i;
    }
    EXPECT_TRUE(UIAlertView::shownAlerts().empty());
    window->setRootViewController(nullptr);

    UIAlertView::resetForTesting();
    // No entry here names a day as text, so the whole calendar counts as unreadable.
    replyJSON(kResultCalendarPath, R"({"status": "ok", "results": {"thirty_day_flights": [{"price": 650}, {"depart_date": 7}]}})");
    openPage(resultEnter());
    endRequests();
    EXPECT_TRUE(dayButtons().empty());
    EXPECT_TRUE(list->priceInfoArray().isNil());
    // An unreadable calendar shows an alert, unlike the dropped connection of the earlier test.
    EXPECT_EQ(alertText(lastAlert()), "温馨提示 / 服务暂时不可用，请稍后再试 / OK");
    const size_t asked = requestsTo(kResultCalendarPath);
    replyJSON(kResultCalendarPath, kResultCalendar);
    // A nil calendar is asked for again by the next search.
    list->reload();
    EXPECT_TRUE(pumpUntil([&] { return requestsTo(kResultCalendarPath) > asked; }));
    settle();
    EXPECT_EQ(dayButtons().size(), 3u);
}

// The strip builds the days near what it shows (a button a day held the main thread for
// most of a second with 180 days): the selected day far along the calendar is built, selected
// and scrolled to, the far ends are built as the strip comes to them. A calendar longer than
// the 180 days asked for (a broken server repeating its days) keeps those 180.
TEST_F(FlightSearchResultTest, TheStripBuildsTheDaysNearWhatItShowsAndAtMostTheDaysAskedFor) {
    using namespace std::chrono;
    std::string days;
    for (int k = 0; k < 500; ++k) {
        // Five hundred consecutive days from 2013-04-30, written as yyyy-mm-dd with chrono
        // arithmetic, so that month ends roll over correctly.
        const year_month_day day{sys_days{2013y / April / 30} + std::chrono::days{k}};
        char text[16];
        std::snprintf(text, sizeof text, "%04d-%02u-%02u", int(day.year()), unsigned(day.month()), unsigned(day.day()));
        days += std::string(k ? "," : "") + R"({"depart_date": ")" + text + R"(", "price": 650})";
    }
    replyJSON(kResultCalendarPath, R"({"status": "ok", "results": {"thirty_day_flights": [)" + days + "]}}");
    // 2013-08-28 is day 120: April 30 is day 0, May 31 is day 31, June 30 is day 61, July 31 is
    // day 92, and 92 + 28 = 120.
    openPage(resultEnter("北京", "杭州", "2013-08-28"));  // day 120
    EXPECT_EQ(lastRequestTo(kResultCalendarPath).queryItem("day_number"), "180");
    // Only the 180 days asked for are kept, so the content is 115 × 180 = 20700 points wide.
    EXPECT_EQ(list->priceInfoArray().count(), 180u);
    EXPECT_EQ(list->priceScrollView()->contentSize().width, 115 * 180);
    // Finds a built button by its infoIndex, or returns null if that day has not been built yet.
    auto built = [&](int64_t day) {
        for (const auto& button : dayButtons())
            if (button->infoIndex() == 10000 + day) return button;
        return std::shared_ptr<QDPriceButton>();
    };
    // Fewer than 180 buttons are built; the selected day and the first day are, while the last day
    // is not yet.
    EXPECT_LT(dayButtons().size(), 180u);
    ASSERT_TRUE(built(120));
    EXPECT_TRUE(built(120)->isSelected());
    EXPECT_EQ(built(120)->tag(), 20130828);
    EXPECT_EQ(built(120)->frame(), CGRectMake(10 + 115 * 120, 0, 95, 45));
    EXPECT_TRUE(built(0));
    EXPECT_FALSE(built(179));
    advance(1);  // the strip scrolls to the selected day
    // After the scroll animation the offset is 115 × 120 = 13800, and the last day is still
    // unbuilt.
    EXPECT_EQ(list->priceScrollView()->contentOffset().x, 115 * 120);
    EXPECT_FALSE(built(179));

    // Scrolling to the far end builds day 179, which is 2013-10-26, 59 days after day 120.
    list->priceScrollView()->setContentOffset(CGPointMake(115 * 180 - list->priceScrollView()->bounds().size.width, 0));
    ASSERT_TRUE(built(179));
    EXPECT_EQ(built(179)->tag(), 20131026);
    EXPECT_FALSE(built(179)->isSelected());
    size_t selected = 0;
    // Across all built buttons, only the selected day stays selected.
    for (const auto& button : dayButtons()) selected += button->isSelected();
    EXPECT_EQ(selected, 1u);
}

}  // namespace
