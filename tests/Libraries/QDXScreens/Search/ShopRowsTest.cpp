// The shop screens' rows: the shop card and detailed ratings, the buyer ratings with
// their loading row and error texts, the shop's category tree and the shop item rows
// with their empty texts, on real table screens over the shop models and the loopback
// gateway.
#include "SearchScreenTestSupport.h"

#include "Libraries/QDSDK/Classes/Requests/KAPIShopRateRequest.h"
#include "Libraries/QDUI/Views/QDErrorView.h"
#include "Libraries/QDUI/Views/QDTableViewCell.h"
#include "Libraries/QDUI/Views/UIDeleteLineLabel.h"
#include "Libraries/QDXScreens/Account/QDUserCreditView.h"
#include "Libraries/QDXScreens/Search/QDItemServiceView.h"
#include "Libraries/QDXScreens/Search/QDItemTableViewItem.h"
#include "Libraries/QDXScreens/Search/QDKapiShopItemListModel.h"
#include "Libraries/QDXScreens/Search/QDShopCatTableItem.h"
#include "Libraries/QDXScreens/Search/QDShopCatTableViewCell.h"
#include "Libraries/QDXScreens/Search/QDShopCateModel.h"
#include "Libraries/QDXScreens/Search/QDShopDSRCell.h"
#include "Libraries/QDXScreens/Search/QDShopInfoCell.h"
#include "Libraries/QDXScreens/Search/QDShopInfoModel.h"
#include "Libraries/QDXScreens/Search/QDShopItemListTableViewCell.h"
#include "Libraries/QDXScreens/Search/QDShopRateCell.h"
#include "Libraries/QDXScreens/Search/QDShopRateModel.h"
#include "Libraries/QDXScreens/Search/QDXShopCategoryDataSource.h"
#include "Libraries/QDXScreens/Search/QDXShopDataSource.h"
#include "Libraries/QDXScreens/Search/QDXShopInfoDataSource.h"
#include "Libraries/QDXScreens/Search/QDXShopRateDataSource.h"
#include "Platform/TableFramework/Items/TableMoreButton.h"
#include "Platform/TableFramework/Network/URLImageResponse.h"
#include "Platform/TableFramework/Views/RemoteImageView.h"
#include "Platform/UIKit/UIImageView.h"
#include "Platform/UIKit/UILabel.h"

using namespace search_test;

namespace {

// A rating as the server gives it.
std::string shopRowsRateJSON(const std::string& id, const std::string& result, const std::string& reply = "") {
    // The id goes into both the rating id and the buyer nick, so each rating is distinct. Every
    // rating shares the same content, date, item title, price and display levels, which the row
    // tests compare against; the second level of 3 is what the three buyer credit icons are
    // checked against.
    std::string json = R"({"id":")" + id + R"(","rateResult":")" + result +
                       R"(","rateContent":"质量很好，物流也快","rateDate":"2012-12-01","displayUserNick":"买家)" + id +
                       R"(","dispalyRateLevel1":"1","dispalyRateLevel2":"3","auctionTitle":"羊毛衫","auctionPrice":"99.00")";
    // The reply key is only written for a non-empty reply, so a rating without one has no reply
    // field at all, not an empty one.
    if (!reply.empty()) json += R"(,"reply":")" + reply + "\"";
    return json + "}";
}

// Wraps ratings into one gateway page; the total and the mall flag go out as strings, the flag as
// "true" or "false".
std::string shopRowsRatePage(const std::vector<std::string>& rates, const std::string& total, bool mall = false) {
    std::string list;
    // A comma goes before every rating but the first, so {"a","b"} joins to "a,b", and an empty
    // vector gives an empty rateList.
    for (const auto& rate : rates) list += (list.empty() ? "" : ",") + rate;
    return gatewayAnswer(R"({"rateList":[)" + list + R"(],"totalResults":")" + total + R"(","isMall":")" +
                         (mall ? "true" : "false") + "\"}");
}

