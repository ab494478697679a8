// The detail header, the summary cell, the tip cell and the SPU cell on real views in a
// window: texts and prices, the action buttons and their taps, the summary rows in
// order with the seckill and group-buying countdowns from a pinned server time, the
// buy button, the picture sizes asked of the loopback server, the photo browser a tap
// opens, the cells' heights, and rendered rows.
#include "ItemSummaryTestSupport.h"

#include "Libraries/QDShell/QDXVozContainerHelper.h"
#include "Libraries/QDUI/Views/UIDeleteLineLabel.h"
#include "Libraries/QDXScreens/Account/QDUserCreditView.h"
#include "Libraries/QDXScreens/ItemDetail/QDKapiItemDetailSpuCell.h"
#include "Libraries/QDXScreens/ItemDetail/QDKapiItemServiceIconView.h"
#include "Libraries/QDXScreens/ItemDetail/QDXItemDetailHeaderView.h"
#include "Libraries/QDXScreens/ItemDetail/QDXItemDetailSummaryCell.h"
#include "Libraries/QDXScreens/ItemDetail/QDXItemDetailTipCell.h"
#include "Platform/Foundation/NSDateFormatter.h"
#include "Platform/Foundation/NSTimeZone.h"
#include "Platform/TableFramework/Network/URLImageResponse.h"
#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UIColor.h"
#include "Platform/UIKit/UIImageView.h"
#include "Platform/UIKit/UILabel.h"
#include "Platform/UIKit/UIApplication.h"
#include "Platform/UIKit/UIBarButtonItem.h"
#include "Platform/UIKit/UINavigationBar.h"
#include "Platform/UIKit/UINavigationController.h"
#include "Platform/UIKit/UINavigationItem.h"
#include "Platform/UIKit/UITouchInjector.h"

// The main screen as the helper knows it, by class name.
class QDXMainViewController : public UIViewController {
    QD_CLASS(QDXMainViewController, UIViewController)
};
// The implementation macro pairs with the QD_CLASS declaration above. The picture test installs an
// instance as the window's root and as the helper's main view controller.
QD_IMPLEMENT_CLASS(QDXMainViewController)

using namespace item_summary_test;

namespace {

// What the header told its delegate.
class SummaryHeaderRecorder : public NSObject, public QDXItemDetailHeaderViewDelegate {
    QD_CLASS(SummaryHeaderRecorder, NSObject)
public:
    // Appends each reported action type in call order, so a test can compare the whole sequence,
    // order included, with the buttons it tapped.
    void itemDetailHeaderViewActionWithType(QDXItemDetailHeaderView*, int type) override { types.push_back(type); }
    // Stays empty until the header is given this recorder as its delegate.
    std::vector<int> types;
};
QD_IMPLEMENT_CLASS(SummaryHeaderRecorder)

const CGPixel kSummaryWhite{255, 255, 255, 255};

// Each test gets one 700 by 100 header and one recorder. show() must run before any frame or pixel
// check reads the header.
class DetailHeader : public ItemSummaryViewsTest {
protected:
    std::shared_ptr<QDXItemDetailHeaderView> header = std::make_shared<QDXItemDetailHeaderView>(CGRectMake(0, 0, 700, 100));
    std::shared_ptr<SummaryHeaderRecorder> recorder = std::make_shared<SummaryHeaderRecorder>();

