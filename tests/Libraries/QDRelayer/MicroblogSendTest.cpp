// The Sina and Douban sharers' sending against loopback servers: statuses, pictures,
// sayings, their signatures, and what every answer ends in.
#include <atomic>
#include <mutex>
#include <thread>

#include "Libraries/QDRelayer/Relayer/Core/UI/RLYFormController.h"
#include "Libraries/QDRelayer/Relayer/Sharers/Services/Douban/RLYDouban.h"
#include "Libraries/QDRelayer/Relayer/Sharers/Services/Sina/RLYSina.h"
#include "MicroblogTestSupport.h"
#include "Platform/CoreGraphics/CGImage.h"
#include "Platform/RunLoop/NSNotification.h"
#include "Platform/RunLoop/NSNotificationCenter.h"
#include "Platform/UIKit/UIImage.h"
#include "Support/RunLoop/ReturnsWithin.h"
#include "Tools/LoopbackServers/OAuthCheck/OAuthRequestCheck.h"

using namespace relayer_test;

namespace {

// Fixture that gives both sharers stored access tokens and routes Sina's update and upload
// endpoints to one answer a test can change. It also records the thread on which each finish or
// failure notification arrives, so tests can check that reports come on the main thread.
class MicroblogSend : public MicroblogTest {
protected:
    // The status of the answers and their bodies, read on the servers' threads.
    std::atomic<int> answerStatus{200};
    std::string answerBody = R"({"id":1})";
    std::mutex answerMutex;
    // The threads the ending reports came on.
    std::vector<std::thread::id> reportThreads;
    std::shared_ptr<NSObject> threadObserver;

    void SetUp() override {
        MicroblogTest::SetUp();
        // With tokens stored up front, sends go straight to the API instead of first asking for
        // authorisation.
        storeAccessToken("RLYSina", "k", "s");
        storeAccessToken("RLYDouban", "dk", "ds");
        // The handler reads body and status under the same lock that answerWith takes, so an
        // answer never pairs a new status with an old body.
        auto answer = [this](const TestHTTPRequest&) {
            std::lock_guard lock(answerMutex);
            return TestHTTPResponse::json(answerBody, answerStatus.load());
        };
        for (const char* path : {"/statuses/update.json", "/statuses/upload.json"}) sina.route("POST", path, answer);
        // The request_token and authorize routes let a sharer that has lost its authorisation
        // begin a new one, as the revoked-accessor test needs.
        sina.route("POST", "/oauth/request_token", [](const TestHTTPRequest&) {
            return TestHTTPResponse::text("oauth_token=rt&oauth_token_secret=rs");
        });
        sina.route("GET", "/oauth/authorize", [](const TestHTTPRequest&) { return TestHTTPResponse::text("<html></html>"); });
        // A status setting of 200 is answered with 201 and an Atom entry. Any other status is
        // passed through, so answerWith(400, …) makes the saying fail.
        douban.route("POST", "/douban/api/miniblog/saying", [this](const TestHTTPRequest&) {
            return TestHTTPResponse::text("<entry/>", answerStatus.load() == 200 ? 201 : answerStatus.load(), "application/atom+xml");
        });
        threadObserver = std::make_shared<NSObject>();
        // Both ending notifications push the current thread id, which allReportsOnTheMainThread
        // compares against mainThreadId.
        for (const char* name : {kRLYSendDidFinishNotification, kRLYSendDidFailWithErrorNotification})
            NSNotificationCenter::defaultCenter()->addObserver(
                threadObserver, name, Value(),
                [this](const std::shared_ptr<NSNotification>&) { reportThreads.push_back(std::this_thread::get_id()); });
    }

    void TearDown() override {
        // The observer is removed before the base teardown, so its lambda, which captures this,
        // cannot run after the fixture is gone.
        NSNotificationCenter::defaultCenter()->removeObserver(threadObserver);
        MicroblogTest::TearDown();
    }

    void answerWith(int status, std::string body) {
        std::lock_guard lock(answerMutex);
        answerStatus = status;
        answerBody = std::move(body);
    }

    // A sharer of the class that sends at once.
    std::shared_ptr<RLYOAuthSharer> autoSharer(Class cls, std::shared_ptr<RLYItem> item) {
        auto sharer = oauthSharer(cls);
        sharer->setShouldAutoShare(true);
        sharer->setItem(std::move(item));
        return sharer;
    }

