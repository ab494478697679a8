// The stored-passenger and contact choosers against a loopback server playing the
// flight API, and the option list on its own.
#include "FlightPageTestSupport.h"
#include "Libraries/QDSDK/Classes/VOX.h"
#include "Libraries/QDTrip/Common/Controller/QDTripInnerNaviController.h"
#include "Libraries/QDTrip/Page/Controller/QDFlightPassgenerCell.h"
#include "Libraries/QDTrip/Page/Controller/QDFlightSelectController.h"
#include "Libraries/QDTrip/Page/Controller/QDFlightSelectPassgenerController.h"
#include "Libraries/QDTrip/Page/Controller/QDFlightSelectRelationController.h"
#include "Libraries/QDUI/Views/QDEmptyView.h"
#include "Libraries/QDUI/Views/QDErrorView.h"
#include "Platform/RunLoop/NSRunLoop.h"
#include "Platform/TableFramework/TableFrameworkStrings.h"
#include "Platform/TableFramework/Views/ActivityLabel.h"
#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UIImage.h"
#include "Platform/UIKit/UIImageView.h"
#include "Platform/UIKit/UILabel.h"
#include "Platform/UIKit/UITouchInjector.h"
#include "Support/Renderer/RenderedView.h"

namespace {

// A reply of 300010 listing passengers of these ids, named "P<id>".
std::string passengerListReply(std::initializer_list<int> ids) {
    // Entries are joined with commas only between them, so an empty id list leaves an empty
    // passengers array.
    std::string list;
    for (int id : ids) {
        if (!list.empty()) list += ",";
        // Every field is derived from the id. certificate_type is id % 2, so odd ids get 1 and
        // even ids get 0. The birthday's day digit is id % 9 + 1, which stays within 1..9; for
        // example, id 4 gives "1980-01-05".
        list += R"({"id": )" + std::to_string(id) + R"(, "name": "P)" + std::to_string(id) +
                R"(", "certificate_type": )" + std::to_string(id % 2) + R"(, "certificate_id": "C)" +
                std::to_string(id) + R"(", "birthday": "1980-01-0)" + std::to_string(id % 9 + 1) +
                R"(", "type": "0"})";
    }
    // Wraps the entries in an "ok" envelope, so passengerListReply({}) still yields a passengers
    // key holding an empty array.
    return R"({"status": "ok", "results": {"passengers": [)" + list + "]}}";
}

// Builds on the inherited server, window, steps, orderScreen and reply helpers. Each test primes a
// reply before opening a chooser, because opening it sends the fetch at once.
class PassengerChoosersTest : public FlightPageTest {
protected:
    // Only openPassengerChooser sets it, and the other helpers dereference it, so they must run
    // after that call.
    std::shared_ptr<QDFlightSelectPassgenerController> chooser;

    // The passenger chooser as a step over the order screen, its first list arrived.
    void openPassengerChooser() {
        chooser = std::make_shared<QDFlightSelectPassgenerController>();
        chooser->initWithFrame(CGRectMake(0, 0, 320, 700));
        showStep(chooser, Value());
        // Waits until the first fetch has ended, whether it succeeded, failed or was refused, so
        // that the test then sees its outcome.
        ASSERT_TRUE(pumpUntil([&] { return !chooser->isLoading(); }));
        // Lays out the table so that rows exist before any cell lookup.
        window->layoutIfNeeded();
    }
    std::shared_ptr<QDFlightPassgenerCell> passengerRow(int64_t index) const {
        // Lays out again because a tap or a reload may have changed the rows since the last pass.
        window->layoutIfNeeded();
        // Yields null when the row has no cell or its cell is of another class, so callers that
        // dereference it rely on the row being shown.
        return std::dynamic_pointer_cast<QDFlightPassgenerCell>(
            chooser->tableView()->cellForRowAtIndexPath(NSIndexPath::indexPathForRowInSection(index, 0)));
    }
    void tapPassenger(int64_t index) {
        auto cell = passengerRow(index);
        // An ASSERT inside this void helper ends only the helper, not the test. A missing cell is
        // reported as a failure, and the caller's later steps still run.
        ASSERT_TRUE(cell);
        ASSERT_TRUE(UITouchInjector::tap(cell));
    }
    std::vector<std::string> tickedNames() const {
        std::vector<std::string> names;
        // Walks the rows in table order, so names come out in row order rather than in ticking
        // order.
        for (int64_t i = 0; i < chooser->tableView()->numberOfRowsInSection(0); ++i)
            if (passengerRow(i)->isTicked()) names.push_back(passengerRow(i)->textLabel()->text());
        return names;
    }
    // The names handed back to the order screen.
    std::vector<std::string> handedBack() const {
        std::vector<std::string> names;
        // backSeen holds what the order screen was handed on return. A missing or empty list
        // yields no names.
        const Value list = orderScreen->backSeen["passengers"];
        for (size_t i = 0; i < list.count(); ++i) names.push_back(list[i]["name"].stringValue());
        return names;
    }
    void reappear() {
        // A fresh appearance fetches the list again, so the next reply the test primes takes
        // effect; the pump then waits for that fetch to end.
        chooser->viewWillAppear(false);
        ASSERT_TRUE(pumpUntil([&] { return !chooser->isLoading(); }));
    }
};