    // The white background is set before the header joins the window, so rendered pixels can be
    // compared with kSummaryWhite. layoutIfNeeded makes frames final before they are read.
    void show() {
        header->setBackgroundColor(UIColor::whiteColor());
        window->addSubview(header);
        header->layoutIfNeeded();
    }
    // Images are compared by pointer into this cache, so a match means the header holds the very
    // image cached for that URL.
    static UIImage* image(const char* url) { return URLImageResponse::cachedImageForURL(url).get(); }
};

TEST_F(DetailHeader, PricesTitleAndStruckPrice) {
    struct Case {
        const char* data;
        const char* price;
        const char* struck;
    } cases[] = {
        {R"({"item":{"title":"T","price":"1000"},"promotion":[{"price":"10.00"}]})", "¥10.00", ""},
        {R"({"item":{"title":"T","price":"1000"}})", "¥10.00", ""},
        {R"({"item":{"title":"T","price":"1000"},"promotion":[{"price":"8.00"}]})", "¥8.00", "¥10.00"},
    };
    // Each case uses a fresh header, so no text from an earlier model is left over. The item price
    // "1000" shows as ¥10.00. The struck price stays empty when the promotion is absent or equals
    // that price, and shows ¥10.00 when the promotion is cheaper.
    for (const auto& c : cases) {
        auto view = std::make_shared<QDXItemDetailHeaderView>(CGRectMake(0, 0, 700, 100));
        view->setItemDetailModel(parsedItem(c.data));
        EXPECT_EQ(view->itemTitleLabel()->text(), "T");
        EXPECT_EQ(view->itemPriceLabel()->text(), c.price) << c.data;
        EXPECT_EQ(view->deletedPriceLabel()->text(), c.struck) << c.data;
    }

    // The long title with a cheaper promotion shows the struck price. Cart support gives the
    // three-button control, whose width limits the title.
    auto model = parsedItem(R"({"item":{"title":"一件标题很长的宝贝","price":"1000"},"promotion":[{"price":"8.00"}],
                               "trade":{"cartSupport":"true"}})");
    header->setItemDetailModel(model);
    show();
    const CGRect price = header->itemPriceLabel()->frame();
    const CGRect struck = header->deletedPriceLabel()->frame();
    // The price sits at y 70, right under the title box from 14 to 70, at its natural size. The
    // struck price starts 10 points after the price's width and shares its bottom edge.
    EXPECT_EQ(price.origin, CGPointMake(0, 70));
    EXPECT_EQ(price.size, header->itemPriceLabel()->sizeThatFits({0, 0}));
    EXPECT_EQ(struck.origin.x, price.size.width + 10);
    EXPECT_EQ(CGRectGetMaxY(struck), CGRectGetMaxY(price));
    // The title width is the header width less the control width less 36. For example, a 230-wide
    // control would leave 700 - 230 - 36 = 434.
    const double controlWidth = header->actionSegmentControl()->frame().size.width;
    EXPECT_EQ(header->itemTitleLabel()->frame(), CGRectMake(0, 14, 700 - controlWidth - 36, 56));
    EXPECT_EQ(header->itemTitleLabel()->numberOfLines(), 2);

    RenderedView shot(*header);
    shot.save("ItemSummary_header");
    // The price in orange, the former price in grey with its line through.
    EXPECT_GT(shot.countDiffering(price, kSummaryWhite), 30);
    // Samples the centre of the struck price, rounding the vertical midpoint up to a whole pixel,
    // and expects it within 20 of grey 102.
    EXPECT_TRUE(pixelNear(shot.at(struck.origin.x + struck.size.width / 2, struck.origin.y + std::ceil(struck.size.height / 2)),
                          {102, 102, 102, 255}, 20));
}