// A category tree row as text: the title with "+" when unfolded, "*" when checked and
// ">" for each indentation of 30.
std::string describeShopCategoryRow(const std::shared_ptr<NSObject>& row) {
    // A row that is not a category item reads as "?", so a stray row type shows up in the compared
    // list instead of failing the cast.
    auto item = std::dynamic_pointer_cast<QDShopCatTableItem>(row);
    if (!item) return "?";
    // Only an indentation of exactly 30 gets a ">", and only one; every other indentation, 0
    // included, gets none.
    std::string text = (item->indentation() == 30 ? ">" : "") + item->title();
    if (item->isExpanded()) text += "+";
    if (item->checked()) text += "*";
    return text;
}

// Keeps the rows' order, so comparisons check the tree's order as well as its contents.
std::vector<std::string> describeShopCategoryRows(const std::vector<std::shared_ptr<NSObject>>& rows) {
    std::vector<std::string> out;
    for (const auto& row : rows) out.push_back(describeShopCategoryRow(row));
    return out;
}

// Shop screens on the search test fixture; each helper reads rows of section 0 only.
class ShopRows : public SearchScreenTest {
protected:
    // The error the rating model failed with (as its delegates heard it).
    static std::shared_ptr<NSError> lastShopRateError(const std::shared_ptr<QDXShopRateDataSource>& source) {
        // Null when the source's model is not a QDShopRateModel or has no request yet; otherwise
        // the error stored on that request.
        auto model = std::dynamic_pointer_cast<QDShopRateModel>(source->model());
        return model && model->request() ? model->request()->responseError() : nullptr;
    }

    // Null when the table gives no cell for the row or the cell is of another class, so callers
    // assert on the result before using it.
    template <class Cell>
    std::shared_ptr<Cell> cellAt(const std::shared_ptr<SearchTestListScreen>& screen, int64_t row) {
        return std::dynamic_pointer_cast<Cell>(
            screen->tableView()->cellForRowAtIndexPath(NSIndexPath::indexPathForRowInSection(row, 0)));
    }
    // Reads the height the table itself laid out for the row, not what a cell reports.
    double rowHeight(const std::shared_ptr<SearchTestListScreen>& screen, int64_t row) {
        return screen->tableView()->rectForRowAtIndexPath(NSIndexPath::indexPathForRowInSection(row, 0)).size.height;
    }

    // Queues one answer for the info method, loads shop "880" through a fresh info source and
    // returns the screen once loaded.
    std::shared_ptr<SearchTestListScreen> showShopInfo(const std::string& info) {
        serveInTurn(QDShopInfoModel::kMethod, {gatewayAnswer(info)});
        auto model = std::make_shared<QDShopInfoModel>(std::string("880"));
        auto source = std::make_shared<QDXShopInfoDataSource>();
        source->setModel(model);
        return showLoaded(source);
    }

    // The source is handed back through the parameter so tests can read its items and model; the
    // page must already be a full gateway answer.
    std::shared_ptr<SearchTestListScreen> showRates(const std::string& page, std::shared_ptr<QDXShopRateDataSource>& source) {
        serveInTurn(KAPIShopRateRequest::kMethod, {page});
        source = std::make_shared<QDXShopRateDataSource>();
        source->setModel(std::make_shared<QDShopRateModel>(std::string("880")));
        return showLoaded(source);
    }
};

}  // namespace

