// The order split screen: made by name as the buy panel makes it, its left pane (picture
// and SKU tag rows) beside the confirm-order form in both orientations, the form's
// sections and rows against the loopback gateway, and a look at both.
#include <gtest/gtest.h>

#include <algorithm>

#include "Libraries/QDCore/QDOrientation.h"
#include "Libraries/QDXScreens/Order/Screen/QDXAuctionImageCell.h"
#include "Libraries/QDXScreens/Order/Screen/QDXAuctionInfoViewController.h"
#include "Libraries/QDXScreens/Order/Screen/QDXCreateOrderAddressInfoItem.h"
#include "Libraries/QDXScreens/Order/Screen/QDXCreateOrderAuctionInfoCell.h"
#include "Libraries/QDXScreens/Order/Screen/QDXCreateOrderAuctionInfoItem.h"
#include "Libraries/QDXScreens/Order/Screen/QDXCreateOrderCheckCodeItem.h"
#include "Libraries/QDXScreens/Order/Screen/QDXCreateOrderDeliveryInfoItem.h"
#include "Libraries/QDXScreens/Order/Screen/QDXSkuCell.h"
#include "Libraries/QDXScreens/Order/QDXCreateOrderNodeItem.h"
#include "OrderScreenTestSupport.h"
#include "Platform/TableFramework/Cells/TableViewCell.h"
#include "Platform/TableFramework/Views/RemoteImageView.h"
#include "Platform/UIKit/UIApplication.h"
#include "Platform/UIKit/UILabel.h"
#include "Support/Renderer/RenderedView.h"

