// The result list's cells: prices, service badges, post fee, mall mark and texts of
// the list row, the tiles of a grid row and their places, row heights, the pictures
// asked of the loopback picture host, a tap on a tile in a real table, and the drawn
// rows (with the fixed metrics for the checks, and once with the real fonts to look at).
#include "SearchScreenTestSupport.h"

#include <algorithm>
#include <cmath>

#include "Libraries/QDUI/Views/QDTitleTableItem.h"
#include "Libraries/QDUI/Views/RemoteImageView+QDXDefaultImage.h"
#include "Libraries/QDUI/Views/UIDeleteLineLabel.h"
#include "Libraries/QDXScreens/Search/QDItemListTableItem.h"
#include "Libraries/QDXScreens/Search/QDItemListTableViewCell.h"
#include "Libraries/QDXScreens/Search/QDItemServiceView.h"
#include "Libraries/QDXScreens/Search/QDItemTableViewItem.h"
#include "Libraries/QDXScreens/Search/QDKAPIItemSearchModel.h"
#include "Libraries/QDXScreens/Search/QDXItemSearchDataSource.h"
#include "Libraries/QDXScreens/Search/QDXItemView.h"
#include "Libraries/QDXScreens/Search/QDXMultiItemViewCell.h"
#include "Platform/Packages/LineHeightLabel/LineHeightLabel.h"
#include "Platform/TableFramework/Network/URLImageResponse.h"
#include "Platform/TableFramework/Views/RemoteImageView.h"
#include "Platform/UIKit/PangoTextMeasurer.h"
#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UIColor.h"
#include "Platform/UIKit/UIImageView.h"
#include "Platform/UIKit/UILabel.h"
#include "Platform/UIKit/UITouchInjector.h"
#include "Support/TableFramework/CellOfClassNamed.h"

using namespace search_test;

namespace {

class ItemListCells : public SearchScreenTest {
protected:
    template <class Cell>
    std::shared_ptr<Cell> makeCell(const char* className, double width, double height) {
        // Creates a cell of the named class at the given size.
        return cellOfClassNamed<Cell>(className, width, height);
    }
    // A list row showing the item, laid out.
    std::shared_ptr<QDItemListTableViewCell> listRow(const std::shared_ptr<QDWapItem>& item, double width = 932) {
        // A list row is 932 wide by default and 160 tall.
        auto cell = makeCell<QDItemListTableViewCell>("QDItemListTableViewCell", width, 160);
        rowItems.push_back(QDItemTableViewItem::itemWithItem(item));  // the cell does not keep its row item
        cell->setObject(rowItems.back());
        cell->layoutIfNeeded();
        return cell;
    }
    // A tile showing the item, laid out as in a grid row.
    static std::shared_ptr<QDXItemView> tile(const std::shared_ptr<QDWapItem>& item) {
        // A tile is 160 by 270 with a 160-point square picture, which puts the price row at 160 +
        // 66 below.
        auto view = std::make_shared<QDXItemView>(CGRectMake(0, 0, 160, 270));
        view->setImageViewSize(160);
        view->setAuction(item);
        view->refreshDisplay();
        view->layoutIfNeeded();
        return view;
    }
    static std::vector<std::string> badgeTitles(const QDItemServiceView& view) {
        // Collects the text of every label inside each badge, badge by badge, in subview order.
        std::vector<std::string> titles;
        for (const auto& badge : view.badgeViews())
            for (const auto& sub : badge->subviews())
                if (auto label = std::dynamic_pointer_cast<UILabel>(sub)) titles.push_back(label->text());
        return titles;
    }
    static std::vector<double> tileXs(const QDXMultiItemViewCell& cell) {
        // Only visible tiles are counted, so an empty place in a row drops out of the list.
        std::vector<double> xs;
        for (const auto& view : cell.itemViews())
            if (!view->isHidden()) xs.push_back(view->frame().origin.x);
        return xs;
    }
    // Keeps every row item alive for the fixture's lifetime, because the cells made by listRow
    // hold none.
    std::vector<std::shared_ptr<QDItemTableViewItem>> rowItems;
};

}  // namespace

