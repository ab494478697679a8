// The logistics trace screen in a window against the loopback open platform, in its
// panel and column layouts: the frames of its parts, the company logo and name, the
// rows it shows, opening and closing the trade block with taps, the banner and the
// retry control after failures (and the reload behind the retry button), with
// rendered pictures and pixel checks.
#include "AccountTestSupport.h"

#include "Libraries/QDUI/Views/QDUserPromptView.h"
#include "Libraries/QDXScreens/Account/QDClearItem.h"
#include "Libraries/QDXScreens/Account/QDTradeExpressCompanyView.h"
#include "Libraries/QDXScreens/Account/QDTraceCell.h"
#include "Libraries/QDXScreens/Account/QDTraceDataSource.h"
#include "Libraries/QDXScreens/Account/QDTraceModel.h"
#include "Libraries/QDXScreens/Account/QDTraceShipmentCell.h"
#include "Libraries/QDXScreens/Account/QDTraceSingleOrderItem.h"
#include "Libraries/QDXScreens/Account/QDXTraceInfoViewController.h"
#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UIColor.h"
#include "Platform/UIKit/UIImage.h"
#include "Platform/UIKit/UIImageView.h"
#include "Platform/UIKit/UILabel.h"
#include "Platform/UIKit/UITableView.h"
#include "Platform/UIKit/UITouchInjector.h"
#include "Support/Renderer/RenderedView.h"

using namespace account_test;

namespace {

// This is the window height of every placed screen. The frame test derives backgrounds and tables
// from it, for example a panel table height of 748 - 230 = 518.
constexpr double kTraceScreenHeight = 748;

std::string traceScreenAnswer(const char* company, const char* outSid = "SF1001") {
    // The answer always holds three steps. A null company leaves company_name out entirely, which
    // the logo test uses to reload without a name.
    std::string payload = "{";
    if (company) payload += R"("company_name":")" + std::string(company) + "\",";
    payload += R"("out_sid":")" + std::string(outSid) + R"(","trace_list":{"transit_step_info":[)"
               R"({"status_time":"2012-05-01 09:00:00","status_desc":"卖家已发货"},)"
               R"({"status_time":"2012-05-02 10:30:00","status_desc":"快件到达上海转运中心，正在发往杭州"},)"
               R"({"status_time":"2012-05-03 11:00:00","status_desc":"已签收，签收人：本人"}]}})";
    return openPlatformAnswer(QDTraceModel::kMethod, payload);
}

bool sameFrame(const CGRect& a, const CGRect& b) {
    // Compares each coordinate of origin and size within 0.01, so layout computed in doubles is
    // checked without exact equality.
    return std::abs(a.origin.x - b.origin.x) < 0.01 && std::abs(a.origin.y - b.origin.y) < 0.01 &&
           std::abs(a.size.width - b.size.width) < 0.01 && std::abs(a.size.height - b.size.height) < 0.01;
}

std::string traceFrameText(const CGRect& r) {
    // Formats a frame for failure messages; %g keeps whole numbers short.
    char text[96];
    std::snprintf(text, sizeof text, "(%g, %g, %g, %g)", r.origin.x, r.origin.y, r.size.width, r.size.height);
    return text;
}

class TraceScreen : public AccountScreenTest {
protected:
    // Each screen's view is added under this controller's view, which SetUp shows in the window.
    // Taps and renders therefore use real window coordinates.
    std::shared_ptr<UIViewController> host = std::make_shared<UIViewController>();

    void SetUp() override {
        AccountScreenTest::SetUp();
        logIn();
        show(host);
    }

