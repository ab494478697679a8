// The group-buying item view and its row cell: the texts of an item (prices, discount,
// state line, sold count), the picture asked from the loopback picture host (once per
// item; the default picture for an item without one, also in a reused view), a tap
// that reaches the list screen, the drawn item, and the row's views for short and
// full groups.
#include "SwarmScreenTestSupport.h"

#include "Libraries/QDUI/Views/QDViewsLayout.h"
#include "Libraries/QDUI/Views/UIDeleteLineLabel.h"
#include "Libraries/QDXScreens/Swarm/QDLocationUtility.h"
#include "Libraries/QDXScreens/Swarm/QDXSwarmCell.h"
#include "Libraries/QDXScreens/Swarm/QDXSwarmItemView.h"
#include "Libraries/QDXScreens/Swarm/QDXSwarmListRow.h"
#include "Libraries/QDXScreens/Swarm/QDXSwarmNavViewController.h"
#include "Platform/Runtime/JSON.h"
#include "Platform/TableFramework/Views/RemoteImageView.h"
#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UIColor.h"
#include "Platform/UIKit/UIFont.h"
#include "Platform/UIKit/UIImage.h"
#include "Platform/UIKit/UIImageView.h"
#include "Platform/UIKit/UILabel.h"
#include "Platform/UIKit/UIStringDrawing.h"
#include "Platform/UIKit/UITouchInjector.h"
#include "Support/Renderer/RenderedView.h"

using namespace swarm_test;

namespace {

constexpr CGPixel kItemWhite{255, 255, 255, 255};
// The colour servePicture fills the test pictures with, so loaded pixels can be told apart from
// the white background.
constexpr CGPixel kItemPictureBlue{40, 90, 200, 255};
constexpr CGPixel kItemBorderGrey{238, 238, 238, 255};
constexpr CGPixel kItemBadgeOrange{255, 96, 0, 255};

// Builds an item by writing the test fields as JSON and parsing them through QDModel; value()
// assumes the text always parses.
std::shared_ptr<QDSwarmItem> swarmItem(const SwarmItemJSON& json) {
    return QDModel::modelWithJSON<QDSwarmItem>(JSON::parse(json.json()).value());
}

// Scales each 0..1 component to 0..255 with rounding, so 0.6 becomes 153, to compare with the
// CGPixel constants.
CGPixel itemPixelOf(const std::shared_ptr<UIColor>& colour) {
    const CGColor& c = colour->CGColor();
    return {uint8_t(std::lround(c.red * 255)), uint8_t(std::lround(c.green * 255)), uint8_t(std::lround(c.blue * 255)),
            uint8_t(std::lround(c.alpha * 255))};
}

class SwarmItemViews : public SwarmScreenTest {};

}  // namespace

TEST_F(SwarmItemViews, PricesAndTheDiscountAreWrittenFromCents) {
    struct Case {
        int original, activity;
        std::string discount;
        std::string originText, priceText, discountText;
    };
    // Traced: 12900 cents gives ￥129.00 and 9900 gives ￥99.00; 5 cents gives ￥0.05; discount "3.5"
    // gives 3.5折; an empty or unreadable discount gives 0.0折; "9.95" shows one decimal, 9.9折.
    const Case cases[] = {
        {12900, 9900, "3.5", "￥129.00", "￥99.00", "3.5折"},
        {12900, 9900, "", "￥129.00", "￥99.00", "0.0折"},
        {5, 199999, "9.95", "￥0.05", "￥1999.99", "9.9折"},
        {0, 0, "abc", "￥0.00", "￥0.00", "0.0折"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.originText + " " + c.discount);
        auto view = QDXSwarmItemView::initWithSwarmItem(
            swarmItem({.id = "1", .original = c.original, .activity = c.activity, .discount = c.discount}));
        auto origin = view->originPriceLabel();
        EXPECT_EQ(origin->text(), c.originText);
        EXPECT_EQ(view->priceLabel()->text(), c.priceText);
        EXPECT_EQ(view->priceOffLabel()->text(), c.discountText);
        // The struck-through label is as wide as its text.
        EXPECT_DOUBLE_EQ(origin->frame().size.width, sizeWithFont(c.originText, *origin->font()).width);
        // The original price keeps this position whatever its width.
        EXPECT_EQ(origin->frame().origin, CGPointMake(16, 220));
        EXPECT_EQ(view->priceLabel()->font()->pointSize(), 18);
    }
    // The original price uses the struck-through label even for an item with only an id.
    EXPECT_TRUE(QDXSwarmItemView::initWithSwarmItem(swarmItem({.id = "1"}))->originPriceLabel()->isKindOf<UIDeleteLineLabel>());
}