TEST_F(ItemListCells, PricesOfTheListRowAndTheTile) {
    const struct {
        TestItem item;
        std::string listStruck, listPrice, tileStruck, tilePrice;
    } cases[] = {
        {{.price = "19.9", .priceWithRate = "9.9"}, "¥19.9", "¥9.9", "¥19.9", "¥9.9"},
        {{.price = "19.9", .priceWithRate = "9.9", .promotionPrice = "15"}, "¥19.9", "¥9.9", "¥19.9", "¥9.9"},
        {{.price = "19.9", .promotionPrice = "15"}, "¥19.9", "¥15", "¥19.9", "¥15"},
        {{.price = "19.9"}, "", "¥19.9", "", "¥19.9"},
        // The reserve price counts in the tiles only, and only when it is not the price.
        {{.price = "19.9", .reservePrice = "19.9"}, "", "¥19.9", "", "¥19.9"},
        {{.price = "19.9", .reservePrice = "29"}, "", "¥19.9", "¥29", "¥19.9"},
    };
    // The rate price wins over the promotion price, and whichever is shown strikes the plain
    // price. The reserve price is struck only in tiles, and only when it differs from the price.
    for (const auto& c : cases) {
        auto item = makeItem(c.item);
        auto row = listRow(item);
        EXPECT_EQ(row->originalPriceLabel()->text(), c.listStruck) << c.listPrice;
        EXPECT_EQ(row->priceLabel()->text(), c.listPrice);
        // The price stands right after the former price, a blank (8) apart when that shows.
        EXPECT_EQ(row->priceLabel()->frame().origin.x,
                  CGRectGetMaxX(row->originalPriceLabel()->frame()) + (c.listStruck.empty() ? 0 : 8));

        auto view = tile(item);
        EXPECT_EQ(view->originalPriceLabel()->text(), c.tileStruck) << c.tilePrice;
        EXPECT_EQ(view->priceLabel()->text(), c.tilePrice);
        EXPECT_EQ(view->originalPriceLabel()->isHidden(), c.tileStruck.empty());
        // Both centred together under the title, a blank (8) apart when the former price shows.
        const CGRect struck = view->originalPriceLabel()->frame(), price = view->priceLabel()->frame();
        const double gap = c.tileStruck.empty() ? 0 : 8;
        // The two labels are centred as one block. With an 8-point gap and widths of 50 and 40,
        // the struck label starts at floor((160 - 98) / 2) = 31.
        EXPECT_EQ(struck.origin.x, std::floor((160 - (gap + struck.size.width + price.size.width)) / 2));
        EXPECT_EQ(price.origin.x, struck.origin.x + struck.size.width + gap);
        EXPECT_EQ(price.origin.y, 160 + 66);
        EXPECT_EQ(price.size.height, 18);
    }
    // An empty text counts as none.
    auto item = makeItem({.price = "19.9", .promotionPrice = "15"});
    // The rate price is set to an empty string after the item is made, so the promotion price "15"
    // shows.
    item->setPriceWithRate(std::string());
    EXPECT_EQ(listRow(item)->priceLabel()->text(), "¥15");
}