    // A trace screen placed in the window at (0, 0, width, 748), as its callers do.
    std::shared_ptr<QDXTraceInfoViewController> placed(bool column, std::shared_ptr<QDTrade> trade = nullptr,
                                                       double width = 386) {
        // The tid and seller nick set here are the form items the trace request carries, as
        // checked in the panel test. Width 386 is the default; tests pass 346 where they want the
        // narrower frame.
        auto screen = std::make_shared<QDXTraceInfoViewController>();
        screen->setTid("201205010001");
        screen->setSellerNick("好店铺");
        screen->setSignalBill(column);
        screen->setTrade(std::move(trade));
        screen->view()->setFrame(CGRectMake(0, 0, width, kTraceScreenHeight));
        host->view()->addSubview(screen->view());
        return screen;
    }
    // The screen appears and its trace loads (or fails).
    void appear(QDXTraceInfoViewController& screen) {
        // The appearance calls are made by hand. The wait ends on load or error, once a request
        // exists and is no longer running. The request() check keeps the lambda from dereferencing
        // null before the first request.
        screen.viewWillAppear(false);
        screen.viewDidAppear(false);
        ASSERT_TRUE(runUntil([&] {
            auto& model = *screen.traceModel();
            return (model.isLoaded() || screen.modelError()) && !model.isLoading() && model.request() &&
                   !model.request()->isRunning();
        }));
        settle();
    }
    std::shared_ptr<QDTrade> trade(const std::string& orders) {
        // The tid, payment, post fee and consignment time are fixed; orders is a comma-joined list
        // built by order().
        return QDModel::modelWithJSON<QDTrade>(json(R"({"tid":201205010001,"payment":"58.00","post_fee":"10.00",)"
                                                    R"("consign_time":"2012-05-01 08:00:00","orders":{"order":[)" +
                                                    orders + "]}}"));
    }
    std::string order(const std::string& title, int num, const std::string& pictureName = "p") {
        // picture(pictureName) supplies pic_path, and the open-block test counts those pictures as
        // extra server requests.
        return R"({"title":")" + title + R"(","sku_properties_name":"颜色:红色","pic_path":")" + picture(pictureName) +
               R"(","num":)" + std::to_string(num) + "}";
    }
    // Taps the middle of a row.
    void tapRow(QDXTraceInfoViewController& screen, int64_t row) {
        auto table = screen.tableView();
        // The row rect is converted to window coordinates (nullptr view) before its middle is
        // tapped.
        const CGRect rect = table->convertRectToView(table->rectForRowAtIndexPath(NSIndexPath(0, row)), nullptr);
        UITouchInjector::tapAt(window, CGPointMake(CGRectGetMidX(rect), CGRectGetMidY(rect)));
        settle();
    }
    // What the table shows: each row's cell class and height.
    static std::vector<std::string> describe(QDXTraceInfoViewController& screen) {
        // Rows without a visible cell report "-", and heights are truncated to int, for example
        // "QDClearCell 20".
        std::vector<std::string> out;
        auto table = screen.tableView();
        for (int64_t r = 0; r < rows(screen); ++r) {
            auto cell = table->cellForRowAtIndexPath(NSIndexPath(0, r));
            out.push_back((cell ? cell->className() : std::string("-")) + " " +
                          std::to_string(int(table->rectForRowAtIndexPath(NSIndexPath(0, r)).size.height)));
        }
        return out;
    }
    static int64_t rows(QDXTraceInfoViewController& screen) {
        auto table = screen.tableView();
        // A table with no data source yet counts as zero rows instead of being asked for them.
        return table->dataSource() ? table->numberOfRowsInSection(0) : 0;
    }
};

}  // namespace