TEST_F(SwarmItemViews, TheStateLineFollowsTheItemsStatus) {
    struct Case {
        const char* status;
        const char* text;
        CGPixel colour;
        bool separator;
    };
    const CGPixel grey{153, 153, 153, 255};
    // AVAIL_BUY and any unknown status show no text and hide the separator; all other statuses
    // show the separator, in grey except the green start and the teal holder line.
    const Case cases[] = {
        {"WAIT_FOR_START", "即将开始...", {90, 178, 50, 255}, true},
        {"AVAIL_BUY", "", grey, false},
        {"EXIST_HOLDER", "还有机会！", {31, 166, 182, 255}, true},
        {"NO_STOCK", "卖光了！", grey, true},
        {"OUT_OF_TIME", "团购结束", grey, true},
        {"SOMETHING_ELSE", "", grey, false},
    };
    // Built with no item and reused for every status, to check that setSwarmItem resets text,
    // colour and separator on an existing view, not only on a new one.
    auto reused = QDXSwarmItemView::initWithSwarmItem(nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.status);
        auto item = swarmItem({.id = "2", .status = c.status});
        for (auto view : {QDXSwarmItemView::initWithSwarmItem(item), reused}) {
            view->setSwarmItem(item);
            EXPECT_EQ(view->stateLabel()->text(), c.text);
            EXPECT_EQ(itemPixelOf(view->stateLabel()->textColor()), c.colour);
            EXPECT_EQ(!view->seperator()->isHidden(), c.separator);
            // The label's frame stays the same for every status.
            EXPECT_EQ(view->stateLabel()->frame(), CGRectMake(0, 259, 256, 61));
        }
    }
    // The separator is the picture's size, centred at 260.
    auto view = QDXSwarmItemView::initWithSwarmItem(swarmItem({.id = "3", .status = "NO_STOCK"}));
    auto picture = UIImage::imageNamed(QDXSwarmItemView::kSeperatorImageName);
    ASSERT_TRUE(picture);
    // Horizontally centred in the 256-wide view: a 200-wide picture would sit at x 28.
    EXPECT_EQ(view->seperator()->frame(),
              CGRectMake((256 - picture->size().width) / 2, 260, picture->size().width, picture->size().height));
}

TEST_F(SwarmItemViews, TheSoldCountIsFollowedByItsText) {
    for (int sold : {0, 7, 12345}) {
        SCOPED_TRACE(sold);
        auto view = QDXSwarmItemView::initWithSwarmItem(swarmItem({.id = "4", .sold = sold}));
        auto count = view->numLabel();
        auto layout = view->numLayout();
        // Frames are only valid after the layout has run.
        layout->layoutIfNeeded();
        EXPECT_EQ(count->text(), std::to_string(sold));
        EXPECT_DOUBLE_EQ(count->frame().size.width, sizeWithFont(count->text(), *count->font()).width);
        // The line is fixed at 112 wide; the count is as wide as its text, and "人已购买" starts where
        // the count ends.
        EXPECT_EQ(layout->frame(), CGRectMake(144, 233, 112, 28));
        ASSERT_EQ(layout->subviews().size(), 2u);
        auto bought = std::dynamic_pointer_cast<UILabel>(layout->subviews()[1]);
        ASSERT_TRUE(bought);
        EXPECT_EQ(bought->text(), "人已购买");
        EXPECT_DOUBLE_EQ(bought->frame().origin.x, count->frame().size.width);
    }
    // A count too long for the line pushes the text out for that item only.
    auto view = QDXSwarmItemView::initWithSwarmItem(swarmItem({.id = "5", .sold = 2000000000}));
    view->numLayout()->layoutIfNeeded();
    EXPECT_EQ(view->numLayout()->subviews().size(), 1u);
    view->setSwarmItem(swarmItem({.id = "6", .sold = 3}));
    view->numLayout()->layoutIfNeeded();
    ASSERT_EQ(view->numLayout()->subviews().size(), 2u);
    EXPECT_EQ(std::dynamic_pointer_cast<UILabel>(view->numLayout()->subviews()[1])->text(), "人已购买");
}