TEST_F(PassengerChoosersTest, TicksAreHandedBackInTickingOrder) {
    replyJSON("passengers", passengerListReply({1, 2, 3, 4}));
    openPassengerChooser();
    // The fetch carries the fixture's session as its token query item.
    EXPECT_EQ(server.lastRequest().queryItem("token"), "page-test-sid");
    ASSERT_EQ(chooser->tableView()->numberOfRowsInSection(0), 4);
    EXPECT_EQ(passengerRow(0)->textLabel()->text(), "P1");
    // Row 0 is id 1 with certificate_type 1, and row 1 is id 2 with type 0, so the two rows show
    // different labels before the number.
    EXPECT_EQ(passengerRow(0)->detailTextLabel()->text(), "护照:C1");
    EXPECT_EQ(passengerRow(1)->detailTextLabel()->text(), "身份证:C2");
    // Nothing is ticked when the list arrives.
    EXPECT_EQ(passengerRow(0)->imageView()->image(), UIImage::imageNamed("no_choice.png"));

    // Ticks rows 3 and 1, then ticks 2, then taps 1 again to untick it. That leaves rows 3 and 2
    // ticked, in that order.
    for (int row : {3, 1, 2, 1}) tapPassenger(row);
    // selectIndexs keeps ticking order, not row order, hence {3, 2} rather than {2, 3}.
    EXPECT_EQ(chooser->selectIndexs(), (std::vector<int64_t>{3, 2}));
    EXPECT_EQ(passengerRow(3)->imageView()->image(), UIImage::imageNamed("choice.png"));
    EXPECT_EQ(passengerRow(1)->imageView()->image(), UIImage::imageNamed("no_choice.png"));

    RenderedView(*chooser->view()).save("PassengerChoosersTest_passengers");
    // OK pops the step back to the order screen and hands the ticked passengers over.
    ASSERT_TRUE(UITouchInjector::tap(chooser->okButton()));
    EXPECT_EQ(steps->vozViewController(), orderScreen);
    // Row 3 is P4 and row 2 is P3, so ticking order puts P4 before P3.
    EXPECT_EQ(handedBack(), (std::vector<std::string>{"P4", "P3"}));
    EXPECT_EQ(orderScreen->backSeen["passengers"][0]["certificate_id"], Value("C4"));  // the whole dictionary
}

TEST_F(PassengerChoosersTest, NothingTickedOrNothingListedHandsBackAnEmptyList) {
    // A results object with no passengers key at all counts as an empty list.
    replyJSON("passengers", R"({"status": "ok", "results": {}})");
    openPassengerChooser();
    EXPECT_EQ(chooser->tableView()->numberOfRowsInSection(0), 0);
    ASSERT_TRUE(UITouchInjector::tap(chooser->okButton()));
    // Even with no rows, the order screen receives an array rather than a missing value.
    ASSERT_TRUE(orderScreen->backSeen["passengers"].isArray());
    EXPECT_EQ(orderScreen->backSeen["passengers"].count(), 0u);
}