// Each case loads its own screen; the picture and the mall flag decide the card's height, the
// title's top and which mark shows.
TEST_F(ShopRows, TheShopCardStacksItsLinesByPictureAndShopKind) {
    // The picture lives on the loopback server, so loading it stays within the test.
    const std::string picture = server.origin() + "/pic/logo";
    // Per case: card row height, title top, mall or not, expected credit icons, and the service
    // and location texts.
    const struct {
        const char* name;
        std::string fields;
        double height, top;
        bool mall;
        int creditIcons;
        const char *service, *location;
    } cases[] = {
        {"no picture, ordinary", R"("rankType":"2","rankNum":"3","prov":"浙江","city":"杭州")", 156, 20, false, 3,
         "好　　评　99.5%", "所在地区　浙江杭州"},
        {"picture, mall", R"("picUrl":")" + picture + R"(","isMall":"true","rankType":"2","rankNum":"3")", 236, 103, true,
         0, "服务信息　", "所在地区　暂无"},
        {"only a city", R"("isMall":"false","rankType":"1","rankNum":"1","city":"杭州")", 156, 20, false, 1,
         "好　　评　99.5%", "所在地区　杭州"},
    };
    for (const auto& c : cases) {
        // The good-rate percent in shopDSRScore is what ordinary shops show as service text.
        auto screen = showShopInfo(R"({"id":"555","title":"小店","nick":"店主","starts":"2010-05-01",)" + c.fields +
                                   R"(,"shopDSRScore":{"sellerGoodPercent":"99.5%"}})");
        ASSERT_TRUE(screen) << c.name;
        // Two rows: the shop card, then the detailed ratings.
        ASSERT_EQ(screen->tableView()->numberOfRowsInSection(0), 2) << c.name;
        // Without a picture the card is 156 high; with one it is 236 and the title moves from y 20
        // to y 103.
        EXPECT_EQ(rowHeight(screen, 0), c.height) << c.name;
        EXPECT_EQ(rowHeight(screen, 1), 100) << c.name;
        auto card = cellAt<QDShopInfoCell>(screen, 0);
        ASSERT_TRUE(card) << c.name;
        // Lays the card out so the frames below are final.
        card->layoutIfNeeded();
        // The picture is hidden exactly in the cases without one, which are the 156-high ones.
        EXPECT_EQ(card->shopImageView()->isHidden(), c.height == 156) << c.name;
        EXPECT_EQ(card->shopTitleLabel()->frame().origin, CGPointMake(20, c.top)) << c.name;
        EXPECT_EQ(card->shopTitleLabel()->text(), "小店");
        EXPECT_EQ(card->sellerNickLabel()->text(), "掌　　柜　店主");
        // The mall mark and the seller credit are exclusive: a mall shows the mark, an ordinary
        // shop the credit icons.
        EXPECT_EQ(card->mallMarkView()->isHidden(), !c.mall) << c.name;
        EXPECT_EQ(card->sellerCreditView()->isHidden(), c.mall) << c.name;
        if (!c.mall) {
            // rankType 2 with rankNum 3 gives three icons; rankType 1 with rankNum 1 gives one.
            EXPECT_EQ(int(card->sellerCreditView()->subviews().size()), c.creditIcons) << c.name;
            const CGRect nick = card->sellerNickLabel()->frame();
            // The credit icons start at the nick label's right edge, 4 points below its top, and
            // are 16 high.
            EXPECT_EQ(card->sellerCreditView()->frame().origin, CGPointMake(CGRectGetMaxX(nick), nick.origin.y + 4));
            EXPECT_EQ(card->sellerCreditView()->frame().size.height, 16);
        } else {
            // The mall mark is fixed at x 90 and 52 below the title's top, so with the picture at
            // y 155.
            EXPECT_EQ(card->mallMarkView()->frame(), CGRectMake(90, c.top + 52, 16, 16));
        }
        // A mall shop shows the service label with nothing after it; with no province or city the
        // location falls back to its placeholder, and a lone city is shown alone.
        EXPECT_EQ(card->serviceInfoLabel()->text(), c.service) << c.name;
        EXPECT_EQ(card->locationLabel()->text(), c.location) << c.name;
        // The location line starts right where the service line ends.
        EXPECT_EQ(card->locationLabel()->frame().origin.y, CGRectGetMaxY(card->serviceInfoLabel()->frame()));
        EXPECT_EQ(card->startTimeLabel()->text(), "开店时间　2010-05-01");
        // Height 236 marks the picture case.
        if (c.height == 236) {
            // The card asks for the 160x160 variant by appending the size suffix to the picture
            // URL.
            EXPECT_EQ(card->shopImageView()->urlPath(), picture + "_160x160.jpg");
            saveLook(screen, "ShopRows_card", true);
        }
    }
}

