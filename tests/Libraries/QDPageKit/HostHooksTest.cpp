// The tablet's host hooks on a shown page table: the login gate (a stand-in registered under
// the gate's name), the list model and position given with item URLs, and click tracking;
// and what happens without the tablet's hooks installed.
#include <gtest/gtest.h>

#include "Libraries/QDPageKit/QDLayout.h"
#include "Libraries/QDPageKit/QDPageKitiPadHelper.h"
#include "Libraries/QDPageKit/QDPageModel.h"
#include "Libraries/QDPageKit/QDPagePaginationDataModel.h"
#include "Libraries/QDPageKit/QDPageTable.h"
#include "Libraries/QDPageKit/QDTableRow.h"
#include "Libraries/QDPageKit/QDTableSection.h"
#include "Libraries/QDPageKit/QDViewItem.h"
#include "Libraries/QDPageKit/QDXPageTableViewController.h"
#include "Libraries/QDCore/QDOrientation.h"
#include "Libraries/QDSDK/Classes/UserTrack/QDUserTrack.h"
#include "PageModelTestSupport.h"
#include "Platform/Foundation/NSString.h"
#include "Platform/Runtime/ClassRegistryTesting.h"
#include "Platform/UIKit/UIApplication.h"
#include "Platform/UIKit/UITouchInjector.h"
#include "Support/Runtime/LoginGateStandIn.h"
#include "Support/UserTrack/TrackedRecords.h"

namespace {

// The id 22 URL matches two of the served item objects; the id 33 URL below matches none.
constexpr const char* kHostHooksItem22 = "http://item.quenda.example/item.htm?id=22";
constexpr const char* kHostHooksItem33 = "http://item.quenda.example/item.htm?id=33";

class HostHooksTest : public PageModelTest {
protected:
    // Sets a root view controller and portrait status bar orientation for the screens shown, and
    // clears the gate's recorded completions so that each test counts login requests from zero.
    void SetUp() override {
        PageModelTest::SetUp();
        QDOrientation::setRootViewController(std::make_shared<UIViewController>());
        UIApplication::sharedApplication()->setStatusBarOrientation(UIInterfaceOrientationPortrait);
        QDXUserAuthorizer::completions().clear();
    }
    void TearDown() override {
        QDXUserAuthorizer::completions().clear();
        PageModelTest::TearDown();
    }
    // A row whose layout holds one 300 × 80 button item with the members given.
    static std::string buttonRow(const std::string& itemMembers, const std::string& rowMembers = "") {
        // The row members come before _layout, and a comma is added only when there are some; the
        // layout holds a single 300 × 80 UIButton item, and its members are appended the same way.
        return R"({"QDTableRow": {)" + rowMembers + (rowMembers.empty() ? "" : ", ") +
               R"("_layout": {"QDLinerLayout": {"_width": 768, "_height": 90, "_viewItems": [{"QDViewItem": {
                   "_viewClass": "UIButton", "_width": 300, "_height": 80)" + (itemMembers.empty() ? "" : ", ") +
               itemMembers + "}}]}}}}";
    }
    // Item objects with the ids 11, 22, 22 and the rows given; the members go to the table.
    void servePage(const std::string& path, const std::string& rows, const std::string& tableMembers = "") {
        // The item objects come from the _local_data items through the key path and template, so
        // the page model's list holds three objects whose item_id is 11, 22 and 22, in that order.
        serveText(path, R"({"_local_data": {"items": [{"id": "11"}, {"id": "22"}, {"id": "22"}]},
            "QDPageTable": {"*_itemObjectTemplate": {"QDWapItem": {"item_id": "{$id$}"}},
                            "*_extraInfo": {"_item_objects_data_key_paths": ["{$items$}"]}, )" +
                              tableMembers + (tableMembers.empty() ? "" : ", ") +
                              R"("_sections": [{"QDTableSection": {"_rows": [)" + rows + "]}}]}}");
    }
    std::shared_ptr<QDXPageTableViewController> showPage(const std::string& path) {
        // Shows the page in the window, then waits until the model has finished loading and the
        // table view is in the hierarchy. On failure, the message gives the model error's domain
        // and whether any page arrived.
        auto controller = QDXPageTableViewController::initWithPageURL(server.url(path));
        window->setRootViewController(controller);
        window->layoutIfNeeded();
        EXPECT_TRUE(runUntil([&] {
            return controller->pageTable() && !controller->pageModel()->isLoading() && controller->tableView() &&
                   controller->tableView()->superview();
        })) << (controller->modelError() ? controller->modelError()->domain() : "no error")
            << (controller->pageModel()->page() ? " page" : " no page");
        // Lays out the table and drains the run loop so that cells and item views exist before any
        // tap.
        controller->tableView()->layoutIfNeeded();
        NSRunLoop::mainRunLoop()->runUntilIdle();
        return controller;
    }
    static std::shared_ptr<QDViewItem> itemOfRow(QDXPageTableViewController& controller, size_t row) {
        auto& layout = controller.pageTable()->sections()[0]->rows()[row]->layout();
        // Assumes the row's layout has at least one view item and that the first one is a
        // QDViewItem; otherwise the cast yields null.
        return std::dynamic_pointer_cast<QDViewItem>(layout->viewItems()[0]);
    }
    void tapItem(QDXPageTableViewController& controller, size_t row) {
        ASSERT_TRUE(UITouchInjector::tap(itemOfRow(controller, row)->view()));
        NSRunLoop::mainRunLoop()->runUntilIdle();
    }
    void tapRow(QDXPageTableViewController& controller, size_t row) {
        auto cell = controller.tableView()->cellForRowAtIndexPath(NSIndexPath(0, int64_t(row)));
        ASSERT_TRUE(cell);
        const CGRect frame = cell->convertRectToView(cell->bounds(), nullptr);
        // Taps 60 points in from the cell's right edge at mid height. The rect is converted with a
        // null target view, and the tap is injected into the window.
        UITouchInjector::tapAt(window, CGPointMake(CGRectGetMaxX(frame) - 60, CGRectGetMidY(frame)));
        NSRunLoop::mainRunLoop()->runUntilIdle();
    }
    std::vector<std::vector<std::string>> clicks() {
        std::vector<std::vector<std::string>> found;
        // Keeps only the records with more than 7 fields whose fourth field is "2101"; the tests
        // index fields 2, 4 and 7 of these.
        for (auto& record : trackedRecords(home.path()))
            if (auto f = trace_test::fields(record); f.size() > 7 && f[3] == "2101") found.push_back(f);
        return found;
    }
};

}  // namespace