TEST_F(PassengerChoosersTest, OneCertificateHoweverTypedIsListedOnce) {
    // Kept by an older server several times: with a capital X and a small one, in full-width digits,
    // with a no-break space, a zero-width space or hyphens inside.
    replyJSON("passengers", R"({"status": "ok", "results": {"passengers": [
        {"id": 1, "name": "李思远", "certificate_type": 0, "certificate_id": "31010419920815109X", "birthday": "1992-08-15", "type": "0"},
        {"id": 2, "name": "李思远", "certificate_type": "0 ", "certificate_id": "31010419920815109x", "birthday": "1992-08-15", "type": "0"},
        {"id": 3, "name": "李思远", "certificate_type": 0, "certificate_id": "３１０１０４ １９９２０８１５１０９Ｘ", "birthday": "1992-08-15", "type": "0"},
        {"id": 4, "name": "李思远", "certificate_type": 1, "certificate_id": "31010419920815109X", "birthday": "1992-08-15", "type": "0"},
        {"id": 5, "name": "李思远", "certificate_type": 0, "certificate_id": "310104\u00a019920815109X", "birthday": "1992-08-15", "type": "0"},
        {"id": 6, "name": "李思远", "certificate_type": 0, "certificate_id": "310104\u200b19920815109X", "birthday": "1992-08-15", "type": "0"},
        {"id": 7, "name": "李思远", "certificate_type": 0, "certificate_id": "310104-19920815-109X", "birthday": "1992-08-15", "type": "0"}]}})");
    // Records 1, 2, 3, 5, 6 and 7 are all type 0 with the same number once case, width, spaces and
    // hyphens are set aside, so they fold into one row. Record 2's type is the string "0 " and
    // still counts as 0. Record 4 is type 1 and keeps its own row.
    openPassengerChooser();
    ASSERT_EQ(chooser->tableView()->numberOfRowsInSection(0), 2) << "the resident card once, and the other certificate";
    // The kept row shows the first record's number exactly as written, with its capital X.
    EXPECT_EQ(passengerRow(0)->detailTextLabel()->text().find("31010419920815109X") != std::string::npos, true);
    tapPassenger(0);
    tapPassenger(1);
    ASSERT_TRUE(UITouchInjector::tap(chooser->okButton()));
    const Value back = orderScreen->backSeen["passengers"];
    ASSERT_EQ(back.count(), 2u);
    // Each group hands back its first record, so ids 1 and then 4 come back, never a later
    // duplicate.
    EXPECT_EQ(back[0]["id"].integerValue(), 1);
    EXPECT_EQ(back[1]["id"].integerValue(), 4);
}

TEST_F(PassengerChoosersTest, TicksFollowThePassengersOfANewListAndARefreshClearsThem) {
    replyJSON("passengers", passengerListReply({1, 2, 3, 4}));
    openPassengerChooser();
    // Ticks P3 first, then P1.
    for (int row : {2, 0}) tapPassenger(row);

    // The same passengers in another order: the ticks stay with them.
    replyJSON("passengers", passengerListReply({4, 3, 2, 1}));
    // In the reversed list, P3 sits at row 1 and P1 at row 3. The ticks move with them to {1, 3},
    // still in ticking order.
    reappear();
    EXPECT_EQ(chooser->selectIndexs(), (std::vector<int64_t>{1, 3}));
    // In row order, P3 at row 1 comes before P1 at row 3.
    EXPECT_EQ(tickedNames(), (std::vector<std::string>{"P3", "P1"}));

    // A list without P3 drops its tick; OK never reaches past the list.
    replyJSON("passengers", passengerListReply({1}));
    reappear();
    // Only P1 remains, now at row 0, so the ticks shrink to {0}.
    EXPECT_EQ(chooser->selectIndexs(), (std::vector<int64_t>{0}));

    // Refresh clears every tick and asks again.
    replyJSON("passengers", passengerListReply({1, 2}));
    // Counts the requests before the refresh, so the later check proves that exactly one new fetch
    // went out.
    const size_t asked = requestsTo("passengers");
    UITouchInjector::tap(chooser->refreshButton());
    // The refresh clears the ticks and the rows at once, before its reply has arrived.
    EXPECT_TRUE(chooser->selectIndexs().empty());
    EXPECT_EQ(chooser->tableView()->numberOfRowsInSection(0), 0);
    ASSERT_TRUE(pumpUntil([&] { return !chooser->isLoading(); }));
    EXPECT_EQ(requestsTo("passengers"), asked + 1);
    EXPECT_EQ(chooser->tableView()->numberOfRowsInSection(0), 2);
    EXPECT_TRUE(tickedNames().empty());

    // Logged out: the refresh clears and opens the login gate without a request.
    tapPassenger(1);
    VOX::clearSession();
    UITouchInjector::tap(chooser->refreshButton());
    EXPECT_TRUE(chooser->selectIndexs().empty());
    EXPECT_EQ(chooser->tableView()->numberOfRowsInSection(0), 0);
    // With no session, the refresh opens the login gate once instead of fetching, and the chooser
    // is left not loading.
    EXPECT_EQ(FlightPageLoginGate::calls(), 1);
    EXPECT_FALSE(chooser->isLoading());
    UITouchInjector::tap(chooser->okButton());
    // OK then hands back an empty list, and no fetch was made.
    EXPECT_EQ(orderScreen->backSeen["passengers"].count(), 0u);
    EXPECT_EQ(requestsTo("passengers"), asked + 1);
}

