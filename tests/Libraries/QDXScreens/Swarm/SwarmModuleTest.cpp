// The group-buying module: the list's rows (groups of three, the loading row, the empty
// state) against the loopback open platform, the model of each kind and the chosen
// city, the loading row that asks for the next page, and the module's stack (made by
// name, its kind, the list screen told the user's city when the city panel closes).
#include "SwarmScreenTestSupport.h"

#include "Libraries/QDUI/Views/LoadingPromptTableViewCell.h"
#include "Libraries/QDUI/Views/QDErrorView.h"
#include "Libraries/QDXScreens/Swarm/QDLocationUtility.h"
#include "Libraries/QDXScreens/Swarm/QDXSwarmCell.h"
#include "Libraries/QDXScreens/Swarm/QDXSwarmCitiesView.h"
#include "Libraries/QDXScreens/Swarm/QDXSwarmItemDetegate.h"
#include "Libraries/QDXScreens/Swarm/QDXSwarmListRow.h"
#include "Libraries/QDXScreens/Swarm/QDXSwarmNavViewController.h"
#include "Platform/Foundation/NSString.h"
#include "Platform/Runtime/ClassRegistryTesting.h"
#include "Platform/Storage/NSUserDefaults.h"
#include "Platform/TableFramework/Items/TableTextItem.h"
#include "Platform/TableFramework/Model/URLRequestCachePolicy.h"
#include "Platform/TableFramework/Network/URLImageResponse.h"
#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UIImageView.h"
#include "Platform/UIKit/UILabel.h"
#include "Platform/UIKit/UITouchInjector.h"
#include "Support/Renderer/RenderedView.h"
#include "Support/TableFramework/HandDrivenModel.h"

using namespace swarm_test;

namespace {

// Checks the group-buying module's list screen and its stack against the loopback open platform.
// QDXSwarmDataSource picks a model by kind ("100", "200" or a category id), lays the model's items
// out in rows of up to three and adds a loading row while more can come; moduleRows turns those
// rows into text the tests compare. Loading is driven either by loadOnce, one page at a time, or
// by the list screen itself through showModule, with cell display and the city panel taking the
// screen's own paths. The fixture's tear-down puts the list screen class back in the registry,
// since one test removes it.
constexpr const char* kModuleCityItems = "quenda.bee.cityitems.get";

// What a data source's rows are: the size of each group, "loading" for the loading row.
std::vector<std::string> moduleRows(QDXSwarmDataSource& ds) {
    std::vector<std::string> rows;
    // Rows are read through the data source's own table callbacks, with no table.
    const int64_t count = ds.tableViewNumberOfRowsInSection(nullptr, 0);
    for (int64_t r = 0; r < count; ++r) {
        auto object = ds.tableViewObjectForRowAtIndexPath(nullptr, NSIndexPath(0, r));
        Class cell = ds.tableViewCellClassForObject(nullptr, object);
        // A group row must use QDXSwarmCell and reports its size; a text item must use the loading
        // cell and reports its text; anything else shows as "?", so it fails the comparison.
        if (auto row = std::dynamic_pointer_cast<QDXSwarmListRow>(object)) {
            EXPECT_EQ(cell, QDXSwarmCell::staticClass());
            rows.push_back(std::to_string(row->count()));
        } else if (auto text = std::dynamic_pointer_cast<TableTextItem>(object)) {
            EXPECT_EQ(cell, LoadingPromptTableViewCell::staticClass());
            rows.push_back(text->text());
        } else {
            rows.push_back("?");
        }
    }
    return rows;
}

// A model that records its loads.
class ModuleRecordingModel : public HandDrivenModel {
public:
    // The policy and more flag of each call, in order; nothing is loaded.
    std::vector<std::pair<unsigned, bool>> loads;
    void loadMore(unsigned policy, bool more) override { loads.emplace_back(policy, more); }
};

class ModuleRecordingDataSource : public TableViewDataSource {
public:
    std::shared_ptr<ModuleRecordingModel> recording = std::make_shared<ModuleRecordingModel>();
    // Hands the recording model to whatever asks the table's data source for its model.
    std::shared_ptr<Model> model() override { return recording; }
};

class SwarmModule : public SwarmScreenTest {
protected:
    std::shared_ptr<Recorder> recorder = std::make_shared<Recorder>();