TEST_F(ItemListCells, ServiceBadgesComeInBitOrderAfterCashOnDelivery) {
    const struct {
        std::string isCod, services;
        std::vector<std::string> titles;
        double height;
    } cases[] = {
        {"1", "5", {"货到付款", "如实描述", "7 天无条件退款"}, 72},
        {"", "31", {"如实描述", "假一赔三", "7 天无条件退款", "闪电发货", "数码30天维修"}, 120},
        {"1", "", {"货到付款"}, 24},
        {"0", "2", {"假一赔三"}, 24},
        {"0", "0", {}, 100},  // no badge: the view keeps its height
        {"", "64", {}, 100},  // bits above 4 name no service
    };
    // Cash on delivery comes first when isCod is "1". Then one badge follows per set bit, lowest
    // first. "5" sets bits 0 and 2, giving the first and third services. "31" sets bits 0 to 4,
    // giving all five. "64" sets bit 6 and gives none.
    for (const auto& c : cases) {
        auto item = makeItem({.isCod = c.isCod, .promotedService = c.services});
        auto view = QDItemServiceView::initWithItem(item);
        EXPECT_EQ(badgeTitles(*view), c.titles) << c.isCod << "/" << c.services;
        // Each badge is 24 tall: three badges make 72 and five make 120. With no badge, the view
        // keeps its initial height of 100.
        EXPECT_EQ(view->frame(), CGRectMake(0, 0, 100, c.height));
        for (size_t i = 0; i < view->badgeViews().size(); ++i) {
            const auto& badge = view->badgeViews()[i];
            EXPECT_EQ(badge->frame(), CGRectMake(0, 24.0 * double(i), 100, 24));
            auto picture = std::dynamic_pointer_cast<UIImageView>(badge->subviews().at(0));
            ASSERT_TRUE(picture && picture->image());
            // The 18-point picture is centred in the 24-point row: (24 - 18) / 2 = 3.
            EXPECT_EQ(picture->frame(), CGRectMake(0, 3, 18, 18)) << "natural size, centred in the row";
            EXPECT_EQ(badge->subviews().at(1)->frame(), CGRectMake(30, 0, 100, 24));
        }
    }
    // The pictures are the services' own.
    auto view = QDItemServiceView::initWithItem(makeItem({.isCod = "1", .promotedService = "16"}));
    auto picture = [&](size_t i) { return std::dynamic_pointer_cast<UIImageView>(view->badgeViews()[i]->subviews()[0])->image(); };
    EXPECT_EQ(picture(0), URLImageResponse::cachedImageForURL("bundle://auction_icon_cod.png"));
    EXPECT_EQ(picture(1), URLImageResponse::cachedImageForURL("bundle://auction_icon_30days_repair.png"));
    // The same item again changes nothing; another rebuilds.
    auto before = view->badgeViews();
    // Setting the same item again keeps the same badge view objects. A different item rebuilds
    // them and shrinks the view to one 24-point badge.
    view->setItem(view->item());
    EXPECT_EQ(view->badgeViews(), before);
    view->setItem(makeItem({.promotedService = "1"}));
    EXPECT_EQ(badgeTitles(*view), std::vector<std::string>{"如实描述"});
    EXPECT_EQ(view->frame().size.height, 24);
}

TEST_F(ItemListCells, TheListRowsTextsAndMallMark) {
    const struct {
        std::string postFee, isB2c, postFeeText;
        bool mall;
    } cases[] = {
        {"0.00", "1", "运费: 卖家承担运费", true},
        {"10.00", "0", "运费: 10.00", false},
        {"", "", "运费: 卖家承担运费", false},
        {"免运费", "true", "运费: 卖家承担运费", false},  // no number above 0
    };
    // The fee amount shows only for a number above 0. "0.00", an empty text and a non-number all
    // show the seller-pays text. The mall mark shows for isB2c "1" only, not for "true".
    for (const auto& c : cases) {
        auto row = listRow(makeItem({.title = "夏季新款连衣裙", .postFee = c.postFee, .isB2c = c.isB2c, .sold = "128"}));
        EXPECT_EQ(row->postFeeLabel()->text(), c.postFeeText);
        EXPECT_EQ(!row->mallMarkView()->isHidden(), c.mall) << c.isB2c;
        EXPECT_EQ(row->titleLabel()->text(), "夏季新款连衣裙");
        EXPECT_EQ(row->soldOutLabel()->text(), "最近售出:128件");
        EXPECT_EQ(row->locationLabel()->text(), "所在地: 浙江 杭州");
    }
    auto row = listRow(makeItem({}));
    // The title gets a 24-point line height and two lines, 48 in all, which matches the title
    // frame's height in the orientation test.
    EXPECT_EQ(row->titleLabel()->lineHeight(), 24);
    EXPECT_EQ(row->titleLabel()->numberOfLines(), 2);
    EXPECT_EQ(row->mallMarkView()->frame(), CGRectMake(170, 93, 16, 16));
    EXPECT_EQ(row->pictureView()->frame(), CGRectMake(20, 15, 130, 130));
    // With no picture URL, the 130-point default image is shown.
    EXPECT_EQ(row->pictureView()->image(), UIImage::imageNamed(RemoteImageViewQDXDefaultImage::kQDXSysDefaultImage130Name));
}