TEST_F(PassengerChoosersTest, ATransportFailureShowsTheNetworkErrorViewWhoseReloadAsksAgain) {
    // Closing the connection causes a transport failure, which puts the network error view on the
    // chooser's own view.
    reply("passengers", TestHTTPResponse::closeConnection());
    openPassengerChooser();
    auto errorView = chooser->networkErrorView();
    ASSERT_TRUE(errorView);
    EXPECT_EQ(errorView->superview(), chooser->view());

    replyJSON("passengers", passengerListReply({5}));
    ASSERT_TRUE(errorView->actionButton());
    // The reload button removes the error view at once and starts a second fetch, which this time
    // gets one passenger.
    ASSERT_TRUE(UITouchInjector::tap(errorView->actionButton()));
    EXPECT_EQ(errorView->superview(), nullptr);
    ASSERT_TRUE(pumpUntil([&] { return !chooser->isLoading(); }));
    EXPECT_EQ(requestsTo("passengers"), 2u);
    EXPECT_EQ(chooser->tableView()->numberOfRowsInSection(0), 1);
}

TEST_F(PassengerChoosersTest, AServerRefusalGoesToTheFlightErrorHandling) {
    // A reply with status "fail" counts as a refusal. It goes to the flight error handling, which
    // shows one alert instead of the network error view.
    replyJSON("passengers", R"({"status": "fail", "results": {"code": "x"}})");
    openPassengerChooser();
    EXPECT_FALSE(chooser->networkErrorView());
    EXPECT_EQ(UIAlertView::shownAlerts().size(), 1u);
    EXPECT_EQ(chooser->tableView()->numberOfRowsInSection(0), 0);
}

