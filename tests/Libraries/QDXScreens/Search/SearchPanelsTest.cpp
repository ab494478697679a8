// The rows of the item search's panels: the category tree over the smart navigation
// model and the loopback search site, the filter rows with their switch and price
// cells in a real table (typing through the keyboard), and the location list with the
// place picked last.
#include "SearchScreenTestSupport.h"

#include "Libraries/QDUI/Controllers/QDXUtility.h"
#include "Libraries/QDUI/Views/QDTextField.h"
#include "Libraries/QDUI/Views/QDTitleTableItem.h"
#include "Libraries/QDUI/Views/QDTitleTableViewCell.h"
#include "Libraries/QDXScreens/Search/QDCategoryTableItem.h"
#include "Libraries/QDXScreens/Search/QDKAPISmartNavigationModel.h"
#include "Libraries/QDXScreens/Search/QDRightSwitchCell.h"
#include "Libraries/QDXScreens/Search/QDRightTwoInputCell.h"
#include "Libraries/QDXScreens/Search/QDSectionCategoryCell.h"
#include "Libraries/QDXScreens/Search/QDTwoInputTextField.h"
#include "Libraries/QDXScreens/Search/QDXItemSearchCategoryDataSource.h"
#include "Libraries/QDXScreens/Search/QDXItemSearchFilterDataSource.h"
#include "Libraries/QDXScreens/Search/QDXItemSearchLocationFilterDataSource.h"
#include "Platform/TableFramework/Network/URLImageResponse.h"
#include "Platform/UIKit/UIColor.h"
#include "Platform/UIKit/UIImageView.h"
#include "Platform/UIKit/UIKeyboard.h"
#include "Platform/UIKit/UILabel.h"
#include "Platform/UIKit/UISwitch.h"
#include "Platform/UIKit/UITouchInjector.h"

using namespace search_test;

namespace {

// A category tree: 女装 (no children), 手机 (two children), 箱包 (one child), 美食.
constexpr const char* kPanelsCategoryAnswer =
    R"({"data":{"navType":"1","navCatList":[{"categoryId":"16","name":"女装"},{"categoryId":"1512","name":"手机"},)"
    R"({"categoryId":"50006842","name":"箱包"},{"categoryId":"50002766","name":"美食"}],)"
    R"("navChidCatMap":{"1512":[{"categoryId":"151201","name":"智能手机"},{"categoryId":"151202","name":"老人手机"}],)"
    R"("50006842":[{"categoryId":"5000684201","name":"女包"}]}}})";

// A row of the tree as text: its title, "+" when it heads a section, "v" when unfolded,
// ">30" for an indentation of 30, "*" when checked.
std::string describeCategoryRow(const QDXItemSearchCategoryDataSource& source, const std::shared_ptr<NSObject>& object) {
    // Any object that is not a QDCategoryTableItem reads as "?", so a stray row type shows up in
    // the expected vectors instead of failing a cast. Indentation 20 counts as the plain level and
    // adds nothing, so a checked child at 30 reads "老人手机>30*".
    auto row = std::dynamic_pointer_cast<QDCategoryTableItem>(object);
    if (!row) return "?";
    std::string text = row->title();
    const auto& headings = source.sectionRows();
    // Headings are found by pointer identity in sectionRows(), so an unfolded parent's heading and
    // the parent's own row, which share the title "手机", differ only by the "+".
    if (std::find(headings.begin(), headings.end(), row) != headings.end()) text += "+";
    if (row->isExpanded()) text += "v";
    if (row->indentation() != 20) text += ">" + std::to_string(row->indentation());
    if (row->checked()) text += "*";
    return text;
}

// The descriptions keep the order of items(), so the expected vectors read top to bottom as the
// table does.
std::vector<std::string> describeCategoryRows(QDXItemSearchCategoryDataSource& source) {
    std::vector<std::string> out;
    for (const auto& row : source.items()) out.push_back(describeCategoryRow(source, row));
    return out;
}

// Searches categoryList() only and returns the first category whose name matches, or null when
// none does.
std::shared_ptr<QDItemNavCat> categoryNamed(const QDKAPISmartNavigationModel& model, const std::string& name) {
    for (const auto& category : model.categoryList())
        if (category->name == name) return category;
    return nullptr;
}

using SearchPanels = SearchScreenTest;

}  // namespace