TEST_F(DetailHeader, ButtonsFollowTheCartAndReportTheirTypes) {
    // Without cart support the control has two segments, and the right segment uses the right-hand
    // backgrounds.
    auto noCart = parsedItem(R"({"item":{"title":"T"},"trade":{"cartSupport":"false"}})");
    header->setItemDetailModel(noCart);
    EXPECT_FALSE(header->canCart());
    auto control = header->actionSegmentControl();
    // ASSERT stops the test before buttons()[1] is read if the count is wrong.
    ASSERT_EQ(control->segmentCount(), 2);
    EXPECT_EQ(control->buttons()[1]->backgroundImageForState(UIControlStateNormal).get(),
              image("bundle://sort_segment_right_background.png"));
    EXPECT_EQ(control->buttons()[1]->backgroundImageForState(UIControlStateSelected).get(),
              image("bundle://sort_segment_right_selected.png"));
    // The control is right-aligned with an 18-point margin, 30 down. Its width is two 69-point
    // buttons plus one divider image, so one divider separates the two buttons.
    EXPECT_EQ(control->frame().origin, CGPointMake(700 - control->frame().size.width - 18, 30));
    EXPECT_EQ(control->frame().size.width, 2 * 69 + image(QDXItemDetailHeaderView::kDividerImageURL)->size().width);

    auto withCart = parsedItem(R"({"item":{"title":"T"},"trade":{"cartSupport":"true"}})");
    header->setItemDetailModel(withCart);
    header->setItemDetailModel(withCart);  // the same model changes nothing
    EXPECT_TRUE(header->canCart());
    EXPECT_EQ(control->superview(), nullptr);  // the old row is gone
    // Turning cart support on rebuilds the control and detaches the old one, so the pointer has to
    // be fetched again.
    control = header->actionSegmentControl();
    ASSERT_EQ(control->segmentCount(), 3);
    const char* normals[] = {"bundle://sort_segment_left_background.png", "bundle://sort_segment_center_background.png",
                             "bundle://sort_segment_right_background.png"};
    const char* images[] = {QDXItemDetailHeaderView::kShareImageURL, QDXItemDetailHeaderView::kFavImageURL,
                            QDXItemDetailHeaderView::kAddToCartImageURL};
    // The three buttons are each 69 x 33. They take the left, center and right backgrounds and the
    // share, fav and add-to-cart images, in that order.
    for (int i = 0; i < 3; ++i) {
        auto button = control->buttons()[size_t(i)];
        EXPECT_EQ(button->frame().size, CGSizeMake(69, 33));
        EXPECT_EQ(button->backgroundImageForState(UIControlStateNormal).get(), image(normals[i]));
        EXPECT_EQ(button->imageForState(UIControlStateNormal).get(), image(images[i]));
    }

    header->setDelegate(recorder);
    show();
    // The taps run out of order, so the recorded types show that each button reports its own index
    // and not a running count.
    for (int i : {1, 0, 2}) ASSERT_TRUE(UITouchInjector::tap(control->buttons()[size_t(i)]));
    EXPECT_EQ(recorder->types, (std::vector<int>{1, 0, 2}));
    // Taps leave no button selected, so the control acts as plain buttons and not as a selection.
    for (const auto& button : control->buttons()) EXPECT_FALSE(button->isSelected());

    // Faving swaps only the middle button's image. It is checked on the same control instance
    // fetched before the change.
    header->setFaved(true);
    EXPECT_TRUE(header->isFaved());
    EXPECT_EQ(control->buttons()[1]->imageForState(UIControlStateNormal).get(), image(QDXItemDetailHeaderView::kFavedImageURL));
    RenderedView faved(*header);
    faved.save("ItemSummary_header_faved");
    // Button frames are relative to the control, so the control's origin is added to get header
    // coordinates for the pixel checks.
    const CGRect favFrame = [&] {
        CGRect f = control->buttons()[1]->frame();
        f.origin.x += control->frame().origin.x;
        f.origin.y += control->frame().origin.y;
        return f;
    }();
    // The collected heart is orange in the middle of its button.
    EXPECT_GT(faved.countDiffering(favFrame, kSummaryWhite), 50);
    // Scans seven pixels across the button, one below its centre, and accepts any within 40 of
    // orange.
    bool orange = false;
    for (double dx = -3; dx <= 3 && !orange; ++dx)
        orange = pixelNear(faved.at(CGRectGetMidX(favFrame) + dx, CGRectGetMidY(favFrame) + 1), {255, 88, 0, 255}, 40);
    EXPECT_TRUE(orange);
    // Unfaving brings back the plain fav image.
    header->setFaved(false);
    EXPECT_EQ(control->buttons()[1]->imageForState(UIControlStateNormal).get(), image(QDXItemDetailHeaderView::kFavImageURL));
    // The three setters write straight to the labels, so joining their texts checks all three in
    // one comparison.
    header->setTitle("a");
    header->setPrice("b");
    header->setOriginPrice("c");
    EXPECT_EQ(header->itemTitleLabel()->text() + header->itemPriceLabel()->text() + header->deletedPriceLabel()->text(), "abc");
}

// The picture test sets the helper's main view controller. TearDown clears it before the base
// teardown, so it does not carry over into later tests.
class SummaryCell : public ItemSummaryViewsTest {
protected:
    std::shared_ptr<QDXItemDetailSummaryCell> cell =
        std::make_shared<QDXItemDetailSummaryCell>(UITableViewCellStyleDefault, "summary");

