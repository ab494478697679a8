// The item-share composer against loopback servers: one serving the item's pictures,
// two playing Sina and Douban. Thumbnails, the text's limits, the service choice and
// runs over one or all services.
#include <mutex>

#include "Libraries/QDRelayer/Relayer/Core/UI/RLYActivityIndicator.h"
#include "Libraries/QDRelayer/Relayer/ShareItem/RLYShareItemController.h"
#include "MicroblogTestSupport.h"
#include "Platform/CoreGraphics/CGImage.h"
#include "Platform/Renderer/ScreenRenderer.h"
#include "Platform/RunLoop/NSNotificationCenter.h"
#include "Platform/RunLoop/NSTimer.h"
#include "Platform/UIKit/UIApplication.h"
#include "Platform/UIKit/UIBarButtonItem.h"
#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UIImage.h"
#include "Platform/UIKit/UIImageView.h"
#include "Platform/UIKit/UIKeyboard.h"
#include "Platform/UIKit/UINavigationController.h"
#include "Platform/UIKit/UINavigationItem.h"
#include "Platform/UIKit/UITouchInjector.h"
#include "Support/Renderer/RenderedView.h"

using namespace relayer_test;

namespace {

// Seven solid colours, one for each served picture from /p0.png to /p6.png, so a rendered pixel
// shows which picture it came from.
const CGPixel kComposerPictureColours[] = {{220, 40, 40, 255}, {40, 160, 60, 255}, {40, 80, 220, 255},
                                            {230, 180, 30, 255}, {150, 60, 170, 255}, {20, 20, 20, 255},
                                            {90, 90, 90, 255}};

// Puts "b" at each index that is a multiple of 3 and "宝" elsewhere; composerText(4) is "b宝宝b". The
// mix makes byte length differ from character count: 140 characters are 47 "b" and 93 "宝", 326
// bytes in UTF-8.
std::string composerText(size_t characters) {
    std::string text;
    for (size_t i = 0; i < characters; ++i) text += i % 3 ? "宝" : "b";
    return text;
}

// A pictures server is set up next to the Sina and Douban servers. Both sharers are bound with
// auto sharing on, and the status bar is turned to landscape.
class ShareItemComposer : public MicroblogTest {
protected:
    // Holds back the answer for /p0.png until it is opened. Tests can then look at the composer
    // before the first picture arrives.
    std::shared_ptr<TestGate> firstPictureGate = std::make_shared<TestGate>();
    TestHTTPServer pictures;
    // The Sina upload route reads this on every request. Any status other than 200 answers with a
    // busy error body carrying that status.
    std::atomic<int> sinaUploadStatus{200};
    std::shared_ptr<RLYShareItemController> composer;
    std::shared_ptr<UINavigationController> navigation;

    void SetUp() override {
        MicroblogTest::SetUp();
        // Landscape, so the keyboard's landscape height decides the composer's layout.
        UIApplication::sharedApplication()->setStatusBarOrientation(UIInterfaceOrientationLandscapeRight);
        for (size_t i = 0; i < std::size(kComposerPictureColours); ++i) {
            auto png = UIImagePNGRepresentation(
                UIImage::imageWithCGImage(CGImage::createFilled(120, 120, kComposerPictureColours[i])).get());
            std::string body(png->begin(), png->end());
            // Each route serves a 120 by 120 PNG filled with its colour. Only the answer for index
            // 0 waits on the gate.
            pictures.route("GET", "/p" + std::to_string(i) + ".png", [this, body, i](const TestHTTPRequest&) {
                auto answer = TestHTTPResponse::bytes(body, "image/png");
                if (i == 0) answer.waitFor(firstPictureGate);
                return answer;
            });
        }
        // A 404 route, used where the first picture must fail to load.
        pictures.route("GET", "/missing.png", [](const TestHTTPRequest&) { return TestHTTPResponse::text("no", 404); });
        // Both services bound, sharing automatically.
        for (const char* sharerId : {"RLYSina", "RLYDouban"}) {
            storeAccessToken(sharerId);
            auto sharer = oauthSharer(NSClassFromString(sharerId));
            // The token is stored before the sharer is made, then auto sharing is turned on and
            // the sharer is registered.
            sharer->setShouldAutoShare(true);
            RLY::registerAuthorizedService(sharer);
        }
        sina.route("POST", "/statuses/upload.json", [this](const TestHTTPRequest&) {
            int status = sinaUploadStatus.load();
            return TestHTTPResponse::json(status == 200 ? R"({"id":7})" : R"({"error":"busy","error_code":10001})", status);
        });
        sina.route("POST", "/statuses/update.json", [](const TestHTTPRequest&) { return TestHTTPResponse::json(R"({"id":8})"); });
        douban.route("POST", "/douban/api/miniblog/saying", [](const TestHTTPRequest&) {
            return TestHTTPResponse::text("<entry/>", 201, "application/atom+xml");
        });
    }