    // Adds finish and failure notifications together, so a test can wait for exactly one ending
    // without knowing which kind it will be.
    size_t endings() const {
        return noteCount(kRLYSendDidFinishNotification) + noteCount(kRLYSendDidFailWithErrorNotification);
    }

    // True only if at least one report arrived and every report came on the fixture's thread. An
    // empty list returns false, so a missing report is never taken for a pass.
    bool allReportsOnTheMainThread() const {
        for (auto id : reportThreads)
            if (id != mainThreadId) return false;
        return !reportThreads.empty();
    }

    static std::shared_ptr<UIImage> picture() {
        return UIImage::imageWithCGImage(CGImage::createFilled(40, 30, {200, 30, 30, 255}));
    }

    // Taken when the fixture is built, on the thread that runs the test.
    std::thread::id mainThreadId = std::this_thread::get_id();
};

// Alternates 'a' and a three-byte UTF-8 character. For example, 140 characters are 70 of each, 280
// bytes in all, so the limit checked below counts characters, not bytes.
std::string textOfLength(size_t characters) {
    std::string text;
    for (size_t i = 0; i < characters; ++i) text += i % 2 ? "字" : "a";
    return text;
}

}  // namespace

// Texts of 140 characters, an empty text and one with form-special characters are all sent. A text
// of 141 characters is refused before any request is made.
TEST_F(MicroblogSend, SinaStatusesUpToTheLimitAreSentAsTheFormFieldStatus) {
    struct Row {
        std::string text;
        bool sent;
    } rows[] = {{textOfLength(140), true}, {"", true}, {"a&b=c 分享", true}, {textOfLength(141), false}};
    for (const auto& row : rows) {
        // The server log and notes are cleared for each row, so the counts that follow belong to
        // that row alone.
        sina.clearRequests();
        notes.clear();
        auto sharer = oauthSharer(sinaClass());
        sharer->setItem(RLYItem::text(row.text));
        EXPECT_EQ(sharer->send(), row.sent) << row.text;
        if (row.sent)
            ASSERT_TRUE(runUntil([&] { return noteCount(kRLYSendDidFinishNotification) == 1; })) << row.text;
        if (!row.sent) {
            // The share form comes back, holding the text to shorten.
            EXPECT_EQ(sina.requestCount(), 0u);
            auto form = shownForm();
            ASSERT_TRUE(form);
            ASSERT_FALSE(form->sections().empty());
            EXPECT_EQ(form->sections().front().rows.front()->key(), "text");
            EXPECT_EQ(form->sections().front().rows.front()->start(), std::optional<std::string>(row.text));
            // Hiding the form and advancing the clock lets the next row start with no view shown.
            RLY::currentHelper()->hideCurrentViewControllerAnimated(false);
            advance(1);
            continue;
        }
        auto update = requestsTo(sina, "/statuses/update.json");
        ASSERT_EQ(update.size(), 1u) << row.text;
        // The status field decodes back to the exact text, so & and = are form-encoded instead of
        // splitting the field.
        EXPECT_EQ(update[0].formItems()["status"], row.text);
        EXPECT_EQ(oauthOf(update[0])["oauth_token"], "k");
        // The stored token is used directly, so no oauth_verifier is sent with a status.
        EXPECT_EQ(oauthOf(update[0]).count("oauth_verifier"), 0u);
        // The signature is recomputed from the test consumer secret and the token secret "s"
        // stored in SetUp.
        EXPECT_TRUE(signedWith(update[0], kSinaTestConsumerSecret, "s")) << row.text;
        EXPECT_EQ(noteCount(kRLYSendDidFinishNotification), 1u) << row.text;
    }
}

// A 400 answer carrying an error_code gives an error in the QDRelayer domain with code 20019 taken
// from the body, and an alert showing the service's error text. The token is kept.
TEST_F(MicroblogSend, ARefusedOrLostStatusEndsInAFailureReport) {
    auto sharer = autoSharer(sinaClass(), RLYItem::text("你好"));
    answerWith(400, R"({"error":"repeated content","error_code":20019})");
    sharer->share();
    ASSERT_TRUE(runUntil([&] { return endings() == 1; }));
    EXPECT_EQ(noteCount(kRLYSendDidFailWithErrorNotification), 1u);
    ASSERT_TRUE(sharer->lastError());
    EXPECT_EQ(sharer->lastError()->domain(), "QDRelayer");
    EXPECT_EQ(sharer->lastError()->code(), 20019);
    EXPECT_EQ(lastAlert(), "错误 / 分享到新浪微博发生错误:repeated content / 关闭");
    EXPECT_TRUE(stored("accessKey", "RLYSina")) << "no logout for another error";

    // No connection: the base alert, without a logout.
    UIAlertView::resetForTesting();
    // Pointing the API base at port 1 on loopback makes the connection fail. The alert then has an
    // empty detail after the colon.
    Configuration::setOverride("sharing.sinaAPIBaseURL", Value("http://127.0.0.1:1"));
    auto lost = autoSharer(sinaClass(), RLYItem::text("你好"));
    lost->share();
    ASSERT_TRUE(runUntil([&] { return endings() == 2; }));
    EXPECT_EQ(lastAlert(), "错误 / 分享到新浪微博发生错误: / 关闭");
    EXPECT_TRUE(stored("accessKey", "RLYSina"));
    EXPECT_TRUE(allReportsOnTheMainThread());
}