TEST_F(ItemListCells, TheListRowsColumnsFollowTheRootOrientation) {
    const struct {
        UIInterfaceOrientation orientation;
        double width, titleWidth, column;
    } cases[] = {
        {UIInterfaceOrientationLandscapeLeft, 932, 224, 534},
        {UIInterfaceOrientationPortrait, 676, 150, 374},
    };
    // A root view controller is set so the orientation set below applies to the rows built in the
    // loop.
    QDOrientation::setRootViewController(std::make_shared<UIViewController>());
    for (const auto& c : cases) {
        setOrientation(c.orientation);
        auto row = listRow(makeItem({.price = "19.9", .promotionPrice = "15"}), c.width);
        EXPECT_EQ(row->titleWidth(), c.titleWidth);
        EXPECT_EQ(row->titleLabel()->frame(), CGRectMake(170, 15, c.titleWidth, 48));
        EXPECT_EQ(row->originalPriceLabel()->frame().origin, CGPointMake(c.column, 15));
        EXPECT_EQ(row->priceLabel()->frame().origin.y, 15);
        EXPECT_EQ(row->postFeeLabel()->frame(), CGRectMake(c.column, 39, 200, 24));
        EXPECT_EQ(row->locationLabel()->frame(), CGRectMake(c.column, 63, 200, 24));
        // The service image sits 150 points in from the row's right edge: 932 - 150 = 782 in
        // landscape.
        EXPECT_EQ(row->serviceImage()->frame().origin, CGPointMake(c.width - 150, 15));
    }
}

TEST_F(ItemListCells, AShortGridRowKeepsThePlacesOfAFullRow) {
    const struct {
        double width;
        size_t items;
        uint32_t perLine;
        std::vector<double> xs;
    } cases[] = {
        {1024, 5, 5, {20, 226, 432, 638, 844}},  // (984 - 800) / 4 = 46 apart
        {1024, 3, 5, {20, 226, 432}},
        {768, 3, 3, {20, 304, 588}},  // (728 - 480) / 2 = 124 apart
        {768, 1, 3, {20}},
        {1024, 1, 1, {20}},
    };
    // Places follow the per-line count, not the item count. For example, with 5 per line at width
    // 1024, the spare width is 1024 - 40 - 800 = 184. That leaves 46 between tiles, a step of 206
    // points, so three items still sit at 20, 226 and 432.
    for (const auto& c : cases) {
        auto cell = makeCell<QDXMultiItemViewCell>("QDXMultiItemViewCell", c.width, 270);
        auto row = QDItemListTableItem::itemWithItems(numberedItems(c.items));
        row->setNumberOfItems(c.perLine);
        cell->setObject(row);
        cell->layoutIfNeeded();
        EXPECT_EQ(tileXs(*cell), c.xs) << c.items << " of " << c.perLine;
        for (size_t i = 0; i < cell->itemViews().size(); ++i) {
            EXPECT_EQ(cell->itemViews()[i]->frame().size, CGSizeMake(160, 270));
            // Each tile has a button with its frame, which takes the tap for that tile.
            EXPECT_EQ(cell->buttons()[i]->frame(), cell->itemViews()[i]->frame()) << "the button covers its tile";
        }
    }
    // A null item leaves its place empty; the same row again keeps the tiles.
    auto cell = makeCell<QDXMultiItemViewCell>("QDXMultiItemViewCell", 1024, 270);
    auto items = numberedItems(3);
    // A null item at index 1 hides the tile at that place, so the visible tiles stand at the first
    // and third places, 20 and 432.
    items[1] = nullptr;
    auto row = QDItemListTableItem::itemWithItems(items);
    row->setNumberOfItems(5);
    cell->setObject(row);
    cell->layoutIfNeeded();
    EXPECT_EQ(tileXs(*cell), (std::vector<double>{20, 432}));
    auto tiles = cell->itemViews();
    // Setting the same row again keeps the same tile view objects.
    cell->setObject(row);
    EXPECT_EQ(cell->itemViews(), tiles);
    EXPECT_EQ(cell->selectionStyle(), UITableViewCellSelectionStyleNone);
}