    void TearDown() override {
        // One test removes the list screen class from the registry; putting it back before the
        // base tear-down lets later tests make list screens again.
        ClassRegistry::add(QDXSwarmViewController::staticClass());
        SwarmScreenTest::TearDown();
    }

    // One load of a data source's model, until it has reported and rests.
    bool loadOnce(QDXSwarmDataSource& ds) {
        auto model = ds.model();
        // The data source keeps its model across calls, so the recorder is added only once.
        if (!model->hasDelegate(recorder.get())) model->addDelegate(recorder);
        return untilNextEnd(*recorder, [&] { model->loadMore(URLRequestCachePolicyDefault, true); }) &&
               runUntil([&] { return !model->isLoading(); });
    }

    // The module for a kind in the window, its list loaded for the first time.
    std::shared_ptr<QDXSwarmNavViewController> showModule(std::optional<std::string> kind) {
        auto module = QDXSwarmNavViewController::initWithType(std::move(kind));
        show(module);
        auto list = listOf(*module);
        // Waits for the first load to end, then lets the main queue run and the table lay out, so
        // its rows exist.
        runUntil([&] { return list->model()->isLoaded() && !list->model()->isLoading(); });
        main->runUntilIdle();
        list->tableView()->layoutIfNeeded();
        return module;
    }

    static std::shared_ptr<QDXSwarmViewController> listOf(QDXSwarmNavViewController& module) {
        return std::dynamic_pointer_cast<QDXSwarmViewController>(module.swarmViewController());
    }
};

}  // namespace

