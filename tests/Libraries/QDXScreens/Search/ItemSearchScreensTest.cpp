// The item search screens on a real window: the split screen in a navigation stack,
// the result list against the loopback search site (which records every query), the
// hot words from the mobile site over TLS, the filter panels unfolded from the icon
// column, and the clicks read back from the usage-tracking files.
#include "SearchListsTestSupport.h"

#include "Libraries/QDSDK/Classes/UserTrack/QDUserTrack.h"
#include "Libraries/QDUI/Controllers/QDExtraViewContainerController.h"
#include "Libraries/QDUI/Controllers/QDNavigationController.h"
#include "Libraries/QDUI/Controllers/QDXUtility.h"
#include "Libraries/QDUI/Views/LoadingPromptTableViewCell.h"
#include "Libraries/QDUI/Views/QDErrorView.h"
#include "Libraries/QDUI/Views/QDTitleTableItem.h"
#include "Libraries/QDXScreens/Search/QDCategoryTableItem.h"
#include "Libraries/QDXScreens/Search/QDItemSearchSplitViewController.h"
#include "Libraries/QDXScreens/Search/QDItemTableViewItem.h"
#include "Libraries/QDXScreens/Search/QDRightSwitchItem.h"
#include "Libraries/QDXScreens/Search/QDTwoInputItem.h"
#include "Libraries/QDXScreens/Search/QDXItemSearchCategoryViewController.h"
#include "Libraries/QDXScreens/Search/QDXItemSearchFilterViewController.h"
#include "Libraries/QDXScreens/Search/QDXItemSearchIconViewController.h"
#include "Libraries/QDXScreens/Search/QDXItemSearchLocationFilterViewController.h"
#include "Libraries/QDXScreens/Search/QDXItemSearchViewController.h"
#include "Libraries/QDXScreens/Search/QDXItemView.h"
#include "Libraries/QDXScreens/Search/QDXMultiItemViewCell.h"
#include "Platform/TableFramework/Items/TableMoreButton.h"
#include "Platform/TableFramework/Network/URLImageResponse.h"
#include "Platform/TableFramework/Views/ActivityLabel.h"
#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UILabel.h"
#include "Platform/UIKit/UIImageView.h"
#include "Platform/UIKit/UIStringDrawing.h"
#include "Libraries/QDXScreens/Search/QDXListTitleBar.h"
#include "Platform/UIKit/UITouchInjector.h"
#include "Support/QDUI/ItemDetailHomeStandIn.h"
#include "Support/UserTrack/TrackedRecords.h"

using namespace search_test;

namespace {

// Runs the item search split screen end to end on a real window, with the result list searching
// against a loopback site that records every /search.htm query. Each test first calls show() to
// put a split screen at the root of a navigation stack, then sets a keyword or query URL, and
// waits with searched(n) until exactly n searches went out and the list's model is idle. Filter
// panels are opened by tapping rows of the split screen's icon column and read back through its
// icon detail controller. Clicks are read from the tracking files by clicks(), keeping records of
// the page named here, in order.
constexpr const char* kItemSearchScreensPage = "Page_SearchItemList";

// A page of the search site: count items numbered from first, announcing the total.
std::string itemSearchScreensPage(size_t first, size_t count, size_t total) {
    // Builds the items one by one, with a comma before every item but the first; e.g. first 0,
    // count 2, total 5 gives
    // {"totalResults":"5","itemsArray":[{"item_id":"0",...},{"item_id":"1",...}]}.
    std::string items;
    for (size_t i = first; i < first + count; ++i)
        items += (i > first ? "," : "") + std::string(R"({"item_id":")") + std::to_string(i) +
                 R"(","title":"连衣裙","price":"19.9"})";
    // The total is sent as a JSON string, and a count of 0 gives an empty array, which is what the
    // empty-result tests serve with a total of 0.
    return R"({"totalResults":")" + std::to_string(total) + R"(","itemsArray":[)" + items + "]}";
}

// Tells the styles the stack shows its screens with.
class ItemSearchScreens : public HotSearchLists {
protected:
    // The stack holds the split screen as its root; both are kept as members so the helpers can
    // reach them, and TearDown releases them.
    std::shared_ptr<QDNavigationController> stack;
    std::shared_ptr<QDItemSearchSplitViewController> split;
    ItemDetailHomeInstalled detailHome;

    void SetUp() override {
        // The base fixture is set up first, so its window, site and tracking home exist before the
        // page map and the first served page.
        HotSearchLists::SetUp();
        // Maps the split controller's class to a page name, so the clicks made on it land under
        // kItemSearchScreensPage, which clicks() filters on.
        QDUserTrack::registerClassNameToPageMap(
            Value::dictionary({{"QDItemSearchSplitViewController", Value("SearchItemList")}}));
        // Clears the remembered place, so a location chosen in one test does not show up as the
        // recent place or as the selection in the next.
        QDXUtility::removeObjectForKey(QDXItemSearchLocationFilterDataSource::kSelectedPlaceDefaultsKey);
        // The default answer to the first search: 30 items of 100 in all. Tests that need other
        // results queue their own pages before they search.
        serveInTurn("/search.htm", {itemSearchScreensPage(0, 30, 100)});
    }
    void TearDown() override {
        // The orientation root is cleared before split and stack are released, and the base
        // fixture is torn down last, the reverse of SetUp.
        QDOrientation::setRootViewController(nullptr);
        split.reset();
        stack.reset();
        HotSearchLists::TearDown();
    }

    // The split screen at the root of a navigation stack that fills the window.
    void show(std::shared_ptr<QDItemSearchSplitViewController> screen) {
        split = std::move(screen);
        // The stack is built around the screen before either root is set, so both roots below
        // point at the same stack.
        stack = QDNavigationController::initWithRootViewController(split);
        QDOrientation::setRootViewController(stack);
        window->setRootViewController(stack);
        window->layoutIfNeeded();
        // One advance() step after the first layout, so that work it scheduled has run before the
        // test acts.
        advance(1);
    }

    // Valid only after show(), since split is null until then.
    std::shared_ptr<QDXItemSearchViewController> list() { return split->searchViewController(); }

    // Every query the site recorded for /search.htm, as parameter maps in the order sent; back()
    // is the latest.
    std::vector<std::map<std::string, std::string>> searches() { return queriesTo("/search.htm"); }