TEST_F(ShopRows, DetailedRatingsCompareEachScoreWithTheTrade) {
    // Three scores with their differences to the trade: 0.3 for goods, -1.25 for service, and a
    // consignment score of 0 with a difference of 2.
    auto screen = showShopInfo(R"({"id":"555","title":"小店","shopDSRScore":{"merchandisScore":"4.8","mg":"0.3",
        "serviceScore":"4.6","sg":"-1.25","consignmentScore":"0","cg":"2"}})");
    ASSERT_TRUE(screen);
    auto dsr = cellAt<QDShopDSRCell>(screen, 1);
    ASSERT_TRUE(dsr);
    dsr->layoutIfNeeded();
    // A difference of 0.3 reads as level, while 0.5 already shows (see the cases below), so the
    // cut lies above 0.3; a shown difference always has two decimals.
    EXPECT_EQ(dsr->scoreLabels()[0]->text(), "4.8 持平");
    EXPECT_EQ(dsr->scoreLabels()[1]->text(), "4.6 低于同行1.25%");
    // A zero score hides the comparison even though its difference of 2 would read as higher.
    EXPECT_EQ(dsr->scoreLabels()[2]->text(), "目前无人打分 ") << "no comparison without a score";
    EXPECT_EQ(dsr->titleLabels()[1]->text(), "服务态度");
    // Titles are 60 wide at x 20, scores 200 wide at x 90; the third pair sits at y 80.
    EXPECT_EQ(dsr->titleLabels()[2]->frame(), CGRectMake(20, 80, 60, 20));
    EXPECT_EQ(dsr->scoreLabels()[2]->frame(), CGRectMake(90, 80, 200, 20));

    const struct {
        const char *difference, *text;
    } cases[] = {{"0.3", "持平"},          {"-0.3", "持平"},          {"0.5", "高于同行0.50%"}, {"2", "高于同行2.00%"},
                  {"-1.25", "低于同行1.25%"}, {"-0.5", "低于同行0.50%"}, {"abc", "持平"}};
    for (const auto& c : cases) {
        // Calls the cell's description method through performSelector with the raw difference
        // text; the non-number "abc" reads as level, like ±0.3.
        Value args[] = {Value(c.difference)};
        EXPECT_EQ(dsr->performSelector("descriptionOfDSRScore:", args).stringValue(), c.text) << c.difference;
    }
}

TEST_F(ShopRows, AFailedShopInformationOffersTheRefresh) {
    // A business failure with empty data, so loading ends in the error view.
    serveInTurn(QDShopInfoModel::kMethod, {gatewayAnswer("{}", "FAIL_BIZ::busy")});
    auto source = std::make_shared<QDXShopInfoDataSource>();
    source->setModel(std::make_shared<QDShopInfoModel>(std::string("880")));
    // showList rather than showLoaded, since the load never succeeds; the test waits for the error
    // view instead.
    auto screen = showList(source);
    ASSERT_TRUE(runUntil([&] { return screen->errorView() != nullptr; }));
    auto error = std::dynamic_pointer_cast<QDErrorView>(screen->errorView());
    ASSERT_TRUE(error);
    EXPECT_EQ(error->titleLabel()->text(), "加载失败点击刷新");
    // Images are compared by identity, so the view must use the same cached image as the URL
    // lookup.
    EXPECT_EQ(error->imageView()->image(), URLImageResponse::cachedImageForURL("bundle://load_failed_refresh.png"));
    // An empty argument: for the shop info source the pressed image is given without any error.
    Value args[] = {Value()};
    EXPECT_EQ(source->performSelector("pressedImageForError:", args).objectAs<UIImage>(),
              URLImageResponse::cachedImageForURL("bundle://load_failed_refresh_pressed.png"));
}