TEST_F(PassengerChoosersTest, TheContactChooserCoversItsTableWhileLoadingAndHandsOneContactBack) {
    // The gate holds back the contacts reply so the chooser's loading state can be inspected
    // before the reply arrives.
    auto gate = std::make_shared<TestGate>();
    reply("relations/list",
          TestHTTPResponse::json(R"({"status": "ok", "results": {"relations": [
              {"relation_name": "王五", "relation_phone": "13800000001"},
              {"relation_name": "赵六", "relation_phone": "13800000002"}]}})")
              .waitFor(gate));
    auto contacts = std::make_shared<QDFlightSelectRelationController>();  // made with init, as steps are
    showStep(contacts, Value());
    const CGSize size = contacts->view()->bounds().size;
    EXPECT_EQ(size.width, 320);
    // The table is inset 10 points on the left, right and bottom and 60 from the top. At width 320
    // that makes it 300 wide at x 10 and 70 points shorter than the view.
    EXPECT_EQ(contacts->tableView()->frame(), CGRectMake(10, 60, 300, size.height - 70));
    ASSERT_TRUE(contacts->isLoading());
    auto cover = contacts->loadingView();
    ASSERT_TRUE(cover);
    EXPECT_EQ(cover->superview(), contacts->tableView());
    // The loading cover sits inside the table, fills its bounds, and uses the white-box activity
    // label with the table framework's loading text.
    EXPECT_EQ(cover->frame(), contacts->tableView()->bounds());
    EXPECT_EQ(cover->style(), ActivityLabelStyleWhiteBox);
    EXPECT_EQ(cover->text(), TableFrameworkStrings::localizedString("Loading..."));

    // Opening the gate releases the reply; once the fetch ends, the cover is taken off the table.
    gate->open();
    ASSERT_TRUE(pumpUntil([&] { return !contacts->isLoading(); }));
    EXPECT_EQ(cover->superview(), nullptr);
    EXPECT_EQ(server.lastRequest().queryItem("token"), "page-test-sid");
    ASSERT_EQ(contacts->tableView()->numberOfRowsInSection(0), 2);
    window->layoutIfNeeded();
    auto second = contacts->tableView()->cellForRowAtIndexPath(NSIndexPath::indexPathForRowInSection(1, 0));
    ASSERT_TRUE(second);
    EXPECT_EQ(second->textLabel()->text(), "赵六");
    EXPECT_EQ(second->detailTextLabel()->text(), "13800000002");
    RenderedView(*contacts->view()).save("PassengerChoosersTest_contacts");

    // A single tap on a contact pops back at once. Unlike the passenger chooser, it hands back one
    // dictionary under "relations", not an array.
    ASSERT_TRUE(UITouchInjector::tap(second));
    EXPECT_EQ(steps->vozViewController(), orderScreen);
    const Value chosen = orderScreen->backSeen["relations"];
    ASSERT_TRUE(chosen.isDictionary());
    EXPECT_EQ(chosen["relation_name"], Value("赵六"));
    EXPECT_EQ(chosen["relation_phone"], Value("13800000002"));
}