// The update route holds its answer until the gate opens. share() must return within 1 s while the
// gate is closed, and the main loop must keep turning. The finish arrives only after the gate is
// opened.
TEST_F(MicroblogSend, AStatusSentWhileTheServiceIsSilentHoldsNoLoopAndEndsWhenTheAnswerComes) {
    auto gate = std::make_shared<TestGate>();
    sina.route("POST", "/statuses/update.json",
               [gate](const TestHTTPRequest&) { return TestHTTPResponse::json(R"({"id":1})").waitFor(gate); });
    auto sharer = autoSharer(sinaClass(), RLYItem::text("慢慢来"));
    // If share() does not return in time, returnsWithin runs the second lambda, which opens the
    // gate so the stalled call can end.
    ASSERT_TRUE(test_support::returnsWithin(1, [&] { sharer->share(); }, [&] { gate->open(); }))
        << "the send waited for the service";
    bool turned = false;
    NSRunLoop::mainRunLoop()->post([&] { turned = true; });
    ASSERT_TRUE(runUntil([&] { return turned; })) << "the main loop turns";
    EXPECT_EQ(endings(), 0u);
    gate->open();
    ASSERT_TRUE(runUntil([&] { return noteCount(kRLYSendDidFinishNotification) == 1; }));
    EXPECT_TRUE(allReportsOnTheMainThread());
}

// A 403 answer with error_code 40072 logs the sharer out. Both stored secrets are removed and the
// sharer leaves the authorised services. A different, new sharer then asks for a request token and
// shows the web login, carrying the same item with a pending share.
TEST_F(MicroblogSend, ARevokedAccessorLogsOutAndSharesTheItemThroughANewAuthorisation) {
    auto item = RLYItem::text("再说一次");
    auto sharer = autoSharer(sinaClass(), item);
    RLY::registerAuthorizedService(sharer);
    answerWith(403, R"({"error":"40072:Error: accessor was revoked!","error_code":40072})");
    sharer->share();
    ASSERT_TRUE(runUntil([&] { return !stored("accessKey", "RLYSina"); })) << "logged out";
    EXPECT_FALSE(stored("accessSecret", "RLYSina"));
    EXPECT_EQ(RLY::authorizedService()->count("RLYSina"), 0u);
    // A new sharer asks for authorisation, with the same item waiting.
    ASSERT_TRUE(runUntil([&] { return !requestsTo(sina, "/oauth/request_token").empty(); }));
    ASSERT_TRUE(waitForWebLogin());
    auto newSharer = std::dynamic_pointer_cast<RLYOAuthSharer>(shownWebLogin()->delegate());
    ASSERT_TRUE(newSharer);
    EXPECT_NE(newSharer, sharer);
    EXPECT_EQ(newSharer->item(), item);
    EXPECT_EQ(newSharer->pendingAction(), RLYPendingShare);
    track(newSharer);
    // Cancelling the login and advancing the clock lets the new sharer finish, leaving no view for
    // the next test.
    shownWebLogin()->cancel();
    advance(1);
}