TEST_F(ShopRows, RatingRowsShowTheirMarkContentAndReply) {
    std::shared_ptr<QDXShopRateDataSource> source;
    // Results 1, 0 and -1; only the second rating has a reply, and the total of 3 matches what is
    // loaded.
    auto screen = showRates(shopRowsRatePage({shopRowsRateJSON("1", "1"), shopRowsRateJSON("2", "0", "谢谢惠顾"),
                                              shopRowsRateJSON("3", "-1")},
                                             "3"),
                            source);
    ASSERT_TRUE(screen);
    // Loaded count equals the total, so no loading row is appended.
    ASSERT_EQ(source->items().size(), 3u) << "all loaded: no loading row";
    // Marks follow the results by row: good for 1, center for 0, bad for -1.
    const char* marks[] = {"bundle://shop_rate_good.png", "bundle://shop_rate_center.png", "bundle://shop_rate_bad.png"};
    for (int64_t row = 0; row < 3; ++row) {
        auto cell = cellAt<QDShopRateCell>(screen, row);
        ASSERT_TRUE(cell) << row;
        cell->layoutIfNeeded();
        // The six leading spaces keep the first content line clear of the mark, which sits at
        // (20,56) over content starting at (20,60).
        EXPECT_EQ(cell->rateContentLabel()->text(), "      质量很好，物流也快") << row;
        EXPECT_FALSE(cell->rateTypeImageView()->isHidden());
        EXPECT_EQ(cell->rateTypeImageView()->image(), URLImageResponse::cachedImageForURL(marks[row])) << row;
        EXPECT_EQ(cell->rateTypeImageView()->frame(), CGRectMake(20, 56, 20, 20));
        EXPECT_EQ(cell->rateContentLabel()->frame().origin, CGPointMake(20, 60));
        // Widths follow the cell's own bounds, so the layout is checked for whatever width the
        // table gives.
        const double width = cell->bounds().size.width;
        const CGRect price = cell->itemPriceLabel()->frame();
        EXPECT_EQ(cell->itemPriceLabel()->text(), "¥99.00");
        EXPECT_EQ(CGRectGetMaxX(price), width - 20);
        // The item title runs from x 20 to 20 points before the price, hence width minus 40 minus
        // the price's width.
        EXPECT_EQ(cell->itemTitleLabel()->frame(), CGRectMake(20, 20, width - 40 - price.size.width, 20));
        EXPECT_EQ(CGRectGetMaxX(cell->rateDateLabel()->frame()), width - 20);
        const CGRect nick = cell->buyerNickLabel()->frame();
        EXPECT_EQ(nick.origin, CGPointMake(20, 42));
        // Buyer credit icons sit 5 points right of the nick, on the same line at y 42.
        EXPECT_EQ(cell->buyerCreditView()->frame().origin, CGPointMake(CGRectGetMaxX(nick) + 5, 42));
        EXPECT_EQ(cell->buyerCreditView()->subviews().size(), 3u) << "level 3";
    }
    // Row 1 carries the reply, row 0 does not.
    auto replied = cellAt<QDShopRateCell>(screen, 1), plain = cellAt<QDShopRateCell>(screen, 0);
    EXPECT_EQ(replied->sellerReplyLabel()->text(), "[掌柜解释]　谢谢惠顾");
    EXPECT_FALSE(replied->sellerReplyLabel()->isHidden());
    // The reply starts 10 points below the content's bottom.
    EXPECT_EQ(replied->sellerReplyLabel()->frame().origin.y, CGRectGetMaxY(replied->rateContentLabel()->frame()) + 10);
    EXPECT_TRUE(plain->sellerReplyLabel()->isHidden());
    EXPECT_EQ(plain->sellerReplyLabel()->text(), "");
    // The reply adds its height and 10 points to the row.
    const double replyHeight = replied->sellerReplyLabel()->frame().size.height;
    EXPECT_GT(replyHeight, 0);
    EXPECT_EQ(rowHeight(screen, 1), rowHeight(screen, 0) + replyHeight + 10);
    EXPECT_EQ(rowHeight(screen, 0), plain->rateContentLabel()->frame().size.height + 76)
        << "a content line in the row's own width is one line within 265 as well";
    saveLook(screen, "ShopRows_rates", true);
}