TEST_F(TraceScreen, FramesOfBothLayouts) {
    serveInTurn(QDTraceModel::kMethod, {traceScreenAnswer("顺丰速运")});
    struct Case {
        bool column;
        CGRect background, company, banner, table;
    };
    const double h = kTraceScreenHeight;
    // In both layouts the banner sits at the background origin + (20, 40), and the table at
    // background x + 20 with width 346 - 40 = 306. The panel's background is inset to (20, 40) and
    // is 80 shorter than the screen, while the column's fills it.
    for (const Case& c : {Case{false, {{20, 40}, {346, h - 80}}, {{30, 57}, {346, 0}}, {{40, 80}, {290, 20}},
                               {{40, 113}, {306, h - 230}}},
                          Case{true, {{0, 0}, {346, h}}, {{10, 18}, {346, 0}}, {{20, 40}, {290, 20}},
                               {{20, 74}, {306, h - 140}}}}) {
        SCOPED_TRACE(c.column ? "column" : "panel");
        // Only the column layout gets a trade, with a single order.
        auto screen = placed(c.column, c.column ? trade(order("a", 1)) : nullptr);
        appear(*screen);
        EXPECT_PRED2(sameFrame, screen->backgroundImageView()->frame(), c.background)
            << traceFrameText(screen->backgroundImageView()->frame());
        EXPECT_PRED2(sameFrame, screen->companyView()->frame(), c.company);
        EXPECT_PRED2(sameFrame, screen->promptView()->frame(), c.banner);
        EXPECT_PRED2(sameFrame, screen->tableView()->frame(), c.table) << traceFrameText(screen->tableView()->frame());
        auto& subviews = screen->view()->subviews();
        // The backdrop exists only in the panel, where it sits at the back of the subviews and
        // covers the full 386-point width.
        if (c.column) {
            EXPECT_FALSE(screen->backdropView());
            EXPECT_EQ(subviews.front(), screen->backgroundImageView());
        } else {
            ASSERT_TRUE(screen->backdropView());
            EXPECT_EQ(subviews.front(), screen->backdropView());
            EXPECT_PRED2(sameFrame, screen->backdropView()->frame(), CGRectMake(0, 0, 386, h));
        }
        // The table lies directly above the background in subview order.
        EXPECT_EQ(std::find(subviews.begin(), subviews.end(), screen->backgroundImageView()) + 1,
                  std::find(subviews.begin(), subviews.end(), screen->tableView()));
        EXPECT_TRUE(screen->backgroundImageView()->image());
        EXPECT_FALSE(screen->companyView()->clipsToBounds());
        EXPECT_TRUE(screen->tableView()->tableFooterView());
        EXPECT_EQ(screen->tableView()->separatorStyle(), UITableViewCellSeparatorStyleNone);
        EXPECT_TRUE(screen->variableHeightRows());
        RenderedView shot(*screen->view());
        shot.save(c.column ? "TraceScreen_column" : "TraceScreen_panel");
        // The view is removed so that the next case's screen is the only one in the host.
        screen->view()->removeFromSuperview();
    }
}