    // Waits until n searches went out and the list's model is at rest again.
    bool searched(size_t n) {
        // All three conditions are needed: enough queries recorded, and neither the model nor the
        // request busy, so the response has been applied and not just sent.
        bool ok = runUntil([&] {
            return searches().size() >= n && !list()->searchModel()->isLoading() &&
                   !list()->searchRequest()->isRunning();
        });
        // After the wait, the window and the table are laid out so rows, labels and bars reflect
        // the result the checks read.
        advance(1);
        window->layoutIfNeeded();
        list()->tableView()->layoutIfNeeded();
        // Returns true only for exactly n searches, so a surplus fails it too: calling searched(1)
        // again after the same keyword proves that nothing new went out, while two recorded
        // searches would make it false even though the wait succeeded.
        return ok && searches().size() == n;
    }

    // The controls clicked on the split screen's page, in order (the names as they stand).
    std::vector<std::string> clicks() {
        std::vector<std::string> out;
        // Reads every record under the tracking home, so the result covers the whole test; callers
        // compare a slice counted from an earlier size() when they need only new clicks.
        for (const auto& record : trackedRecords(home.path())) {
            auto f = trace_test::fields(record);
            // Records with fewer than five fields are skipped before f[4] is read; the rest are
            // kept only when the fourth field is "2101" and the third is the page name, and the
            // fifth is taken as the control name.
            if (f.size() < 5 || f[3] != "2101" || f[2] != kItemSearchScreensPage) continue;
            out.push_back(f[4]);
        }
        return out;
    }

    // at() throws on an index outside the bar. The tests use 0 for the default "_coefp", 1 for
    // "_ratesum", 2 for price and 3 for "_sale".
    std::shared_ptr<UIButton> sortButton(int index) { return list()->sortBar()->buttons().at(size_t(index)); }

    // Touches the sort button (a touch down picks it) and lets the search go out.
    void touchSort(int index) {
        // The search itself is not waited for here; callers follow up with searched() to check how
        // many went out.
        ASSERT_TRUE(UITouchInjector::tap(sortButton(index)));
        advance(1);
    }

    // Taps the column's icon and lets the panel unfold.
    std::shared_ptr<UIViewController> openPanel(int64_t row) {
        // Rows of the icon column in section 0: 0 opens the category panel, 1 the location panel,
        // 2 the filter panel; row 3 has no panel.
        auto column = split->iconColumn();
        auto cell = column->tableView()->cellForRowAtIndexPath(NSIndexPath::indexPathForRowInSection(row, 0));
        // Gives null when the row has no laid-out cell or the tap is refused, so callers can
        // ASSERT on the result.
        if (!cell || !UITouchInjector::tap(cell)) return nullptr;
        advance(2);
        window->layoutIfNeeded();
        // Null when no panel unfolded, which is also what panelShown() tests.
        return split->iconDetailController()->extraViewController();
    }

    // Taps the panel's row (scrolled into view first).
    bool tapRow(const std::shared_ptr<QDTableViewController>& panel, int64_t section, int64_t row) {
        auto table = panel->tableView();
        const auto path = NSIndexPath::indexPathForRowInSection(row, section);
        // Scrolled into the middle first, since only rows on screen have cells to tap; long panels
        // such as the location list need this.
        table->scrollToRowAtIndexPathAtScrollPositionAnimated(path, UITableViewScrollPositionMiddle, false);
        // Layout creates the cell for the row that was scrolled into view, before it is looked up.
        table->layoutIfNeeded();
        auto cell = table->cellForRowAtIndexPath(path);
        if (!cell || !UITouchInjector::tap(cell)) return false;
        // Two steps let the tap's effects run: a panel closing, a row folding, or a search being
        // started.
        advance(2);
        return true;
    }

    bool panelShown() { return split->iconDetailController()->extraViewController() != nullptr; }
};

}  // namespace

TEST_F(ItemSearchScreens, SortButtonsPickTheOrderAndReloadOnlyOnAChange) {
    // The plain initialiser opens with no keyword, so nothing is searched until setKeyword.
    show(QDItemSearchSplitViewController::init());
    split->setKeyword(std::string("连衣裙"));
    ASSERT_TRUE(searched(1));
    // The first search uses the default order "_coefp", which belongs to button 0.
    EXPECT_EQ(searches()[0].at("sort"), "_coefp");
    EXPECT_TRUE(sortButton(0)->isSelected());

    // The price button alone swaps images: plain before any price sort, then up or down depending
    // on the direction.
    auto up = URLImageResponse::cachedImageForURL("bundle://sort_segment_price_up.png");
    auto down = URLImageResponse::cachedImageForURL("bundle://sort_segment_price_down.png");
    auto plain = URLImageResponse::cachedImageForURL("bundle://sort_segment_price_default.png");
    ASSERT_TRUE(up && down && plain);
    EXPECT_EQ(sortButton(2)->imageForState(UIControlStateNormal), plain);
    // Each arrow stands after its title ("价 格", "销 量", ...), never over its last character;
    // title and arrow are centred together in the segment.
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(sortButton(i)->currentTitle());
        auto button = sortButton(i);
        button->layoutIfNeeded();
        const CGRect title = button->titleLabel()->frame(), arrow = button->imageView()->frame();
        EXPECT_DOUBLE_EQ(title.size.width, sizeWithFont(button->currentTitle(), *button->titleLabel()->font()).width);
        EXPECT_NEAR(CGRectGetMinX(arrow) - CGRectGetMaxX(title), QDXListTitleBar::kSortArrowSpace, 0.01);
        EXPECT_GE(CGRectGetMinX(title), 0);
        EXPECT_NEAR(CGRectGetMinX(title), button->bounds().size.width - CGRectGetMaxX(arrow), 0.01);
    }

    // Each step names the button touched, the sort sent ("" when nothing goes out), the click
    // recorded and the price image afterwards. Price toggles "bid" and "_bid" on every touch,
    // while touching the button already selected (0 or 1 again) sends nothing and records no
    // click.
    const struct {
        int button;
        std::string sort;  // empty: nothing is sent
        std::string click;
        std::shared_ptr<UIImage> priceImage;
    } steps[] = {
        {2, "bid", "Page_SearchItemList_Button-Price-Asc", up},
        {2, "_bid", "Page_SearchItemList_Button-Price-Desc", down},
        {2, "bid", "Page_SearchItemList_Button-Price-Asc", up},
        {0, "_coefp", "Page_SearchItemList_Button-Populate", plain},
        {0, "", "", plain},
        {1, "_ratesum", "Page_SearchItemList_Button-Credit", plain},
        {1, "", "", plain},
        {3, "_sale", "Page_SearchItemList_Button-Sale", plain},
    };
    // Starts at 1, for the keyword search above.
    size_t sent = 1;
    std::vector<std::string> expectedClicks;
    for (const auto& step : steps) {
        touchSort(step.button);
        if (!step.sort.empty()) {
            ++sent;
            expectedClicks.push_back(step.click);
        }
        // On a step that sends nothing, sent is unchanged, so searched(sent) proves that no extra
        // search went out.
        ASSERT_TRUE(searched(sent)) << step.button << " " << step.sort;
        const auto last = searches().back();
        if (!step.sort.empty()) {
            EXPECT_EQ(last.at("sort"), step.sort);
            // Checked only on steps that send, since otherwise back() is an older search.
            EXPECT_EQ(last.at("page"), "1") << "a new order starts at page 1";
        }
        EXPECT_EQ(sortButton(2)->imageForState(UIControlStateNormal), step.priceImage) << step.sort;
        // Exactly one button is selected after every step, including the steps that send nothing.
        for (int i = 0; i < 4; ++i) EXPECT_EQ(sortButton(i)->isSelected(), i == step.button) << step.sort << " " << i;
    }
    // Only the steps that sent a search recorded a click, in the order of the steps.
    EXPECT_EQ(clicks(), expectedClicks);
    EXPECT_EQ(list()->contentChangeReason(), std::optional<std::string>(QDXItemSearchViewController::kSortReason));
}