TEST_F(ItemListCells, RowHeights) {
    const struct {
        const char* cell;
        double height;
    } cases[] = {
        {"QDXMultiItemViewCell", 270},    {"QDItemListTableViewCell", 160}, {"QDSearchSuggestItemCell", 30},
        {"QDXSearchHistoryCell", 30},     {"QDXHotSearchCell", 30},         {"QDRightSwitchCell", 46},
        {"QDRightTwoInputCell", 46},      {"QDSectionCategoryCell", 46},
    };
    // Each height is asked of the cell class alone, with a null object and a null table.
    for (const auto& c : cases)
        EXPECT_EQ(TableViewCell::rowHeightForObjectOfCellClass(NSClassFromString(c.cell), nullptr, nullptr), c.height)
            << c.cell;
}

TEST_F(ItemListCells, PicturesAreAskedAsSquaresOfTheRowsSize) {
    // The list row's picture view is 130 points square, yet its picture is asked with a 160x160
    // suffix. The grid's size comes from setImageSize(80).
    auto row = listRow(makeItem({.picture = server.url("/pic/7.jpg")}));
    auto grid = makeCell<QDXMultiItemViewCell>("QDXMultiItemViewCell", 1024, 270);
    auto gridRow = QDItemListTableItem::itemWithItems({makeItem({.picture = server.url("/pic/8.jpg")})});
    gridRow->setImageSize(80);
    gridRow->setNumberOfItems(5);
    grid->setObject(gridRow);
    grid->layoutIfNeeded();
    auto noPicture = listRow(makeItem({}));
    ASSERT_TRUE(runUntil([&] { return row->pictureView()->isLoaded() && grid->itemViews()[0]->imageView()->isLoaded(); }));
    EXPECT_EQ(row->pictureView()->urlPath(), server.url("/pic/7.jpg_160x160.jpg"));
    EXPECT_EQ(grid->itemViews()[0]->imageView()->urlPath(), server.url("/pic/8.jpg_80x80.jpg"));
    {
        // The two pictures load side by side: either may reach the server first.
        std::lock_guard<std::mutex> lock(pictureMutex);
        auto asked = picturePaths;
        std::sort(asked.begin(), asked.end());
        EXPECT_EQ(asked, (std::vector<std::string>{"/pic/7.jpg_160x160.jpg", "/pic/8.jpg_80x80.jpg"}));
    }
    // An item without a picture leaves the URL path empty.
    EXPECT_EQ(noPicture->pictureView()->urlPath(), "");
    RenderedView shot(*row);
    // (85, 80) lies inside the picture frame (20 to 150 across, 15 to 145 down), so it shows the
    // picture host's colour.
    EXPECT_TRUE(pixelNear(shot.at(85, 80), kPictureHostColour)) << "the picture fills its square";

    // A reused grid row clears its pictures and fills them again, for the same row too.
    grid->prepareForReuse();
    EXPECT_FALSE(grid->itemViews()[0]->imageView()->isLoaded());
    grid->setObject(gridRow);
    ASSERT_TRUE(runUntil([&] { return grid->itemViews()[0]->imageView()->isLoaded(); }));
    row->prepareForReuse();
    EXPECT_FALSE(row->pictureView()->isLoaded());
}