// The category panel is driven through its model's real load against the loopback search site,
// then rearranged by hand between checks.
TEST_F(SearchPanels, TheCategoryTreeUnfoldsAndChecksTheChosenCategory) {
    // A single answer is queued for the search path, and the load started by showLoaded takes it.
    serveInTurn("/client/search.do", {kPanelsCategoryAnswer});
    auto model = std::make_shared<QDKAPISmartNavigationModel>();
    model->addDelegate(events);
    // The keyword goes on the model's request before the panel loads, so it is part of the request
    // that gets sent.
    model->searchRequest()->setKeyword(std::string("手机"));
    auto source = std::make_shared<QDXItemSearchCategoryDataSource>();
    source->setModel(model);
    auto screen = showLoaded(source);
    ASSERT_TRUE(screen);
    using Rows = std::vector<std::string>;
    // "所有分类" is checked because no category is chosen yet. Only 手机 and 箱包 get "+" because only
    // their ids have entries in navChidCatMap.
    EXPECT_EQ(describeCategoryRows(*source), (Rows{"所有分类*", "女装", "手机+", "箱包+", "美食"}));

    // A chosen child shows no mark while its parent is folded; the heading never does.
    source->setSelectedCatId(std::string("151202"));
    // Choosing 151202 takes the check off "所有分类", and no visible row takes it over because 手机 is
    // still folded.
    EXPECT_EQ(describeCategoryRows(*source), (Rows{"所有分类", "女装", "手机+", "箱包+", "美食"}));
    auto phones = categoryNamed(*model, "手机");
    // currentExpandedItems() hands back the list itself, so pushing the model's own category marks
    // it unfolded. The rows only change once reArrangeData rebuilds them.
    source->currentExpandedItems().push_back(phones);
    source->reArrangeData();
    // Unfolding inserts a row for the parent itself at the plain indentation, then its children at
    // 30. 老人手机 carries id 151202 and so takes the check.
    EXPECT_EQ(describeCategoryRows(*source),
              (Rows{"所有分类", "女装", "手机+v", "手机", "智能手机>30", "老人手机>30*", "箱包+", "美食"}));
    // The parent as a whole is checked on its own row, not on its heading.
    source->setSelectedCatId(std::string("1512"));
    // With 1512 chosen, the parent's own row "手机" is checked while its heading "手机+v" stays
    // unmarked.
    EXPECT_EQ(describeCategoryRows(*source),
              (Rows{"所有分类", "女装", "手机+v", "手机*", "智能手机>30", "老人手机>30", "箱包+", "美食"}));
    source->setSelectedCatId(std::string("16"));
    // Index 1 is 女装 because index 0 is always "所有分类" in these lists.
    EXPECT_EQ(describeCategoryRow(*source, source->items()[1]), "女装*");
    // An empty choice returns the check to "所有分类".
    source->setSelectedCatId(std::nullopt);
    EXPECT_EQ(describeCategoryRow(*source, source->items()[0]), "所有分类*");

    // Cells: headings on the section plate with the arrow of their state.
    screen->tableView()->reloadData();
    settle(screen);
    auto cellAt = [&](int64_t row) { return screen->tableView()->cellForRowAtIndexPath(NSIndexPath::indexPathForRowInSection(row, 0)); };
    auto unfolded = std::dynamic_pointer_cast<QDSectionCategoryCell>(cellAt(2));
    auto folded = std::dynamic_pointer_cast<QDSectionCategoryCell>(cellAt(6));
    ASSERT_TRUE(unfolded && folded);
    // The images are compared by pointer against the image cache: the unfolded heading shows the
    // down arrow and the folded one the left arrow, under their resource names as spelled.
    EXPECT_EQ(unfolded->leftArrowImage()->image(), URLImageResponse::cachedImageForURL("bundle://arror_to_bottom_icon.png"));
    EXPECT_EQ(folded->leftArrowImage()->image(), URLImageResponse::cachedImageForURL("bundle://arror_to_left_icon.png"));
    // The arrow fills a 20 x 46 strip at the cell's left edge; 46 is also the row height the pixel
    // probe below relies on.
    EXPECT_EQ(unfolded->leftArrowImage()->frame(), CGRectMake(0, 0, 20, 46));
    // Row 4 is 智能手机, a child row, which gets a plain title cell rather than a section cell.
    auto child = std::dynamic_pointer_cast<QDTitleTableViewCell>(cellAt(4));
    ASSERT_TRUE(child && !std::dynamic_pointer_cast<QDSectionCategoryCell>(child));
    // The title starts at x 30, the same value as the child's indentation.
    EXPECT_EQ(child->titleLabel()->frame().origin.x, 30);
    RenderedView shot(*screen->view());
    // The probe sits at y = 2 × 46 + 23 = 115, the middle of row 2 (the heading), and x 600. Its
    // colour must be within 6 of (58, 62, 68) on every channel.
    EXPECT_TRUE(pixelNear(shot.at(600, 2 * 46 + 23), {58, 62, 68, 255}, 6)) << "the section plate";
    saveLook(screen, "SearchPanels_categoryTree", true);

    // Unfolded categories stay unfolded across loads (the new answer's category takes the
    // place of the old one).
    ASSERT_TRUE(load([&] { model->loadMore(URLRequestCachePolicyDefault, false); }));
    auto newPhones = categoryNamed(*model, "手机");
    // The inequality proves the model rebuilt its categories. The next checks can then show that
    // the panel swapped the stale unfolded entry for the new answer's 手机.
    ASSERT_NE(newPhones, phones);
    EXPECT_EQ(describeCategoryRows(*source),
              (Rows{"所有分类*", "女装", "手机+v", "手机", "智能手机>30", "老人手机>30", "箱包+", "美食"}));
    ASSERT_EQ(source->currentExpandedItems().size(), 1u);
    EXPECT_EQ(source->currentExpandedItems()[0], newPhones);
    // Folding by the category the panel now shows.
    source->currentExpandedItems().clear();
    source->reArrangeData();
    EXPECT_EQ(describeCategoryRows(*source), (Rows{"所有分类*", "女装", "手机+", "箱包+", "美食"}));
}

