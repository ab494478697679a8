// The browsing history tiles on the screen: pictures asked of the loopback server with
// the size suffix, captions (promotion, price, shop title), the press mask, opening the
// shop screen or the item-detail home (stand-ins registered under their names), a touch
// that turns into a table scroll, records that open nothing, and the screens missing.
#include "BrowsingHistoryScreenTestSupport.h"
#include "Platform/Runtime/ClassRegistryTesting.h"
#include "Platform/Storage/NSUserDefaults.h"
#include "Platform/UIKit/UIColor.h"
#include "Platform/UIKit/UITouch.h"
#include "Platform/UIKit/UITouchInjector.h"
#include "Support/Renderer/RenderedView.h"

using namespace browsing_history_test;

namespace {

// Stand-ins for the shop screen and the item-detail home of other parts, reached by name.
class QDShopSplitViewController : public UIViewController {
    // Registered under this class name, so the history screen can make it by name. The two setters
    // keep whatever the screen passes through the registered selectors.
    QD_CLASS(QDShopSplitViewController, UIViewController)
public:
    // Hold what the screen passed in, so the test can compare them with the seller and shop of the
    // tapped record.
    Value sellerId, shopId;
    void setSellerId(const Value& value) { sellerId = value; }
    void setShopId(const Value& value) { shopId = value; }
};

class QDXItemDetailHomeController : public UIViewController {
    QD_CLASS(QDXItemDetailHomeController, UIViewController)
public:
    std::string itemId;
    // Keeps the item id the screen passed, so the test can check which record was opened.
    static std::shared_ptr<QDXItemDetailHomeController> initWithItemId(const std::string& itemId) {
        auto home = std::make_shared<QDXItemDetailHomeController>();
        home->itemId = itemId;
        return home;
    }
    // Answered by the definition below with a wrapper. This lets the test tell that the screen
    // pushed the wrapped home rather than the home itself.
    static std::shared_ptr<UIViewController> wrappedViewController(const std::shared_ptr<UIViewController>& controller);
};

// What wrappedViewController: answers: the home inside.
class HistoryTestWrappedHome : public UIViewController {
    QD_CLASS(HistoryTestWrappedHome, UIViewController)
public:
    // The controller that was handed to wrappedViewController:, kept for the test to unwrap.
    std::shared_ptr<UIViewController> home;
};

std::shared_ptr<UIViewController> QDXItemDetailHomeController::wrappedViewController(
    const std::shared_ptr<UIViewController>& controller) {
    auto wrapper = std::make_shared<HistoryTestWrappedHome>();
    wrapper->home = controller;
    return wrapper;
}

class BrowsingHistoryTiles : public BrowsingHistoryScreenTest {
protected:
    // The controller pushed above the history, once the push has ended.
    std::shared_ptr<UIViewController> pushed() {
        // Waits 0.4 seconds so the push animation ends and the stack holds the new controller. A
        // stack of one means only the history is shown, which answers nullptr.
        advance(0.4);
        const auto& stack = navigation->viewControllers();
        return stack.size() > 1 ? stack.back() : nullptr;
    }
    bool masked(const std::shared_ptr<QDBrowsingHistoryItemView>& tile) {
        // A mask that still exists but is no longer inside the image view counts as unmasked. So
        // both a removed mask and a never-made mask answer false.
        return tile->mask() && tile->mask()->superview() == tile->imageView();
    }
    CGPoint windowPointOf(const std::shared_ptr<QDBrowsingHistoryItemView>& tile) {
        // The point (67, 67) is the middle of the 134 by 134 picture at the tile's top, so touches
        // land on the picture.
        return tile->convertPointToView(CGPointMake(67, 67), window.get());
    }
    static std::string caption(const std::shared_ptr<QDBrowsingHistoryItemView>& tile) {
        auto label = tile->captionLabel();
        // Tiles whose record has no caption have no label. "(none)" lets the assertions compare
        // them as text.
        return label ? label->text() : "(none)";
    }
};

}  // namespace