TEST_F(TraceScreen, TheCompanyLogoFollowsTheList) {
    struct Case {
        const char* company;
        double logoWidth;  // 30 high, as wide as the picture's aspect asks (rounded up)
        CGPoint probe;     // a point of the logo
        CGPixel colour;    // and its colour
    };
    const std::vector<Case> cases{
        {"顺丰速运", 66, {30, 2}, {36, 36, 36, 255}},              // 100 × 46 → 65.2
        {"中国邮政", 30, {15, 2}, {0, 128, 64, 255}},              // 46 × 46
        {"不在名单上的快递", 30, {8, 20}, {186, 140, 86, 255}},  // "DefaultIcon", 46 × 46
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.company);
        serveInTurn(QDTraceModel::kMethod, {traceScreenAnswer(c.company)});
        auto screen = placed(false);
        appear(*screen);
        auto& company = *screen->companyView();
        EXPECT_EQ(company.nameLabel()->text(), c.company);
        EXPECT_PRED2(sameFrame, company.logoImageView()->frame(), CGRectMake(10, 8, c.logoWidth, 30))
            << traceFrameText(company.logoImageView()->frame());
        // The name label starts 10 points after the logo: 10 + 66 + 10 = 86 for the wide logo, and
        // 50 for the square ones.
        EXPECT_PRED2(sameFrame, company.nameLabel()->frame(), CGRectMake(10 + c.logoWidth + 10, 0, 240, 46));
        RenderedView shot(*screen->view());
        // In the panel the company view sits at (30, 57) and the logo at (10, 8) inside it. For
        // example, the first case's probe (30, 2) reads pixel (70, 67).
        EXPECT_TRUE(pixelNear(shot.at(30 + 10 + c.probe.x, 57 + 8 + c.probe.y), c.colour)) << c.company;
        // The name is drawn below the zero-high company view (black text pixels).
        EXPECT_GT(shot.countDiffering(CGRectMake(30 + c.logoWidth + 20, 57 + 10, 80, 26), {255, 255, 255, 255}, 60), 20);
        screen->view()->removeFromSuperview();
    }

    // A later answer without a company name empties the label and keeps the logo.
    serveInTurn(QDTraceModel::kMethod, {traceScreenAnswer("顺丰速运")});
    // This is a fresh screen in the same test, so the earlier cases' requests still count in
    // sentTo.
    auto screen = placed(false);
    appear(*screen);
    auto logo = screen->companyView()->logoImageView()->image();
    ASSERT_TRUE(logo);
    serveInTurn(QDTraceModel::kMethod, {traceScreenAnswer(nullptr)});
    screen->reload();
    // Five trace requests by now: one for each of the three cases above, this screen's first load,
    // and the reload.
    ASSERT_TRUE(runUntil([&] { return sentTo(QDTraceModel::kMethod).size() == 5 && !screen->traceModel()->isLoading() &&
                                      !screen->traceModel()->request()->isRunning(); }));
    settle();
    EXPECT_EQ(screen->companyView()->nameLabel()->text(), "");
    // The image object is the same, so a missing name leaves the logo untouched.
    EXPECT_EQ(screen->companyView()->logoImageView()->image(), logo);

    // Made with any frame, the view is 46 high.
    QDTradeExpressCompanyView view(CGRectMake(5, 6, 200, 300));
    // Whatever height is asked for, the constructor keeps the origin and width and forces the
    // height to 46.
    EXPECT_PRED2(sameFrame, view.frame(), CGRectMake(5, 6, 200, 46));
    EXPECT_EQ(view.nameLabel()->text(), "");
}

TEST_F(TraceScreen, ThePanelShowsTheStepsAndIgnoresTaps) {
    serveInTurn(QDTraceModel::kMethod, {traceScreenAnswer("顺丰速运")});
    auto screen = placed(false);
    appear(*screen);
    auto table = screen->tableView();
    // Six rows: the title, the three steps, the short spacer and the waybill row, with the heights
    // listed below.
    ASSERT_EQ(rows(*screen), 6);
    std::vector<double> heights;
    for (int64_t r = 0; r < 6; ++r) heights.push_back(table->rectForRowAtIndexPath(NSIndexPath(0, r)).size.height);
    EXPECT_EQ(heights, (std::vector<double>{28, 54, 54, 54, 10, 48}));
    // The request carries the tid and seller nick set in placed().
    EXPECT_EQ(sentTo(QDTraceModel::kMethod)[0].formItems()["tid"], "201205010001");
    EXPECT_EQ(sentTo(QDTraceModel::kMethod)[0].formItems()["seller_nick"], "好店铺");

    RenderedView shot(*screen->view());
    shot.save("TraceScreen_panel_steps");
    // The dots: red for the latest step only (their ring, 2.5 points in from the left).
    for (int64_t r : {1, 2, 3}) {
        // Rows 1 to 3 are the steps; only row 3, the last step, is expected in the other dot
        // colour.
        auto cell = std::dynamic_pointer_cast<QDTraceCell>(table->cellForRowAtIndexPath(NSIndexPath(0, r)));
        ASSERT_TRUE(cell);
        const CGRect dot = cell->iconView()->convertRectToView(cell->iconView()->bounds(), screen->view().get());
        const CGPixel expected = r == 3 ? CGPixel{255, 68, 0, 255} : CGPixel{86, 178, 84, 255};
        EXPECT_TRUE(pixelNear(shot.at(dot.origin.x + 1.5, dot.origin.y + 5.5), expected, 40)) << r;
    }

    // Taps in the panel change nothing.
    const auto before = describe(*screen);
    // Tapping the title, a step and the waybill row must leave every cell and height as it was,
    // and must send no new trace request.
    for (int64_t row : {0, 1, 5}) tapRow(*screen, row);
    EXPECT_EQ(describe(*screen), before);
    EXPECT_EQ(sentTo(QDTraceModel::kMethod).size(), 1u);
}