// Ten mall ratings out of a total of 12 leave a second page, so the list ends with a loading row
// until it is fetched.
TEST_F(ShopRows, MallRatingsHaveNoMarkAndMorePagesEndWithTheLoadingRow) {
    std::vector<std::string> ten;
    for (int i = 0; i < 10; ++i) ten.push_back(shopRowsRateJSON(std::to_string(i), "1"));
    std::shared_ptr<QDXShopRateDataSource> source;
    auto screen = showRates(shopRowsRatePage(ten, "12", true), source);
    ASSERT_TRUE(screen);
    // Ten ratings plus the loading row, because 10 is below the total of 12.
    ASSERT_EQ(source->items().size(), 11u);
    auto more = std::dynamic_pointer_cast<TableMoreButton>(source->items().back());
    ASSERT_TRUE(more);
    EXPECT_EQ(more->text(), "正在加载");
    // The cell class is chosen from the object alone here, with no table passed.
    EXPECT_EQ(source->tableViewCellClassForObject(nullptr, more)->name, "LoadingPromptTableViewCell");
    auto first = cellAt<QDShopRateCell>(screen, 0);
    ASSERT_TRUE(first);
    first->layoutIfNeeded();
    // Mall ratings hide the mark and drop the leading spaces from the content.
    EXPECT_TRUE(first->rateTypeImageView()->isHidden());
    EXPECT_EQ(first->rateContentLabel()->text(), "质量很好，物流也快");

    // The last page has no loading row.
    serveInTurn(KAPIShopRateRequest::kMethod, {shopRowsRatePage({shopRowsRateJSON("10", "1"), shopRowsRateJSON("11", "1")},
                                                                "12", true)});
    // The next page is queued before scrolling to row 10, the loading row, so the request it
    // starts finds its answer.
    screen->tableView()->scrollToRowAtIndexPathAtScrollPositionAnimated(NSIndexPath::indexPathForRowInSection(10, 0),
                                                                       UITableViewScrollPositionBottom, false);
    // Lays the table out so the scrolled-to rows are actually shown.
    screen->tableView()->layoutIfNeeded();
    auto model = std::dynamic_pointer_cast<QDShopRateModel>(source->model());
    // 10 loaded plus 2 fetched makes 12, equal to the total, so loading stops there.
    ASSERT_TRUE(runUntil([&] { return model->currentRateList()->size() == 12 && !model->isLoading(); }));
    // Lets the source rebuild its items from the grown model.
    settle(screen);
    // Twelve ratings and no loading row: the last item is a rating.
    EXPECT_EQ(source->items().size(), 12u);
    EXPECT_TRUE(std::dynamic_pointer_cast<QDShopRateTableItem>(source->items().back()));
}

TEST_F(ShopRows, RatingErrorsTellNoRecordsFromFailures) {
    const struct {
        std::string answer;
        const char* title;
        bool image;
    } cases[] = {
        {gatewayAnswer("{}", "FAIL_BIZ_NO_RECORD::没有查询到记录!"), "暂无评论信息", false},
        {gatewayAnswer("{}", "FAIL_BIZ::系统繁忙"), "加载失败点击刷新", true},
    };
    for (const auto& c : cases) {
        // A fresh source per case, so no error state carries over between cases.
        std::shared_ptr<QDXShopRateDataSource> source = std::make_shared<QDXShopRateDataSource>();
        // The answer is queued before the model is set and the screen shown.
        serveInTurn(KAPIShopRateRequest::kMethod, {c.answer});
        source->setModel(std::make_shared<QDShopRateModel>(std::string("880")));
        auto screen = showList(source);
        ASSERT_TRUE(runUntil([&] { return screen->errorView() != nullptr; })) << c.title;
        auto error = std::dynamic_pointer_cast<QDErrorView>(screen->errorView());
        ASSERT_TRUE(error);
        EXPECT_EQ(error->titleLabel()->text(), c.title);
        // The no-record code gets no image; any other failure gets the refresh image.
        EXPECT_EQ(error->imageView()->image(),
                  c.image ? URLImageResponse::cachedImageForURL("bundle://load_failed_refresh.png") : nullptr);
        // The pressed image is asked for with the model's own error: null for no records, the
        // pressed refresh image for a failure.
        auto pressed = source->pressedImageForError(screen->errorView() ? lastShopRateError(source) : nullptr);
        EXPECT_EQ(pressed, c.image ? URLImageResponse::cachedImageForURL("bundle://load_failed_refresh_pressed.png")
                                   : nullptr)
            << c.title;
    }
    // An empty list of ratings.
    std::shared_ptr<QDXShopRateDataSource> source;
    // An empty page with total 0 is a success, so it lands in the empty view, with the same title
    // as the no-record error.
    auto screen = showRates(shopRowsRatePage({}, "0"), source);
    ASSERT_TRUE(screen);
    auto empty = std::dynamic_pointer_cast<QDErrorView>(screen->emptyView());
    ASSERT_TRUE(empty);
    EXPECT_EQ(empty->titleLabel()->text(), "暂无评论信息");
}