// A picture with text is sent as two multipart parts: first "pic", a file holding the JPEG, then
// "status" with the text. Content-Length matches the body's size.
TEST_F(MicroblogSend, ASinaPictureIsUploadedAsMultipartSignedOverItsStatusOnly) {
    auto sharer = autoSharer(sinaClass(), RLYItem::imageTitle(picture(), "标题"));
    sharer->item()->setText("图 & 文");
    EXPECT_TRUE(sharer->send());
    ASSERT_TRUE(runUntil([&] { return endings() == 1; }));
    EXPECT_EQ(noteCount(kRLYSendDidFinishNotification), 1u);
    auto upload = requestsTo(sina, "/statuses/upload.json");
    ASSERT_EQ(upload.size(), 1u);
    auto parts = upload[0].multipartParts();
    ASSERT_EQ(parts.size(), 2u);
    EXPECT_EQ(parts[0].name, "pic");
    EXPECT_TRUE(parts[0].hasFileName);
    EXPECT_EQ(parts[0].data.substr(0, 2), "\xff\xd8") << "a JPEG";
    EXPECT_EQ(parts[1].name, "status");
    EXPECT_EQ(parts[1].data, "图 & 文");
    EXPECT_EQ(upload[0].header("Content-Length"), std::to_string(upload[0].body.size()));
    // The service's check covers the OAuth pairs and the status; the picture is not signed.
    EXPECT_TRUE(signedWith(upload[0], kSinaTestConsumerSecret, "s"));
    // normalizedParameters rebuilds the parameters the signature covers. Finding no "pic=" in them
    // confirms that the picture is left out of the signature.
    EXPECT_EQ(OAuthRequestCheck::normalizedParameters(upload[0], oauthOf(upload[0])).find("pic="), std::string::npos);
    EXPECT_TRUE(allReportsOnTheMainThread());
}

// An error_code in a failed upload's body becomes the error's code, and the body's error text goes
// into userInfo. A JSON body without a code, or a body that is not JSON, gives code 0.
TEST_F(MicroblogSend, AFailedUploadCarriesTheServicesErrorCode) {
    struct Row {
        int status;
        const char* body;
        int64_t code;
    } rows[] = {
        {400, R"({"error":"image too big","error_code":21332})", 21332},
        {500, R"({"error":"busy"})", 0},
        {502, "<html>bad gateway</html>", 0},
    };
    for (const auto& row : rows) {
        notes.clear();
        reportThreads.clear();
        answerWith(row.status, row.body);
        auto sharer = autoSharer(sinaClass(), RLYItem::image(picture()));
        sharer->item()->setText("图");
        sharer->share();
        ASSERT_TRUE(runUntil([&] { return endings() == 1; })) << row.body;
        EXPECT_EQ(noteCount(kRLYSendDidFailWithErrorNotification), 1u);
        ASSERT_TRUE(sharer->lastError());
        EXPECT_EQ(sharer->lastError()->domain(), "QDRelayer");
        EXPECT_EQ(sharer->lastError()->code(), row.code) << row.body;
        if (row.code) {
            EXPECT_EQ(sharer->lastError()->userInfo()["error"].description(), "image too big");
        }
        EXPECT_TRUE(allReportsOnTheMainThread());
        // Advancing 2 s lets this row's box go before the next row starts.
        advance(2);
    }
    // A lost connection hides the box and reports the transfer's error, on the main thread.
    notes.clear();
    reportThreads.clear();
    Configuration::setOverride("sharing.sinaAPIBaseURL", Value("http://127.0.0.1:1"));
    auto lost = autoSharer(sinaClass(), RLYItem::image(picture()));
    lost->item()->setText("图");
    lost->share();
    ASSERT_TRUE(runUntil([&] { return endings() == 1; }));
    EXPECT_EQ(noteCount(kRLYSendDidFailWithErrorNotification), 1u);
    EXPECT_TRUE(allReportsOnTheMainThread());
    advance(2);
    EXPECT_EQ(boxText(), "");
}

// The saying is posted as an Atom entry that opens with an XML declaration and declares both
// namespaces. Its content escapes < and & as entities. Because the body is not form data, only the
// OAuth pairs are signed.
TEST_F(MicroblogSend, ADoubanSayingIsAnEscapedAtomEntrySignedOverTheOAuthPairsOnly) {
    auto sharer = autoSharer(doubanClass(), RLYItem::text("a < b & c"));
    sharer->share();
    ASSERT_TRUE(runUntil([&] { return noteCount(kRLYSendDidFinishNotification) == 1; }));
    auto saying = requestsTo(douban, "/douban/api/miniblog/saying");
    ASSERT_EQ(saying.size(), 1u);
    EXPECT_EQ(saying[0].header("Content-Type"), "application/atom+xml");
    const std::string& body = saying[0].body;
    EXPECT_EQ(body.rfind("<?xml version='1.0' encoding='UTF-8'?><entry ", 0), 0u) << body;
    EXPECT_TRUE(NSString::hasSuffix(body, "<content>a &lt; b &amp; c</content></entry>")) << body;
    EXPECT_NE(body.find("xmlns:ns0=\"http://www.w3.org/2005/Atom\""), std::string::npos);
    // The db namespace is compared against the configured value, not a fixed string.
    EXPECT_NE(body.find("xmlns:db=\"" + Configuration::stringForKeyPath("sharing.doubanNamespace") + "\""), std::string::npos);
    EXPECT_EQ(oauthOf(saying[0])["oauth_token"], "dk");
    EXPECT_EQ(oauthOf(saying[0]).count("oauth_verifier"), 0u);
    EXPECT_TRUE(signedWith(saying[0], kDoubanTestConsumerSecret, "ds"));
    advance(2);
    EXPECT_EQ(boxText(), "");
}