TEST_F(TraceScreen, ATapOnTheTradeBlockOpensAndClosesIt) {
    serveInTurn(QDTraceModel::kMethod, {traceScreenAnswer("顺丰速运")});
    auto screen = placed(true, trade(order("连衣裙", 2, "p1") + "," + order("高跟鞋", 3, "p2")), 346);
    appear(*screen);
    auto table = screen->tableView();
    // Seven rows: the trade block ahead of the panel's six.
    ASSERT_EQ(rows(*screen), 7);
    // The block starts closed, 98 high, with no detail view built yet.
    EXPECT_EQ(table->rectForRowAtIndexPath(NSIndexPath(0, 0)).size.height, 98);
    auto block = std::dynamic_pointer_cast<QDTraceShipmentCell>(table->cellForRowAtIndexPath(NSIndexPath(0, 0)));
    ASSERT_TRUE(block);
    EXPECT_FALSE(block->hasDetailInfomationView());

    tapRow(*screen, 0);
    // Once opened, the block grows to 212 and the next row moves down with it; the tap leaves no
    // row selected.
    EXPECT_EQ(table->rectForRowAtIndexPath(NSIndexPath(0, 0)).size.height, 212);
    EXPECT_EQ(table->rectForRowAtIndexPath(NSIndexPath(0, 1)).origin.y, 212);
    block = std::dynamic_pointer_cast<QDTraceShipmentCell>(table->cellForRowAtIndexPath(NSIndexPath(0, 0)));
    ASSERT_TRUE(block && block->hasDetailInfomationView());
    EXPECT_FALSE(block->detailInfomationView()->isHidden());
    // The detail view is created on opening and lives in the cell's content view.
    EXPECT_EQ(block->detailInfomationView()->superview(), block->contentView());
    EXPECT_FALSE(table->indexPathForSelectedRow());
    ASSERT_TRUE(runUntil([&] { return server.requestCount() >= 3; }));  // the two order pictures
    // Settling after the picture requests lets the rendered shot include the pictures.
    settle();
    RenderedView open(*screen->view());
    open.save("TraceScreen_column_open");
    // The summary, order number and consignment time lie in the opened part.
    const CGRect detail = table->convertRectToView(CGRectMake(0, 98, 306, 114), screen->view().get());
    // Inset by 10 on each side, the opened part must hold enough pixels unlike its background for
    // the summary and order lines.
    EXPECT_GT(open.countDiffering(CGRectOffset(CGRectInset(detail, 10, 0), 0, 0), {230, 235, 244, 255}, 60), 300);
    // A point 250 in and 57 down in the opened part must still match the background colour, within
    // 8 per channel.
    EXPECT_TRUE(pixelNear(open.at(detail.origin.x + 250, detail.origin.y + 57), {230, 235, 244, 255}, 8));

    tapRow(*screen, 0);
    // A second tap closes the block back to 98; the detail view stays in the cell but is hidden.
    EXPECT_EQ(table->rectForRowAtIndexPath(NSIndexPath(0, 0)).size.height, 98);
    block = std::dynamic_pointer_cast<QDTraceShipmentCell>(table->cellForRowAtIndexPath(NSIndexPath(0, 0)));
    ASSERT_TRUE(block);
    EXPECT_TRUE(block->detailInfomationView()->isHidden());
    // Other rows of the column do nothing.
    tapRow(*screen, 1);
    // Tapping a step row leaves the block closed.
    EXPECT_EQ(table->rectForRowAtIndexPath(NSIndexPath(0, 0)).size.height, 98);
}

