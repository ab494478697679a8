// The description's model against the loopback open platform, the web view that carries a
// header above the page, and the self-contained description row (virtual time for its
// measuring).
#include "DetailScreenTestSupport.h"

#include "Libraries/QDSDK/Classes/VOXRequest.h"
#include "Libraries/QDUI/Views/QDErrorView.h"
#include "Libraries/QDXScreens/ItemDetail/QDItemDetailWebDescModel.h"
#include "Libraries/QDXScreens/ItemDetail/QDXDetailWebView.h"
#include "Libraries/QDXScreens/ItemDetail/QDXItemWebDescCell.h"
#include "Libraries/QDXScreens/ItemDetail/QDXItemWebDescLoadingCell.h"
#include "Platform/Network/URLCache.h"
#include "Platform/TableFramework/Views/ActivityLabel.h"
#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UILabel.h"

using namespace detail_screen_test;

namespace {

// Fixture for the description tests. Each test gets a fresh model for item "42", and its delegate
// events go into the shared log. loadDesc performs one uncached load and runs until the model's
// request has stopped.
class WebDesc : public DetailScreenTest {
protected:
    // This member initializer runs once per test, so no test sees another test's text. The id "42"
    // is the value the request's num_iid field must carry.
    std::shared_ptr<QDItemDetailWebDescModel> model = std::make_shared<QDItemDetailWebDescModel>("42");