    void TearDown() override {
        QDXVozContainerHelper::setMainViewController(nullptr);
        ItemSummaryViewsTest::TearDown();
    }
    // Returns the title labels in display order. static_pointer_cast assumes every title view is a
    // UILabel.
    std::vector<std::string> rowTitles() const {
        std::vector<std::string> titles;
        for (const auto& view : cell->summaryView()->titleViews())
            titles.push_back(std::static_pointer_cast<UILabel>(view)->text());
        return titles;
    }
    // The value shown for a row title ("" for a custom view, "(none)" without the row).
    std::string rowValue(const std::string& title) const {
        const auto& items = cell->summaryView()->summaryItems();
        for (const auto& item : items)
            if (item->title() == title) return item->value().value_or("");
        return "(none)";
    }
    // Builds a JSON array of count URLs p0.jpg, p1.jpg and so on from the loopback server, with
    // commas only between items. A count of 0 gives [].
    std::string picturesJSON(int count) const {
        std::string list;
        for (int i = 0; i < count; ++i) list += std::string(i ? "," : "") + "\"" + pictureURL("p" + std::to_string(i) + ".jpg") + "\"";
        return "[" + list + "]";
    }
    // Formats now plus seconds as Shanghai local time in the seckill start form. It reads
    // VOX::timestamp, the same source millisecondsIn uses.
    static std::string seckillStartIn(double seconds) {
        NSDateFormatter formatter;
        formatter.setDateFormat("yyyy-MM-dd HH:mm:ss");
        formatter.setTimeZone(NSTimeZone::timeZoneWithName("Asia/Shanghai"));
        return formatter.stringFromDate(Date{VOX::timestamp().timeIntervalSince1970 + seconds});
    }
    // Returns epoch milliseconds for now plus seconds, cut to an integer, for the group-buy start
    // and end fields.
    static std::string millisecondsIn(double seconds) {
        return std::to_string(int64_t((VOX::timestamp().timeIntervalSince1970 + seconds) * 1000));
    }
};

// Tag value 68 with a seckill start 3 h 2 min ahead adds the countdown row. The full model yields
// nine rows in a fixed order.
TEST_F(SummaryCell, RowsInOrderWithTheSeckillCountdown) {
    auto model = parsedItem(R"({"item":{"title":"T","totalSoldQuantity":"12","favcount":"34","stuffStatus":"全新",
        "location":"浙江杭州","picsPath":)" + picturesJSON(2) + R"(,"tag":{"value":"68","params":{"seckillstart":")" +
                            seckillStartIn(3 * 3600 + 120) + R"("}}},"guarantees":[{"icon":")" + pictureURL("g.png") +
                            R"("}],"seller":{"nick":"卖家","credit":{"level":7}},"trade":{"buySupport":"true"},
        "delivery":{"deliveryFeeType":"0","title":"卖家承担运费"}})");
    cell->setItemDetailModel(model);
    // The order is freight, sold, favourites, countdown, type, location, services, seller nick,
    // seller credit.
    EXPECT_EQ(rowTitles(), (std::vector<std::string>{"运费: ", "最近售出: ", "收藏人气: ", "距离开始: ", "宝贝类型: ",
                                                     "所在地区: ", "服务: ", "卖家昵称: ", "卖家信用: "}));
    EXPECT_EQ(rowValue("运费"), "至全国 卖家承担运费");
    EXPECT_EQ(rowValue("最近售出"), "12");
    EXPECT_EQ(rowValue("距离开始"), *model->seckillWattingTime());
    // 3 * 3600 + 120 seconds reads as 3小时2分钟, while the test's own run time stays under a minute.
    EXPECT_EQ(rowValue("距离开始"), "3小时2分钟");
    EXPECT_EQ(rowValue("卖家昵称"), "卖家");
    const auto& items = cell->summaryView()->summaryItems();
    // The services and credit rows carry custom views instead of text. Indexes 6 and 8 follow the
    // order above.
    EXPECT_TRUE(std::dynamic_pointer_cast<QDKapiItemServiceIconView>(items[6]->customValueView()));
    auto credit = std::dynamic_pointer_cast<QDUserCreditView>(items[8]->customValueView());
    ASSERT_TRUE(credit);
    EXPECT_EQ(credit->subviews().size(), 2u);  // level 7: two icons of the second tier
    // The summary column starts at x 280, to the right of the 264-wide picture strip.
    EXPECT_EQ(cell->summaryView()->frame().origin, CGPointMake(280, 0));

    // Nothing to show for services, no seckill start: both rows are left out.
    cell->setItemDetailModel(parsedItem(R"({"item":{"tag":{"value":"64"}}})"));
    EXPECT_EQ(rowTitles(), (std::vector<std::string>{"运费: ", "最近售出: ", "收藏人气: ", "宝贝类型: ", "所在地区: ",
                                                     "卖家昵称: ", "卖家信用: "}));
}