// These are the selectors the screen calls after making the shop screen by its class name. A shop
// tile's tap reaches the setters only through them.
QD_REGISTER_CLASS(QDShopSplitViewController, b) {
    b.selector("setSellerId:", &QDShopSplitViewController::setSellerId);
    b.selector("setShopId:", &QDShopSplitViewController::setShopId);
}
QD_REGISTER_CLASS(QDXItemDetailHomeController, b) {
    // Registers the initializer and class method the screen calls by name. An item tile's tap then
    // yields a HistoryTestWrappedHome around a QDXItemDetailHomeController.
    b.initializer("initWithItemId:", &QDXItemDetailHomeController::initWithItemId);
    b.classSelector("wrappedViewController:", &QDXItemDetailHomeController::wrappedViewController);
}
// Needs no selectors: it is only made by wrappedViewController:, from C++.
QD_IMPLEMENT_CLASS(HistoryTestWrappedHome)

TEST_F(BrowsingHistoryTiles, TilesLoadTheSizedPictureAndShowTheirCaption) {
    // The empty promotion makes this tile fall back to its price range. The next record has a
    // promotion of 59.00, which wins over its price of 99.00.
    QDXBrowsingHistoryHelper::addAuctionItemWithNumIdPricePromotionPricePicURL("10", "50.00~80.00", "",
                                                                               server.url("/a.jpg"));
    QDXBrowsingHistoryHelper::addAuctionItemWithNumIdPricePromotionPricePicURL("11", "99.00", "59.00",
                                                                               server.url("/b.jpg"));
    QDXBrowsingHistoryHelper::addShopItemWithSellerIdTitlePicURLShopId("7", "好店铺", server.url("/c.jpg"), "70");
    showHistory();
    // Tiles come newest record first. items[0] is record 11 with b.jpg and items[1] is record 10
    // with a.jpg, as the captions and URLs below show.
    auto items = tilesAt(0, 1);
    auto shops = tilesAt(1, 1);
    ASSERT_EQ(items.size(), 2u);
    ASSERT_EQ(shops.size(), 1u);
    EXPECT_EQ(caption(items[0]), "59.00") << "the promotion";
    EXPECT_EQ(caption(items[1]), "50.00~80.00") << "no promotion: the price";
    EXPECT_EQ(caption(shops[0]), "好店铺");
    auto label = items[0]->captionLabel();
    EXPECT_EQ(label->frame(), CGRectMake(0, 0, 134, 49));
    EXPECT_EQ(label->textAlignment(), UITextAlignmentCenter);
    // The tile is the 134 picture above the 49-point info strip, so it is 134 + 49 = 183 high. The
    // caption fills that strip.
    EXPECT_EQ(items[0]->frame().size, CGSizeMake(134, 183));
    EXPECT_EQ(items[0]->imageView()->frame(), CGRectMake(0, 0, 134, 134));
    EXPECT_EQ(items[0]->infoView()->frame(), CGRectMake(0, 134, 134, 49));
    // The stored URL gets "_160x160.jpg" appended before it is asked of the server.
    EXPECT_EQ(items[0]->imageView()->urlPath(), server.url("/b.jpg_160x160.jpg"));
    EXPECT_EQ(shops[0]->imageView()->urlPath(), server.url("/c.jpg_160x160.jpg"));

    ASSERT_TRUE(runUntil([&] {
        return items[0]->imageView()->isLoaded() && items[1]->imageView()->isLoaded() && shops[0]->imageView()->isLoaded();
    }));
    std::vector<std::string> paths;
    for (const auto& request : server.requests()) paths.push_back(request.target);
    // Sorted because the three pictures may load in any order. The exact list also shows that each
    // picture was asked once, and only in its sized form.
    std::sort(paths.begin(), paths.end());
    EXPECT_EQ(paths, (std::vector<std::string>{"/a.jpg_160x160.jpg", "/b.jpg_160x160.jpg", "/c.jpg_160x160.jpg"}));

    RenderedView shot(*screen->view());
    shot.save("BrowsingHistoryTiles_itemsAndShops");
    const CGRect picture = items[0]->imageView()->convertRectToView(items[0]->imageView()->bounds(), screen->view().get());
    // The served picture's colour shows at the picture's centre, within 6 per channel.
    EXPECT_TRUE(pixelNear(shot.at(picture.origin.x + 67, picture.origin.y + 67), kHistoryPictureRed, 6));
    const CGRect captionBox = label->convertRectToView(label->bounds(), screen->view().get());
    // More than 20 pixels of the caption box must differ from the colour of its top-left corner;
    // the test takes this as the drawn text.
    EXPECT_GT(shot.countDiffering(captionBox, shot.at(captionBox.origin.x + 1, captionBox.origin.y + 1)), 20)
        << "the caption's text";

    // A touch darkens the picture (black at 0.1 over it) until the finger lifts.
    auto touch = UITouchInjector::touchDown(window, windowPointOf(items[0]));
    ASSERT_TRUE(masked(items[0]));
    // The mask covers the whole picture but not the caption strip.
    EXPECT_EQ(items[0]->mask()->frame(), CGRectMake(0, 0, 134, 134));
    RenderedView pressed(*screen->view());
    pressed.save("BrowsingHistoryTiles_pressed");
    const CGPixel darker{198, 36, 36, 255};  // red under black at 0.1
    EXPECT_TRUE(pixelNear(pressed.at(picture.origin.x + 67, picture.origin.y + 67), darker, 6));
    UITouchInjector::touchUp(touch, windowPointOf(items[0]));
    // Lifting the finger also removes the mask.
    EXPECT_FALSE(masked(items[0]));
}