TEST_F(ItemSearchScreens, ASearchURLShowsItsOrderAndTitle) {
    show(QDItemSearchSplitViewController::initWithQueryUrl(
        "quenda://search?q=%E9%9E%8B&title=%E5%A5%B3%E9%9E%8B&cat=1625&sort=_bid&broken=a=b"));
    ASSERT_TRUE(searched(1));
    const auto query = searches()[0];
    EXPECT_EQ(query.at("q"), "鞋");
    EXPECT_EQ(query.at("sort"), "_bid");
    // "_bid" from the URL selects the price button, with the down arrow.
    EXPECT_TRUE(sortButton(2)->isSelected());
    EXPECT_FALSE(sortButton(0)->isSelected());
    EXPECT_EQ(sortButton(2)->imageForState(UIControlStateNormal),
              URLImageResponse::cachedImageForURL("bundle://sort_segment_price_down.png"));
    EXPECT_EQ(list()->titleLabel()->text(), "女鞋") << "the URL's title, not the keyword";

    // The tracking data carries the URL's category as search_catid. _pageName_ stays nil until a
    // track code is set.
    Value data = split->dataForUserTrack();
    EXPECT_EQ(data["search_action"].stringValue(), "initiative");
    EXPECT_TRUE(data["search_keyword"].isNil()) << "the list has no keyword of its own";
    EXPECT_EQ(data["search_catid"].stringValue(), "1625");
    EXPECT_TRUE(data["_pageName_"].isNil());

    // A toolbar search after it.
    split->setPositiveSearch(true);
    split->setKeyword(std::string("围巾"));
    ASSERT_TRUE(searched(2));
    EXPECT_EQ(searches()[1].at("q"), "围巾");
    // The new keyword drops the URL's category and goes back to the default order and button.
    EXPECT_EQ(searches()[1].count("catmap"), 0u) << "a new keyword resets the category";
    EXPECT_EQ(searches()[1].at("sort"), "_coefp");
    EXPECT_TRUE(sortButton(0)->isSelected());
    // setTrackCode supplies _pageName_, and the new keyword replaces the category in the tracking
    // data.
    split->setTrackCode(std::string("Search"));
    data = split->dataForUserTrack();
    EXPECT_EQ(data["search_action"].stringValue(), "initiative");
    EXPECT_EQ(data["search_keyword"].stringValue(), "围巾");
    EXPECT_TRUE(data["search_catid"].isNil());
    EXPECT_EQ(data["_pageName_"].stringValue(), "Search");
    // The positive flag set on the split screen is passed on to the list's model.
    EXPECT_TRUE(list()->searchModel()->positiveSearch());
}

TEST_F(ItemSearchScreens, AToolbarSearchIsPassiveAndTheSameKeywordDoesNotReload) {
    show(QDItemSearchSplitViewController::init());
    split->setPositiveSearch(true);
    split->setKeyword(std::string("手机"));
    ASSERT_TRUE(searched(1));
    Value data = split->dataForUserTrack();
    // With init and a positive search, the action is "passive", and the keyword becomes both the
    // tracked keyword and the list's title.
    EXPECT_EQ(data["search_action"].stringValue(), "passive");
    EXPECT_EQ(data["search_keyword"].stringValue(), "手机");
    EXPECT_EQ(list()->titleLabel()->text(), "手机");
    // The count label is built from the page's totalResults, 100 here.
    EXPECT_EQ(list()->countLabel()->text(), "共100件宝贝");

    split->setKeyword(std::string("手机"));
    // searched(1) fails on any second query, so this proves that repeating the keyword sends
    // nothing.
    EXPECT_TRUE(searched(1)) << "the same keyword again sends nothing";
    // Registered under its name with the initialisers the navigator uses.
    Value args[] = {Value("quenda://search?q=abc")};
    // Built by class name through the "initWithQueryUrl:" initialiser, with the URL as its one
    // argument; the list's title comes from q.
    auto made = NSObjectCreateByNameWithInitializer("QDItemSearchSplitViewController", "initWithQueryUrl:", args,
                                                    UIViewController::staticClass());
    auto byName = std::dynamic_pointer_cast<QDItemSearchSplitViewController>(made);
    ASSERT_TRUE(byName);
    EXPECT_EQ(byName->searchViewController()->title(), "abc");
}

