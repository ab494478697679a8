// The group-buying city chooser in the module's side panel against the loopback open
// platform and web host: the recent, hot and letter rows, choosing a city (the recent
// list, the stored city, the panel closing), the chosen city marked in every row, the
// row heights and button widths, fetching the lists at every showing, and a failed load.
#include "SwarmScreenTestSupport.h"

#include "Libraries/QDUI/Views/QDErrorView.h"
#include "Libraries/QDUI/Views/QDViewsLayout.h"
#include "Libraries/QDXScreens/Swarm/QDLocationUtility.h"
#include "Libraries/QDXScreens/Swarm/QDSwarmCityHelper.h"
#include "Libraries/QDXScreens/Swarm/QDXSwarmCitiesView.h"
#include "Libraries/QDXScreens/Swarm/QDXSwarmCityCell.h"
#include "Libraries/QDXScreens/Swarm/QDXSwarmListRow.h"
#include "Libraries/QDXScreens/Swarm/QDXSwarmNavViewController.h"
#include "Platform/Storage/NSUserDefaults.h"
#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UIColor.h"
#include "Platform/UIKit/UILabel.h"
#include "Platform/UIKit/UITouchInjector.h"
#include "Support/Renderer/RenderedView.h"

using namespace swarm_test;

namespace {

using Cities = std::vector<std::string>;

// Pixel colour expected near the top-left corner of a chosen city button.
constexpr CGPixel kChosenOrange{255, 96, 0, 255};
// Pixel colour expected at the same spot on a city button that is not chosen.
constexpr CGPixel kCityWhite{255, 255, 255, 255};
// The open-platform method that serves the full city list behind the letter rows.
constexpr const char* kTodayCitiesMethod = "quenda.bee.cities.get";

// Builds the web-host page for the hot cities. For example, {"杭州","上海"} gives
// {"data":{"searchList":[{"key":"杭州"},{"key":"上海"}]}}. Names go in unescaped.
std::string cityKeys(const Cities& cities) {
    std::string list;
    for (size_t i = 0; i < cities.size(); ++i) list += (i ? "," : "") + std::string(R"({"key":")") + cities[i] + R"("})";
    return R"({"data":{"searchList":[)" + list + "]}}";
}

// Builds the open-platform payload for all cities. For example, {"北京",""} gives
// {"cities":{"string":["北京",""]}}. An empty name is kept as an empty string.
std::string cityStrings(const Cities& cities) {
    std::string list;
    for (size_t i = 0; i < cities.size(); ++i) list += (i ? ",\"" : "\"") + cities[i] + "\"";
    return R"({"cities":{"string":[)" + list + "]}}";
}

// Normal-state titles of a row's buttons, in button order.
Cities titlesOf(const QDXSwarmCitiesView& row) {
    Cities titles;
    for (auto& button : row.cityButtons()) titles.push_back(button->titleForState(UIControlStateNormal));
    return titles;
}

// Titles of the selected buttons only, in button order; empty when none is selected.
Cities chosenIn(const QDXSwarmCitiesView& row) {
    Cities chosen;
    for (auto& button : row.cityButtons())
        if (button->isSelected()) chosen.push_back(button->titleForState(UIControlStateNormal));
    return chosen;
}

// The first button titled with the city, or null when the row has none.
std::shared_ptr<UIButton> buttonOf(const QDXSwarmCitiesView& row, const std::string& city) {
    for (auto& button : row.cityButtons())
        if (button->titleForState(UIControlStateNormal) == city) return button;
    return nullptr;
}

// Fixture that opens the type-200 module's city chooser, with the hot cities served from the web
// host and all cities from the open platform.
class SwarmCityChooser : public SwarmScreenTest {
protected:
    std::shared_ptr<QDXSwarmNavViewController> module;
    std::shared_ptr<QDXSwarmViewController> list;

    void SetUp() override {
        SwarmScreenTest::SetUp();
        serveCityPages({});
        // 杭州 and 上海 appear in both lists, and the full list holds an empty name, which the letter
        // rows are expected to leave out.
        serveCities({"杭州", "上海", "乌鲁木齐市"}, {"北京", "杭州", "上海", "长沙", "", "成都", "南京"});
    }

    // Captures the full list by value, so a later call replaces the answer for the following
    // showings.
    void serveCities(const Cities& voz, const Cities& today) {
        setVozPage(cityKeys(voz));
        answer(kTodayCitiesMethod, [today](const Form&) { return openPlatformAnswer(kTodayCitiesMethod, cityStrings(today)); });
    }

    // Writes the recent cities straight into the defaults under the helper's key, bypassing the
    // helper's own ordering.
    static void storeRecent(const Cities& cities) {
        Array stored;
        for (auto& city : cities) stored.emplace_back(city);
        NSUserDefaults::standardUserDefaults()->setObjectForKey(Value(std::move(stored)), QDSwarmCityHelper::kRecentCitiesKey);
    }

    // The module in the window with the chooser shown and its lists loaded.
    std::shared_ptr<QDXSwarmCityViewController> openChooser() {
        // The module is built and shown only on the first call. Later calls reuse it and just show
        // the chooser again, which is what fetches the lists afresh.
        if (!module) {
            module = QDXSwarmNavViewController::initWithType("200");
            show(module);
            list = std::dynamic_pointer_cast<QDXSwarmViewController>(module->swarmViewController());
        }
        list->showCityController();
        auto chooser = list->swarmCityController();
        // Waits until loading stops with either a loaded model or an error, so a failed load
        // returns too. EXPECT rather than ASSERT lets the caller still inspect the chooser.
        EXPECT_TRUE(runUntil([&] { return !chooser->model()->isLoading() && (chooser->model()->isLoaded() || chooser->modelError()); }));
        // Half a second lets the panel finish sliding in; the table is then laid out so its cells
        // exist.
        pass(0.5);
        chooser->tableView()->layoutIfNeeded();
        return chooser;
    }

    // The letter rows shown: each row's letter and cities.
    static std::vector<std::pair<std::string, Cities>> letterRows(QDXSwarmCityViewController& chooser) {
        std::vector<std::pair<std::string, Cities>> rows;
        auto table = chooser.tableView();
        for (int64_t r = 0; r < table->numberOfRowsInSection(0); ++r) {
            auto cell = std::dynamic_pointer_cast<QDXSwarmCityCell>(table->cellForRowAtIndexPath(NSIndexPath(0, r)));
            // A row whose cell is not a city cell is recorded as "?" with no cities, so a count or
            // order mismatch still shows in the comparison.
            if (!cell) {
                rows.emplace_back("?", Cities{});
                continue;
            }
            rows.emplace_back(cell->letterLabel()->text(), titlesOf(*cell->citiesView()));
        }
        return rows;
    }
};

}  // namespace

TEST_F(SwarmCityChooser, TheHeaderAndTheLetterRowsShowTheLists) {
    storeRecent({"北京", "上海", "广州"});
    auto chooser = openChooser();
    EXPECT_EQ(module->extraController()->extraViewController(), chooser);
    // Recent cities come from the defaults in stored order; the hot row follows the web page's
    // order.
    EXPECT_EQ(titlesOf(*chooser->recentCitiesView()), (Cities{"北京", "上海", "广州"}));
    EXPECT_EQ(titlesOf(*chooser->vozCitiesView()), (Cities{"杭州", "上海", "乌鲁木齐市"}));
    // Letters in order; the name without a letter is left out.
    const std::vector<std::pair<std::string, Cities>> expected = {
        {"B", {"北京"}}, {"C", {"长沙", "成都"}}, {"H", {"杭州"}}, {"N", {"南京"}}, {"S", {"上海"}}};
    EXPECT_EQ(letterRows(*chooser), expected);

    // Geometry: the header, the table below it with its "全部" strip.
    EXPECT_EQ(chooser->headerView()->frame(), CGRectMake(0, 0, 1024, 174));
    EXPECT_EQ(chooser->tableView()->frame().origin.y, 174);
    // Both header rows sit 16 points in from each side: 1024 minus 32 gives 992 wide, each 40
    // tall, at y 47 and 134 of the 174-point header.
    EXPECT_EQ(chooser->recentCitiesView()->frame(), CGRectMake(16, 47, 992, 40));
    EXPECT_EQ(chooser->vozCitiesView()->frame(), CGRectMake(16, 134, 992, 40));
    EXPECT_EQ(chooser->tableView()->tableHeaderView(), chooser->tableHeaderView());

    RenderedView shot(*module->view());
    shot.save("SwarmCityChooser_shown");
    // The first recent city is the chosen one: orange wherever it shows.
    for (auto* row : {chooser->recentCitiesView().get(), chooser->vozCitiesView().get()})
        for (auto& button : row->cityButtons()) {
            // The button's own bounds converted into the module view's coordinates, so they can
            // index the rendered shot. Sampling 4 points in avoids the edge.
            const CGRect frame = button->convertRectToView(button->bounds(), module->view().get());
            // 北京 is first among the recent cities, so it is the chosen one. It is not a hot city,
            // so only the recent row shows orange.
            const bool chosen = button->titleForState(UIControlStateNormal) == "北京";
            EXPECT_EQ(pixelNear(shot.at(frame.origin.x + 4, frame.origin.y + 4), chosen ? kChosenOrange : kCityWhite), true)
                << button->titleForState(UIControlStateNormal);
        }
}

TEST_F(SwarmCityChooser, ChoosingACityStoresItFirstAmongTheRecentAndClosesThePanel) {
    storeRecent({"北京", "上海", "广州"});
    auto chooser = openChooser();
    // 上海 moves to the front and the other two keep their order. The list records one reload for
    // it.
    ASSERT_TRUE(UITouchInjector::tap(buttonOf(*chooser->recentCitiesView(), "上海")));
    EXPECT_EQ(QDLocationUtility::userDefaultCity(), "上海");
    EXPECT_EQ(QDSwarmCityHelper::recentCities(), (Cities{"上海", "北京", "广州"}));
    EXPECT_EQ(list->reloadedWithCities, (std::vector<std::optional<std::string>>{"上海"}));
    pass(0.5);
    // After half a second the extra controller no longer holds the chooser, so choosing closed the
    // panel.
    EXPECT_FALSE(module->extraController()->extraViewController());

    // A fourth distinct city drops the oldest; the rows show the new order next time.
    chooser = openChooser();
    EXPECT_EQ(titlesOf(*chooser->recentCitiesView()), (Cities{"上海", "北京", "广州"}));
    // 杭州 is new, so the recent list stays at three and the last entry, 广州, drops out.
    ASSERT_TRUE(UITouchInjector::tap(buttonOf(*chooser->vozCitiesView(), "杭州")));
    EXPECT_EQ(QDLocationUtility::userDefaultCity(), "杭州");
    EXPECT_EQ(QDSwarmCityHelper::recentCities(), (Cities{"杭州", "上海", "北京"}));
    pass(0.5);
    EXPECT_FALSE(module->extraController()->extraViewController());

    // From a letter row too.
    chooser = openChooser();
    auto table = chooser->tableView();
    // Row 3 is the N row, since the letters run B, C, H, N, S. Choosing there also updates the
    // recent cities and triggers a reload.
    auto row = std::dynamic_pointer_cast<QDXSwarmCityCell>(table->cellForRowAtIndexPath(NSIndexPath(0, 3)));
    ASSERT_TRUE(row);
    ASSERT_TRUE(UITouchInjector::tap(buttonOf(*row->citiesView(), "南京")));
    EXPECT_EQ(QDSwarmCityHelper::recentCities(), (Cities{"南京", "杭州", "上海"}));
    EXPECT_EQ(list->reloadedWithCities.back(), "南京");
}

TEST_F(SwarmCityChooser, TheChosenCityIsMarkedInEveryRowAndWithoutRecentCitiesNothingIs) {
    storeRecent({"杭州"});
    auto chooser = openChooser();
    // With 杭州 first among the recent cities, its button is selected in the recent row, the hot row
    // and the H row at index 2.
    EXPECT_EQ(chosenIn(*chooser->recentCitiesView()), Cities{"杭州"});
    EXPECT_EQ(chosenIn(*chooser->vozCitiesView()), Cities{"杭州"});
    auto table = chooser->tableView();
    auto letterH = std::dynamic_pointer_cast<QDXSwarmCityCell>(table->cellForRowAtIndexPath(NSIndexPath(0, 2)));
    ASSERT_TRUE(letterH);
    EXPECT_EQ(chosenIn(*letterH->citiesView()), Cities{"杭州"});
    auto marked = buttonOf(*letterH->citiesView(), "杭州");
    // The chosen button's title colour has a full red component, matching the white title the
    // pixel count below looks for.
    EXPECT_EQ(marked->currentTitleColor()->CGColor().red, 1);
    RenderedView shot(*module->view());
    shot.save("SwarmCityChooser_marked");
    for (auto* row : {chooser->recentCitiesView().get(), chooser->vozCitiesView().get(), letterH->citiesView().get()}) {
        auto button = buttonOf(*row, "杭州");
        const CGRect frame = button->convertRectToView(button->bounds(), module->view().get());
        EXPECT_TRUE(pixelNear(shot.at(frame.origin.x + 4, frame.origin.y + 4), kChosenOrange));
        // More than twenty pixels in the chosen button differ from orange, so the title is drawn
        // over the orange background.
        EXPECT_GT(shot.countDiffering(frame, kChosenOrange), 20);  // the white title
    }
    pass(0.5);
    module->extraController()->dismissExtraViewControllerAnimated(true);
    pass(0.5);

    // Without recent cities nothing is marked and the user's city stays.
    NSUserDefaults::standardUserDefaults()->removeObjectForKey(QDSwarmCityHelper::kRecentCitiesKey);
    QDLocationUtility::updateUserDefaultCity("南京");
    auto fresh = std::make_shared<QDXSwarmCityViewController>();
    fresh->view()->setFrame(CGRectMake(0, 0, 1024, 704));
    fresh->viewWillAppear(false);
    ASSERT_TRUE(runUntil([&] { return fresh->model()->isLoaded() && !fresh->model()->isLoading(); }));
    fresh->tableView()->layoutIfNeeded();
    EXPECT_TRUE(fresh->recentCitiesView()->cityButtons().empty());
    EXPECT_EQ(titlesOf(*fresh->vozCitiesView()), (Cities{"杭州", "上海", "乌鲁木齐市"}));
    // 南京 is stored but nothing is marked, so marking follows the first recent city rather than the
    // stored one. Opening the chooser leaves the stored city as it was.
    EXPECT_TRUE(chosenIn(*fresh->vozCitiesView()).empty());
    for (int64_t r = 0; r < fresh->tableView()->numberOfRowsInSection(0); ++r) {
        auto cell = std::dynamic_pointer_cast<QDXSwarmCityCell>(fresh->tableView()->cellForRowAtIndexPath(NSIndexPath(0, r)));
        ASSERT_TRUE(cell);
        EXPECT_TRUE(chosenIn(*cell->citiesView()).empty());
    }
    EXPECT_EQ(QDLocationUtility::userDefaultCity(), "南京");
    // Balances the viewWillAppear above.
    fresh->viewWillDisappear(false);
}

TEST_F(SwarmCityChooser, RowsAreFortyPointsAPlaceLineAndLongNamesTakeWideButtons) {
    // Names like "城0" or "城1", all narrow enough for the short button width.
    auto shortNames = [](size_t n) {
        Cities names;
        for (size_t i = 0; i < n; ++i) names.push_back("城" + std::to_string(i));
        return names;
    };
    auto with = [](Cities names, const std::string& extra) {
        names.push_back(extra);
        return names;
    };
    struct Case {
        const char* name;
        Cities cities;
        double height;
    };
    // Nine short buttons, or seven short plus one wide, fit one 40-point line. One more short
    // button wraps to two lines, 80 points. Eight copies of one wide name collapse to a single
    // button, so that row stays at 40.
    const Case cases[] = {
        {"10 short", shortNames(10), 80},
        {"9 short", shortNames(9), 40},
        {"7 short, one of 5", with(shortNames(7), "乌鲁木齐市"), 40},
        {"8 short, one of 5", with(shortNames(8), "乌鲁木齐市"), 80},
        {"one", {"上海"}, 40},
        {"8 of 5", Cities(8, "乌鲁木齐市") , 40},
    };
    auto cell = std::make_shared<QDXSwarmCityCell>();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto row = QDXSwarmListRow::rowWithTexts(c.cities);
        // Row height is computed from the row object alone, before the cell is configured with it.
        EXPECT_EQ(cell->tableViewRowHeightForObject(nullptr, row), c.height);
        cell->setObject(row);
        auto citiesView = cell->citiesView();
        citiesView->citiesLayout()->layoutIfNeeded();
        // The cities view starts at x 56. The letter label sits at x 16, 32 wide, inset 4 points
        // top and bottom, so a 40-point row gives it 32.
        EXPECT_EQ(citiesView->frame().origin, CGPointMake(56, 4));
        EXPECT_EQ(citiesView->frame().size.height, c.height);
        EXPECT_EQ(cell->letterLabel()->frame(), CGRectMake(16, 4, 32, c.height - 8));
        // Every city has its button, inside the row.
        auto buttons = citiesView->cityButtons();
        Cities distinct;
        for (auto& name : c.cities)
            if (std::find(distinct.begin(), distinct.end(), name) == distinct.end()) distinct.push_back(name);
        ASSERT_EQ(buttons.size(), distinct.size());
        for (size_t i = 0; i < buttons.size(); ++i) {
            EXPECT_EQ(buttons[i]->titleForState(UIControlStateNormal), distinct[i]);
            EXPECT_EQ(buttons[i]->frame().size, CGSizeMake(distinct[i] == "乌鲁木齐市" ? 136 : 64, 32));
            EXPECT_LE(buttons[i]->frame().origin.y + 32, c.height);
            // No button ends past x 648 of the cities view, and none runs below the row's height.
            EXPECT_LE(buttons[i]->frame().origin.x + buttons[i]->frame().size.width, 648);
        }
    }
    // Any object that is not a list row, and a row with no texts, both get height 0.
    EXPECT_EQ(cell->tableViewRowHeightForObject(nullptr, std::make_shared<NSObject>()), 0);
    EXPECT_EQ(cell->tableViewRowHeightForObject(nullptr, QDXSwarmListRow::rowWithTexts({})), 0);
    // Four characters are short, five are long (counted in UTF-16 units).
    EXPECT_FALSE(QDXSwarmCitiesView::isWideCityName("呼和浩特"));
    EXPECT_TRUE(QDXSwarmCitiesView::isWideCityName("乌鲁木齐市"));
    EXPECT_TRUE(QDXSwarmCitiesView::isWideCityName("Xi'an"));
    // buttonWithCity applies the same rule to a bare cities view: wide names get 136 by 32, others
    // 64 by 32.
    EXPECT_EQ(QDXSwarmCitiesView().buttonWithCity("乌鲁木齐市")->frame().size, CGSizeMake(136, 32));
    EXPECT_EQ(QDXSwarmCitiesView().buttonWithCity("呼和浩特")->frame().size, CGSizeMake(64, 32));
}