TEST_F(SwarmItemViews, ThePictureIsAskedOncePerItemAndAnItemWithoutOneShowsTheDefault) {
    servePicture("i1/p1.jpg", kItemPictureBlue);
    servePicture("i2/p2.jpg", kItemPictureBlue);
    auto withPicture = swarmItem({.id = "7", .picture = "i1/p1.jpg"});
    auto view = QDXSwarmItemView::initWithSwarmItem(withPicture);
    auto picture = view->imageView();
    EXPECT_EQ(picture->frame(), CGRectMake(16, 16, 224, 150));
    // The request goes to the loopback server's origin plus picturePath of the item's picture.
    EXPECT_EQ(picture->urlPath(), server.origin() + picturePath("i1/p1.jpg"));
    ASSERT_TRUE(runUntil([&] { return picture->isLoaded(); }));
    EXPECT_EQ(requestsFor(picturePath("i1/p1.jpg")), 1u);
    const auto loaded = picture->image();

    // The same item again: nothing is asked, the picture stays.
    view->setSwarmItem(withPicture);
    settle();
    EXPECT_EQ(requestsFor(picturePath("i1/p1.jpg")), 1u);
    EXPECT_EQ(picture->image(), loaded);

    // Items without a picture show the default one, in a new view and in this one.
    auto without = swarmItem({.id = "8"});
    auto fresh = QDXSwarmItemView::initWithSwarmItem(without);
    ASSERT_TRUE(fresh->imageView()->defaultImage());
    EXPECT_EQ(fresh->imageView()->image(), fresh->imageView()->defaultImage());
    // Switching this loaded view to an item without a picture clears its URL and shows the
    // default.
    view->setSwarmItem(without);
    EXPECT_EQ(picture->image(), picture->defaultImage());
    EXPECT_EQ(picture->urlPath(), "");

    // Another item with a picture asks for its own while the default shows.
    view->setSwarmItem(swarmItem({.id = "9", .picture = "i2/p2.jpg"}));
    // The default stays until the new picture loads, which takes exactly one request.
    EXPECT_EQ(picture->image(), picture->defaultImage());
    ASSERT_TRUE(runUntil([&] { return picture->isLoaded(); }));
    EXPECT_EQ(requestsFor(picturePath("i2/p2.jpg")), 1u);
}