TEST_F(ItemSearchScreens, TheSwitchPanelAppliesWhatChangedOnce) {
    // (the URL's discount filter, the changes made on the panel, the clicks, whether a search follows)
    const struct {
        std::string url;
        std::function<void(QDXItemSearchFilterDataSource&)> change;
        std::vector<std::string> clicks;
        std::map<std::string, std::string> sent;  // "" = parameter absent
    } cases[] = {
        {"", [](QDXItemSearchFilterDataSource&) {}, {}, {}},
        {"",
         [](QDXItemSearchFilterDataSource& s) {
             // Turning both switches on records two clicks and sends user_type 1 and shipping 2.
             s.mallItem()->setValue(true);
             s.feeItem()->setValue(true);
         },
         {"Page_SearchItemList_Button-Regalo", "Page_SearchItemList_Button-Freefreight"},
         {{"user_type", "1"}, {"shipping", "2"}}},
        {"&zk_group=1", [](QDXItemSearchFilterDataSource&) {}, {"Page_SearchItemList_Button-ISMZK"}, {{"zk_group", ""}}},
        {"",
         [](QDXItemSearchFilterDataSource& s) {
             // Each price field records a Price click; with the second value below the first, only
             // start_price 20 goes out and end_price is absent.
             s.priceItem()->setFirstValue("20");
             s.priceItem()->setSecondValue("10");
         },
         {"Page_SearchItemList_Button-Price", "Page_SearchItemList_Button-Price"},
         {{"start_price", "20"}, {"end_price", ""}}},
        {"",
         [](QDXItemSearchFilterDataSource& s) {
             // Emptying both price fields from their initial "0" records nothing and sends no
             // search.
             s.priceItem()->setFirstValue("");
             s.priceItem()->setSecondValue("");
         },
         {},
         {}},
    };
    for (const auto& c : cases) {
        // The site's requests are cleared, so searches() counts only this case's queries and
        // searched(1) holds after show().
        server.clearRequests();
        // show() replaces the stack and split from the previous case, so every case starts with
        // the filter panel at its initial state.
        show(QDItemSearchSplitViewController::initWithQueryUrl("quenda://search?q=abc" + c.url));
        ASSERT_TRUE(searched(1)) << c.url;
        if (!c.url.empty()) EXPECT_TRUE(list()->searchRequest()->isMZK());
        // The count before the panel opens, so only this case's clicks are compared.
        const size_t before = clicks().size();
        auto panel = std::dynamic_pointer_cast<QDXItemSearchFilterViewController>(openPanel(2));
        ASSERT_TRUE(panel) << c.url;
        EXPECT_EQ(panel->titleLabel()->text(), "筛 选");
        // The panel's first price field starts at "0" whatever the URL.
        EXPECT_EQ(panel->filterDataSource()->priceItem()->firstValue(), "0");
        c.change(*panel->filterDataSource());
        ASSERT_TRUE(UITouchInjector::tap(panel->finishButton()));
        advance(2);
        EXPECT_FALSE(panelShown()) << "the panel closes in every case";
        auto all = clicks();
        // The clicks made since opening the panel, in order.
        std::vector<std::string> made(all.begin() + std::ptrdiff_t(before), all.end());
        // Opening the panel records its icon.
        ASSERT_FALSE(made.empty());
        // The icon click comes first and is removed before the comparison with the case's list.
        EXPECT_EQ(made.front(), QDXItemSearchIconViewController::kFilterClickName);
        made.erase(made.begin());
        EXPECT_EQ(made, c.clicks) << c.url;
        // A case reloads exactly when it expects clicks, so the count is 2 or 1 and never more.
        const bool reloads = !c.clicks.empty();
        ASSERT_TRUE(searched(reloads ? 2 : 1)) << c.url << ": one search at most";
        // An empty value means the parameter must be absent; otherwise "-" stands in the
        // comparison when it is missing, so the failure shows it.
        for (const auto& [name, value] : c.sent) {
            const auto last = searches().back();
            if (value.empty()) EXPECT_EQ(last.count(name), 0u) << name;
            else EXPECT_EQ(last.count(name) ? last.at(name) : "-", value) << name;
        }
        // Whatever the URL carried, the request leaves the discount filter off once the panel has
        // finished.
        EXPECT_FALSE(list()->searchRequest()->isMZK()) << "the panel sends no discount filter";
    }
}

TEST_F(ItemSearchScreens, TheLocationPanelSetsClearsAndRemembersThePlace) {
    show(QDItemSearchSplitViewController::init());
    split->setKeyword(std::string("茶"));
    ASSERT_TRUE(searched(1));

    // (section, row of the tap, location afterwards, searches so far)
    auto panel = std::dynamic_pointer_cast<QDXItemSearchLocationFilterViewController>(openPanel(1));
    ASSERT_TRUE(panel);
    EXPECT_EQ(panel->titleLabel()->text(), "所在地");
    // At least four places, with section 2 titled "城市"; the taps below rely on these positions.
    const auto& places = panel->locDataSource()->places();
    ASSERT_GE(places.size(), 4u);
    EXPECT_EQ(panel->locDataSource()->sections()[2], "城市");
    // Lists the checked rows as "section title:row title"; the first section has an empty title,
    // which is why the initial selection reads ":所有地区".
    auto checkedPlaces = [&] {
        std::vector<std::string> out;
        for (size_t section = 0; section < panel->locDataSource()->items().size(); ++section)
            for (const auto& object : panel->locDataSource()->items()[section])
                if (auto row = std::dynamic_pointer_cast<QDTitleTableItem>(object); row && row->checked())
                    out.push_back(panel->locDataSource()->sections()[section] + ":" + row->title());
        return out;
    };
    EXPECT_EQ(checkedPlaces(), std::vector<std::string>{":所有地区"});
    // Choosing a place sets it on the request at once, sends it as loc and stores it under the
    // remembered-place key.
    ASSERT_TRUE(tapRow(panel, 2, 1));  // 上海
    EXPECT_EQ(list()->searchRequest()->location(), std::optional<std::string>("上海"));
    ASSERT_TRUE(searched(2));
    EXPECT_EQ(searches().back().at("loc"), "上海");
    EXPECT_EQ(QDXUtility::objectForKey(QDXItemSearchLocationFilterDataSource::kSelectedPlaceDefaultsKey).stringValue(),
              "上海");

    // Opened again: the recent place comes second, the chosen one is marked.
    panel = std::dynamic_pointer_cast<QDXItemSearchLocationFilterViewController>(openPanel(1));
    ASSERT_TRUE(panel);
    auto& sections = panel->locDataSource()->sections();
    ASSERT_GE(sections.size(), 2u);
    EXPECT_EQ(sections[1], "最近一次选择");
    EXPECT_EQ(panel->selectedLocation(), std::optional<std::string>("上海"));
    // The chosen place is checked in its city section only, not in the recent one.
    EXPECT_EQ(checkedPlaces(), std::vector<std::string>{"城市:上海"}) << "not in the recent section";

    // "所有地区" clears the place and searches again; a second time changes nothing.
    for (size_t expected : {3u, 3u}) {
        // The panel closes after each choice, so it is reopened when no panel is shown.
        if (!panelShown()) panel = std::dynamic_pointer_cast<QDXItemSearchLocationFilterViewController>(openPanel(1));
        ASSERT_TRUE(panel);
        ASSERT_TRUE(tapRow(panel, 0, 0));
        EXPECT_FALSE(list()->searchRequest()->location());
        EXPECT_FALSE(panelShown());
        ASSERT_TRUE(searched(expected));
        EXPECT_EQ(searches().back().count("loc"), 0u);
    }
    // Clearing stores "所有地区" under the key rather than leaving it empty.
    EXPECT_EQ(QDXUtility::objectForKey(QDXItemSearchLocationFilterDataSource::kSelectedPlaceDefaultsKey).stringValue(),
              "所有地区");
}