// A 400 answer and a lost connection both give the same alert. The box stays at first and is gone
// about two seconds later, and the stored token is kept.
TEST_F(MicroblogSend, AFailedOrRefusedDoubanSayingShowsTheDoubanAlert) {
    struct Row {
        const char* what;
        int status;
        bool lost;
    } rows[] = {{"refused", 400, false}, {"no connection", 200, true}};
    for (const auto& row : rows) {
        UIAlertView::resetForTesting();
        notes.clear();
        answerWith(row.status, "");
        // The override lasts for the rest of the test. It is set only in the last row, so the
        // refused row still reaches the server.
        if (row.lost) Configuration::setOverride("sharing.doubanAPIBaseURL", Value("http://127.0.0.1:1/douban/api"));
        auto sharer = autoSharer(doubanClass(), RLYItem::text("你好"));
        sharer->share();
        ASSERT_TRUE(runUntil([&] { return noteCount(kRLYSendDidFailWithErrorNotification) == 1; })) << row.what;
        EXPECT_EQ(lastAlert(), "错误 / 分享到豆瓣社区发生错误，可能授权已经被取消，请删除帐号后重新授权 / 关闭") << row.what;
        EXPECT_EQ(boxText(), "|保存到豆瓣社区") << "the box goes a second later";
        // The two steps advance 2.1 s in total before the box is checked again.
        advance(1.1);
        advance(1);
        EXPECT_EQ(boxText(), "") << row.what;
        EXPECT_TRUE(stored("accessKey", "RLYDouban")) << "nothing is logged out";
    }
}

// Douban refuses pictures. send() returns false, and there is no request and no start, finish or
// failure notification.
TEST_F(MicroblogSend, DoubanTakesNoPictures) {
    auto sharer = oauthSharer(doubanClass());
    sharer->setItem(RLYItem::image(picture()));
    sharer->item()->setText("图");
    EXPECT_FALSE(sharer->canShareImage());
    EXPECT_FALSE(sharer->send());
    EXPECT_EQ(douban.requestCount(), 0u);
    EXPECT_EQ(endings(), 0u);
    EXPECT_EQ(noteCount(kRLYSendDidStartNotification), 0u);
}

// Sina comes first and Douban second in the shared services. Both have titles and icons that exist
// as images, both take URLs and text, only Sina takes pictures, neither uses xAuth, and only Sina
// has a service string, "sina".
TEST_F(MicroblogSend, BothSharersAreRegisteredServicesWithTheirDescriptions) {
    auto services = RLY::sharedService();
    ASSERT_GE(services.size(), 2u);
    EXPECT_EQ(services[0], sinaClass());
    EXPECT_EQ(services[1], doubanClass());
    struct Row {
        Class cls;
        const char* title;
        const char* icon;
        bool image;
    } rows[] = {{sinaClass(), "新浪微博", "service_sina", true}, {doubanClass(), "豆瓣社区", "service_douban", false}};
    for (const auto& row : rows) {
        auto sharer = oauthSharer(row.cls);
        EXPECT_EQ(sharer->sharerTitle(), row.title);
        EXPECT_EQ(sharer->sharerIcon(), row.icon);
        EXPECT_TRUE(UIImage::imageNamed(row.icon)) << row.icon;
        EXPECT_TRUE(sharer->canShareURL());
        EXPECT_TRUE(sharer->canShareText());
        EXPECT_EQ(sharer->canShareImage(), row.image);
        EXPECT_FALSE(sharer->xAuth());
    }
    EXPECT_EQ(oauthSharer(sinaClass())->serviceStr(), std::optional<std::string>("sina"));
    EXPECT_EQ(oauthSharer(doubanClass())->serviceStr(), std::nullopt);
}