    // The gate opens first so any held picture request can finish. The composer is then dismissed
    // and its queue drained before the objects are dropped.
    void TearDown() override {
        firstPictureGate->open();
        if (navigation && navigation->presentingViewController()) {
            navigation->dismissModalViewControllerAnimated(false);
            advance(1);
        }
        if (composer && composer->operationQueue()) composer->operationQueue()->waitUntilAllOperationsAreFinished();
        main->runUntilIdle();
        navigation.reset();
        composer.reset();
        UIApplication::sharedApplication()->setStatusBarOrientation(UIInterfaceOrientationPortrait);
        MicroblogTest::TearDown();
    }

    std::vector<std::string> addresses(std::initializer_list<std::string> paths) {
        std::vector<std::string> out;
        // Paths that start with "/" become addresses on the pictures server. Anything else, such
        // as "not a url", is passed on as it is.
        for (const auto& path : paths) out.push_back(path.rfind("/", 0) == 0 ? pictures.url(path) : path);
        return out;
    }
    // The creator's part: the composer in a navigation controller, presented as a sheet.
    void present(std::vector<std::string> list, std::optional<std::string> text = std::nullopt) {
        composer = RLYShareItemController::initWithImageList(std::move(list));
        composer->setSharedContext(std::move(text));
        navigation = std::make_shared<UINavigationController>(composer);
        navigation->setModalPresentationStyle(UIModalPresentationFormSheet);
        // Presented from the fixture's root, and one second on the clock lets the animation end.
        root->presentModalViewControllerAnimated(navigation, true);
        advance(1);
    }
    std::shared_ptr<UIBarButtonItem> shareButton() { return composer->navigationItem()->rightBarButtonItem(); }
    bool waitUntilShareable() { return runUntil([&] { return shareButton()->isEnabled(); }); }
    // Types the text (replacing what is there) and presses "发布".
    void shareText(const std::string& text) {
        // The text is cleared first and then typed through the shared keyboard, so it replaces
        // what was there.
        composer->textView()->setText("");
        composer->textView()->becomeFirstResponder();
        UIKeyboard::sharedKeyboard()->typeText(text);
        ASSERT_TRUE(UITouchInjector::tap(shareButton()->itemView()));
        advance(1);
    }
    // Only the newest sheet counts, and only while it is visible, so a sheet that has been
    // dismissed reads as none.
    static std::shared_ptr<UIActionSheet> shownSheet() {
        const auto& sheets = UIActionSheet::shownActionSheets();
        return sheets.empty() || !sheets.back()->isVisible() ? nullptr : sheets.back();
    }
    // Taps the sheet button whose title matches. The test fails when no sheet is up or no button
    // has that title.
    void choose(const std::string& title) {
        auto sheet = shownSheet();
        ASSERT_TRUE(sheet);
        const auto& titles = sheet->buttonTitles();
        auto at = std::find(titles.begin(), titles.end(), title);
        ASSERT_NE(at, titles.end());
        ASSERT_TRUE(UITouchInjector::tap(sheet->buttonAtIndex(at - titles.begin())));
    }
    // Closed means the navigation controller is no longer presented.
    bool closed() const { return !navigation->presentingViewController(); }
    // Waits for the services' finishes, then lets the closing animation run.
    bool closesAfterFinishes(size_t finishes) {
        // Gives false if the finishes are not all seen within runUntil's limit. Otherwise the
        // result is whether the composer has closed one second later.
        if (!runUntil([&] { return noteCount(kRLYSendDidFinishNotification) >= finishes; })) return false;
        advance(1);
        return closed();
    }
    std::vector<TestHTTPRequest> sayings() const { return requestsTo(douban, "/douban/api/miniblog/saying"); }
    std::vector<TestHTTPRequest> uploads() const { return requestsTo(sina, "/statuses/upload.json"); }
};

}  // namespace