// Both choosers say when the user has stored nobody: the empty view with its picture and
// words lies over the table (a blank panel otherwise), and leaves once a list has rows.
TEST_F(PassengerChoosersTest, AnEmptyListSaysItIsEmptyInBothChoosers) {
    // Each entry holds what differs between the two choosers: the path, an empty reply, a full
    // reply, and accessors. The accessors cast the common screen type back to the concrete
    // chooser, because emptyView, tableView and isLoading are declared on each chooser separately.
    struct Chooser {
        const char* path;
        std::string emptyReply, fullReply;
        std::function<std::shared_ptr<QDTripViewController>()> make;
        std::function<std::shared_ptr<QDEmptyView>(QDTripViewController&)> emptyView;
        std::function<UITableView&(QDTripViewController&)> table;
        std::function<bool(QDTripViewController&)> loading;
    };
    // The passenger empty reply holds an empty array, while the contact empty reply has no
    // relations key at all; both must count as empty.
    const Chooser choosers[] = {
        {"passengers", R"({"status": "ok", "results": {"passengers": []}})", passengerListReply({1, 2}),
         [] { return std::make_shared<QDFlightSelectPassgenerController>(); },
         [](QDTripViewController& s) { return static_cast<QDFlightSelectPassgenerController&>(s).emptyView(); },
         [](QDTripViewController& s) -> UITableView& { return *static_cast<QDFlightSelectPassgenerController&>(s).tableView(); },
         [](QDTripViewController& s) { return static_cast<QDFlightSelectPassgenerController&>(s).isLoading(); }},
        {"relations/list", R"({"status": "ok", "results": {}})",
         R"({"status": "ok", "results": {"relations": [{"relation_name": "王五", "relation_phone": "13800000001"}]}})",
         [] { return std::make_shared<QDFlightSelectRelationController>(); },
         [](QDTripViewController& s) { return static_cast<QDFlightSelectRelationController&>(s).emptyView(); },
         [](QDTripViewController& s) -> UITableView& { return *static_cast<QDFlightSelectRelationController&>(s).tableView(); },
         [](QDTripViewController& s) { return static_cast<QDFlightSelectRelationController&>(s).isLoading(); }},
    };
    // The background colour the drawn screen is compared against; pixels that differ from it count
    // as drawn content.
    const CGPixel ground{252, 252, 252, 255};
    for (const auto& c : choosers) {
        replyJSON(c.path, c.emptyReply);
        auto screen = c.make();
        showStep(screen, Value());
        // The streamed path names the chooser, so a failure says which of the two it was.
        ASSERT_TRUE(pumpUntil([&] { return !c.loading(*screen); })) << c.path;
        window->layoutIfNeeded();
        UITableView& table = c.table(*screen);
        EXPECT_EQ(table.numberOfRowsInSection(0), 0) << c.path;
        auto empty = c.emptyView(*screen);
        ASSERT_TRUE(empty) << c.path;
        EXPECT_EQ(empty->superview().get(), &table) << c.path;
        EXPECT_EQ(empty->frame(), table.bounds()) << c.path;
        EXPECT_EQ(empty->messageLabel()->text(), QDEmptyView::kDefaultMessage) << c.path;

        // Drawn: the picture and the words stand in the table's place, whole.
        RenderedView shot(*screen->view());
        // Only "passengers" begins with 'p', so the "relations/list" shot is saved under
        // "contacts".
        shot.save(std::string("PassengerChoosersTest_empty_") + (c.path[0] == 'p' ? "passengers" : "contacts"));
        const CGRect tableFrame = table.frame();
        // The empty view's box is centred in the table's frame and rounded down to whole points.
        // Its left edge is the table's left plus floor((table width - box width) / 2), and the top
        // is found the same way.
        const CGRect box = CGRectMake(CGRectGetMinX(tableFrame) + std::floor((tableFrame.size.width - QDEmptyView::kBoxWidth) / 2),
                                      CGRectGetMinY(tableFrame) + std::floor((tableFrame.size.height - QDEmptyView::kBoxHeight) / 2),
                                      QDEmptyView::kBoxWidth, QDEmptyView::kBoxHeight);
        // Looks for the picture in a 140-point square 80 points in from the box's left at its top,
        // and for the words in a 300 by 25 strip 165 points below the box's top. The required
        // counts of differing pixels show each was drawn.
        EXPECT_GT(shot.countDiffering(CGRectMake(box.origin.x + 80, box.origin.y, 140, 140), ground), 500) << c.path << " picture";
        EXPECT_GT(shot.countDiffering(CGRectMake(box.origin.x, box.origin.y + 165, 300, 25), ground), 100) << c.path << " words";

        // A list with rows: the empty view leaves.
        replyJSON(c.path, c.fullReply);
        // Appearing again refetches. `empty` still holds the view, so its superview can be checked
        // after it has been removed.
        screen->viewWillAppear(false);
        ASSERT_TRUE(pumpUntil([&] { return !c.loading(*screen); })) << c.path;
        EXPECT_GT(table.numberOfRowsInSection(0), 0) << c.path;
        EXPECT_EQ(empty->superview(), nullptr) << c.path;
    }
}

TEST_F(PassengerChoosersTest, TheOptionListSelectsTheGivenRowOnlyWhenItExists) {
    // The navigator gets its own frame and is added to the window directly, since pages here are
    // opened through it.
    auto navigator = std::make_shared<QDTripInnerNaviController>();
    navigator->initWithFrame(CGRectMake(0, 0, 320, 600));
    window->addSubview(navigator->view());
    const Value options = Value::array({Value::dictionary({{"id", 10}, {"name", "甲"}}),
                                        Value::dictionary({{"id", 11}, {"name", "乙"}})});
    // With two options, index 1 exists, 2 is past the end and -1 is before the start, so only the
    // first pass selects a row.
    for (int index : {1, 2, -1}) {
        SCOPED_TRACE(index);
        auto info = std::make_shared<QDTripNavigationInfo>();
        info->ToClassName = "QDFlightSelectController";
        // goToPageWith creates the page from ToClassName and fills in ToControllerID, which is
        // used next to look the page up.
        navigator->goToPageWith(info, Value::dictionary({{"datasource", options}, {"index", index}}));
        auto list = std::dynamic_pointer_cast<QDFlightSelectController>(navigator->pageWithID(info->ToControllerID));
        ASSERT_TRUE(list);
        EXPECT_EQ(list->tableView()->numberOfRowsInSection(0), 2);
        const auto selected = list->tableView()->indexPathForSelectedRow();
        EXPECT_EQ(selected.has_value(), index == 1);
        EXPECT_FALSE(list->getMetadataWithKey("enter").isNil());  // kept for later appearances
    }
}

}  // namespace