namespace {

using namespace order_screen_test;

// Adds nothing to OrderScreenTest, so each test gets its set-up: step panels over the main screen,
// the loopback server's picture routes, and helpers such as showOrder and tapRow.
class OrderSplitScreen : public OrderScreenTest {};

// Makes one split screen by name to check what its initializer sets. It then shows a second one
// through showOrder, which fills the fixture's split and form, to check the left pane's layout in
// landscape and then in portrait.
TEST_F(OrderSplitScreen, IsMadeByNameWithTheLeftPaneShownInBothOrientations) {
    // Points the picture at the server's /item.jpg route, which answers the bundled PNG, so the
    // image row can finish loading at the runUntil below.
    purchase->setImageUrl(server.url("/item.jpg"));
    purchase->setSkuArray({"颜色:白色", "尺码:XL", "款式:圆领"});
    // The initializer's single argument is the purchase, wrapped as an NSObject Value.
    Value args[] = {Value(std::static_pointer_cast<NSObject>(purchase))};
    // dynamic_pointer_cast gives null if the made object is not the split controller, and the
    // ASSERT below stops the test before it is used.
    auto made = std::dynamic_pointer_cast<QDXCreateOrderSplitViewController>(NSObjectCreateByNameWithInitializer(
        "QDXCreateOrderSplitViewController", "initWithCreateOrderData:", args, UIViewController::staticClass()));
    ASSERT_TRUE(made);
    EXPECT_EQ(made->createDataInfo(), purchase);
    // 172 is also the master container's width after layout, checked once the order is shown.
    EXPECT_EQ(made->splitPosition(), 172);
    EXPECT_TRUE(made->showMasterInPortrait());
    EXPECT_TRUE(made->showMasterInLandscape());
    EXPECT_EQ(made->masterViewController(), made->createOrderMasterController());
    EXPECT_EQ(made->detailViewController(), made->createOrderDetailController());
    EXPECT_EQ(made->createOrderDetailController()->createOrderInfo(), purchase);

    // From here on, split and form are the instances showOrder pushed; made is only checked for
    // what its initializer set.
    showOrder(formAnswer());
    auto master = split->createOrderMasterController();
    EXPECT_DOUBLE_EQ(split->masterContainerView()->frame().size.width, 172);
    EXPECT_FALSE(split->isToggleButtonVisible());
    EXPECT_EQ(master->dataSource(), master->infoDataSource());
    // One picture row plus one row per SKU string: 1 + 3 = 4.
    auto& rows = master->infoDataSource()->items();
    ASSERT_EQ(rows.size(), 4u);
    auto image = std::dynamic_pointer_cast<QDXAuctionImageCell>(
        master->tableView()->cellForRowAtIndexPath(NSIndexPath(0, 0)));
    ASSERT_TRUE(image);
    EXPECT_DOUBLE_EQ(master->tableView()->rectForRowAtIndexPath(NSIndexPath(0, 0)).size.height, 157);
    // A 132-point image inset 20 on each side fills the 172-wide pane: 20 + 132 + 20 = 172.
    EXPECT_EQ(image->remoteImageView()->frame(), CGRectMake(20, 20, 132, 132));
    for (int64_t row = 1; row <= 3; ++row) {
        SCOPED_TRACE(row);
        auto tag = std::dynamic_pointer_cast<QDXSkuCell>(master->tableView()->cellForRowAtIndexPath(NSIndexPath(0, row)));
        ASSERT_TRUE(tag);
        EXPECT_DOUBLE_EQ(master->tableView()->rectForRowAtIndexPath(NSIndexPath(0, row)).size.height, 36);
        // Row r shows skuArray[r - 1], because row 0 is the picture.
        EXPECT_EQ(tag->textLabel()->text(), purchase->skuArray()[size_t(row - 1)]);
        EXPECT_DOUBLE_EQ(tag->textLabel()->frame().origin.x, 26);
    }
    // Waits for the remote image so the saved rendering shows the picture and not an empty frame.
    runUntil([&] { return image->remoteImageView()->isLoaded(); });
    RenderedView(*split->view()).save("OrderSplitScreen_landscape");

    // Portrait: the pane stays beside the form.
    UIApplication::sharedApplication()->setStatusBarOrientation(UIInterfaceOrientationPortrait);
    // Rotation is driven by hand: the status bar orientation is set first, then the rotation hook
    // runs with zero duration, and the containers are laid out again directly.
    split->willAnimateRotationToInterfaceOrientationDuration(UIInterfaceOrientationPortrait, 0);
    split->layoutContainerViews();
    EXPECT_FALSE(split->isToggleButtonVisible());
    // The master stays at x 0 and the detail starts at 172, the split position, so the two panes
    // stay side by side in portrait.
    EXPECT_DOUBLE_EQ(split->masterContainerView()->frame().origin.x, 0);
    EXPECT_DOUBLE_EQ(split->detailContainerView()->frame().origin.x, 172);
}

// No SKU array is set on the purchase here, so only the picture row is left.
TEST_F(OrderSplitScreen, WithoutSkuValuesTheLeftPaneShowsOnlyThePicture) {
    showOrder(formAnswer());
    auto master = split->createOrderMasterController();
    EXPECT_EQ(master->infoDataSource()->items().size(), 1u);
    EXPECT_EQ(master->tableView()->numberOfRowsInSection(0), 1);
}

// Six sections: the head (item, address, postage), four titled node sections from promInfo,
// payInfo, ext and virtualInfo, and an untitled one for the check code.
TEST_F(OrderSplitScreen, FormShowsItemAddressPostageThenNodeSectionsAndTheCheckCode) {
    showOrder(formAnswer());
    // A single form request is expected: the first load makes exactly one gateway call.
    EXPECT_EQ(requestsOf(kFormMethod), 1u);
    auto& sections = source().items();
    ASSERT_EQ(sections.size(), 6u);
    EXPECT_EQ(source().sections(), (std::vector<std::string>{"", "服务优惠", "付款方式", "留言", "其他", ""}));

    auto auction = std::dynamic_pointer_cast<QDXCreateOrderAuctionInfoItem>(sections[0].at(0));
    ASSERT_TRUE(auction);
    EXPECT_EQ(auction->auctionTitle, "夏季新款纯棉短袖T恤 男士圆领宽松上衣");
    EXPECT_EQ(auction->auctionQuantity, "2件");
    // 100.00 plus the first postage's 10.00 gives 110.00. Neither the quantity 2 nor the
    // promotion's -5 changes the shown price.
    EXPECT_EQ(auction->auctionPrice, "\u00A5110.00");  // goods and the first postage
    auto address = std::dynamic_pointer_cast<QDXCreateOrderAddressInfoItem>(sections[0].at(1));
    ASSERT_TRUE(address);
    EXPECT_EQ(address->text(), "收货地址");
    // The name comes first; province, city and area are joined with no spaces, and a space comes
    // before the address detail.
    EXPECT_EQ(address->subtitle(), "张三 浙江省杭州市西湖区 文三路 1 号");
    auto postage = std::dynamic_pointer_cast<QDXCreateOrderDeliveryInfoItem>(sections[0].at(2));
    ASSERT_TRUE(postage);
    EXPECT_EQ(postage->text(), "快递:10.00元");
    EXPECT_EQ(postage->caption(), "运送方式:");
    // Two postages are listed, so there is a choice to make, and the row gets a disclosure
    // indicator.
    EXPECT_TRUE(postage->hasMorePostage);
    EXPECT_EQ(table().cellForRowAtIndexPath(NSIndexPath(0, 2))->accessoryType(), UITableViewCellAccessoryDisclosureIndicator);
    {
        // The postage row sets its caption and, under it, the chosen postage (drawn blue) at
        // x 20, where the other rows' texts start: nothing stands out to the left.
        auto row = table().cellForRowAtIndexPath(NSIndexPath(0, 2));
        row->layoutIfNeeded();
        EXPECT_DOUBLE_EQ(table().rectForRowAtIndexPath(NSIndexPath(0, 2)).size.height, 50);
        EXPECT_EQ(row->textLabel()->text(), "运送方式:");
        EXPECT_DOUBLE_EQ(row->textLabel()->frame().origin.x, 20);
        EXPECT_EQ(row->detailTextLabel()->text(), "快递:10.00元");
        EXPECT_DOUBLE_EQ(row->detailTextLabel()->frame().origin.x, 20);
        EXPECT_GE(row->detailTextLabel()->frame().origin.y, CGRectGetMaxY(row->textLabel()->frame()));
        RenderedView postageShot(*row);
        postageShot.save("OrderSplitScreen_postage");
        const CGRect value = row->detailTextLabel()->convertRectToView(row->detailTextLabel()->bounds(), row.get());
        // The ink is the part of the label's rectangle whose pixels are not pure white, that is,
        // where text was drawn.
        const CGRect ink = postageShot.boundsOfDiffering(value, {255, 255, 255, 255});
        ASSERT_FALSE(CGRectIsEmpty(ink));
        // bluest keeps the largest blue-minus-red value over the ink. Above 150 only a strongly
        // blue pixel can pass, not black or grey text.
        int bluest = 0;
        for (double x = ink.origin.x; x < CGRectGetMaxX(ink); ++x)
            for (double y = ink.origin.y; y < CGRectGetMaxY(ink); ++y) {
                const CGPixel p = postageShot.at(x, y);
                bluest = std::max(bluest, int(p.b) - int(p.r));
            }
        EXPECT_GT(bluest, 150) << "the chosen postage is drawn blue";
        EXPECT_NEAR(ink.origin.x, 20, 2);
        const CGRect caption = postageShot.boundsOfDiffering(
            row->textLabel()->convertRectToView(row->textLabel()->bounds(), row.get()), {255, 255, 255, 255});
        EXPECT_NEAR(ink.origin.x, caption.origin.x, 2) << "the postage starts where its caption does";
    }

    // The payment section lost its secure-pay switch; with several node sections, each
    // but the last ends without its line.
    EXPECT_EQ(sections[2].size(), 1u);
    // Sections 1 to 4 are the node sections. Only the last of them, 4, ends in the bottom style.
    for (size_t s = 1; s <= 4; ++s) {
        SCOPED_TRACE(s);
        auto last = std::dynamic_pointer_cast<QDXCreateOrderNodeItem>(sections[s].back());
        ASSERT_TRUE(last);
        EXPECT_EQ(last->style(), s < 4 ? QDTableItem::kStyleNone : QDTableItem::kStyleBottom);
    }
    auto code = std::dynamic_pointer_cast<QDXCreateOrderCheckCodeItem>(sections[5].at(0));
    ASSERT_TRUE(code);
    // The check code address is the server URL that formAnswer put in place of %CODE%.
    EXPECT_EQ(code->checkCodeUrl, codeURL());

    // Headers: 30 high with a title, none without.
    for (int64_t s = 0; s < 6; ++s) {
        SCOPED_TRACE(s);
        // Sections 1 to 4 have titles and get 30-high headers. The head (0) and the check code (5)
        // have empty titles and get none.
        EXPECT_DOUBLE_EQ(table().rectForHeaderInSection(s).size.height, s >= 1 && s <= 4 ? 30 : 0);
    }
    auto summary = std::dynamic_pointer_cast<QDXCreateOrderAuctionInfoCell>(table().cellForRowAtIndexPath(NSIndexPath(0, 0)));
    ASSERT_TRUE(summary);
    // The item summary row is 144 high, and its price label shows the same 110.00 total as the
    // item model.
    EXPECT_DOUBLE_EQ(table().rectForRowAtIndexPath(NSIndexPath(0, 0)).size.height, 144);
    EXPECT_EQ(summary->priceLabel()->text(), "\u00A5110.00");

    RenderedView shot(*form->view());
    shot.save("OrderSplitScreen_form");
}

// In "one postage" the only payment switch is securityPay, which is dropped, so no 付款方式 section is
// made. No case carries a check code, so no title list ends in an empty one.
TEST_F(OrderSplitScreen, DeliveryAndNodeSectionsFollowTheForm) {
    struct Case {
        const char* name;
        const char* form;
        size_t headRows;
        bool disclosure;
        std::vector<std::string> titles;
        std::vector<int32_t> lastStyles;  // of the node sections' last rows
    } cases[] = {
        {"no delivery choice", R"({"itemInfo":{"price":"5.5"},"promInfo":[{"type":"label","name":"满减","key":"k","value":"v"}]})",
         1, false, {"", "服务优惠"}, {QDTableItem::kStyleBottom}},
        {"one postage", R"({"itemInfo":{"price":"5"},"deliverList":[{"address":{"deliverId":"d1"},"postage":[{"desc":"平邮","price":"3"}]}],
           "payInfo":[{"type":"checkButton","key":"securityPay","value":"1"}],
           "extInfo":{"ext":[{"type":"input","key":"memo"}]}})",
         3, false, {"", "留言"}, {QDTableItem::kStyleBottom}},
        {"two node sections", R"({"itemInfo":{"price":"5"},"promInfo":[{"type":"label","key":"a","value":"1"}],
           "virtualInfo":[{"type":"label","key":"b","value":"2"}]})",
         1, false, {"", "服务优惠", "其他"}, {QDTableItem::kStyleNone, QDTableItem::kStyleBottom}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case rebuilds the fixture: a new step panel, new server routes and a fresh queue of
        // form answers. gtest's own SetUp and TearDown still run once around the loop.
        TearDown();
        SetUp();
        showOrder(formAnswer(c.form));
        auto& sections = source().items();
        ASSERT_EQ(source().sections(), c.titles);
        EXPECT_EQ(sections[0].size(), c.headRows);
        // Only a head with a postage row (3 rows) has a row 2 whose accessory can be checked.
        if (c.headRows == 3)
            EXPECT_EQ(table().cellForRowAtIndexPath(NSIndexPath(0, 2))->accessoryType(),
                      c.disclosure ? UITableViewCellAccessoryDisclosureIndicator : UITableViewCellAccessoryNone);
        // lastStyles[i] belongs to node section i + 1, because section 0 is the head.
        for (size_t i = 0; i < c.lastStyles.size(); ++i) {
            auto last = std::dynamic_pointer_cast<QDXCreateOrderNodeItem>(sections[i + 1].back());
            ASSERT_TRUE(last);
            EXPECT_EQ(last->style(), c.lastStyles[i]);
        }
    }
}

}  // namespace