TEST_F(ShareItemComposer, FiveThumbnailsAndShareableOnceTheFirstHasLoaded) {
    // Of seven addresses only five get thumbnails and only five are fetched. Buttons turn on as
    // their pictures arrive, but sharing waits on the first.
    present(addresses({"/p0.png", "/p1.png", "/p2.png", "/p3.png", "/p4.png", "/p5.png", "/p6.png"}), "好宝贝");
    EXPECT_EQ(composer->title(), "宝贝分享");
    EXPECT_EQ(composer->navigationItem()->leftBarButtonItem()->title(), "取消");
    EXPECT_EQ(shareButton()->title(), "发布");
    EXPECT_EQ(composer->textView()->text(), "好宝贝");
    EXPECT_TRUE(composer->imageShared());
    const auto& buttons = composer->thumbnailButtons();
    ASSERT_EQ(buttons.size(), 5u);
    double bottom = composer->container()->bounds().size.height;
    // The buttons are 94 wide with a step of 106.5, so each x is 10 + 106.5 × i.
    const double xs[] = {10, 116.5, 223, 329.5, 436};
    for (size_t i = 0; i < buttons.size(); ++i) {
        EXPECT_EQ(buttons[i]->tag(), int64_t(i));
        EXPECT_EQ(buttons[i]->superview(), composer->container());
        EXPECT_EQ(buttons[i]->frame(), CGRectMake(xs[i], bottom - 94, 94, 94)) << i;
    }
    // The other pictures arrive; "发布" waits for the first.
    ASSERT_TRUE(runUntil([&] {
        return std::all_of(buttons.begin() + 1, buttons.end(), [](const auto& b) { return b->isEnabled(); });
    }));
    EXPECT_FALSE(shareButton()->isEnabled());
    EXPECT_FALSE(composer->selectedView()->superview());
    firstPictureGate->open();
    ASSERT_TRUE(waitUntilShareable());
    EXPECT_EQ(composer->selectedView()->superview(), buttons[0]);
    // The 18-point mark sits in the thumbnail's bottom-right corner: 76 = 94 − 18.
    EXPECT_EQ(composer->selectedView()->frame(), CGRectMake(76, 76, 18, 18));
    EXPECT_EQ(composer->sharedImage(), buttons[0]->currentBackgroundImage());
    EXPECT_EQ(composer->sharedImgURL(), std::optional<std::string>(pictures.url("/p0.png")));
    EXPECT_EQ(pictures.requestCount(), 5u) << "nothing for the sixth and seventh";

    // On show the text view takes the keyboard; the container ends 5 points above it.
    EXPECT_TRUE(composer->textView()->isFirstResponder());
    EXPECT_EQ(UIKeyboard::sharedKeyboard()->heightForLandscape(), 352);
    // 357 is the 352-point keyboard plus the 5-point gap.
    EXPECT_EQ(composer->view()->bounds().size.height - composer->container()->frame().size.height, 357);
    // The composer turns to landscape only.
    EXPECT_TRUE(composer->shouldAutorotateToInterfaceOrientation(UIInterfaceOrientationLandscapeLeft));
    EXPECT_FALSE(composer->shouldAutorotateToInterfaceOrientation(UIInterfaceOrientationPortrait));

    // Choosing another picture moves the mark.
    ASSERT_TRUE(UITouchInjector::tap(buttons[2]));
    EXPECT_EQ(composer->selectedView()->superview(), buttons[2]);
    EXPECT_EQ(composer->sharedImgURL(), std::optional<std::string>(pictures.url("/p2.png")));
    EXPECT_EQ(composer->sharedImage(), buttons[2]->currentBackgroundImage());

    RenderedView(ScreenRenderer::renderDisplay(1)).save("ShareItemComposer_thumbnails");
    auto screen = composer->view();
    RenderedView shot(*screen);
    CGRect third = buttons[2]->convertRectToView(buttons[2]->bounds(), screen.get());
    CGRect first = buttons[0]->convertRectToView(buttons[0]->bounds(), screen.get());
    // The middle pixel of the first thumbnail shows p0's colour.
    EXPECT_TRUE(pixelNear(shot.at(CGRectGetMidX(first), CGRectGetMidY(first)), kComposerPictureColours[0], 4));
    CGRect mark = composer->selectedView()->convertRectToView(composer->selectedView()->bounds(), screen.get());
    EXPECT_TRUE(CGRectContainsRect(third, mark));
    EXPECT_GT(shot.countDiffering(mark, kComposerPictureColours[2]), 60) << "the mark is drawn over the picture";
}