TEST_F(ItemSearchScreens, TheCategoryPanelFoldsAndChoosesForTheCurrentKeyword) {
    // Two top categories, of which only "16" has children ("1622" and "1623"), so only the first
    // can unfold.
    serveInTurn("/client/search.do",
                {R"({"data":{"categoryList":[{"categoryId":"16","name":"女装"},{"categoryId":"30","name":"男装"}],)"
                 R"("navChidCatMap":{"16":[{"categoryId":"1622","name":"裤子"},{"categoryId":"1623","name":"裙子"}]}}})"});
    show(QDItemSearchSplitViewController::init());
    split->setKeyword(std::string("夏装"));
    ASSERT_TRUE(searched(1));

    auto panel = std::dynamic_pointer_cast<QDXItemSearchCategoryViewController>(openPanel(0));
    ASSERT_TRUE(panel);
    // The panel takes the list's current keyword and asks the category service with it as q.
    EXPECT_EQ(panel->keyword(), std::optional<std::string>("夏装"));
    ASSERT_TRUE(runUntil([&] { return panel->categoryModel()->isLoaded() && !panel->categoryModel()->isLoading(); }));
    advance(1);
    EXPECT_EQ(queriesTo("/client/search.do").back().at("q"), "夏装");
    // One entry per data source item: the title with "*" when checked, or "?" for an item that is
    // not a category row.
    auto rows = [&] {
        std::vector<std::string> out;
        for (const auto& object : panel->categoryDataSource()->items()) {
            auto row = std::dynamic_pointer_cast<QDCategoryTableItem>(object);
            out.push_back(row ? row->title() + (row->checked() ? "*" : "") : "?");
        }
        return out;
    };
    // "所有分类" leads and is checked while no category is chosen.
    EXPECT_EQ(rows(), (std::vector<std::string>{"所有分类*", "女装", "男装"}));

    // The expandable category unfolds and folds back; nothing is reported.
    const size_t clicksBefore = clicks().size();
    // Tapping the category with children inserts rows after it ("女装" again, then its children); a
    // second tap removes them. Neither tap records a click, closes the panel or searches.
    ASSERT_TRUE(tapRow(panel, 0, 1));
    EXPECT_EQ(rows(), (std::vector<std::string>{"所有分类*", "女装", "女装", "裤子", "裙子", "男装"}));
    ASSERT_TRUE(tapRow(panel, 0, 1));
    EXPECT_EQ(rows(), (std::vector<std::string>{"所有分类*", "女装", "男装"}));
    EXPECT_TRUE(panelShown());
    EXPECT_EQ(clicks().size(), clicksBefore);
    EXPECT_TRUE(searched(1));

    // A plain category is chosen and searched.
    ASSERT_TRUE(tapRow(panel, 0, 2));
    EXPECT_EQ(list()->searchRequest()->categoryId(), std::optional<std::string>("30"));
    ASSERT_TRUE(searched(2));
    EXPECT_EQ(searches().back().at("catmap"), "30");

    // "所有分类" clears it.
    panel = std::dynamic_pointer_cast<QDXItemSearchCategoryViewController>(openPanel(0));
    ASSERT_TRUE(panel);
    // The reopened panel marks the chosen category and no longer marks "所有分类".
    EXPECT_EQ(rows(), (std::vector<std::string>{"所有分类", "女装", "男装*"}));
    // Row 0 removes the category from the request and searches again without it.
    ASSERT_TRUE(tapRow(panel, 0, 0));
    EXPECT_FALSE(list()->searchRequest()->categoryId());
    ASSERT_TRUE(searched(3));

    // A new keyword closes an open panel; the panel then shows the new keyword's
    // categories with "所有分类" marked.
    panel = std::dynamic_pointer_cast<QDXItemSearchCategoryViewController>(openPanel(0));
    ASSERT_TRUE(panel);
    // A new keyword while the panel is open closes it and starts a fourth search.
    split->setKeyword(std::string("冬装"));
    advance(2);
    EXPECT_FALSE(panelShown());
    ASSERT_TRUE(searched(4));
    panel = std::dynamic_pointer_cast<QDXItemSearchCategoryViewController>(openPanel(0));
    ASSERT_TRUE(panel);
    EXPECT_EQ(panel->keyword(), std::optional<std::string>("冬装"));
    // The panel must ask the service again with the new keyword before its rows are checked, so
    // the wait is on the recorded q.
    ASSERT_TRUE(runUntil([&] { return queriesTo("/client/search.do").back().at("q") == "冬装"; }));
    ASSERT_TRUE(runUntil([&] { return !panel->categoryModel()->isLoading(); }));
    advance(1);
    EXPECT_EQ(rows().front(), "所有分类*");

    // An icon without a panel gives none.
    EXPECT_FALSE(split->controllerForObjectAtIndexPath(nullptr, NSIndexPath::indexPathForRowInSection(3, 0)));
}

TEST_F(ItemSearchScreens, SwitchingTheModeKeepsTheFirstVisibleItem) {
    // One page of 60 items with a total of 60; it replaces the default page for this test.
    serveInTurn("/search.htm", {itemSearchScreensPage(0, 60, 60)});
    show(QDItemSearchSplitViewController::init());
    split->setKeyword(std::string("杯子"));
    ASSERT_TRUE(searched(1));
    auto screen = list();
    auto source = screen->itemDataSource();
    auto table = screen->tableView();
    // The screen opens in grid mode, five items to a line in landscape.
    EXPECT_EQ(source->numberOfItemsPerLine(), 5u) << "grid, landscape";
    // 60 items at 5 a line make 12 rows, and one loading row follows.
    ASSERT_EQ(table->numberOfRowsInSection(0), 13) << "12 rows of 5 and the loading row (pages of 30)";
    table->scrollToRowAtIndexPathAtScrollPositionAnimated(NSIndexPath(0, 4), UITableViewScrollPositionTop, false);
    table->layoutIfNeeded();
    // Row 4 first means item 4×5 = 20 leads the screen.
    ASSERT_EQ(table->indexPathsForVisibleRows().front().row(), 4) << "item 20 starts the first visible row";

    // The switch's left half is list mode.
    auto modeSwitch = screen->modeSwitch();
    const CGSize size = modeSwitch->bounds().size;
    auto switchPoint = [&](double part) {
        // Converts a point at the given fraction of the switch's width to window coordinates (a
        // null view), which tapAt expects.
        return modeSwitch->convertPointToView(CGPointMake(size.width * part, size.height / 2), nullptr);
    };
    UITouchInjector::tapAt(window, switchPoint(0.25));
    advance(2);
    table->layoutIfNeeded();
    EXPECT_EQ(screen->viewMode(), QDXItemListViewController::kListViewMode);
    EXPECT_EQ(source->numberOfItemsPerLine(), 1u);
    ASSERT_FALSE(table->indexPathsForVisibleRows().empty());
    // In list mode one item is one row, so row 20 means item 20 still leads.
    EXPECT_EQ(table->indexPathsForVisibleRows().front().row(), 20);

    // A rotation leaves list mode at one a row and moves a grid between 5 and 3.
    setOrientation(UIInterfaceOrientationPortrait);
    // The rotation hook is called directly after setOrientation, with zero duration, to make the
    // list re-lay its lines.
    screen->willAnimateRotationToInterfaceOrientationDuration(UIInterfaceOrientationPortrait, 0);
    EXPECT_EQ(source->numberOfItemsPerLine(), 1u);
    UITouchInjector::tapAt(window, switchPoint(0.75));
    advance(2);
    EXPECT_EQ(screen->viewMode(), QDXItemListViewController::kGridViewMode);
    // In portrait the grid holds three items a line, and landscape brings it back to five.
    EXPECT_EQ(source->numberOfItemsPerLine(), 3u);
    setOrientation(UIInterfaceOrientationLandscapeLeft);
    screen->willAnimateRotationToInterfaceOrientationDuration(UIInterfaceOrientationLandscapeLeft, 0);
    EXPECT_EQ(source->numberOfItemsPerLine(), 5u);
    // Both switch taps were recorded, list first, and the rotations recorded nothing.
    EXPECT_EQ(clicks(), (std::vector<std::string>{QDXItemSearchViewController::kListClick,
                                                  QDXItemSearchViewController::kGridClick}));
}