TEST_F(SwarmItemViews, ATapHandsTheItemToTheListScreen) {
    serveCityPages({2});
    QDLocationUtility::updateUserDefaultCity("杭州");
    auto module = QDXSwarmNavViewController::initWithType("200");
    show(module);
    auto list = std::dynamic_pointer_cast<QDXSwarmViewController>(module->swarmViewController());
    // Rows are only read after both the data source and the model have finished loading.
    ASSERT_TRUE(runUntil([&] { return list->swarmDataSource()->isModelLoadingFinished() && !list->model()->isLoading(); }));
    main->runUntilIdle();
    list->tableView()->layoutIfNeeded();
    auto cell = std::dynamic_pointer_cast<QDXSwarmCell>(list->tableView()->cellForRowAtIndexPath(NSIndexPath(0, 0)));
    ASSERT_TRUE(cell);
    auto views = cell->itemViews()->subviews();
    ASSERT_EQ(views.size(), 2u);
    auto second = std::dynamic_pointer_cast<QDXSwarmItemView>(views[1]);
    // The row of two: two items with their border, nothing in the third place.
    RenderedView shot(*module->view());
    shot.save("SwarmItemView_rowOfTwo");
    const double rowTop = QDXSwarmViewController::kHeaderHeight;
    // The border lies on the right edge of each 256-wide view (x 255.5 and 511.5); the third slot,
    // from 512, stays white.
    EXPECT_TRUE(pixelNear(shot.at(255.5, rowTop + 100), kItemBorderGrey));
    EXPECT_TRUE(pixelNear(shot.at(511.5, rowTop + 100), kItemBorderGrey));
    EXPECT_EQ(shot.countDiffering(CGRectMake(520, rowTop, 240, 320), kItemWhite, 8), 0);
    // Tapping the second view adds exactly its item to selectedObjects, the same object the data
    // source holds at index 1.
    ASSERT_TRUE(UITouchInjector::tap(second));
    ASSERT_EQ(list->selectedObjects.size(), 1u);
    EXPECT_EQ(list->selectedObjects[0], second->swarmItem());
    EXPECT_EQ(list->swarmDataSource()->itemsOfCurrentSWARMType()[1], second->swarmItem());

    // A view without an item hands nothing on.
    auto empty = QDXSwarmItemView::initWithSwarmItem(nullptr);
    list->view()->addSubview(empty);
    // The tap still lands on the empty view, but selectedObjects stays at one entry.
    ASSERT_TRUE(UITouchInjector::tap(empty));
    EXPECT_EQ(list->selectedObjects.size(), 1u);
}

TEST_F(SwarmItemViews, TheItemIsDrawnWithItsPictureBadgePricesAndBorder) {
    servePicture("i1/d.jpg", kItemPictureBlue);
    auto view = QDXSwarmItemView::initWithSwarmItem(swarmItem(
        {.id = "10", .name = "新疆库尔勒香梨 5斤装 包邮", .sold = 128, .discount = "3.5", .status = "WAIT_FOR_START", .picture = "i1/d.jpg"}));
    ASSERT_TRUE(runUntil([&] { return view->imageView()->isLoaded(); }));
    window->addSubview(view);
    RenderedView shot(*view);
    shot.save("SwarmItemView_item");
    // The square picture keeps its shape in the wide place: 150 x 150 in the middle, white on either side.
    EXPECT_TRUE(pixelNear(shot.at(128, 91), kItemPictureBlue));
    EXPECT_TRUE(pixelNear(shot.at(55, 30), kItemPictureBlue));
    EXPECT_TRUE(pixelNear(shot.at(201, 30), kItemPictureBlue));
    for (double x : {20.0, 50.0, 206.0, 236.0}) EXPECT_TRUE(pixelNear(shot.at(x, 30), kItemWhite)) << x;
    // The badge at the picture's bottom-right corner, its text over it.
    const CGRect badge = view->priceOffLabel()->convertRectToView(view->priceOffLabel()->bounds(), view.get());
    // 240 is 16 + 224 and 166 is 16 + 150: the picture frame's bottom-right corner.
    EXPECT_DOUBLE_EQ(badge.origin.x + badge.size.width, 240);
    EXPECT_DOUBLE_EQ(badge.origin.y + badge.size.height, 166);
    EXPECT_TRUE(pixelNear(shot.at(badge.origin.x + 3, badge.origin.y + badge.size.height - 3), kItemBadgeOrange));
    EXPECT_GT(shot.countDiffering(badge, kItemBadgeOrange), 20);
    // The prices, the name and the state line are drawn; the state in green.
    EXPECT_GT(shot.countDiffering(view->priceLabel()->frame(), kItemWhite), 20);
    EXPECT_GT(shot.countDiffering(view->nameLabel()->frame(), kItemWhite), 20);
    EXPECT_GT(shot.countDiffering(view->stateLabel()->frame(), kItemWhite), 20);
    // The strike line runs across the whole original price.
    const CGRect origin = view->originPriceLabel()->frame();
    // Half the height rounded up, plus 0.5 to hit a pixel centre; a 15-high label puts the line at
    // its top + 8.5.
    const double strikeY = origin.origin.y + std::ceil(origin.size.height / 2) + 0.5;
    for (double x : {origin.origin.x + 1, origin.origin.x + origin.size.width / 2, origin.origin.x + origin.size.width - 1})
        EXPECT_TRUE(pixelNear(shot.at(x, strikeY), {153, 153, 153, 255}, 20)) << x;
    // The border along the bottom and up the right edge, nothing at the left edge.
    EXPECT_TRUE(pixelNear(shot.at(100, 319.5), kItemBorderGrey));
    EXPECT_TRUE(pixelNear(shot.at(255.5, 100), kItemBorderGrey));
    EXPECT_TRUE(pixelNear(shot.at(0.5, 100), kItemWhite));

    // Pressed, the view darkens (black at 0.1 over it).
    auto touch = UITouchInjector::touchDown(window, view->convertPointToView(CGPointMake(128, 300), nullptr));
    EXPECT_TRUE(view->button()->isHighlighted());
    RenderedView pressed(*view);
    EXPECT_TRUE(pixelNear(pressed.at(4, 300), {230, 230, 230, 255}, 4));
    // Cancelled rather than lifted, so no tap fires before the view is removed.
    UITouchInjector::touchCancel(touch);
    view->removeFromSuperview();
}