// Whether the first address gives a 404 or is no address at all, sharing still turns on. There is
// no image, and the item goes out as text.
TEST_F(ShareItemComposer, AFirstPictureThatFailsOrIsNoAddressStillEnablesSharingAsText) {
    for (const std::string first : {"/missing.png", "not a url"}) {
        SCOPED_TRACE(first);
        present(addresses({first, "/p1.png"}));
        ASSERT_TRUE(waitUntilShareable());
        EXPECT_FALSE(composer->sharedImage());
        EXPECT_FALSE(composer->thumbnailButtons()[0]->currentBackgroundImage());
        shareText("只有文字");
        ASSERT_TRUE(composer->sharedItem());
        EXPECT_EQ(composer->sharedItem()->shareType(), RLYShareTypeText);
        EXPECT_EQ(composer->sharedItem()->text(), std::optional<std::string>("只有文字"));
        // cancelAction closes the composer with no service sheet left up.
        composer->cancelAction();
        advance(1);
        EXPECT_TRUE(closed());
        EXPECT_FALSE(shownSheet());
    }
}

// 140 characters pass. 141 characters, or an empty text, raise the alert and show no sheet.
// Accepted text opens the service sheet hanging from the share button.
TEST_F(ShareItemComposer, TheTextMustHoldOneTo140Characters) {
    firstPictureGate->open();
    present(addresses({"/p0.png"}));
    ASSERT_TRUE(waitUntilShareable());
    struct Row {
        std::string text;
        bool accepted;
    } rows[] = {{composerText(140), true}, {composerText(141), false}, {"", false}};
    for (const auto& row : rows) {
        // The reset makes lastAlert and shownSheet reflect this row only.
        UIAlertView::resetForTesting();
        UIActionSheet::resetForTesting();
        shareText(row.text);
        // The size printed on failure is in bytes, not characters.
        EXPECT_EQ(lastAlert(), row.accepted ? "" : "提示 / 分享内容为空或过长 / 确定") << row.text.size();
        auto sheet = shownSheet();
        ASSERT_EQ(bool(sheet), row.accepted);
        if (!sheet) continue;
        EXPECT_EQ(sheet->title(), "分享到");
        EXPECT_EQ(sheet->buttonTitles(), (std::vector<std::string>{"全部", "新浪微博", "豆瓣说", "取消"}));
        EXPECT_EQ(sheet->cancelButtonIndex(), 3);
        ASSERT_TRUE(sheet->popover()) << "hangs from 发布";
        // With a picture loaded, the item is an image item titled "Share Image" that carries the
        // typed text.
        EXPECT_EQ(composer->sharedItem()->shareType(), RLYShareTypeImage);
        EXPECT_EQ(composer->sharedItem()->title(), std::optional<std::string>("Share Image"));
        EXPECT_EQ(composer->sharedItem()->text(), std::optional<std::string>(row.text));
        RenderedView(ScreenRenderer::renderDisplay(1)).save("ShareItemComposer_sheet");
        choose("取消");  // hidden in the popover; a tap on it is still the cancel
        advance(1);
        EXPECT_TRUE(sina.requests().empty());
        EXPECT_TRUE(douban.requests().empty());
    }
}

TEST_F(ShareItemComposer, AllSharesThePictureToSinaThenTheTextToDoubanThenCloses) {
    firstPictureGate->open();
    present(addresses({"/p0.png", "/p1.png"}));
    ASSERT_TRUE(waitUntilShareable());
    // Both registered sharers count as auto-shared.
    EXPECT_EQ(composer->autoSharedService().size(), 2u);
    EXPECT_TRUE(composer->hasServiceAutoShared());
    shareText("宝贝 & 分享");
    choose("全部");
    ASSERT_TRUE(closesAfterFinishes(2));
    auto upload = uploads();
    ASSERT_EQ(upload.size(), 1u);
    auto parts = upload[0].multipartParts();
    ASSERT_EQ(parts.size(), 2u);
    EXPECT_EQ(parts[0].name, "pic");
    // The second multipart part carries the typed text next to the "pic" part.
    EXPECT_EQ(parts[1].data, "宝贝 & 分享");
    auto saying = sayings();
    ASSERT_EQ(saying.size(), 1u);
    // The "&" reaches Douban escaped as "&amp;".
    EXPECT_NE(saying[0].body.find("<content>宝贝 &amp; 分享</content>"), std::string::npos) << saying[0].body;
    // The composer's run list is empty once the run is over.
    EXPECT_TRUE(composer->sharerList().empty());
    EXPECT_EQ(noteCount(kRLYSendDidFinishNotification), 2u);
}