TEST_F(SummaryCell, GroupBuyingCountsFromTheServerTime) {
    // The offset is set before the models are built, so the timestamp helpers and the countdown
    // read the same adjusted clock.
    VOX::setServerTimeOffset(-5400);  // the device clock runs 90 minutes ahead of the server
    // The running deal ends 25 h 5 min 30 s ahead and shows 25小时5分钟, so leftover seconds are
    // dropped, not rounded up.
    auto running = parsedItem(R"({"swarmItemInfo":{"swarmItemStatus":"AVAIL_BUY","activityPrice":"990","onlineStartTime":")" +
                              millisecondsIn(-90 * 60) + R"(","onlineEndTime":")" + millisecondsIn(25 * 3600 + 5 * 60 + 30) +
                              R"("}})");
    cell->setItemDetailModel(running);
    auto titles = rowTitles();
    // PrintToString puts the actual titles in the failure message. Row 5 is the services row
    // holding the group-buy tag, and the remaining-time row follows it.
    ASSERT_EQ(titles.size(), 9u) << ::testing::PrintToString(titles);
    EXPECT_EQ(titles[5], "服务: ");  // the group-buy tag
    EXPECT_EQ(titles[6], "剩余时间: ");
    EXPECT_EQ(rowValue("剩余时间"), "25小时5分钟");

    // While the deal waits to start, the countdown runs to the start (2 h 3 min) and the
    // remaining-time row is left out.
    auto waiting = parsedItem(R"({"swarmItemInfo":{"swarmItemStatus":"WAIT_FOR_START","onlineStartTime":")" +
                              millisecondsIn(2 * 3600 + 3 * 60) + R"(","onlineEndTime":")" + millisecondsIn(9 * 3600) + R"("}})");
    cell->setItemDetailModel(waiting);
    EXPECT_EQ(rowValue("开团倒计时"), "2小时3分钟");
    EXPECT_EQ(rowValue("剩余时间"), "(none)");
    // Other statuses, such as NO_STOCK, show neither row.
    cell->setItemDetailModel(parsedItem(R"({"swarmItemInfo":{"swarmItemStatus":"NO_STOCK"}})"));
    EXPECT_EQ(rowValue("开团倒计时") + rowValue("剩余时间"), "(none)(none)");

    // swarmCountdownText takes now in seconds and start and end in milliseconds. Now 1000 against
    // a start of 2000000 ms (2000 s) leaves 1000 s, which is 16 min 40 s, shown as 0小时16分钟. Now
    // 3000 against an end of 9000 s leaves 6000 s, which is 1小时40分钟. At or past the end it shows
    // zero, never a negative. 360000000 ms is 100 hours. Missing or non-numeric times give zero.
    struct Case {
        double now;
        QDText start, end;
        const char* text;
    } cases[] = {
        {1000, "2000000", "9000000", "0小时16分钟"},     // before the start: to the start
        {3000, "2000000", "9000000", "1小时40分钟"},     // running: to the end
        {9000, "2000000", "9000000", "0小时0分钟"},      // at the end
        {9500, "2000000", "9000000", "0小时0分钟"},      // over
        {0, "360000000", "0", "100小时0分钟"},           // hours are not folded into days
        {10, std::nullopt, "abc", "0小时0分钟"},         // no numbers
    };
    for (const auto& c : cases)
        EXPECT_EQ(QDXItemDetailSummaryCell::swarmCountdownText(c.now, c.start, c.end), c.text) << c.now;
}