TEST_F(TraceScreen, AServerMessageShowsInTheBanner) {
    // Both layouts get the same open-platform error, code 15 with a message.
    for (bool column : {false, true}) {
        SCOPED_TRACE(column ? "column" : "panel");
        serveInTurn(QDTraceModel::kMethod, {openPlatformError("15", "物流信息查询失败")});
        auto screen = placed(column, column ? trade(order("连衣裙", 1)) : nullptr, 346);
        appear(*screen);
        auto& banner = *screen->promptView();
        // The server's message fills the banner and its icon shows; the retry controls stay out,
        // and the company name is emptied.
        EXPECT_EQ(banner.label()->text(), "物流信息查询失败");
        EXPECT_FALSE(banner.imageView()->isHidden());
        EXPECT_FALSE(screen->errorView());  // never the base screens' error view
        EXPECT_FALSE(screen->reloadButton()->superview());
        EXPECT_EQ(screen->companyView()->nameLabel()->text(), "");
        // The column keeps its error rows: a single order gives the 20-high spacer, then the
        // 70-high framed single-order row. The panel shows no rows.
        if (column) {
            // The spacer and the framed orders row under the banner.
            EXPECT_EQ(describe(*screen), (std::vector<std::string>{"QDClearCell 20", "QDTraceSingleOrderCell 70"}));
        } else {
            EXPECT_EQ(rows(*screen), 0);
        }
        RenderedView shot(*screen->view());
        shot.save(column ? "TraceScreen_column_server_error" : "TraceScreen_panel_server_error");
        // The banner's red text.
        const CGRect text = CGRectOffset(banner.label()->frame(), banner.frame().origin.x, banner.frame().origin.y);
        EXPECT_GT(shot.countDiffering(text, {255, 255, 255, 255}, 60), 20);
        screen->view()->removeFromSuperview();
    }
}

TEST_F(TraceScreen, AFailureWithoutAnswerShowsTheRetryButton) {
    // Dropping the connection gives a failure with no answer at all.
    server.route("/router/rest", [](const TestHTTPRequest&) { return TestHTTPResponse::closeConnection(); });
    auto screen = placed(false);
    appear(*screen);
    auto button = screen->reloadButton();
    auto label = screen->reloadlabel();
    const CGRect table = screen->tableView()->frame();
    EXPECT_EQ(button->superview(), screen->view());
    EXPECT_EQ(label->superview(), screen->view());
    // Both controls are placed relative to the table: the button at the table origin + (60, 160),
    // and the label at + (120, 175).
    EXPECT_PRED2(sameFrame, button->frame(), CGRectMake(table.origin.x + 60, table.origin.y + 160, 46, 40));
    EXPECT_PRED2(sameFrame, label->frame(), CGRectMake(table.origin.x + 120, table.origin.y + 175, 180, 20));
    EXPECT_EQ(label->text(), "加载失败点击刷新");
    EXPECT_TRUE(button->imageForState(UIControlStateNormal));
    EXPECT_EQ(button->titleForState(UIControlStateNormal), "");
    // With no server message, the banner stays empty and its icon hidden.
    EXPECT_EQ(screen->promptView()->label()->text(), "");
    EXPECT_TRUE(screen->promptView()->imageView()->isHidden());
    EXPECT_FALSE(screen->errorView());
    RenderedView shot(*screen->view());
    shot.save("TraceScreen_retry");
    EXPECT_GT(shot.countDiffering(label->frame(), {255, 255, 255, 255}, 60), 20);

    // The button reloads: the controls go, the trace shows.
    serveInTurn(QDTraceModel::kMethod, {traceScreenAnswer("顺丰速运")});
    // Routing goes back to the queued answers, so the reload behind the tap gets the trace served
    // above.
    server.route("/router/rest", [this](const TestHTTPRequest& r) { return serve(r.formItems()["method"]); });
    const size_t before = server.requestCount();
    ASSERT_TRUE(UITouchInjector::tap(button));
    ASSERT_TRUE(runUntil([&] { return screen->traceModel()->isLoaded() && !screen->traceModel()->request()->isRunning(); }));
    settle();
    EXPECT_GT(server.requestCount(), before);
    // After a successful reload both controls are taken out of the view, and the six trace rows
    // show.
    EXPECT_FALSE(button->superview());
    EXPECT_FALSE(label->superview());
    EXPECT_EQ(rows(*screen), 6);
    EXPECT_EQ(screen->companyView()->nameLabel()->text(), "顺丰速运");
    EXPECT_EQ(screen->reloadButton(), button);  // made once
}