TEST_F(BrowsingHistoryTiles, LiftingTheFingerOpensTheShopOrTheItemWithStyleFive) {
    addItems(1);
    addShops(1);
    showHistory();
    // tilesAt(1, 1) are the shop tiles and tilesAt(0, 1) are the item tiles, as the first test
    // shows.
    ASSERT_TRUE(UITouchInjector::tap(tilesAt(1, 1).front()));
    auto shop = std::dynamic_pointer_cast<QDShopSplitViewController>(pushed());
    ASSERT_TRUE(shop) << "the shop screen, made by name";
    // addShops(1) stored seller1 with shop 1, and the screen passes both on.
    EXPECT_EQ(shop->sellerId, Value("seller1"));
    EXPECT_EQ(shop->shopId, Value("1"));
    // Both screens are pushed with transition style 5.
    EXPECT_EQ(navigation->pushedTransitionStyles().back(), 5);
    // A tap that opens a screen does not leave the picture darkened.
    EXPECT_FALSE(masked(tilesAt(1, 1).front()));
    // Popped and waited for, so the next pushed() sees only what the item tap adds.
    navigation->popViewController();
    advance(0.4);
    ASSERT_EQ(navigation->viewControllers().size(), 1u);

    ASSERT_TRUE(UITouchInjector::tap(tilesAt(0, 1).front()));
    // What is pushed is the wrapper, which holds the home made with the record's numId.
    auto wrapped = std::dynamic_pointer_cast<HistoryTestWrappedHome>(pushed());
    ASSERT_TRUE(wrapped) << "the item-detail home, wrapped by its class";
    auto home = std::dynamic_pointer_cast<QDXItemDetailHomeController>(wrapped->home);
    ASSERT_TRUE(home);
    EXPECT_EQ(home->itemId, "1");
    EXPECT_EQ(navigation->pushedTransitionStyles().back(), 5);
}

TEST_F(BrowsingHistoryTiles, ATouchThatTurnsIntoAScrollOpensNothing) {
    // 18 items and 18 shops make the content taller than the table. The next assertion checks this
    // before the test relies on a scroll.
    addItems(18);
    addShops(18);
    showHistory();
    ASSERT_GT(table()->contentSize().height, table()->bounds().size.height) << "the table can scroll";
    auto tile = tilesAt(0, 1).front();
    const CGPoint start = windowPointOf(tile);
    auto touch = UITouchInjector::touchDown(window, start);
    ASSERT_TRUE(masked(tile));
    // Upwards on the screen: the window's space is portrait, the screen's landscape.
    const CGPoint screenStart = screen->view()->convertPointFromView(start, window.get());
    // Five moves of 30 points, 0.02 seconds apart, carry the finger 150 points up the screen. Each
    // target is mapped back into window space for the injector.
    for (int step = 1; step <= 5; ++step) {
        advance(0.02);
        UITouchInjector::touchMove(
            touch, screen->view()->convertPointToView(CGPointMake(screenStart.x, screenStart.y - 30 * step), window.get()));
    }
    // The table took the touch over, which lifts the press mask before any tap could fire.
    EXPECT_FALSE(masked(tile)) << "the scroll cancelled the touch";
    UITouchInjector::touchUp(touch, screen->view()->convertPointToView(CGPointMake(screenStart.x, screenStart.y - 150),
                                                                       window.get()));
    // One second lets the scroll settle before the offset is read.
    advance(1);
    EXPECT_GT(table()->contentOffset().y, 0) << "the table scrolled";
    EXPECT_EQ(navigation->viewControllers().size(), 1u) << "nothing opened";
}