TEST_F(ShopRows, TheCategoryTreeUnfoldsAndChecksTheChosenCategory) {
    // Two tops: the first with two sub-categories, the second a leaf.
    serveInTurn(QDShopCateModel::kMethod,
                {gatewayAnswer(R"({"cats":[{"id":"1","name":"上衣","subCats":[{"id":"11","name":"T恤"},
                    {"id":"12","name":"衬衫"}]},{"id":"2","name":"裤子"}]})")});
    auto model = std::make_shared<QDShopCateModel>(std::string("880"));
    auto source = std::make_shared<QDXShopCategoryDataSource>();
    source->setModel(model);
    auto screen = showLoaded(source);
    ASSERT_TRUE(screen);
    using Rows = std::vector<std::string>;
    // At first all tops are folded and the all-categories row is checked.
    EXPECT_EQ(describeShopCategoryRows(source->items()), (Rows{"所有分类*", "上衣", "裤子"}));

    // The first top; putting it into the expanded list unfolds it.
    auto& top = model->shopCatArray()[0];
    // Each step sets the expanded list and the chosen id from scratch, rebuilds the rows and
    // compares them.
    const struct {
        const char* name;
        bool expand;
        std::optional<std::string> chosen;
        Rows rows;
    } steps[] = {
        {"unfold", true, std::nullopt, {"所有分类*", "上衣+", "上衣", ">T恤", ">衬衫", "裤子"}},
        {"choose a sub-category", true, "12", {"所有分类", "上衣+", "上衣", ">T恤", ">衬衫*", "裤子"}},
        {"choose the top as a whole", true, "1", {"所有分类", "上衣+", "上衣*", ">T恤", ">衬衫", "裤子"}},
        {"fold: a top with sub-categories is never checked itself", false, "1", {"所有分类", "上衣", "裤子"}},
        {"a leaf top", false, "2", {"所有分类", "上衣", "裤子*"}},
    };
    for (const auto& s : steps) {
        // Cleared each step so earlier unfolds do not leak into later steps.
        source->currentExpandedItems().clear();
        if (s.expand) source->currentExpandedItems().push_back(top);
        // No chosen id checks the all-categories row.
        source->setSelectedCatId(s.chosen);
        // Rebuilds the rows from the model, the expanded list and the chosen id; the table is not
        // reloaded by it, hence the reload below.
        source->reArrangeData();
        EXPECT_EQ(describeShopCategoryRows(source->items()), s.rows) << s.name;
    }

    // The cells: plate and arrow only for a category with sub-categories.
    source->currentExpandedItems().push_back(top);
    // The chosen id is still "2" from the last step, so the rows are all-categories, the unfolded
    // heading, its copy, two subs and the checked leaf.
    source->reArrangeData();
    // Reloads so the cells match the rebuilt rows.
    screen->tableView()->reloadData();
    settle(screen);
    // Row 1 is the unfolded heading, row 2 the copy standing for the top as a whole, row 3 the
    // first sub-category.
    auto heading = cellAt<QDShopCatTableViewCell>(screen, 1), copy = cellAt<QDShopCatTableViewCell>(screen, 2),
         sub = cellAt<QDShopCatTableViewCell>(screen, 3);
    ASSERT_TRUE(heading && copy && sub);
    EXPECT_FALSE(heading->arrowImageView()->isHidden());
    EXPECT_FALSE(heading->backgroundImageView()->isHidden());
    // The unfolded heading shows the downward arrow image.
    EXPECT_EQ(heading->arrowImageView()->image(), URLImageResponse::cachedImageForURL("bundle://arror_to_bottom_icon.png"));
    EXPECT_TRUE(copy->arrowImageView()->isHidden());
    EXPECT_TRUE(copy->backgroundImageView()->isHidden());
    // The sub-category's title starts at x 30, the same as its indentation.
    EXPECT_EQ(sub->titleLabel()->frame().origin.x, 30);
    saveLook(screen, "ShopRows_categories", true);
}

TEST_F(ShopRows, AShopWithoutCategoriesOffersAllCategoriesOnly) {
    serveInTurn(QDShopCateModel::kMethod, {gatewayAnswer(R"({"cats":[]})")});
    auto source = std::make_shared<QDXShopCategoryDataSource>();
    source->setModel(std::make_shared<QDShopCateModel>(std::string("880")));
    ASSERT_TRUE(showLoaded(source));
    // With no categories only the all-categories row remains, checked as no id is chosen.
    EXPECT_EQ(describeShopCategoryRows(source->items()), std::vector<std::string>{"所有分类*"});
    // An id not in the tree unchecks every row, the all-categories row included.
    source->setSelectedCatId(std::string("9"));
    source->reArrangeData();
    EXPECT_EQ(describeShopCategoryRows(source->items()), std::vector<std::string>{"所有分类"});
    EXPECT_EQ(source->tableViewCellClassForObject(nullptr, source->items()[0])->name, "QDShopCatTableViewCell");
    // With a null error the title is still the refresh text.
    EXPECT_EQ(source->titleForError(nullptr), "加载失败点击刷新");
}