TEST_F(TraceScreen, EachFailureClearsTheCompanyAndTheBannerFirst) {
    // Three failures in a row check that each one clears what the previous one left: an HTTP error
    // status, a dropped connection, then an open-platform error.
    serveInTurn(QDTraceModel::kMethod, {traceScreenAnswer("顺丰速运")});
    auto screen = placed(false);
    appear(*screen);
    ASSERT_EQ(screen->companyView()->nameLabel()->text(), "顺丰速运");
    screen->traceModel()->addDelegate(events);
    auto reloadAnswered = [&] {
        ASSERT_TRUE(load([&] { screen->reload(); }, [&] { return !screen->traceModel()->request()->isRunning(); }));
        settle();
    };

    // An error status of the server carries its status line as the message.
    server.route("/router/rest", [](const TestHTTPRequest&) { 
        // A 502 with a reason phrase makes the banner show the full status line, not the body.
        auto busy = TestHTTPResponse::text("busy", 502);
        busy.reason = "Bad Gateway";
        return busy;
    });
    reloadAnswered();
    // The failure clears the company name left by the first load.
    EXPECT_EQ(screen->companyView()->nameLabel()->text(), "");
    EXPECT_EQ(screen->promptView()->label()->text(), "HTTP/1.1 502 Bad Gateway");
    EXPECT_FALSE(screen->reloadButton()->superview());

    server.route("/router/rest", [](const TestHTTPRequest&) { return TestHTTPResponse::closeConnection(); });
    reloadAnswered();
    // The dropped connection empties the banner the 502 left and brings the retry button back.
    EXPECT_EQ(screen->promptView()->label()->text(), "");
    EXPECT_TRUE(screen->promptView()->imageView()->isHidden());
    EXPECT_EQ(screen->reloadButton()->superview(), screen->view());

    // Routing goes back to the queued answers so that the open-platform error reaches the model.
    server.route("/router/rest", [this](const TestHTTPRequest& r) { return serve(r.formItems()["method"]); });
    serveInTurn(QDTraceModel::kMethod, {openPlatformError("15", "查询失败")});
    reloadAnswered();
    // The open-platform error removes the retry button the previous failure added, and its message
    // fills the banner.
    EXPECT_FALSE(screen->reloadButton()->superview());
    EXPECT_EQ(screen->promptView()->label()->text(), "查询失败");
}

TEST_F(TraceScreen, AnUnloadedScreenFetchesTheSameTradeAgain) {
    serveInTurn(QDTraceModel::kMethod, {traceScreenAnswer("顺丰速运")});
    auto screen = placed(false);
    appear(*screen);
    auto firstModel = screen->traceModel();
    auto firstSource = screen->traceDataSource();

    // As a container lets the view go under memory pressure.
    screen->view()->removeFromSuperview();
    // The view is released and viewDidUnload is called as a container would do. The company view
    // goes, but the tid and seller nick stay.
    screen->setView(nullptr);
    screen->viewDidUnload();
    EXPECT_FALSE(screen->companyView());
    EXPECT_EQ(screen->tid(), "201205010001");
    EXPECT_EQ(screen->sellerNick(), "好店铺");

    // Asking for view() again yields a new view, which is placed the same way placed() does it.
    screen->view()->setFrame(CGRectMake(0, 0, 386, kTraceScreenHeight));
    host->view()->addSubview(screen->view());
    appear(*screen);
    // Appearing again makes a new model and data source and sends a second request with the same
    // tid.
    EXPECT_NE(screen->traceModel(), firstModel);
    EXPECT_NE(screen->traceDataSource(), firstSource);
    auto sent = sentTo(QDTraceModel::kMethod);
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[1].formItems()["tid"], "201205010001");
    EXPECT_EQ(rows(*screen), 6);
    EXPECT_EQ(screen->companyView()->nameLabel()->text(), "顺丰速运");
}