// Runs without any model or server; the overlay's text and images come straight from the data
// source.
TEST_F(SearchPanels, TheCategoryListsErrorOverlay) {
    auto source = std::make_shared<QDXItemSearchCategoryDataSource>();
    auto error = NSError::make("SearchPanelsTest", 1, "down");
    EXPECT_EQ(source->titleForError(error), "加载失败点击刷新");
    EXPECT_EQ(source->imageForError(error), URLImageResponse::cachedImageForURL("bundle://load_failed_refresh.png"));
    // The pressed image is reached only by selector dispatch, so the selector is first checked to
    // be registered.
    ASSERT_TRUE(source->respondsToSelector("pressedImageForError:"));
    const Value args[] = {Value(error)};
    EXPECT_EQ(source->performSelector("pressedImageForError:", args).objectAs<UIImage>(),
              URLImageResponse::cachedImageForURL("bundle://load_failed_refresh_pressed.png"));
    EXPECT_TRUE(source->imageForError(error));
    // Without a model only "所有分类" stands, checked.
    source->reArrangeData();
    EXPECT_EQ(describeCategoryRows(*source), std::vector<std::string>{"所有分类*"});
}

// Mall and free shipping are set on the request, so the rows built from it must show those two
// switches on.
TEST_F(SearchPanels, TheFilterRowsComeFromTheRequestAndTakeWhatIsTyped) {
    auto request = std::make_shared<KAPISearchRequest>();
    request->setIsMall(true);
    request->setIsFreeShipping(true);
    // The factory name is spelled as declared.
    auto source = QDXItemSearchFilterDataSource::initWithSerachRequest(request);
    std::vector<std::string> titles;
    for (const auto& row : source->items()) titles.push_back(std::dynamic_pointer_cast<QDTitleTableItem>(row)->title());
    // The five rows come in a fixed order whatever the request holds.
    EXPECT_EQ(titles, (std::vector<std::string>{"瑞格", "全球购", "免运费", "消费者保障", "价格区间"}));
    // Each accessor returns the very object held in items(), compared by pointer, so writes
    // through an accessor reach the table's row.
    EXPECT_EQ(source->items()[0], source->mallItem());
    EXPECT_EQ(source->items()[1], source->globalItem());
    EXPECT_EQ(source->items()[2], source->feeItem());
    EXPECT_EQ(source->items()[3], source->prepayItem());
    EXPECT_EQ(source->items()[4], source->priceItem());
    EXPECT_TRUE(source->mallItem()->value());
    EXPECT_FALSE(source->globalItem()->value());
    EXPECT_TRUE(source->feeItem()->value());
    EXPECT_FALSE(source->prepayItem()->value());
    // A request with no prices yields "0" on both sides; the field shows these as empty (see
    // TheTwoFieldsEmptyAnUnsetRange).
    EXPECT_EQ(source->priceItem()->firstValue(), "0");
    EXPECT_EQ(source->priceItem()->secondValue(), "0");
    EXPECT_EQ(source->mallItem()->style(), 1);
    // The panel may make it by name too.
    const Value args[] = {Value(request)};
    // The object is made through the class registry with the initializer selector, and its class
    // must be a TableViewDataSource. The cast gives null if creation fails.
    auto byName = std::dynamic_pointer_cast<QDXItemSearchFilterDataSource>(NSObjectCreateByNameWithInitializer(
        "QDXItemSearchFilterDataSource", "initWithSerachRequest:", args, TableViewDataSource::staticClass()));
    ASSERT_TRUE(byName);
    EXPECT_EQ(byName->searchRequest(), request);
    EXPECT_EQ(byName->items().size(), 5u);

    // showList rather than showLoaded, since this data source has no model to wait for.
    auto screen = showList(source);
    settle(screen);
    auto table = screen->tableView();
    auto mallCell = std::dynamic_pointer_cast<QDRightSwitchCell>(table->cellForRowAtIndexPath(NSIndexPath::indexPathForRowInSection(0, 0)));
    auto priceCell = std::dynamic_pointer_cast<QDRightTwoInputCell>(table->cellForRowAtIndexPath(NSIndexPath::indexPathForRowInSection(4, 0)));
    ASSERT_TRUE(mallCell && priceCell);
    // The switch at the right edge, on; a tap turns the row's value off.
    const CGSize content = mallCell->contentView()->bounds().size;
    // The switch's right edge sits 20 points in from the content view's width.
    EXPECT_EQ(CGRectGetMaxX(mallCell->switchControl()->frame()), content.width - 20);
    EXPECT_TRUE(mallCell->switchControl()->isOn());
    // The tap alone changes the row's value; nothing else is called.
    ASSERT_TRUE(UITouchInjector::tap(mallCell->switchControl()));
    EXPECT_FALSE(source->mallItem()->value());

    // An unset range shows the placeholders; typing reaches the row at once.
    auto field = priceCell->twoInputTextField();
    EXPECT_EQ(field->frame(), CGRectMake(content.width - 20 - 128, 9, 128, 28));
    EXPECT_EQ(field->leftTextField()->text(), "");
    EXPECT_EQ(field->rightTextField()->text(), "");
    EXPECT_EQ(field->leftTextField()->placeholder(), "低");
    EXPECT_EQ(field->rightTextField()->placeholder(), "高");
    EXPECT_EQ(field->leftTextField()->keyboardType(), UIKeyboardTypeNumberPad);
    // The tap makes the left field first responder, so the keyboard's typing goes to it.
    ASSERT_TRUE(UITouchInjector::tap(field->leftTextField()));
    ASSERT_TRUE(field->leftTextField()->isFirstResponder());
    // The row's first value changes while editing is still under way, without waiting for the
    // field to end editing.
    UIKeyboard::sharedKeyboard()->typeText("50");
    EXPECT_EQ(source->priceItem()->firstValue(), "50");
    // Moving to the right field must leave the first value as typed.
    ASSERT_TRUE(UITouchInjector::tap(field->rightTextField()));
    UIKeyboard::sharedKeyboard()->typeText("300");
    EXPECT_EQ(source->priceItem()->secondValue(), "300");
    EXPECT_EQ(source->priceItem()->firstValue(), "50");
    // Resigning the compound field ends the editing of the inner field that was active.
    EXPECT_TRUE(field->resignFirstResponder());
    EXPECT_FALSE(field->rightTextField()->isFirstResponder());
    saveLook(screen, "SearchPanels_filterRows", true);

    // Shown again: the request's values go back into the same rows, and the cells show them.
    request->setStartPrice(10);
    request->setEndPrice(200);
    const auto rows = source->items();
    source->reArrangeData();
    // The vectors of shared pointers compare element by element, so equality means the same row
    // objects were refilled, not replaced.
    EXPECT_EQ(source->items(), rows);
    // The mall row is on again: rearranging reads the request, which still has isMall set because
    // the tap at 184 changed only the row.
    EXPECT_TRUE(source->mallItem()->value());
    EXPECT_EQ(source->priceItem()->firstValue(), "10");
    EXPECT_EQ(source->priceItem()->secondValue(), "200");
    table->reloadData();
    settle(screen);
    // Both cells are fetched again after reloadData, since the table may hand out other cell
    // objects.
    priceCell = std::dynamic_pointer_cast<QDRightTwoInputCell>(table->cellForRowAtIndexPath(NSIndexPath::indexPathForRowInSection(4, 0)));
    mallCell = std::dynamic_pointer_cast<QDRightSwitchCell>(table->cellForRowAtIndexPath(NSIndexPath::indexPathForRowInSection(0, 0)));
    // Side 0 is the left field and side 1 the right.
    EXPECT_EQ(priceCell->twoInputTextField()->valueOfSide(0), "10");
    EXPECT_EQ(priceCell->twoInputTextField()->valueOfSide(1), "200");
    EXPECT_TRUE(mallCell->switchControl()->isOn());
}