TEST_F(ItemListCells, ATapOnATileSelectsItsItemOnTheListScreen) {
    // The search answer holds three items, which appear as the tiles of the first grid row on the
    // list screen.
    serveInTurn("/search.htm", {R"({"totalResults":"3","itemsArray":[{"item_id":"100","title":"甲","price":"1"},)"
                                R"({"item_id":"101","title":"乙","price":"2"},{"item_id":"102","title":"丙","price":"3"}]})"});
    auto model = std::make_shared<QDKAPIItemSearchModel>();
    model->searchRequest()->setKeyword(std::string("宝贝"));
    auto source = std::make_shared<QDXItemSearchDataSource>();
    source->setModel(model);
    auto screen = showLoaded(source);
    ASSERT_TRUE(screen);
    auto cell = std::dynamic_pointer_cast<QDXMultiItemViewCell>(
        screen->tableView()->cellForRowAtIndexPath(NSIndexPath::indexPathForRowInSection(0, 0)));
    ASSERT_TRUE(cell);
    ASSERT_EQ(cell->buttons().size(), 3u);
    // Tapping the second tile's button hands the screen the model's second item.
    ASSERT_TRUE(UITouchInjector::tap(cell->buttons()[1]));
    ASSERT_EQ(screen->selected.size(), 1u);
    EXPECT_EQ(screen->selected[0], model->itemList()[1]);
    ASSERT_TRUE(UITouchInjector::tap(cell->buttons()[2]));
    ASSERT_EQ(screen->selected.size(), 2u);
    EXPECT_EQ(screen->selected[1]->item_id, std::optional<std::string>("102"));

    // A screen that does not answer the selector gets nothing (and nothing breaks).
    auto plain = std::make_shared<QDTableViewController>();
    plain->setDataSource(source);
    window->setRootViewController(plain);
    window->layoutIfNeeded();
    plain->tableView()->layoutIfNeeded();
    auto other = std::dynamic_pointer_cast<QDXMultiItemViewCell>(
        plain->tableView()->cellForRowAtIndexPath(NSIndexPath::indexPathForRowInSection(0, 0)));
    ASSERT_TRUE(other);
    EXPECT_TRUE(UITouchInjector::tap(other->buttons()[0]));
    EXPECT_EQ(screen->selected.size(), 2u);
}

TEST_F(ItemListCells, AHighlightedListRowIsCoveredByAShade) {
    auto row = listRow(makeItem({}));
    RenderedView before(*row);
    // The sample point lies in the row's blank area, to the right of the texts.
    const CGPixel plain = before.at(300, 140);
    row->setHighlighted(true);
    ASSERT_TRUE(row->highlightCover());
    RenderedView shaded(*row);
    const CGPixel dark = shaded.at(300, 140);
    EXPECT_LT(dark.r, plain.r);
    // The shade lowers red to about 90 percent of the plain value, within 3.
    EXPECT_NEAR(dark.r, plain.r * 0.9, 3);
    row->setHighlighted(false);
    EXPECT_FALSE(row->highlightCover());
    // Taking the highlight away removes the cover, and the pixel returns to its plain colour.
    EXPECT_TRUE(pixelNear(RenderedView(*row).at(300, 140), plain));
}