TEST_F(BrowsingHistoryTiles, RecordsWithoutAScreenToOpenOpenNothing) {
    // An item record without numId, one of an unknown type (no caption), and a shop.
    auto defaults = NSUserDefaults::standardUserDefaults();
    // Written straight into the defaults under the history key, bypassing the helper, so that
    // records lacking fields can be stored.
    defaults->setObjectForKey(
        Value::array({Value::dictionary({{"price", Value("1.00")}, {"pic", Value(server.url("/x.jpg"))}, {"type", Value("auction")}}),
                      Value::dictionary({{"numId", Value("5")}, {"pic", Value("")}, {"type", Value("other")}})}),
        QDXBrowsingHistoryHelper::kAuctionHistoryKey);
    addShops(1);
    showHistory();
    auto tiles = tilesAt(0, 1);
    ASSERT_EQ(tiles.size(), 2u);
    // The record without numId still shows its price.
    EXPECT_EQ(caption(tiles[0]), "1.00");
    EXPECT_EQ(caption(tiles[1]), "(none)");
    // An empty pic yields no URL at all, not an empty URL with the size suffix.
    EXPECT_EQ(tiles[1]->imageView()->urlPath(), "") << "no picture asked without one";
    ASSERT_TRUE(UITouchInjector::tap(tiles[0]));
    EXPECT_EQ(pushed(), nullptr) << "an item without numId";

    // Without the other parts' screens registered, a tap opens nothing.
    ClassRegistryTesting::removeClassNamed("QDShopSplitViewController");
    ClassRegistryTesting::removeClassNamed("QDXItemDetailHomeController");
    // Once the classes are gone, neither tap may open anything; the single pushed() below covers
    // both taps.
    ASSERT_TRUE(UITouchInjector::tap(tilesAt(1, 1).front()));
    ASSERT_TRUE(UITouchInjector::tap(tiles[1]));
    EXPECT_EQ(pushed(), nullptr);
    // The registry outlives this test, so the two classes are put back for the tests that follow.
    ClassRegistry::add(QDShopSplitViewController::staticClass());
    ClassRegistry::add(QDXItemDetailHomeController::staticClass());
}

TEST_F(BrowsingHistoryTiles, AReusedRowGivesItsTilesTheNewRecords) {
    addItems(7);
    showHistory();
    // Seven records give six tiles in the first row, since only six fit one line.
    auto cell = std::dynamic_pointer_cast<QDXBrowsingHistoryTableViewCell>(cellAt(0, 1));
    ASSERT_TRUE(cell);
    auto first = tilesAt(0, 1);
    ASSERT_EQ(first.size(), 6u);
    // prepareForReuse resets every picture to its default image but keeps the tiles themselves.
    cell->prepareForReuse();
    for (const auto& tile : first) EXPECT_EQ(tile->imageView()->image(), tile->imageView()->defaultImage());
    // Fewer records: the surplus tiles go, the kept ones show the new records.
    Array two{QDXBrowsingHistoryHelper::auctionArray()[5], QDXBrowsingHistoryHelper::auctionArray()[6]};
    cell->configContentViewWithArray(two);
    cell->contentItemView()->layoutIfNeeded();
    ASSERT_EQ(cell->contentItemView()->subviews().size(), 2u);
    // The first tile object is kept and given the new record rather than rebuilt.
    EXPECT_EQ(cell->contentItemView()->subviews()[0], first[0]);
    // Index 5 of the stored array carries numId 2.
    EXPECT_EQ(first[0]->infoDictionary()["numId"], Value("2"));
    // The second kept tile now shows the caption of the record at index 6.
    EXPECT_EQ(caption(first[1]), "1.00");
    // More again: new tiles are appended.
    cell->configContentViewWithArray(*QDXBrowsingHistoryHelper::auctionArray().arrayPtr());
    // Before layout all seven tiles are subviews. Layout then drops the one that does not fit.
    EXPECT_EQ(cell->contentItemView()->subviews().size(), 7u);
    cell->contentItemView()->layoutIfNeeded();
    EXPECT_EQ(cell->contentItemView()->subviews().size(), 6u) << "a seventh tile does not fit the line";
}