TEST_F(SwarmCityChooser, TheListsAreFetchedAtEveryShowingAndAFailureShowsUnderTheHeader) {
    storeRecent({"北京"});
    auto chooser = openChooser();
    // One request to each source per showing: both counts are 1 here and 2 after the second
    // showing.
    EXPECT_EQ(sent(kTodayCitiesMethod).size(), 1u);
    EXPECT_EQ(requestsFor(QDSwarmVozCityModel::kPath), 1u);
    module->extraController()->dismissExtraViewControllerAnimated(true);
    pass(0.5);

    // New answers are set before the second showing, and the rows show them: 广州 alone in the hot
    // row, and G and S letter rows.
    serveCities({"广州"}, {"广州", "深圳"});
    chooser = openChooser();
    EXPECT_EQ(sent(kTodayCitiesMethod).size(), 2u);
    EXPECT_EQ(requestsFor(QDSwarmVozCityModel::kPath), 2u);
    EXPECT_EQ(titlesOf(*chooser->vozCitiesView()), Cities{"广州"});
    const std::vector<std::pair<std::string, Cities>> expected = {{"G", {"广州"}}, {"S", {"深圳"}}};
    EXPECT_EQ(letterRows(*chooser), expected);
    module->extraController()->dismissExtraViewControllerAnimated(true);
    pass(0.5);

    // A failure: the table screen's error view under the header; the header keeps its rows.
    answer(kTodayCitiesMethod, [](const Form&) { return errorAnswer("7"); });
    chooser = openChooser();
    // The error view takes the table's frame, starting under the 174-point header. The header
    // keeps 北京 from the defaults and 广州 from the page.
    ASSERT_TRUE(chooser->modelError());
    auto error = std::dynamic_pointer_cast<QDErrorView>(chooser->errorView());
    ASSERT_TRUE(error);
    EXPECT_EQ(error->frame().origin.y, 174);
    EXPECT_EQ(error->frame(), chooser->tableView()->frame());
    EXPECT_EQ(titlesOf(*chooser->recentCitiesView()), Cities{"北京"});
    EXPECT_EQ(titlesOf(*chooser->vozCitiesView()), Cities{"广州"});
    RenderedView shot(*module->view());
    shot.save("SwarmCityChooser_failed");
    // More than ten pixels of the title's area differ from the given colour, so the error title is
    // drawn.
    EXPECT_GT(shot.countDiffering(error->titleLabel()->convertRectToView(error->titleLabel()->bounds(), module->view().get()),
                                  {236, 236, 236, 255}),
              10);
}