TEST_F(ItemListCells, TheRowsWithTheRealFonts) {
    // To look at: the real fonts measure differently from the fixed metrics.
    TextMeasurer::setShared(std::make_shared<PangoTextMeasurer>());
    auto row = listRow(makeItem({.title = "2013夏季新款韩版修身显瘦雪纺连衣裙 女装 短袖 大码", .price = "199.00",
                                 .promotionPrice = "89.00", .postFee = "10.00", .isCod = "1",
                                 .promotedService = "5", .isB2c = "1", .sold = "1286", .picture = server.url("/pic/1.jpg")}));
    auto grid = makeCell<QDXMultiItemViewCell>("QDXMultiItemViewCell", 1024, 270);
    auto gridRow = QDItemListTableItem::itemWithItems(
        {makeItem({.title = "2013夏季新款韩版修身显瘦雪纺连衣裙", .price = "199.00", .reservePrice = "259.00"}),
         makeItem({.title = "真皮男士商务皮带", .price = "68.00", .priceWithRate = "39.90"}),
         makeItem({.title = "短款", .price = "9.90", .picture = server.url("/pic/2.jpg")})});
    gridRow->setNumberOfItems(5);
    grid->setObject(gridRow);
    grid->setBackgroundColor(UIColor::whiteColor());
    row->setBackgroundColor(UIColor::whiteColor());
    grid->layoutIfNeeded();
    // The two pictures are awaited so that both appear in the saved shots.
    ASSERT_TRUE(runUntil([&] { return row->pictureView()->isLoaded() && grid->itemViews()[2]->imageView()->isLoaded(); }));
    RenderedView listShot(*row);
    listShot.save("ItemListCells_listRow");
    // The struck price and the price keep a blank between them ("¥199.00 ¥89.00", never
    // "¥199.00¥89.00"): no ink in the columns between the struck label's end and the price's
    // first glyph, for at least 6 points.
    auto blankBetween = [](const RenderedView& shot, const CGRect& struck, const CGRect& sale) {
        // Both labels must hold some ink before their gap is measured.
        EXPECT_GT(shot.countDiffering(struck, {255, 255, 255, 255}), 10);
        EXPECT_GT(shot.countDiffering(sale, {255, 255, 255, 255}), 10);
        const CGPixel white{255, 255, 255, 255};
        auto inked = [&](int x) {
            return shot.countDiffering(CGRectMake(x, struck.origin.y, 1, struck.size.height), white, 40) > 0;
        };
        // Scans left from the struck label's right edge for its last inked column, and right from
        // the price label's left edge for its first. The result counts the blank columns between
        // them: ink ending at 100 and starting at 108 gives 108 - 100 - 1 = 7.
        int lastStruckInk = int(CGRectGetMaxX(struck)) - 1;
        while (lastStruckInk > struck.origin.x && !inked(lastStruckInk)) --lastStruckInk;
        int firstPriceInk = int(sale.origin.x);
        while (firstPriceInk < CGRectGetMaxX(sale) && !inked(firstPriceInk)) ++firstPriceInk;
        return firstPriceInk - lastStruckInk - 1;
    };
    EXPECT_GE(blankBetween(listShot, row->originalPriceLabel()->frame(), row->priceLabel()->frame()), 6);
    RenderedView shot(*grid);
    shot.save("ItemListCells_gridRow");
    // The former price is struck through and the price follows it in orange.
    auto tileView = grid->itemViews()[0];
    // The price frame is turned into grid coordinates, because the shot is of the whole grid row.
    const CGRect price = tileView->convertRectToView(tileView->priceLabel()->frame(), grid.get());
    EXPECT_GT(shot.countDiffering(price, {255, 255, 255, 255}), 10);
    auto inGrid = [&](const std::shared_ptr<UILabel>& label) { return label->convertRectToView(label->bounds(), grid.get()); };
    // The tile's labels are measured in grid coordinates, the same way as the list row's.
    EXPECT_GE(blankBetween(shot, inGrid(tileView->originalPriceLabel()), inGrid(tileView->priceLabel())), 6);
    TextMeasurer::setShared(std::make_shared<FixedMetricTextMeasurer>());
}