TEST_F(ItemSearchScreens, ATappedItemOpensTheDetailHomeAtItsIndex) {
    serveInTurn("/search.htm", {itemSearchScreensPage(0, 30, 100)});
    show(QDItemSearchSplitViewController::init());
    split->setKeyword(std::string("杯子"));
    ASSERT_TRUE(searched(1));
    auto screen = list();
    auto table = screen->tableView();
    auto& opened = ItemDetailHomeStandIn::openings();
    // The recorder, set as the stack's delegate, collects the transition style of each push.
    auto styles = std::make_shared<TransitionStyleRecorder>();
    stack->setDelegate(styles);

    // A grid tile: the second tile of the second row is item 6.
    auto row = std::dynamic_pointer_cast<QDXMultiItemViewCell>(table->cellForRowAtIndexPath(NSIndexPath(0, 1)));
    ASSERT_TRUE(row);
    ASSERT_TRUE(UITouchInjector::tap(row->itemViews().at(1)));
    advance(2);
    ASSERT_EQ(opened.size(), 1u);
    // The detail home gets the list's search model and the item's index into it.
    EXPECT_EQ(opened[0]->model, std::static_pointer_cast<NSObject>(screen->searchModel()));
    EXPECT_EQ(opened[0]->index, 6);
    EXPECT_EQ(stack->viewControllers().size(), 2u) << "pushed on the list's stack";
    EXPECT_EQ(styles->styles, std::vector<QDTransitionStyle>{QDTransitionStyleSlideLeft});
    stack->popViewController();
    advance(2);

    // A list row.
    screen->setViewMode(QDXItemListViewController::kListViewMode);
    table->layoutIfNeeded();
    ASSERT_TRUE(UITouchInjector::tap(table->cellForRowAtIndexPath(NSIndexPath(0, 2))));
    advance(2);
    ASSERT_EQ(opened.size(), 2u);
    EXPECT_EQ(opened[1]->index, 2);
    stack->popViewController();
    advance(2);

    // The loading row and an item that is not in the list open nothing.
    const auto& rows = screen->itemDataSource()->items();
    // 30 items and the loading row at index 30 make 31 rows.
    ASSERT_EQ(rows.size(), 31u);
    ASSERT_TRUE(std::dynamic_pointer_cast<TableMoreButton>(rows.back()));
    screen->didSelectObjectAtIndexPath(rows.back(), NSIndexPath(0, 30));
    // Neither the loading row nor an item object built apart from the list opens a detail home or
    // pushes anything.
    screen->qdAuctionDidSelected(makeItem({.id = "7"}));
    EXPECT_EQ(opened.size(), 2u);
    EXPECT_EQ(stack->viewControllers().size(), 1u);
}

// A damaged result: entries without what a listing needs are not shown as items (the one whole
// item is the one row, and opens), and a first page without any listing shows the error view,
// whose reload brings the results once they come whole.
TEST_F(ItemSearchScreens, DamagedEntriesAreNoItemsAndAResultWithoutListingsShowsTheErrorView) {
    show(QDItemSearchSplitViewController::init());
    auto screen = list();
    // The first search of the screen, then a later one.
    for (const char* damaged : {R"({"totalResults":"3","itemsArray":"not a list"})",
                                R"({"totalResults":"3","itemsArray":[{"item_id":"1","title":12345,"price":"¥"}]})"}) {
        SCOPED_TRACE(damaged);
        const size_t before = searches().size();
        serveInTurn("/search.htm", {damaged, itemSearchScreensPage(0, 30, 100)});
        // The keyword takes the search count, "裙0" and then "裙2", so each pass is a new keyword
        // that does search.
        split->setKeyword(std::string("裙") + std::to_string(before));
        ASSERT_TRUE(searched(before + 1));
        auto error = std::dynamic_pointer_cast<QDErrorView>(screen->errorView());
        ASSERT_TRUE(error) << "no error view";
        EXPECT_EQ(error->titleLabel()->text(), "加载失败");
        ASSERT_TRUE(error->actionButton());
        // No item survives the damaged page, so the list is empty while the error view shows.
        EXPECT_TRUE(screen->itemDataSource()->itemList().empty());
        // The search that failed got no count: the title bar tells none (not the last search's).
        EXPECT_EQ(screen->countLabel()->text(), "");
        EXPECT_TRUE(screen->titleView()->isHidden());
        // The error view's button searches again and gets the good page, which removes the error
        // view and fills 30 items.
        ASSERT_TRUE(UITouchInjector::tap(error->actionButton()));
        ASSERT_TRUE(searched(before + 2));
        EXPECT_FALSE(screen->errorView());
        EXPECT_EQ(screen->itemDataSource()->itemList().size(), 30u);
        EXPECT_EQ(screen->countLabel()->text(), "共100件宝贝");
    }

    serveInTurn("/search.htm", {R"({"totalResults":"3","itemsArray":[{"item_id":"1","title":12345,"price":"823.00"},)"
                                R"({"item_id":"2","title":"连衣裙","price":"19.90"},{"item_id":"3","title":"裙子"}]})"});
    split->setKeyword(std::string("连衣裙"));
    // Five searches: two in each pass of the loop and this one.
    ASSERT_TRUE(searched(5));
    screen->setViewMode(QDXItemListViewController::kListViewMode);
    auto table = screen->tableView();
    table->layoutIfNeeded();
    // Exactly one row in list mode, for the one whole item.
    ASSERT_EQ(table->numberOfRowsInSection(0), 1);
    auto rows = screen->itemDataSource()->items();
    auto row = std::dynamic_pointer_cast<QDItemTableViewItem>(rows.at(0));
    ASSERT_TRUE(row);
    EXPECT_EQ(row->item()->title(), std::optional<std::string>("连衣裙"));
    ASSERT_TRUE(UITouchInjector::tap(table->cellForRowAtIndexPath(NSIndexPath(0, 0))));
    advance(2);
    // The one row opens the detail home, like any item.
    EXPECT_EQ(ItemDetailHomeStandIn::openings().size(), 1u);
}