TEST_F(SearchPanels, TheTwoFieldsEmptyAnUnsetRange) {
    auto field = std::make_shared<QDTwoInputTextField>(CGRectMake(0, 0, 128, 28));
    field->layoutIfNeeded();
    // Each field is 58 wide inside a 5-point inset. The 2-wide segment sits at 63, between the
    // left field (5 to 63) and the right one, which starts at 67.
    EXPECT_EQ(field->leftTextField()->frame(), CGRectMake(5, 5, 58, 18));
    EXPECT_EQ(field->rightTextField()->frame(), CGRectMake(67, 5, 58, 18));
    EXPECT_EQ(field->segmentView()->frame(), CGRectMake(63, 5, 2, 18));
    const struct {
        std::string first, second, left, right;
    } cases[] = {
        {"0", "0", "", ""},
        {"0", "100", "0", "100"},
        {"20", "0", "20", "0"},
        {"", "", "", ""},
    };
    for (const auto& c : cases) {
        field->setTwoInputItem(QDTwoInputItem::itemWithTitleFirstValueSecondValue("价格区间", c.first, c.second));
        EXPECT_EQ(field->valueOfSide(0), c.left) << c.first << "~" << c.second;
        EXPECT_EQ(field->valueOfSide(1), c.right) << c.first << "~" << c.second;
    }
    // Ending an edit writes the field into the row as well.
    auto item = QDTwoInputItem::itemWithTitleFirstValueSecondValue("价格区间", "1", "2");
    field->setTwoInputItem(item);
    field->rightTextField()->setText("9");
    // The delegate method is called directly with the raw field pointer, as the keyboard would on
    // ending an edit. It copies the right field's text into the item's second value and leaves the
    // first value as set.
    field->textFieldDidEndEditing(field->rightTextField().get());
    EXPECT_EQ(item->secondValue(), "9");
    EXPECT_EQ(item->firstValue(), "1");
}