TEST_F(ShopRows, ShopItemRowsKeepBothPricesAtTheRightEdge) {
    const std::string origin = server.origin();
    // One item with both a sale and a reserve price, so both prices appear.
    serveInTurn("com.quenda.search.api.getShopItemList",
                {gatewayAnswer(R"({"totalResults":"1","shopTitle":"小店","itemsArray":[{"auctionId":"7","title":"羊毛衫",
                    "salePrice":"199.00","reservePrice":"299.00","sold":"12","picUrl":")" + origin + R"(/pic/7.jpg"}]})")});
    auto model = std::make_shared<QDKapiShopItemListModel>(std::string("880"));
    auto source = std::make_shared<QDXShopDataSource>();
    // One item per line, so the single item fills one list row.
    source->setNumberOfItemsPerLine(1);
    source->setModel(model);
    auto screen = showLoaded(source);
    ASSERT_TRUE(screen);
    ASSERT_EQ(source->items().size(), 1u);
    EXPECT_EQ(source->tableViewCellClassForObject(nullptr, source->items()[0])->name, "QDShopItemListTableViewCell");
    auto cell = cellAt<QDShopItemListTableViewCell>(screen, 0);
    ASSERT_TRUE(cell);
    cell->layoutIfNeeded();
    // With none of these fields in the answer, the service image, location and postage all stay
    // hidden.
    EXPECT_TRUE(cell->serviceImage()->isHidden());
    EXPECT_TRUE(cell->locationLabel()->isHidden());
    EXPECT_TRUE(cell->postFeeLabel()->isHidden());
    const double width = cell->bounds().size.width;
    const CGRect price = cell->priceLabel()->frame(), struck = cell->originalPriceLabel()->frame();
    EXPECT_EQ(cell->priceLabel()->text(), "¥199.00");
    // The price ends 20 points from the right edge and the struck-through reserve price ends where
    // the price begins, at y 15.
    EXPECT_EQ(CGRectGetMaxX(price), width - 20);
    EXPECT_EQ(CGRectGetMaxX(struck), price.origin.x);
    EXPECT_EQ(struck.origin.y, 15);
    saveLook(screen, "ShopRows_items", false);
}

TEST_F(ShopRows, AnEmptyShopListSaysWhetherItWasFiltered) {
    // Each case sets a filter on the model's request before loading, and expects the empty title
    // for it.
    const struct {
        const char* name;
        std::function<void(KAPIShopItemsRequest&)> filter;
        const char* title;
    } cases[] = {
        {"the whole shop", [](KAPIShopItemsRequest&) {}, "此店铺还没有宝贝"},
        {"a category", [](KAPIShopItemsRequest& r) { r.setCategoryId(std::string("11")); }, "没有找到符合条件的宝贝"},
        {"a keyword", [](KAPIShopItemsRequest& r) { r.setKeyword(std::string("毛衣")); }, "没有找到符合条件的宝贝"},
        {"a price range", [](KAPIShopItemsRequest& r) { r.setStartPrice(10); }, "没有找到符合条件的宝贝"},
    };
    for (const auto& c : cases) {
        serveInTurn("com.quenda.search.api.getShopItemList", {gatewayAnswer(R"({"totalResults":"0","itemsArray":[]})")});
        auto model = std::make_shared<QDKapiShopItemListModel>(std::string("880"));
        // The filter goes onto the model's request before the model is set and loaded.
        c.filter(*model->searchRequest());
        auto source = std::make_shared<QDXShopDataSource>();
        source->setModel(model);
        auto screen = showLoaded(source);
        ASSERT_TRUE(screen) << c.name;
        auto empty = std::dynamic_pointer_cast<QDErrorView>(screen->emptyView());
        ASSERT_TRUE(empty) << c.name;
        EXPECT_EQ(empty->titleLabel()->text(), c.title) << c.name;
        // The subtitle is empty in every case.
        EXPECT_EQ(empty->subtitleLabel()->text(), "") << c.name;
    }
}