TEST_F(ItemSearchScreens, AFailedNextPageEndsTheLoadingRowAndKeepsTheItems) {
    serveInTurn("/search.htm", {itemSearchScreensPage(0, 30, 100)});
    show(QDItemSearchSplitViewController::init());
    split->setKeyword(std::string("杯子"));
    ASSERT_TRUE(searched(1));
    auto screen = list();
    screen->setViewMode(QDXItemListViewController::kListViewMode);
    auto table = screen->tableView();
    table->layoutIfNeeded();
    // 30 items and the loading row.
    ASSERT_EQ(table->numberOfRowsInSection(0), 31);

    // The loading row comes into view and asks for the next page, which fails.
    serveInTurn("/search.htm", {"not json"});
    // Scrolling the loading row into view is what asks for page 2; no other call starts it.
    table->scrollToRowAtIndexPathAtScrollPositionAnimated(NSIndexPath(0, 30), UITableViewScrollPositionBottom, false);
    table->layoutIfNeeded();
    ASSERT_TRUE(searched(2));
    EXPECT_EQ(searches().back().at("page"), "2");
    table->layoutIfNeeded();
    // After the failure, the loading row is removed and the 30 items remain.
    EXPECT_EQ(table->numberOfRowsInSection(0), 30) << "the loading row is gone";
    for (const auto& row : screen->itemDataSource()->items())
        EXPECT_FALSE(std::dynamic_pointer_cast<TableMoreButton>(row));
    for (const auto& cell : table->visibleCells())
        EXPECT_FALSE(std::dynamic_pointer_cast<LoadingPromptTableViewCell>(cell)) << "no spinner left at the end";
    EXPECT_EQ(table->dataSource(), screen->itemDataSource().get()) << "the items stay";
    // Nothing retries the failed page, so the count stays at two.
    EXPECT_EQ(searches().size(), 2u);
}

TEST_F(ItemSearchScreens, TheTitleBarFitsBeforeTheSortBarAndFollowsEmptyResults) {
    // No results, and the hot word page fails with 404, so only the title bar is measured here.
    serveInTurn("/search.htm", {itemSearchScreensPage(0, 0, 0)});
    servePages({TestHTTPResponse::text("none", 404)});
    show(QDItemSearchSplitViewController::init());
    split->setKeyword(std::string("一个很长很长很长很长很长很长很长很长很长很长很长很长很长很长的关键词"));
    ASSERT_TRUE(searched(1));
    auto screen = list();
    EXPECT_EQ(screen->countLabel()->text(), "共0件宝贝");
    // With no results, the sort bar and the mode switch are hidden.
    EXPECT_TRUE(screen->sortBar()->isHidden());
    EXPECT_TRUE(screen->modeSwitch()->isHidden());
    const CGRect title = screen->titleLabel()->frame();
    const CGRect count = screen->countLabel()->frame();
    // The long title is limited so title and count end kTitleToSortBarGap before the sort bar's
    // origin, which is read even though the bar is hidden.
    EXPECT_DOUBLE_EQ(title.origin.x + title.size.width + count.size.width,
                     screen->sortBar()->frame().origin.x - QDXItemListViewController::kTitleToSortBarGap);
    // The count label follows the title at kCountGap.
    EXPECT_DOUBLE_EQ(count.origin.x, title.origin.x + title.size.width + QDXItemListViewController::kCountGap);

    serveInTurn("/search.htm", {itemSearchScreensPage(0, 30, 45)});
    split->setKeyword(std::string("短"));
    ASSERT_TRUE(searched(2));
    EXPECT_EQ(screen->countLabel()->text(), "共45件宝贝");
    EXPECT_FALSE(screen->sortBar()->isHidden());
    EXPECT_FALSE(screen->modeSwitch()->isHidden());
    // With results, both bars come back and the count sits 10 after the title's right edge.
    EXPECT_DOUBLE_EQ(screen->countLabel()->frame().origin.x, CGRectGetMaxX(screen->titleLabel()->frame()) + 10);
}

TEST_F(ItemSearchScreens, AnEmptyResultOffersTheHotWordsInTwoColumns) {
    std::vector<std::string> words;
    for (int i = 1; i <= 11; ++i) words.push_back("热词" + std::to_string(i));
    // The gate holds the hot word response, so the loading view can be seen before any word
    // arrives.
    auto gate = std::make_shared<TestGate>();
    servePages({TestHTTPResponse::json(hotSearchPage(words)).waitFor(gate)});
    serveInTurn("/search.htm", {itemSearchScreensPage(0, 0, 0)});
    show(QDItemSearchSplitViewController::init());
    split->setKeyword(std::string("无结果"));
    ASSERT_TRUE(searched(1));
    auto screen = list();
    auto footer = screen->hotKeywordView();
    ASSERT_TRUE(footer);
    ASSERT_TRUE(screen->hotLoadingView());
    // The loading view lies inside the footer that will hold the words.
    EXPECT_EQ(screen->hotLoadingView()->superview().get(), footer.get());
    // Its text reads "正在加载..." until the gate opens.
    EXPECT_EQ(screen->hotLoadingView()->text(), "正在加载...");
    gate->open();
    ASSERT_TRUE(runUntil([&] { return !screen->hotSearchModel()->hotKeyword().isNil(); }));
    advance(1);
    // Once the words arrive, the loading view is removed.
    EXPECT_FALSE(screen->hotLoadingView());

    std::vector<std::shared_ptr<UIButton>> buttons;
    for (const auto& view : footer->subviews())
        if (auto button = std::dynamic_pointer_cast<UIButton>(view)) buttons.push_back(button);
    ASSERT_EQ(buttons.size(), 11u);
    // Two 170-wide columns are placed from a left edge that centres a 230 width in the footer.
    const double left = (footer->bounds().size.width - 230) / 2;
    for (size_t i = 0; i < buttons.size(); ++i) {
        // Six to a column: button 7 has column 1 and row 1, so its frame is (left + 170, 88, 170,
        // 24), and the eleventh button ends column 1 at row 4.
        const size_t column = i / 6, row = i % 6;
        EXPECT_EQ(buttons[i]->frame(), CGRectMake(left + double(column) * 170, 64 + double(row) * 24, 170, 24)) << i;
        // The tag is the button's index, and the rank image is numbered from 1, so button 0 shows
        // hot_search_voz_1.png.
        EXPECT_EQ(buttons[i]->tag(), int64_t(i));
        bool hasRank = false;
        for (const auto& part : buttons[i]->subviews()) {
            if (auto image = std::dynamic_pointer_cast<UIImageView>(part))
                hasRank = image->image() && image->image() == URLImageResponse::cachedImageForURL(
                                                                 "bundle://hot_search_voz_" + std::to_string(i + 1) + ".png");
            if (auto label = std::dynamic_pointer_cast<UILabel>(part)) EXPECT_EQ(label->text(), words[i]);
        }
        EXPECT_TRUE(hasRank) << i;
    }

    // A second empty result does not load the words again; a tap searches the word
    // without a history entry.
    serveInTurn("/search.htm", {itemSearchScreensPage(0, 30, 30)});
    // Words are numbered from 1, so button 7 holds "热词8".
    ASSERT_TRUE(UITouchInjector::tap(buttons[7]));
    ASSERT_TRUE(searched(2));
    EXPECT_EQ(searches().back().at("q"), "热词8");
    EXPECT_EQ(screen->keyword(), std::optional<std::string>("热词8"));
    // The tapped word is searched without adding to the search history.
    EXPECT_FALSE(QDSearchHistory::searchHistory().has_value() && !QDSearchHistory::searchHistory()->empty());
    size_t hotLoads = 0;
    for (const auto& request : site->requests()) hotLoads += request.path == kHotSearchPath;
    // The hot words were fetched only once in the whole test.
    EXPECT_EQ(hotLoads, 1u);
}