TEST_F(SearchPanels, TheLocationListWithThePlacePickedLast) {
    // Pairs each section title with its row count; it expects items() to have one row list per
    // entry of sections().
    auto sectionSizes = [](QDXItemSearchLocationFilterDataSource& source) {
        std::vector<std::pair<std::string, size_t>> out;
        for (size_t s = 0; s < source.sections().size(); ++s) out.emplace_back(source.sections()[s], source.items()[s].size());
        return out;
    };
    // Lists each checked row as "section/title" across all sections; the untitled first section
    // gives "/所有地区".
    auto checked = [](QDXItemSearchLocationFilterDataSource& source) {
        std::vector<std::string> out;
        for (size_t s = 0; s < source.items().size(); ++s)
            for (const auto& object : source.items()[s])
                if (auto row = std::dynamic_pointer_cast<QDTitleTableItem>(object); row && row->checked())
                    out.push_back(source.sections()[s] + "/" + row->title());
        return out;
    };
    using Sections = std::vector<std::pair<std::string, size_t>>;
    // The stored last pick is shared through QDXUtility under this key, so it is cleared first to
    // build a list without the recent section.
    QDXUtility::removeObjectForKey("ItemSearchLocationSelectPlace");
    auto plain = std::make_shared<QDXItemSearchLocationFilterDataSource>();
    // Four sections without a pick: one untitled row, 4 regions, 31 cities and 30 provinces.
    EXPECT_EQ(sectionSizes(*plain), (Sections{{"", 1}, {"区域", 4}, {"城市", 31}, {"省份", 30}}));
    // In this list places() follows the section order, so index 2 holds the cities and index 3 the
    // provinces.
    EXPECT_EQ(plain->places()[2][4], "杭州");
    EXPECT_EQ(plain->places()[3].back(), "台湾");
    EXPECT_TRUE(checked(*plain).empty());
    // The cell class is asked for with a null table view.
    Class cell = plain->tableViewCellClassForObject(nullptr, plain->items()[2][0]);
    ASSERT_TRUE(cell);
    EXPECT_EQ(cell->name, "QDTitleTableViewCell");

    // The pick is stored before the list is made, since construction reads it to add the recent
    // section.
    QDXUtility::saveObjectForKey(Value("杭州"), "ItemSearchLocationSelectPlace");
    auto source = std::make_shared<QDXItemSearchLocationFilterDataSource>();
    // The recent section comes in at index 1 with its one row and moves the others down.
    EXPECT_EQ(sectionSizes(*source), (Sections{{"", 1}, {"最近一次选择", 1}, {"区域", 4}, {"城市", 31}, {"省份", 30}}));
    source->setSelectedLocation(std::string("杭州"));
    // Only the city row is checked, not the recent row that shares the title 杭州.
    EXPECT_EQ(checked(*source), std::vector<std::string>{"城市/杭州"});
    source->setSelectedLocation(std::string("江浙沪"));
    EXPECT_EQ(checked(*source), std::vector<std::string>{"区域/江浙沪"});

    // A new pick replaces the recent row; no second section comes.
    QDXUtility::saveObjectForKey(Value("上海"), "ItemSearchLocationSelectPlace");
    // After a new pick is stored and selected, the recent row reads 上海. The section count stays
    // the same, so the row is replaced rather than a second section added.
    source->setSelectedLocation(std::string("上海"));
    EXPECT_EQ(sectionSizes(*source), (Sections{{"", 1}, {"最近一次选择", 1}, {"区域", 4}, {"城市", 31}, {"省份", 30}}));
    EXPECT_EQ(std::dynamic_pointer_cast<QDTitleTableItem>(source->items()[1][0])->title(), "上海");
    EXPECT_EQ(checked(*source), std::vector<std::string>{"城市/上海"});
    // A list made before the first pick gains the section when it is rearranged.
    plain->reArrangeData();
    EXPECT_EQ(sectionSizes(*plain), (Sections{{"", 1}, {"最近一次选择", 1}, {"区域", 4}, {"城市", 31}, {"省份", 30}}));
    plain->setSelectedLocation(std::string("所有地区"));
    EXPECT_EQ(checked(*plain), std::vector<std::string>{"/所有地区"});

    auto screen = showList(source);
    settle(screen);
    saveLook(screen, "SearchPanels_locations", true);
    // The stored pick is removed again so it does not leak into other tests.
    QDXUtility::removeObjectForKey("ItemSearchLocationSelectPlace");
}