TEST_F(SummaryCell, BuyButtonPlaceAndState) {
    auto buyable = parsedItem(R"({"item":{"title":"T"},"trade":{"buySupport":"true"}})");
    cell->setItemDetailModel(buyable);
    auto button = cell->buyButton();
    const double summaryHeight = cell->summaryView()->frame().size.height;
    // The button sits at x 280 under the summary, 195 x 48. It stands at least 213 down, or 10
    // below a summary taller than 203.
    EXPECT_EQ(button->frame(), CGRectMake(280, std::max(213.0, summaryHeight + 10), 195, 48));
    EXPECT_TRUE(button->isEnabled());
    EXPECT_EQ(button->titleForState(UIControlStateNormal), buyable->titleForBuyButton());
    // The enabled title colour has a full red component.
    EXPECT_DOUBLE_EQ(button->titleColorForState(UIControlStateNormal)->CGColor().red, 1);
    EXPECT_TRUE(button->backgroundImageForState(UIControlStateNormal));
    EXPECT_TRUE(button->backgroundImageForState(UIControlStateHighlighted));
    // The cell's height becomes the button's bottom plus 24, and its width of 100 is kept.
    EXPECT_EQ(cell->frame(), CGRectMake(0, 0, 100, CGRectGetMaxY(button->frame()) + 24));
    // A 3-point separator ends exactly at the content view's bottom edge.
    EXPECT_EQ(cell->separator()->frame().size.height, 3);
    EXPECT_EQ(CGRectGetMaxY(cell->separator()->frame()), cell->contentView()->bounds().size.height);

    // A long summary pushes the button down.
    auto tall = parsedItem(R"({"item":{"location":")" + std::string(40, 'x') + std::string(" ") + std::string(200, 'y') +
                           R"("},"trade":{"buySupport":"false"},"guarantees":[{"icon":"a"},{"icon":"b"}]})");
    cell->setItemDetailModel(tall);
    button = cell->buyButton();
    const double tallHeight = cell->summaryView()->frame().size.height;
    ASSERT_GT(tallHeight + 10, 213);
    EXPECT_EQ(button->frame().origin.y, tallHeight + 10);
    // Without buy support the button is disabled. The checks are a background red component of
    // 233/255 and a disabled title red of 102/255. The title still comes from the model.
    EXPECT_FALSE(button->isEnabled());
    EXPECT_EQ(button->backgroundColor()->CGColor().red, 233.0 / 255);
    EXPECT_DOUBLE_EQ(button->titleColorForState(UIControlStateDisabled)->CGColor().red, 102.0 / 255);
    EXPECT_EQ(button->titleForState(UIControlStateNormal), tall->titleForBuyButton());
    EXPECT_EQ(cell->frame().size.height, CGRectGetMaxY(button->frame()) + 24);
}