// A Sina 500 ends the run. Douban is never asked, the list is emptied and the composer stays open,
// with an alert quoting the error text from Sina's body.
TEST_F(ShareItemComposer, ASinaFailureEndsTheRunAndKeepsTheComposerOpen) {
    firstPictureGate->open();
    sinaUploadStatus = 500;
    present(addresses({"/p0.png"}));
    ASSERT_TRUE(waitUntilShareable());
    shareText("失败了");
    choose("全部");
    ASSERT_TRUE(runUntil([&] { return noteCount(kRLYSendDidFailedNotification) == 1; }));
    advance(2);
    EXPECT_EQ(uploads().size(), 1u);
    EXPECT_TRUE(sayings().empty()) << "Douban is not asked";
    EXPECT_TRUE(composer->sharerList().empty());
    EXPECT_FALSE(closed());
    EXPECT_EQ(lastAlert(), "错误 / 分享到新浪微博发生错误:busy / 关闭");
}

TEST_F(ShareItemComposer, OneServiceGetsWhatItTakesAndTheComposerCloses) {
    firstPictureGate->open();
    // Each row presents a new composer with cleared requests and notes. Douban gets a saying for
    // either item type; Sina gets an upload only for the picture item.
    struct Row {
        std::string first, service, text;
        int itemType;
        size_t uploads, sayings;
    } rows[] = {
        {"/p0.png", "豆瓣说", "图的文字", RLYShareTypeImage, 0, 1},  // Douban: the picture item's text alone
        {"/missing.png", "豆瓣说", "只有字", RLYShareTypeText, 0, 1},  // a text item as it is
        {"/p0.png", "新浪微博", "新浪", RLYShareTypeImage, 1, 0},      // Sina: the picture item
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.text);
        sina.clearRequests();
        douban.clearRequests();
        notes.clear();
        present(addresses({row.first}));
        ASSERT_TRUE(waitUntilShareable());
        shareText(row.text);
        EXPECT_EQ(composer->sharedItem()->shareType(), row.itemType);
        choose(row.service);
        ASSERT_TRUE(closesAfterFinishes(1));
        EXPECT_EQ(uploads().size(), row.uploads);
        ASSERT_EQ(sayings().size(), row.sayings);
        if (row.sayings) {
            EXPECT_NE(sayings()[0].body.find("<content>" + row.text + "</content>"), std::string::npos);
        }
    }
}

// A finish that arrives while a form is presented over the navigation controller waits for that
// form's dismissal before the composer closes.
TEST_F(ShareItemComposer, AShareFinishingUnderASharersClosingFormClosesTheScreenAfterTheForm) {
    firstPictureGate->open();
    present(addresses({"/p0.png"}));
    ASSERT_TRUE(waitUntilShareable());
    // A sharer's share form over the composer, still there when its post is reported sent.
    auto form = std::make_shared<UIViewController>();
    navigation->presentModalViewControllerAnimated(form, true);
    advance(1);
    // Posted directly, with no share run behind it.
    NSNotificationCenter::defaultCenter()->postNotificationNameObject(kRLYSendDidFinishNotification, Value());
    advance(0.1);
    EXPECT_FALSE(closed()) << "waits for the form";
    EXPECT_TRUE(navigation->presentedViewController()) << "the finish did not dismiss the form in its place";
    form->dismissModalViewControllerAnimated(true);
    advance(2);
    EXPECT_TRUE(closed()) << "closes once the form is gone";
}

// Cancel during the sheet closes both the sheet and the composer. A second composer then closes
// when its onTimer: selector is called, and the timer ends up invalidated.
TEST_F(ShareItemComposer, CancelClosesTheSheetAndTheScreenAndTheTimerCloses) {
    firstPictureGate->open();
    present(addresses({"/p0.png"}));
    ASSERT_TRUE(waitUntilShareable());
    shareText("算了");
    auto sheet = shownSheet();
    ASSERT_TRUE(sheet);
    // While the sheet hangs from "发布", a tap anywhere else only closes the sheet: the
    // button's own action is what the Cancel button sends.
    composer->navigationItem()->leftBarButtonItem()->sendAction();
    advance(1);
    EXPECT_FALSE(sheet->isVisible());
    EXPECT_TRUE(closed());
    EXPECT_TRUE(sina.requests().empty() && douban.requests().empty());

    // An empty list, so there are no thumbnails to fetch.
    present(addresses({}));
    auto timer = NSTimer::scheduledTimerWithTimeIntervalTargetSelectorUserInfoRepeats(
        1.0, composer, "onTimer:", Value(), true);
    Value args[] = {Value(timer)};
    bool ok = false;
    // The ok flag reports whether the composer answered onTimer:.
    composer->performSelector("onTimer:", args, &ok);
    EXPECT_TRUE(ok);
    advance(1);
    EXPECT_TRUE(closed());
    EXPECT_FALSE(timer->isValid());
}