TEST_F(SwarmItemViews, ARowShowsAsManyViewsAsItsGroupHasItems) {
    auto cell = std::make_shared<QDXSwarmCell>();
    // The row is one point taller than the 320-high item strip, with or without an object.
    EXPECT_EQ(cell->tableViewRowHeightForObject(nullptr, nullptr), 321);
    EXPECT_EQ(cell->itemViews()->frame(), CGRectMake(0, 0, 1024, 320));
    std::vector<std::shared_ptr<QDSwarmItem>> items;
    for (int i = 0; i < 3; ++i) items.push_back(swarmItem({.id = std::to_string(20 + i)}));
    // Runs layout, checks that each view sits at the next multiple of 256 from x 0, and collects
    // the items in view order.
    auto shownItems = [&] {
        cell->itemViews()->layoutIfNeeded();
        std::vector<std::shared_ptr<QDSwarmItem>> shown;
        double x = 0;
        for (auto& view : cell->itemViews()->subviews()) {
            EXPECT_DOUBLE_EQ(view->frame().origin.x, x);
            x += 256;
            shown.push_back(std::static_pointer_cast<QDXSwarmItemView>(view)->swarmItem());
        }
        return shown;
    };

    cell->setObject(QDXSwarmListRow::rowWithObjects(std::vector<std::shared_ptr<QDSwarmItem>>{items[0], items[1]}));
    EXPECT_EQ(cell->tableViewRowHeightForObject(nullptr, cell->object()), 321);
    EXPECT_EQ(shownItems(), (std::vector<std::shared_ptr<QDSwarmItem>>{items[0], items[1]}));
    EXPECT_EQ(cell->selectionStyle(), UITableViewCellSelectionStyleNone);

    // The cell is reused for a group of three, then one, and the number of views follows each
    // group's size.
    cell->prepareForReuse();
    cell->setObject(QDXSwarmListRow::rowWithObjects(items));
    EXPECT_EQ(shownItems(), items);

    cell->setObject(QDXSwarmListRow::rowWithObjects(std::vector<std::shared_ptr<QDSwarmItem>>{items[2]}));
    EXPECT_EQ(shownItems(), std::vector<std::shared_ptr<QDSwarmItem>>{items[2]});

    // Anything else leaves the views as they are.
    cell->setObject(std::make_shared<NSObject>());
    EXPECT_EQ(shownItems(), std::vector<std::shared_ptr<QDSwarmItem>>{items[2]});
}