TEST_F(ItemSearchScreens, AFailedHotWordLoadEndsTheSpinnerAndTheNextEmptyResultAsksAgain) {
    auto gate = std::make_shared<TestGate>();
    // The first hot word request fails with 500 behind the gate, and the next one succeeds with
    // two words.
    servePages({TestHTTPResponse::text("none", 500).waitFor(gate),
                TestHTTPResponse::json(hotSearchPage({"热词1", "热词2"}))});
    // Both searches come back empty, so both ask for hot words.
    serveInTurn("/search.htm", {itemSearchScreensPage(0, 0, 0), itemSearchScreensPage(0, 0, 0)});
    show(QDItemSearchSplitViewController::init());
    split->setKeyword(std::string("无结果"));
    ASSERT_TRUE(searched(1));
    auto screen = list();
    ASSERT_TRUE(screen->hotLoadingView());
    gate->open();
    // The wait needs the failed request recorded and the model done, before the spinner is
    // checked.
    ASSERT_TRUE(runUntil([&] { return !site->requests().empty() && !screen->hotSearchModel()->isLoading(); }));
    advance(1);
    EXPECT_FALSE(screen->hotLoadingView());
    // No ActivityLabel may remain in the footer after the failure.
    for (const auto& view : screen->hotKeywordView()->subviews())
        EXPECT_FALSE(std::dynamic_pointer_cast<ActivityLabel>(view)) << "no spinner left under the line";

    // The next empty result asks for the words again, with its spinner, and shows them.
    split->setKeyword(std::string("还是无结果"));
    ASSERT_TRUE(searched(2));
    ASSERT_TRUE(runUntil([&] { return !screen->hotSearchModel()->hotKeyword().isNil(); }));
    advance(1);
    size_t hotLoads = 0;
    for (const auto& request : site->requests()) hotLoads += request.path == kHotSearchPath;
    // The failed load is not cached: the second empty result made a second request.
    EXPECT_EQ(hotLoads, 2u);
    EXPECT_FALSE(screen->hotLoadingView());
    size_t buttons = 0;
    for (const auto& view : screen->hotKeywordView()->subviews()) buttons += bool(std::dynamic_pointer_cast<UIButton>(view));
    // The footer holds one button for each of the two words.
    EXPECT_EQ(buttons, 2u);
}

TEST_F(ItemSearchScreens, TheScreensAsTheyLook) {
    // Real text measurement for the saved images; the fixed-metric measurer is put back at the
    // end.
    TextMeasurer::setShared(std::make_shared<PangoTextMeasurer>());
    serveInTurn("/search.htm", {itemSearchScreensPage(0, 30, 100)});
    show(QDItemSearchSplitViewController::init());
    split->setKeyword(std::string("连衣裙"));
    ASSERT_TRUE(searched(1));
    auto screen = list();
    RenderedView grid(*stack->view());
    grid.save("ItemSearchScreens_grid");
    // The sort bar alone, rendered at scale 3.
    RenderedView(*screen->sortBar(), 3).save("ItemSearchScreens_sortbar");
    // The switch's thumb stands on its right half in grid mode.
    auto modeSwitch = screen->modeSwitch();
    // A point three quarters across the switch, in the stack view's coordinates, where the
    // rendered image is read.
    const CGPoint right = modeSwitch->convertPointToView(
        CGPointMake(modeSwitch->bounds().size.width * 0.75, modeSwitch->bounds().size.height / 2), stack->view().get());
    // In grid mode the pixel there must be within 20 of the given RGBA.
    EXPECT_TRUE(pixelNear(grid.at(right.x, right.y), {255, 102, 0, 255}, 20));

    screen->setViewMode(QDXItemListViewController::kListViewMode);
    // The filter panel and then the location panel are opened, each rendered with the list in list
    // mode.
    ASSERT_TRUE(openPanel(2));
    RenderedView(*stack->view()).save("ItemSearchScreens_list_filters");
    ASSERT_TRUE(openPanel(1));
    RenderedView(*stack->view()).save("ItemSearchScreens_locations");

    // Hot words are served before the empty search, so the empty screen is rendered with five
    // words in place.
    servePages({TestHTTPResponse::json(hotSearchPage({"连衣裙", "T恤", "凉鞋", "防晒霜", "手机壳"}))});
    serveInTurn("/search.htm", {itemSearchScreensPage(0, 0, 0)});
    split->setKeyword(std::string("没有的东西"));
    ASSERT_TRUE(searched(2));
    // The image is saved only after the words have arrived.
    ASSERT_TRUE(runUntil([&] { return !screen->hotSearchModel()->hotKeyword().isNil(); }));
    advance(1);
    RenderedView(*stack->view()).save("ItemSearchScreens_empty");
    TextMeasurer::setShared(std::make_shared<FixedMetricTextMeasurer>());
}