TEST_F(SummaryCell, PicturesTheirSizeThePlaceholderAndTheBrowser) {
    // Without pictures the strip shows the large placeholder on white.
    cell->setItemDetailModel(parsedItem(R"({"item":{"title":"T"}})"));
    // With no pictures, a 264-square placeholder image view sits inside the photo strip, and the
    // strip holds no photos.
    auto placeholder = std::dynamic_pointer_cast<UIImageView>(cell->placeholderView());
    ASSERT_TRUE(placeholder);
    EXPECT_EQ(placeholder->superview().get(), cell->photoBrowseView().get());
    EXPECT_EQ(placeholder->frame(), CGRectMake(0, 0, 264, 264));
    EXPECT_TRUE(cell->photoBrowseView()->photos().empty());
    RenderedView empty(*placeholder);
    // A white corner and more than 100 non-white pixels in the centre 64-square show the
    // placeholder image drawn on white.
    EXPECT_TRUE(pixelNear(empty.at(3, 3), kSummaryWhite));
    EXPECT_GT(empty.countDiffering(CGRectMake(100, 100, 64, 64), kSummaryWhite), 100);

    // On a retina display the strip asks for 670 x 670, else for 310 x 310.
    Plist::instance()->setRetinaDisplay(true);
    cell->setItemDetailModel(parsedItem(R"({"item":{"picsPath":)" + picturesJSON(1) + "}}"));
    EXPECT_EQ(cell->photoBrowseView()->urlSuffix(), std::optional<std::string>("_670x670.jpg"));
    // runUntil spins until the loopback server has seen the path with the 670 suffix appended.
    ASSERT_TRUE(runUntil([&] { return requested("/p0.jpg_670x670.jpg"); }));
    Plist::instance()->setRetinaDisplay(false);

    auto model = parsedItem(R"({"item":{"title":"T","picsPath":)" + picturesJSON(3) +
                            R"(},"trade":{"buySupport":"true"},"seller":{"nick":"卖家","credit":{"level":12}},
                               "promotion":[{"name":"满减"}],"guarantees":[{"icon":")" + pictureURL("g.png") + R"("}]})");
    cell->setItemDetailModel(model);
    // Setting a model with pictures removes the placeholder.
    EXPECT_EQ(cell->placeholderView(), nullptr);
    EXPECT_EQ(cell->photoBrowseView()->frame(), CGRectMake(0, 0, 264, 264));
    EXPECT_EQ(cell->photoBrowseView()->photoSize(), CGSizeMake(264, 264));
    EXPECT_EQ(cell->photoBrowseView()->photos().size(), 3u);
    // Waits for the 310-suffixed requests of the first two of the three pictures.
    ASSERT_TRUE(runUntil([&] { return requested("/p0.jpg_310x310.jpg") && requested("/p1.jpg_310x310.jpg"); }));

    // A tap on a picture: the main screen presents the browser at that picture.
    auto main = std::make_shared<QDXMainViewController>();
    window->setRootViewController(main);
    QDXVozContainerHelper::setMainViewController(main);
    cell->setFrame(CGRectMake(0, 0, 700, cell->frame().size.height));
    cell->setBackgroundColor(UIColor::whiteColor());
    main->view()->addSubview(cell);
    window->layoutIfNeeded();
    // Waits until the first photo view has an image, so the pixel check at the strip's centre sees
    // the picture.
    ASSERT_TRUE(runUntil([&] {
        const auto& photos = cell->photoBrowseView()->photoViews();
        return photos.size() == 3 && photos[0]->imageView() && photos[0]->imageView()->image();
    }));
    RenderedView shot(*cell);
    shot.save("ItemSummary_summary_cell");
    // (132, 132) is the centre of the 264-square strip. x 290 lies 10 points into the buy button
    // at 280. Two points above the cell's bottom is the separator.
    EXPECT_TRUE(pixelNear(shot.at(132, 132), kSummaryPictureBlue, 10));
    EXPECT_TRUE(pixelNear(shot.at(290, CGRectGetMidY(cell->buyButton()->frame())), {255, 88, 0, 255}, 10));
    EXPECT_GT(shot.countDiffering(cell->summaryView()->frame(), kSummaryWhite), 200);
    EXPECT_TRUE(pixelNear(shot.at(350, cell->frame().size.height - 2), {200, 202, 206, 255}, 10));

    // Switching to page 1 without animation before the tap makes the browser open at index 1.
    cell->photoBrowseView()->switchToPageAnimated(1, false);
    UITouchInjector::tapAt(window, cell->photoBrowseView()->convertPointToView({132, 132}, nullptr));
    auto navigation = std::dynamic_pointer_cast<UINavigationController>(main->presentedViewController());
    ASSERT_TRUE(navigation);
    EXPECT_EQ(navigation->modalTransitionStyle(), UIModalTransitionStyleCrossDissolve);
    EXPECT_TRUE(navigation->wantsFullScreenLayout());
    auto browser = std::dynamic_pointer_cast<PhotoBrowser>(navigation->viewControllers().front());
    ASSERT_TRUE(browser);
    // Calling view() loads the browser's view. viewWillAppear is called by hand so its page state
    // is set before it is read.
    browser->view();
    browser->viewWillAppear(false);
    EXPECT_EQ(browser->numberOfPhotos(), 3);
    EXPECT_EQ(browser->currentPageIndex(), 1);
    EXPECT_TRUE(browser->displayActionButton());
    // Index 2 is the third picture, and index 3, past the end, gives null.
    EXPECT_EQ(cell->photoBrowserPhotoAtIndex(browser.get(), 2)->URL(), pictureURL("p2.jpg"));
    EXPECT_EQ(cell->photoBrowserPhotoAtIndex(browser.get(), 3), nullptr);

    // The browser's bar stands below the status bar, so Done and the counter are whole,
    // and a tap on Done closes the browser.
    advance(1);
    // advance(1) lets the presentation settle before the bar is measured against the status bar.
    window->layoutIfNeeded();
    auto bar = navigation->navigationBar();
    const CGRect barOnScreen = bar->convertRectToView(bar->bounds(), nullptr);
    const CGRect statusBar = UIApplication::sharedApplication()->statusBarFrame();
    EXPECT_TRUE(CGRectIsEmpty(CGRectIntersection(barOnScreen, statusBar)));
    EXPECT_TRUE(CGRectIntersectsRect(CGRectInset(barOnScreen, -1, -1), statusBar)) << "right below it";
    // The counter shows "2 / 3", counting from one, for index 1.
    EXPECT_EQ(bar->titleLabel()->text(), "2 / 3");
    auto done = browser->navigationItem()->leftBarButtonItem()->itemView();
    ASSERT_TRUE(done && done->window());
    // The tap goes to the centre of Done, converted to window coordinates, so it passes through
    // real hit testing.
    UITouchInjector::tapAt(window, done->convertPointToView({CGRectGetMidX(done->bounds()), CGRectGetMidY(done->bounds())}, nullptr));
    advance(1);
    EXPECT_FALSE(main->presentedViewController());

    // Without a main screen a tap opens nothing.
    QDXVozContainerHelper::setMainViewController(nullptr);
    // The handler is called directly with no main view controller set. The test only needs the
    // call to return.
    cell->flatPhotoBrowseViewTouchAtIndex(cell->photoBrowseView().get(), 0);
}