    void SetUp() override {
        DetailScreenTest::SetUp();
        // The recorder is added after the base SetUp. From then on, every load's success or
        // failure is appended to events->log, which the refusal check reads at the end of the
        // first test.
        model->addDelegate(events);
    }
    // Returns whatever load() reports. The wait condition is only that the request no longer runs,
    // so a refused answer ends the wait just as a good one does.
    bool loadDesc() {
        // The no-cache policy makes every call reach the loopback platform and take the next
        // answer queued by serveInTurn.
        return load([&] { model->loadMore(URLRequestCachePolicyNoCache, false); },
                    [&] { return !model->request()->isRunning(); });
    }
};

TEST_F(WebDesc, ModelAsksWithoutTheSessionAndKeepsTheMarkup) {
    logIn();
    // The markup comes as a JSON string with an event attribute, an escaped entity, a non-ASCII
    // character and nested tags. This shows that the model passes all of them through unchanged.
    serveInTurn(kDescMethod, {descAnswer(R"("<p onclick=\"x()\">好 &amp; <b>b</b></p>")")});
    ASSERT_TRUE(loadDesc());
    auto sent = platformRequests(kDescMethod);
    // Exactly one request is sent for the description.
    ASSERT_EQ(sent.size(), 1u);
    auto form = sent[0].formItems();
    // Only the two fields num_iid and desc are asked for.
    EXPECT_EQ(form["fields"], "num_iid,desc");
    EXPECT_EQ(form["num_iid"], "42");
    EXPECT_EQ(form.count("session"), 0u) << "the description never carries the user's session";
    // The model wraps the received markup in html and body tags. It keeps the onclick attribute
    // and the &amp; entity as sent.
    EXPECT_EQ(model->webDesc(), QDText(R"d(<html><body><p onclick="x()">好 &amp; <b>b</b></p></body></html>)d"));
    EXPECT_TRUE(model->isLoaded());

    // No description in the answer (no item, an item without it): the text stays.
    for (const std::string& answer : {descPlatformAnswer(kDescMethod, R"({"item":{"num_iid":42}})"),
                                      descPlatformAnswer(kDescMethod, "{}")}) {
        // Each answer is queued alone, so the next loadDesc takes exactly that answer.
        serveInTurn(kDescMethod, {answer});
        ASSERT_TRUE(loadDesc()) << answer;
        // An answer without a description, with or without an item, leaves the earlier text in
        // place. A later empty answer therefore never blanks a page already shown.
        EXPECT_EQ(model->webDesc(), QDText(R"d(<html><body><p onclick="x()">好 &amp; <b>b</b></p></body></html>)d"));
    }
    // reset drops the stored text, after which webDesc tests false.
    model->reset();
    EXPECT_FALSE(model->webDesc());

    // A refusal reaches the delegates as a failure.
    serveInTurn(kDescMethod, {R"({"error_response":{"code":7,"msg":"Remote service error"}})"});
    // This still returns true, because the wait only needs the request to stop, not to succeed.
    ASSERT_TRUE(loadDesc());
    // back() is the most recent delegate event, so the refused load must have logged "fail" last.
    EXPECT_EQ(events->log.back(), "fail");
}

TEST_F(WebDesc, ALoadWhileOneRunsSendsNothing) {
    // serveHeld keeps the answer back until gate->open(). The second loadMore is therefore issued
    // while the first request is still in flight.
    auto gate = serveHeld(kDescMethod, descAnswer(R"("d")"));
    model->loadMore(URLRequestCachePolicyNoCache, false);
    model->loadMore(URLRequestCachePolicyNoCache, false);
    gate->open();
    // The wait is on isLoaded rather than on the request, since the held answer only arrives once
    // the gate is open. A single request at the end shows the second call sent nothing.
    ASSERT_TRUE(runUntil([&] { return model->isLoaded(); }));
    EXPECT_EQ(platformRequests(kDescMethod).size(), 1u);
}

TEST_F(WebDesc, HeaderSitsAboveThePage) {
    // The 500-wide frame is the width the header is stretched to.
    auto web = std::make_shared<QDXDetailWebView>(CGRectMake(0, 0, 500, 700));
    // These are defaults before any header or page: no data detectors, no inline media and not
    // loaded.
    EXPECT_EQ(web->dataDetectorTypes(), 0u);
    EXPECT_FALSE(web->allowsInlineMediaPlayback());
    EXPECT_FALSE(web->loaded());
    // This content size is smaller than the header about to be added. It shows that the header's
    // height, not this value, sets the content height.
    web->enclosingScrollView()->setContentSize(CGSizeMake(500, 400));

    auto header = std::make_shared<UIView>(CGRectMake(0, 0, 10, 600));
    // The header is put into the enclosing scroll view and widened from 10 to the view's 500,
    // keeping its 600 height. The content height becomes 600 even though no page is loaded yet.
    web->setHeaderView(header);
    EXPECT_EQ(header->superview().get(), web->enclosingScrollView().get());
    EXPECT_EQ(header->frame(), CGRectMake(0, 0, 500, 600));
    EXPECT_EQ(web->enclosingScrollView()->contentSize(), CGSizeMake(500, 600)) << "before the page loads";

    // The same header again, and nil, change nothing.
    const size_t subviews = web->enclosingScrollView()->subviews().size();
    // Setting the current header again changes nothing, and nullptr is ignored rather than
    // removing it. The subview count taken just before therefore stays the same.
    web->setHeaderView(header);
    web->setHeaderView(nullptr);
    EXPECT_EQ(web->headerView(), header);
    EXPECT_EQ(web->enclosingScrollView()->subviews().size(), subviews);

    // A page 400 high: its box and the page lie below the header, the content holds both.
    web->loadHTMLString("<!DOCTYPE html><body style='margin:0'><div style='height:400px'></div></body>");
    // This runs the real main run loop, with 30 as the limit, until loading ends and the measured
    // height is 400. Laying out earlier would size an unfinished page.
    ASSERT_TRUE(NSRunLoop::mainRunLoop()->runUntil(
        [&] { return !web->isLoading() && web->documentSize().height == 400; }, 30));
    // Layout moves both the browser view and the engine view down to y 600, the header's height.
    // The content then holds header plus page, 600 + 400 = 1000.
    web->layoutDetailView();
    EXPECT_EQ(web->webBroserView()->frame(), CGRectMake(0, 600, 500, 400));
    EXPECT_EQ(web->engineView()->frame().origin.y, 600);
    EXPECT_EQ(web->enclosingScrollView()->contentSize(), CGSizeMake(500, 1000));

    // A new header replaces the old one.
    auto other = std::make_shared<UIView>(CGRectMake(0, 0, 10, 200));
    // Replacing the header takes the old one out of its superview. The next layout moves the page
    // up to the new header's height of 200.
    web->setHeaderView(other);
    EXPECT_FALSE(header->superview());
    web->layoutDetailView();
    EXPECT_EQ(web->webBroserView()->frame().origin.y, 200);
    EXPECT_EQ(web->engineView()->frame().origin.y, 200);
}

TEST_F(WebDesc, CleanupEmptiesThePageAndLeavesTheURLCacheAlone) {
    // A document is cached under a loopback URL before the web view exists. This checks that
    // cleanup leaves the shared cache untouched.
    const std::string cachedURL = server.url("/page/doc.json");
    URLCache::sharedCache()->storeDataForURL(Bytes{'{', '}'}, cachedURL);
    auto web = std::make_shared<QDXDetailWebView>(CGRectMake(0, 0, 500, 700));
    web->loadHTMLString("<html><body>one</body></html>");
    // loaded() turns true as soon as the HTML is handed over; waitForBody then waits for the
    // rendered body itself.
    EXPECT_TRUE(web->loaded());
    EXPECT_TRUE(waitForBody(*web, "one"));

    // cleanup clears loaded() and empties the body, yet the same view can load a new page
    // afterwards.
    web->cleanup();
    EXPECT_FALSE(web->loaded());
    EXPECT_TRUE(waitForBody(*web, ""));
    web->loadHTMLString("<html><body>two</body></html>");
    EXPECT_TRUE(waitForBody(*web, "two"));
    EXPECT_TRUE(web->loaded());
    EXPECT_TRUE(URLCache::sharedCache()->hasDataForURL(cachedURL)) << "other screens' documents stay cached";
}

TEST_F(WebDesc, LoadingRowShowsTheSpinnerOrTheFailure) {
    // A fresh loading row holds exactly one subview, its activity label with the fixed waiting
    // text.
    QDXItemWebDescLoadingCell cell(UITableViewCellStyleDefault, "DescLoadingCell");
    ASSERT_TRUE(cell.webLoadingActityLabel());
    EXPECT_EQ(cell.webLoadingActityLabel()->text(), "正在获取详情");
    EXPECT_EQ(cell.contentView()->subviews().size(), 1u);

    // This separate cell serves only as the target object for the retry button's "showLoading"
    // action.
    auto target = std::make_shared<QDXItemWebDescLoadingCell>();
    // The error view replaces the activity label rather than sitting beside it. The content view
    // keeps one subview, which carries the given subtitle and button title.
    cell.showErrorWithTitleButtonTitleButtonTargetButtonAction("获取宝贝详情内容失败", "重新加载", target.get(),
                                                               "showLoading");
    ASSERT_TRUE(cell.errorView());
    ASSERT_EQ(cell.contentView()->subviews().size(), 1u);
    EXPECT_EQ(cell.contentView()->subviews()[0].get(), static_cast<UIView*>(cell.errorView().get()));
    EXPECT_EQ(cell.errorView()->subtitleLabel()->text(), "获取宝贝详情内容失败");
    EXPECT_EQ(cell.errorView()->actionButton()->titleForState(UIControlStateNormal), "重新加载");
    // showLoading swaps back, so the activity label is again the only subview.
    cell.showLoading();
    ASSERT_EQ(cell.contentView()->subviews().size(), 1u);
    EXPECT_EQ(cell.contentView()->subviews()[0].get(), static_cast<UIView*>(cell.webLoadingActityLabel().get()));
}

// Records what the description row tells its delegate.
class DescCellListener : public QDXItemWebDescCellDelegate {
public:
    int finished = 0;
    // This counts finish callbacks; the measuring test expects 0 before the delay and 1 after it.
    void itemWebDescCellDidFinishLoadWebView(QDXItemWebDescCell*, UIWebView*) override { ++finished; }
};

TEST_F(WebDesc, SelfContainedRowMeasuresThePageAfterAThirdOfASecond) {
    // The engine's document: a block twice the row's width (1280 x 3200), so the row is as tall as
    // half the page (1600) and keeps the page's shape when narrowed.
    serveInTurn(kDescMethod,
                {descAnswer(R"("<body style='margin:0'><div style='width:1280px;height:3200px'></div></body>")")});
    // Each case pairs the engine's page size with the expected row height. The height is the page
    // height scaled by row width over page width: 3200 * 640 / 1280 = 1600.
    struct Case {
        CGSize page;
        double height;
    };
    const std::vector<Case> cases = {{{1280, 3200}, 1600}};
    for (const auto& c : cases) {
        // The row asks for item "42", which the queued answer serves.
        auto cell = QDXItemWebDescCell::initWithItemId("42");
        auto listener = std::make_shared<DescCellListener>();
        cell->setDelegate(listener);
        // The frame is 640 x 80. Until the page is measured, cellHeight reports the frame's 80.
        cell->setFrame(CGRectMake(0, 0, 640, 80));
        EXPECT_EQ(cell->cellHeight(), 80);
        // loadWebData requests the description and puts the answer into the row's web view. The
        // wait for isWebViewLoaded runs on the real run loop.
        cell->loadWebData();
        ASSERT_TRUE(NSRunLoop::mainRunLoop()->runUntil([&] { return cell->isWebViewLoaded(); }, 30));
        // This confirms the engine laid out the block at its stated size before any virtual time
        // passes.
        EXPECT_EQ(cell->webView()->stringByEvaluatingJavaScriptFromString("document.width") + "x" +
                      cell->webView()->stringByEvaluatingJavaScriptFromString("document.height"),
                  std::to_string(int(c.page.width)) + "x" + std::to_string(int(c.page.height)));
        // advance moves virtual time. At 0.3 s the delegate has not heard anything; after a
        // further 0.05 s (0.35 s in all) it has been told exactly once and the height is set.
        advance(0.3);
        EXPECT_EQ(listener->finished, 0) << "not measured before 0.33 s";
        advance(0.05);
        EXPECT_EQ(listener->finished, 1);
        EXPECT_EQ(cell->cellHeight(), c.height) << c.page.width;
        EXPECT_EQ(cell->webView()->superview().get(), cell->contentView().get());
        // Only a case with a nonzero page width checks the frame and narrowing. Narrowing to 320
        // gives 3200 * 320 / 1280 = 800.
        if (c.page.width != 0) {
            EXPECT_EQ(cell->webView()->frame(), CGRectMake(0, 0, 640, 1600));
            cell->resetWithWidth(320);
            EXPECT_EQ(cell->cellHeight(), 800);
        }
        // resetData returns the height to the frame's 80, drops the web view and clears the data
        // flag.
        cell->resetData();
        EXPECT_EQ(cell->cellHeight(), 80);
        EXPECT_FALSE(cell->webView());
        EXPECT_FALSE(cell->isDataLoaded());
    }
}

TEST_F(WebDesc, SelfContainedRowOffersARetryAfterAFailure) {
    // The only queued answer is a refusal, so the first load fails.
    serveInTurn(kDescMethod, {R"({"error_response":{"code":7,"msg":"Remote service error"}})"});
    auto cell = QDXItemWebDescCell::initWithItemId("42");
    cell->loadWebData();
    // The wait lasts until the row swaps in its error view, which carries the row's own failure
    // text and a reload button.
    ASSERT_TRUE(runUntil([&] { return cell->errorView() != nullptr; }));
    EXPECT_EQ(cell->errorView()->subtitleLabel()->text(), "详情信息加载失败");
    auto retry = cell->errorView()->actionButton();
    ASSERT_TRUE(retry);
    EXPECT_EQ(retry->titleForState(UIControlStateNormal), "重新加载");

    // The good answer is queued before the tap, so the retry takes it.
    serveInTurn(kDescMethod, {descAnswer(R"("again")")});
    // Firing touch-up-inside puts the activity label back as the first subview at once, before the
    // answer arrives.
    retry->sendActionsForControlEvents(UIControlEventTouchUpInside);
    EXPECT_EQ(cell->contentView()->subviews().at(0).get(), static_cast<UIView*>(cell->webLoadingActityLabel().get()));
    ASSERT_TRUE(NSRunLoop::mainRunLoop()->runUntil([&] { return cell->isWebViewLoaded(); }, 30));
    EXPECT_TRUE(waitForBody(*cell->webView(), "again"));
    // Two requests in total: the refused one and the retry.
    EXPECT_EQ(platformRequests(kDescMethod).size(), 2u);
}

}  // namespace