namespace {

TEST_F(HostHooksTest, WithoutTheTabletsHooksLoginItemsDoNothingAndOthersOpenPlainly) {
    // The first row's item needs a login, the second's carries a tracking code, and the third row
    // needs a login on the row itself, with a page tracking code set on the table.
    servePage("/page",
              buttonRow(R"("_url": ")" + std::string(kHostHooksItem22) + R"(", "_isNeedLogin": true)") + "," +
                  buttonRow(R"("_url": ")" + std::string(kHostHooksItem22) + R"(", "_trackCode": "Item")") + "," +
                  buttonRow("", R"("_url": "http://www.quenda.example/r", "_isNeedLogin": true)"),
              R"("_trackCode": "Page")");
    auto controller = showPage("/page");
    tapItem(*controller, 0);
    tapRow(*controller, 2);
    // Without the tablet helper installed, neither the login item nor the login row opens
    // anything.
    EXPECT_TRUE(navigator->opened.empty());
    EXPECT_TRUE(QDXUserAuthorizer::completions().empty()) << "the plain hooks ask no gate";
    // The plain item does open, with no extra information, and nothing is tracked even though both
    // the page and the item have codes.
    tapItem(*controller, 1);
    ASSERT_EQ(navigator->opened.size(), 1u);
    EXPECT_EQ(navigator->opened[0]->urlPath(), kHostHooksItem22);
    EXPECT_TRUE(navigator->opened[0]->extraInfo().isNil());
    EXPECT_TRUE(clicks().empty());
}

TEST_F(HostHooksTest, ItemsAndRowsThatNeedALoginOpenOnlyAfterASuccessfulLogin) {
    QDPageKitHelper::setDefaultHelper(std::make_shared<QDPageKitiPadHelper>());
    servePage("/page", buttonRow(R"("_url": ")" + std::string(kHostHooksItem33) + R"(", "_isNeedLogin": true)") + "," +
                           buttonRow("", R"("_url": "http://www.quenda.example/r", "_isNeedLogin": true)"));
    auto controller = showPage("/page");
    tapItem(*controller, 0);
    ASSERT_EQ(QDXUserAuthorizer::completions().size(), 1u);
    // Completing the first login request with false must open nothing.
    QDXUserAuthorizer::completions()[0](false);
    EXPECT_TRUE(navigator->opened.empty()) << "a cancelled login opens nothing";
    tapItem(*controller, 0);
    ASSERT_EQ(QDXUserAuthorizer::completions().size(), 2u);
    EXPECT_TRUE(navigator->opened.empty());
    // Only a completion passed true opens the item, and it opens right then.
    QDXUserAuthorizer::completions()[1](true);
    ASSERT_EQ(navigator->opened.size(), 1u);
    EXPECT_EQ(navigator->opened[0]->urlPath(), kHostHooksItem33);
    // Extra information is still given even though no object has id 33; the index then falls back
    // to 0.
    EXPECT_EQ(navigator->opened[0]->extraInfo()["_current_index"].integerValue(), 0) << "id 33 is none of the objects";
    EXPECT_EQ(navigator->opened[0]->extraInfo()["_data_model"].object(), controller->pageModel());

    tapRow(*controller, 1);
    // A row needing a login also queues a request rather than opening at once.
    ASSERT_EQ(QDXUserAuthorizer::completions().size(), 3u);
    EXPECT_EQ(navigator->opened.size(), 1u);
    QDXUserAuthorizer::completions()[2](true);
    ASSERT_EQ(navigator->opened.size(), 2u);
    EXPECT_EQ(navigator->opened[1]->urlPath(), "http://www.quenda.example/r");
    EXPECT_TRUE(navigator->opened[1]->extraInfo().isNil()) << "rows get no extra information";

    // Without a gate nothing opens.
    ClassRegistryTesting::removeClassNamed("QDXUserAuthorizer");
    tapItem(*controller, 0);
    ClassRegistry::add(QDXUserAuthorizer::staticClass());
    EXPECT_EQ(QDXUserAuthorizer::completions().size(), 3u);
    EXPECT_EQ(navigator->opened.size(), 2u);
}

TEST_F(HostHooksTest, ItemURLsGoWithTheListModelAndTheLastMatchingPosition) {
    auto helper = std::make_shared<QDPageKitiPadHelper>();
    QDPageKitHelper::setDefaultHelper(helper);
    servePage("/page", buttonRow(R"("_url": ")" + std::string(kHostHooksItem22) + "\"") + "," +
                           buttonRow(R"("_url": ")" + std::string(kHostHooksItem33) + "\"") + "," +
                           buttonRow(R"("_url": "http://www.quenda.example/item.htm?id=22")"));
    auto controller = showPage("/page");
    ASSERT_EQ(controller->pageModel()->itemObjectList().size(), 3u);
    tapItem(*controller, 0);
    ASSERT_EQ(navigator->opened.size(), 1u);
    const Value info = navigator->opened[0]->extraInfo();
    // The ids are 11, 22 and 22, and the last match wins, so the index is 2 rather than 1.
    EXPECT_EQ(info["_current_index"].integerValue(), 2) << "the last of the two 22s";
    EXPECT_EQ(info["_data_model"].object(), controller->pageModel());
    const struct {
        size_t row;
        bool given;
        int64_t index;
    } cases[] = {{1, true, 0}, {2, false, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.row);
        auto item = itemOfRow(*controller, c.row);
        const Value extra = helper->extraInfoForPageItemSourceView(item, item->view());
        EXPECT_EQ(extra.isNil(), !c.given);
        if (c.given) EXPECT_EQ(extra["_current_index"].integerValue(), c.index);
    }
    // A view outside any page table screen gets nothing.
    auto item = itemOfRow(*controller, 0);
    // The same item paired with a view outside any page table screen yields nil.
    EXPECT_TRUE(helper->extraInfoForPageItemSourceView(item, std::make_shared<UIView>()).isNil());
}

TEST_F(HostHooksTest, AnItemOfAPagedTableGetsNothingBeforeTheFirstPageArrives) {
    QDPageKitHelper::setDefaultHelper(std::make_shared<QDPageKitiPadHelper>());
    auto gate = std::make_shared<TestGate>();
    // The list response is held until the gate opens, so the first tap happens before any page of
    // the list has arrived.
    server.route("/list", [gate](const TestHTTPRequest&) {
        return TestHTTPResponse::json(R"({"data": {"total": 30, "list": [{"id": "5"}, {"id": "22"}]}})").waitFor(gate);
    });
    // A paged table that fetches pages of 10, two row items per row, whose templates take the id
    // of each row's first item.
    serveText("/page", R"({"QDPageTable": {"_paginationEnabled": true, "_paginationDataURL": ")" + server.url("/list") +
                           R"(?p={$pageNo$}", "_pageSize": 10, "_totalCountKeyPath": "{$data$$total$}",
            "_paginationDataKeyPath": "{$data$$list$}", "_rowItemRate": 2,
            "*_paginationTemplate": {"QDTableRow": {"_url": "{$_row_items[0]$$id@page$}"}},
            "*_itemObjectTemplate": {"QDWapItem": {"item_id": "{$_row_items[0]$$id@page$}"}},
            "_sections": [{"QDTableSection": {"_rows": [)" +
                           buttonRow(R"("_url": ")" + std::string(kHostHooksItem22) + "\"") + "]}}]}}");
    auto controller = showPage("/page");
    tapItem(*controller, 0);
    ASSERT_EQ(navigator->opened.size(), 1u);
    // Before the first page arrives the item still opens, but with no extra information.
    EXPECT_TRUE(navigator->opened[0]->extraInfo().isNil()) << "no page of the list yet";
    gate->open();
    ASSERT_TRUE(runUntil([&] { return controller->pageTable()->isPaginationDataLoaded(); }));
    NSRunLoop::mainRunLoop()->runUntilIdle();
    // The first page holds the ids 5 and 22, so the tapped id 22 is at index 1 of the paged model,
    // not the page model.
    ASSERT_EQ(controller->paginationDataModel()->itemObjectList().size(), 2u);
    tapItem(*controller, 0);
    ASSERT_EQ(navigator->opened.size(), 2u);
    EXPECT_EQ(navigator->opened[1]->extraInfo()["_data_model"].object(), controller->paginationDataModel());
    EXPECT_EQ(navigator->opened[1]->extraInfo()["_current_index"].integerValue(), 1);
}

TEST_F(HostHooksTest, ClicksAreTrackedOnlyWithBothTrackingCodes) {
    QDPageKitHelper::setDefaultHelper(std::make_shared<QDPageKitiPadHelper>());
    // The item has a tracking code, but this page's table has none.
    servePage("/untracked", buttonRow(R"("_url": ")" + std::string(kHostHooksItem22) + R"(", "_trackCode": "Item")"));
    auto untracked = showPage("/untracked");
    tapItem(*untracked, 0);
    EXPECT_EQ(navigator->opened.size(), 1u);
    // The item still opens, but no click record is written.
    EXPECT_TRUE(clicks().empty()) << "the page has no tracking code";

    // Both the row and the table carry tracking codes, and the row adds extra tracking data with
    // pos set to 3.
    servePage("/tracked", buttonRow("", R"("_url": "http://www.quenda.example/r", "_trackCode": "Row",
                                            "_trackExtraInfo": "{\"pos\": \"3\"}")"),
              R"("_trackCode": "Floor")");
    auto tracked = showPage("/tracked");
    tapRow(*tracked, 0);
    EXPECT_EQ(navigator->opened.size(), 2u);
    const auto recorded = clicks();
    ASSERT_EQ(recorded.size(), 1u);
    // Field 2 joins a "Page" prefix to the table's code "Floor"; field 4 ends with the row's code;
    // field 7 holds the extra data as pos=3.
    EXPECT_EQ(recorded[0][2], "Page_Floor") << "the row's tracking data names the page";
    EXPECT_TRUE(NSString::hasSuffix(recorded[0][4], "Row")) << recorded[0][4];
    EXPECT_NE(recorded[0][7].find("pos=3"), std::string::npos) << recorded[0][7];
}

}  // namespace