TEST_F(SwarmModule, SevenItemsMakeRowsOfThreeAndALoadingRowWhileMoreCanCome) {
    struct Case {
        const char* name;
        std::vector<size_t> pages;  // items of the city's pages, loaded one by one
        std::vector<std::string> rows;
    };
    // "complete" ends with a short page, so there is no loading row; "more to come" loads one page
    // of seven and the list stays open; "nothing yet" loads nothing.
    const Case cases[] = {
        {"complete", {6, 1}, {"3", "3", "1"}},
        {"more to come", {7}, {"3", "3", "1", "loading"}},
        {"nothing yet", {}, {"loading"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case installs its own city pages and starts from a new data source.
        serveCityPages(c.pages);
        auto ds = QDXSwarmDataSource::initWithBeesType("200");
        ds->setLocationCity("杭州");
        for (size_t page = 0; page < c.pages.size(); ++page) ASSERT_TRUE(loadOnce(*ds));
        EXPECT_EQ(moduleRows(*ds), c.rows);
        // One past the last group is empty: seven items give (7 + 2) / 3 = 3 while the groups are
        // 0 to 2, and no items give index 0.
        EXPECT_FALSE(ds->swarmItemsAtIndex(int64_t(ds->itemsOfCurrentSWARMType().size() + 2) / 3));
    }
    // The groups keep the list's order.
    auto ds = QDXSwarmDataSource::initWithBeesType("200");
    ds->setLocationCity("杭州");
    serveCityPages({6, 1});
    ASSERT_TRUE(loadOnce(*ds));
    ASSERT_TRUE(loadOnce(*ds));
    // Seven items: groups 0 to 2 hold 1000 to 1002, 1003 to 1005, and 1006 alone.
    auto last = ds->swarmItemsAtIndex(2);
    ASSERT_TRUE(last);
    ASSERT_EQ(last->size(), 1u);
    EXPECT_EQ((*last)[0]->item_id->stringValue(), "1006");
    EXPECT_EQ((*ds->swarmItemsAtIndex(1))[0]->item_id->stringValue(), "1003");
}

TEST_F(SwarmModule, TheLoadingRowAsksForTheNextPageOnceWhenItComesIntoView) {
    // Alone: only a loading cell about to show asks, with the default policy and more.
    auto table = std::make_shared<UITableView>(CGRectMake(0, 0, 400, 400), UITableViewStylePlain);
    auto recordingSource = std::make_shared<ModuleRecordingDataSource>();
    table->setDataSource(recordingSource);
    auto delegate = std::make_shared<QDXSwarmItemDetegate>();
    auto loadingCell = std::make_shared<LoadingPromptTableViewCell>();
    auto rowCell = std::make_shared<QDXSwarmCell>();
    // A row cell coming into view asks for nothing.
    delegate->tableViewWillDisplayCellForRowAtIndexPath(table.get(), rowCell.get(), NSIndexPath(0, 0));
    EXPECT_TRUE(recordingSource->recording->loads.empty());
    delegate->tableViewWillDisplayCellForRowAtIndexPath(table.get(), loadingCell.get(), NSIndexPath(0, 1));
    ASSERT_EQ(recordingSource->recording->loads.size(), 1u);
    EXPECT_EQ(recordingSource->recording->loads[0], std::make_pair(unsigned(URLRequestCachePolicyDefault), true));

    // In the list: scrolled to its end, the loading row brings the second page.
    QDLocationUtility::updateUserDefaultCity("杭州");
    // Seven items on page 0 make rows 3, 3, 1 and the loading row; page 1 brings two more.
    serveCityPages({7, 2});
    auto module = showModule("200");
    auto list = listOf(*module);
    auto listTable = list->tableView();
    EXPECT_EQ(listTable->numberOfRowsInSection(0), 4);
    EXPECT_EQ(sentValues(kModuleCityItems, "page_no"), std::vector<std::string>{"0"});
    EXPECT_EQ(sentValues(kModuleCityItems, "city"), std::vector<std::string>{"杭州"});

    // Scrolls so the table's bottom edge meets the end of its content, bringing the loading row
    // into view.
    listTable->setContentOffset(CGPointMake(0, listTable->contentSize().height - listTable->bounds().size.height));
    listTable->layoutIfNeeded();
    ASSERT_TRUE(runUntil([&] { return list->swarmDataSource()->isModelLoadingFinished() && !list->model()->isLoading(); }));
    main->runUntilIdle();
    listTable->layoutIfNeeded();
    // One more page asked; nine items fill three rows, and the loading row is gone.
    EXPECT_EQ(sentValues(kModuleCityItems, "page_no"), (std::vector<std::string>{"0", "1"}));
    EXPECT_EQ(moduleRows(*list->swarmDataSource()), (std::vector<std::string>{"3", "3", "3"}));
    EXPECT_EQ(listTable->numberOfRowsInSection(0), 3);
}

TEST_F(SwarmModule, AnEmptyCompleteListShowsTheSmileAndItsText) {
    // No city: the city's list is complete at once and empty.
    auto module = showModule("200");
    auto list = listOf(*module);
    auto ds = list->swarmDataSource();
    EXPECT_TRUE(ds->isModelLoadingFinished());
    EXPECT_EQ(ds->tableViewNumberOfRowsInSection(nullptr, 0), 0);
    EXPECT_EQ(ds->titleForEmpty(), "没有找到此类商品");
    EXPECT_EQ(ds->imageForEmpty(), URLImageResponse::cachedImageForURL("bundle://image_smile.png"));
    auto empty = std::dynamic_pointer_cast<QDErrorView>(list->emptyView());
    ASSERT_TRUE(empty);
    EXPECT_EQ(empty->titleLabel()->text(), "没有找到此类商品");
    EXPECT_EQ(empty->imageView()->image(), ds->imageForEmpty());
    // The empty view sits just below the header.
    EXPECT_EQ(empty->frame().origin.y, QDXSwarmViewController::kHeaderHeight);
    RenderedView shot(*module->view());
    shot.save("SwarmModule_empty");
    // More than 20 pixels in the title's rectangle differ from opaque white, so the title is
    // drawn.
    EXPECT_GT(shot.countDiffering(empty->titleLabel()->convertRectToView(empty->titleLabel()->bounds(), module->view().get()),
                                  {255, 255, 255, 255}),
              20);
}

TEST_F(SwarmModule, EachKindHasItsModelAndACategoryIgnoresTheCity) {
    struct Case {
        const char* kind;
        Class model;
    };
    // Kinds "100" and "200" and a category id each map to their model class.
    const Case cases[] = {
        {"100", QDSwarmAllSwarmModel::staticClass()},
        {"200", QDSwarmItemForCityModel::staticClass()},
        {"31", QDSwarmCateItemsModel::staticClass()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        auto ds = QDXSwarmDataSource::initWithBeesType(c.kind);
        EXPECT_EQ(ds->beesDataType(), c.kind);
        ASSERT_TRUE(ds->model());
        EXPECT_EQ(ds->model()->getClass(), c.model);
        // modelOfTye gives the very model the data source uses.
        EXPECT_EQ(ds->model(), ds->modelOfTye(c.kind));
    }
    EXPECT_EQ(QDXSwarmDataSource::initWithBeesType("31")->swarmCateModel()->category(), "31");
    // Another category gets a model of its own; the same kind again changes nothing.
    auto switching = QDXSwarmDataSource::initWithBeesType("31");
    auto first = switching->swarmCateModel();
    // The same category keeps its model, and switching to "100" leaves the category model in
    // place.
    switching->setBeesDataType("31");
    EXPECT_EQ(switching->swarmCateModel(), first);
    switching->setBeesDataType("100");
    EXPECT_EQ(switching->swarmCateModel(), first);
    // A new category gets a new model with that category, which becomes the current model.
    switching->setBeesDataType("47");
    ASSERT_NE(switching->swarmCateModel(), first);
    EXPECT_EQ(switching->swarmCateModel()->category(), "47");
    EXPECT_EQ(switching->model(), switching->swarmCateModel());
    // No kind, no model.
    EXPECT_FALSE(QDXSwarmDataSource::initWithBeesType(std::nullopt)->modelOfTye(std::nullopt));

    // A category of four items: its ids, then their details.
    answer("quenda.bee.catitemids.get", [](const Form& form) {
        // Four ids on page 0, none after.
        return openPlatformAnswer("quenda.bee.catitemids.get", idsPayload(form.at("page_no") == "0" ? idRange(1, 4)
                                                                                                      : std::vector<std::string>{}));
    });
    answer("quenda.bee.items.get", [](const Form& form) {
        return openPlatformAnswer("quenda.bee.items.get", itemsPayload(NSString::componentsSeparatedByString(form.at("ids"), ",")));
    });
    auto ds = QDXSwarmDataSource::initWithBeesType("31");
    auto category = ds->model();
    // Loads until finished, at most four times.
    for (int i = 0; i < 4 && !ds->isModelLoadingFinished(); ++i) ASSERT_TRUE(loadOnce(*ds));
    ASSERT_TRUE(ds->isModelLoadingFinished());
    EXPECT_EQ(moduleRows(*ds), (std::vector<std::string>{"3", "1"}));

    // A city set on a category list keeps its model, items and finished state, and sends no city
    // request.
    ds->setLocationCity("杭州");
    EXPECT_EQ(ds->model(), category);
    EXPECT_TRUE(ds->isModelLoadingFinished());
    EXPECT_EQ(moduleRows(*ds), (std::vector<std::string>{"3", "1"}));
    settle();
    EXPECT_TRUE(sent(kModuleCityItems).empty());
    // Category requests carry the category and no city.
    for (const auto& form : sent("quenda.bee.catitemids.get")) {
        EXPECT_EQ(form.count("city"), 0u);
        EXPECT_EQ(form.at("parent_categoryid"), "31");
    }
}

TEST_F(SwarmModule, AnotherCityStartsTheCityModelsOverAndTheSameCityChangesNothing) {
    serveCityPages({6});
    auto ds = QDXSwarmDataSource::initWithBeesType("200");
    ds->setLocationCity("杭州");
    EXPECT_EQ(ds->cityItemModel()->requestCity(), "杭州");
    EXPECT_EQ(ds->swarmAllSwarmModel()->city(), "杭州");
    ASSERT_TRUE(loadOnce(*ds));
    ASSERT_EQ(ds->itemsOfCurrentSWARMType().size(), 6u);

    // The same city again keeps the six items and cancels nothing.
    ds->setLocationCity("杭州");
    EXPECT_EQ(ds->itemsOfCurrentSWARMType().size(), 6u);
    EXPECT_EQ(recorder->count("cancel"), 0u);

    // A new city clears the items and reopens the list; the city model, the all-items model and
    // that model's own city model all take the new city.
    ds->setLocationCity("上海");
    EXPECT_EQ(ds->locationCity(), "上海");
    EXPECT_TRUE(ds->itemsOfCurrentSWARMType().empty());
    EXPECT_FALSE(ds->isModelLoadingFinished());
    EXPECT_EQ(ds->cityItemModel()->requestCity(), "上海");
    EXPECT_EQ(ds->swarmAllSwarmModel()->city(), "上海");
    ASSERT_TRUE(ds->swarmAllSwarmModel()->cityItemModel());
    EXPECT_EQ(ds->swarmAllSwarmModel()->cityItemModel()->requestCity(), "上海");

    // Models made after the city was chosen start with it.
    auto later = QDXSwarmDataSource::initWithBeesType("31");
    // Even on a category data source, both city models take the city.
    later->setLocationCity("广州");
    EXPECT_EQ(later->cityItemModel()->requestCity(), "广州");
    EXPECT_EQ(later->swarmAllSwarmModel()->city(), "广州");
}

TEST_F(SwarmModule, TheStackHoldsTheListOfItsKindInASidePanelContainer) {
    // Made without a kind, the module is of kind "100".
    auto module = QDXSwarmNavViewController::init();
    EXPECT_EQ(module->type(), "100");
    ASSERT_EQ(module->viewControllers().size(), 1u);
    // The stack holds one controller, the side-panel container, whose delegate is the module.
    auto container = module->extraController();
    EXPECT_EQ(module->viewControllers()[0], container);
    EXPECT_EQ(container->delegate(), module.get());
    auto first = listOf(*module);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->kind(), "100");
    EXPECT_EQ(container->mainViewController(), first);

    // A new kind makes a new list screen inside the same container.
    module->setType("200");
    auto second = listOf(*module);
    ASSERT_TRUE(second);
    EXPECT_NE(second, first);
    EXPECT_EQ(second->kind(), "200");
    EXPECT_EQ(module->extraController(), container);
    EXPECT_EQ(container->mainViewController(), second);

    // By name, as controller URLs make it.
    struct Case {
        const char* name;
        std::shared_ptr<NSObject> made;
        std::optional<std::string> kind;
    };
    Value kindArgs[] = {Value("31")};
    // Made by name with no initializer; the second one is then given a kind by key-value setting.
    auto plain = NSObjectCreateByName("QDXSwarmNavViewController", UIViewController::staticClass());
    auto plainWithType = NSObjectCreateByName("QDXSwarmNavViewController", UIViewController::staticClass());
    ASSERT_TRUE(plainWithType);
    plainWithType->setValueForKey(Value("200"), "type");
    const Case cases[] = {
        {"initWithType:", NSObjectCreateByNameWithInitializer("QDXSwarmNavViewController", "initWithType:", kindArgs), "31"},
        {"init", NSObjectCreateByNameWithInitializer("QDXSwarmNavViewController", "init"), "100"},
        {"plain", plain, "100"},
        {"plain with a type", plainWithType, "200"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto made = std::dynamic_pointer_cast<QDXSwarmNavViewController>(c.made);
        ASSERT_TRUE(made);
        // Loads the view, after which each way of making must have built the container and its
        // list.
        made->view();
        ASSERT_EQ(made->viewControllers().size(), 1u);
        EXPECT_EQ(made->viewControllers()[0], made->extraController());
        auto list = listOf(*made);
        ASSERT_TRUE(list);
        EXPECT_EQ(list->kind(), c.kind);
        EXPECT_EQ(made->extraController()->mainViewController(), list);
    }

    // Without a list screen the container stays empty.
    ClassRegistryTesting::removeClassNamed("QDXSwarmViewController");
    auto bare = QDXSwarmNavViewController::initWithType("100");
    EXPECT_FALSE(bare->swarmViewController());
    EXPECT_FALSE(bare->extraController()->mainViewController());
    // The dismiss callback is called with no list screen to tell.
    bare->extraViewContainerControllerWillDismissViewController(bare->extraController().get(), nullptr);
}

TEST_F(SwarmModule, ClosingTheCityPanelHandsTheListTheUsersCity) {
    // The search list the city panel offers, and the platform's city list.
    setVozPage(R"({"data":{"searchList":[{"key":"杭州"},{"key":"上海"}]}})");
    answer("quenda.bee.cities.get", [](const Form&) {
        return openPlatformAnswer("quenda.bee.cities.get", R"({"cities":{"string":["杭州","上海","北京"]}})");
    });
    serveCityPages({3});
    // The stored city the list starts with; its first request is for that city.
    QDLocationUtility::updateUserDefaultCity("杭州");
    auto module = showModule("200");
    auto list = listOf(*module);
    auto container = module->extraController();
    ASSERT_EQ(sentValues(kModuleCityItems, "city"), std::vector<std::string>{"杭州"});

    // Opens the panel, waits for its city model to load, then lets the opening animation pass.
    auto openChooser = [&] {
        list->showCityController();
        auto chooser = list->swarmCityController();
        EXPECT_TRUE(runUntil([&] { return chooser->model()->isLoaded() && !chooser->model()->isLoading(); }));
        pass(0.5);
        return chooser;
    };
    // Finds a city's button by its title, or returns nullptr.
    auto buttonNamed = [](QDXSwarmCitiesView& row, const std::string& city) -> std::shared_ptr<UIButton> {
        for (auto& button : row.cityButtons())
            if (button->titleForState(UIControlStateNormal) == city) return button;
        return nullptr;
    };

    // Another city: stored, the panel closes, the list reloads for it.
    auto chooser = openChooser();
    EXPECT_EQ(container->extraViewController(), chooser);
    auto shanghai = buttonNamed(*chooser->vozCitiesView(), "上海");
    ASSERT_TRUE(shanghai);
    // Tapping 上海 stores it and tells the list at once; the panel is gone after the animation, and
    // the list asks its first page for 上海.
    ASSERT_TRUE(UITouchInjector::tap(shanghai));
    EXPECT_EQ(QDLocationUtility::userDefaultCity(), "上海");
    EXPECT_EQ(list->reloadedWithCities, (std::vector<std::optional<std::string>>{"上海"}));
    pass(0.5);
    EXPECT_FALSE(container->extraViewController());
    ASSERT_TRUE(runUntil([&] { return sent(kModuleCityItems).size() == 2; }));
    EXPECT_EQ(sentValues(kModuleCityItems, "city"), (std::vector<std::string>{"杭州", "上海"}));
    EXPECT_EQ(list->swarmDataSource()->locationCity(), "上海");
    settle();

    // The same city again, and a panel closed by a tap beside it: the list is told the
    // stored city and asks nothing.
    chooser = openChooser();
    // Tapping the stored city again tells the list once more.
    ASSERT_TRUE(UITouchInjector::tap(buttonNamed(*chooser->vozCitiesView(), "上海")));
    pass(0.5);
    chooser = openChooser();
    // The list's strip still in sight below the panel.
    UITouchInjector::tapAt(window, list->view()->convertPointToView(CGPointMake(512, 30), nullptr));
    pass(0.5);
    EXPECT_FALSE(container->extraViewController());
    EXPECT_EQ(list->reloadedWithCities, (std::vector<std::optional<std::string>>{"上海", "上海", "上海"}));
    settle();
    // Neither of the last two asked anything: there are still two city requests.
    EXPECT_EQ(sent(kModuleCityItems).size(), 2u);
}