TEST_F(SummaryCell, TipCellWrapsItsText) {
    QDXItemDetailTipCell tip(UITableViewCellStyleDefault, "tip");
    const std::string text = "请务必在15分钟内下单, 并在下单后30分钟内完成支付, 否则您的订单将自动关闭";
    // The label starts 16 down, and the cell is the label's height plus 36, leaving 20 below it.
    // At 700 wide the text takes one line.
    tip.setTipWithMaxWidth(text, 700);
    const double oneLine = tip.tipLabel()->frame().size.height;
    EXPECT_EQ(tip.tipLabel()->frame().origin, CGPointMake(0, 16));
    EXPECT_EQ(tip.tipLabel()->text(), text);
    EXPECT_EQ(tip.frame(), CGRectMake(0, 0, 700, oneLine + 36));
    // resetWithMaxWidth lays out the same text again at a new width. At 150 it wraps past two
    // lines, and the cell takes that width.
    tip.resetWithMaxWidth(150);
    EXPECT_GT(tip.tipLabel()->frame().size.height, 2 * oneLine);
    EXPECT_LE(tip.tipLabel()->frame().size.width, 150);
    EXPECT_EQ(tip.frame(), CGRectMake(0, 0, 150, tip.tipLabel()->frame().size.height + 36));
    EXPECT_EQ(tip.tipLabel()->text(), text);
}

TEST_F(SummaryCell, SpuCellIsItsListPlusItsMargins) {
    QDKapiItemDetailSpuCell spu(UITableViewCellStyleDefault, "spu");
    spu.setFrame(CGRectMake(0, 0, 640, 44));
    auto list = spu.spuListView();
    EXPECT_EQ(list->columnsCount(), 3u);
    EXPECT_EQ(list->columnGap(), 14);
    EXPECT_EQ(list->lineGap(), 6);
    EXPECT_DOUBLE_EQ(list->textColor()->CGColor().red, 102.0 / 255);
    // Two rows of 47 + 6, less the last gap: a list 100 high.
    list->setFont(UIFont::systemFontOfSize(39));
    spu.setSpuList({"a", "b", "c", "d"});
    EXPECT_EQ(list->frame(), CGRectMake(0, 18, 640, 100));
    // After setSpuList the cell ends 22 below the list. resetWithColumnCount sizes it to the list
    // plus 40 and leaves the list frame the same.
    EXPECT_EQ(spu.frame(), CGRectMake(0, 0, 640, 122));
    spu.resetWithColumnCount(3);
    EXPECT_EQ(list->frame(), CGRectMake(0, 18, 640, 100));
    EXPECT_EQ(spu.frame(), CGRectMake(0, 0, 640, 140));
    spu.resetWithColumnCount(1);  // one a row: four rows
    // One column gives four rows, 4 * 53 - 6 = 206 high, and the cell is 246.
    EXPECT_EQ(list->frame().size.height, 4 * 53 - 6);
    EXPECT_EQ(spu.frame().size.height, 4 * 53 - 6 + 40);

    QDKapiItemDetailSpuCell shown(UITableViewCellStyleDefault, "spu");
    shown.setFrame(CGRectMake(0, 0, 640, 44));
    shown.setBackgroundColor(UIColor::whiteColor());
    shown.setSpuList({"品牌:某牌", "颜色分类:红色 蓝色 白色", "尺码:S M L XL XXL", "材质:棉", "产地:浙江杭州"});
    shown.resetWithColumnCount(3);
    RenderedView shot(shown);
    shot.save("ItemSummary_spu_cell");
    EXPECT_GT(shot.countDiffering(shown.spuListView()->frame(), kSummaryWhite), 100);
    // Nothing is drawn in the 17 rows above the list, which starts at y 18.
    EXPECT_EQ(shot.countDiffering(CGRectMake(0, 0, 640, 17), kSummaryWhite), 0);
}

}  // namespace
