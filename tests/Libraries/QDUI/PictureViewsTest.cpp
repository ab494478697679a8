// The avatar button against a loopback avatar server, the white-edge picture view, the
// default pictures of URL image views and the background picture of views.
#include "Libraries/QDUI/Views/QDAvatarButton.h"
#include "Libraries/QDUI/Views/QDXWhiteEdgeImageView.h"
#include "Libraries/QDUI/Views/RemoteImageView+QDXDefaultImage.h"
#include "Libraries/QDUI/Views/UIView+QDXBgImage.h"
#include "Platform/CoreGraphics/CGImageDestination.h"
#include "Platform/Foundation/NSString.h"
#include "Platform/Network/HTTPEngine.h"
#include "Platform/Network/URLCache.h"
#include "Platform/Storage/Configuration.h"
#include "Platform/Storage/TemporaryHome.h"
#include "Platform/TableFramework/Network/URLImageResponse.h"
#include "Platform/TableFramework/Network/URLRequest.h"
#include "Platform/TableFramework/Network/URLRequestQueue.h"
#include "Platform/TableFramework/Views/RemoteImageView.h"
#include "Platform/UIKit/UIColor.h"
#include "Platform/UIKit/UIImage.h"
#include "Platform/UIKit/UIImageView.h"
#include "QDUITestSupport.h"
#include "Support/Renderer/RenderedView.h"
#include "Tools/LoopbackServers/HTTPServer/TestHTTPServer.h"

namespace {

// Solid colours the test pictures are filled with; shows() and the renders compare pixels against
// them with pixelNear.
constexpr CGPixel kPictureRed{255, 0, 0, 255};
constexpr CGPixel kPictureBlue{0, 0, 255, 255};
constexpr CGPixel kPictureWhite{255, 255, 255, 255};
// The path the avatar button requests on the configured host; the id goes in its longId query
// item.
constexpr const char* kAvatarServerPath = "/hollo/headshow.htm";

class PictureViewsTest : public QDUITest {
protected:
    // Fixture members are built before SetUp and destroyed after TearDown, so the server outlives
    // every request the queue cancels.
    TemporaryHome home;
    TestHTTPServer server;
    std::shared_ptr<URLRequestQueue> queue;

    void SetUp() override {
        QDUITest::SetUp();
        // A fresh queue with a named cache becomes the main queue, so each test's loads go through
        // it and its cache; the avatar host setting is pointed at the loopback server's root.
        queue = std::make_shared<URLRequestQueue>();
        queue->setCache(std::make_shared<URLCache>("PictureViewsTestCache"));
        URLRequestQueue::setMainQueue(queue);
        Configuration::setOverride(QDAvatarButton::kAvatarHostConfigurationKey, Value(server.url("/")));
    }
    void TearDown() override {
        // TearDown undoes SetUp: the rewriter and configuration go first, then pending requests
        // are cancelled and the run loop drained, so no completion lands after the main queue is
        // cleared.
        RemoteImageView::setURLRewriter(nullptr);
        Configuration::clearOverrides();
        queue->cancelAllRequests();
        settle();
        URLRequestQueue::setMainQueue(nullptr);
        QDUITest::TearDown();
    }
    // Runs the main loop until no HTTP exchange is left (bounded in real time).
    static void settle() {
        // The 10 passed to runUntil is that bound; runUntilIdle afterwards handles work the last
        // transfers queued.
        NSRunLoop::mainRunLoop()->runUntil([] { return HTTPEngine::shared().activeTransferCount() == 0; }, 10);
        NSRunLoop::mainRunLoop()->runUntilIdle();
    }
    // Returns whether the condition became true within the same bound; tests assert on it so a
    // hang fails instead of blocking.
    static bool runUntil(const std::function<bool()>& condition) { return NSRunLoop::mainRunLoop()->runUntil(condition, 10); }
    static std::string png(int w, int h, CGPixel colour) {
        // Encodes a solid w by h picture as PNG bytes for the server to send as a body.
        auto bytes = CGImageEncodePNG(*CGImage::createFilled(w, h, colour));
        return std::string(bytes->begin(), bytes->end());
    }
    static bool shows(const std::shared_ptr<UIButton>& button, CGPixel colour) {
        // Only the top-left pixel is checked, enough for solid-coloured pictures; a missing image
        // counts as not shown.
        auto image = button->imageForState(UIControlStateNormal);
        return image && pixelNear(image->CGImage()->pixelAt(0, 0), colour);
    }
    // The messaging id a request asks for, read from GB 18030.
    static std::string requestedId(const TestHTTPRequest& r) {
        // If decoding fails the id reads "?", which matches no served key and so gets a 404.
        return NSString::initWithDataEncoding(r.queryItem("longId"), NSGB18030StringEncoding).value_or("?");
    }
    // Answers the ids it knows with their pictures (the avatar server).
    void serveAvatars(std::map<std::string, TestHTTPResponse> answers) {
        // The map is moved into the handler; ids it does not hold get a 404 text reply.
        server.route(kAvatarServerPath, [answers = std::move(answers)](const TestHTTPRequest& r) {
            auto found = answers.find(requestedId(r));
            return found == answers.end() ? TestHTTPResponse::text("no such user", 404) : found->second;
        });
    }
};

}  // namespace

TEST_F(PictureViewsTest, AvatarIsAskedForByTheEscapedNickAndShownWhenItArrives) {
    // Keys are the expected ids, each nick after the fixed prefix vovudura, so a reply arrives
    // only if the button builds the id that way.
    serveAvatars({{"vovudura张三", TestHTTPResponse::bytes(png(20, 20, kPictureRed), "image/png")},
                  {"vovuduraa&b=c", TestHTTPResponse::bytes(png(20, 20, kPictureBlue), "image/png")}});
    auto button = std::make_shared<QDAvatarButton>(CGRectMake(0, 0, 58, 58));
    EXPECT_EQ(button->imageEdgeInsets(), UIEdgeInsetsMake(9, 9, 9, 9));
    button->setNickName("张三");
    EXPECT_EQ(button->nickName(), "张三");
    // The picture arrives asynchronously, so the test waits for it, then checks that one request
    // was made.
    ASSERT_TRUE(runUntil([&] { return shows(button, kPictureRed); }));
    ASSERT_EQ(server.requestCount(), 1u);
    EXPECT_EQ(server.lastRequest().target, "/hollo/headshow.htm?longId=vovudura%D5%C5%C8%FD") << "GB 18030, not UTF-8";

    auto other = std::make_shared<QDAvatarButton>(CGRectMake(0, 0, 58, 58));
    // A nick with & and = must arrive as one escaped value: a single query item that decodes back
    // to the full id.
    other->setNickName("a&b=c");
    ASSERT_TRUE(runUntil([&] { return shows(other, kPictureBlue); }));
    const auto query = server.lastRequest().queryItems();
    EXPECT_EQ(query.size(), 1u) << server.lastRequest().target;
    EXPECT_EQ(requestedId(server.lastRequest()), "vovuduraa&b=c") << "one escaped value";

    // A picture the URL cache holds is shown at once, without a request.
    auto cached = std::make_shared<QDAvatarButton>(CGRectMake(0, 0, 58, 58));
    cached->setNickName("张三");
    EXPECT_TRUE(shows(cached, kPictureRed));
    // No request object is kept when the cache answers.
    EXPECT_FALSE(cached->request());
    settle();
    // After settling, still only the two earlier requests: the cache hit sent none.
    EXPECT_EQ(server.requestCount(), 2u);

    // The button shows the picture inside its insets.
    button->setBackgroundColor(UIColor::whiteColor());
    button->layoutIfNeeded();
    RenderedView shot(*button);
    shot.save("PictureViewsTest_avatar");
    EXPECT_EQ(shot.boundsOfDiffering(button->bounds(), kPictureWhite), CGRectMake(19, 19, 20, 20));
}

TEST_F(PictureViewsTest, OnlyTheLatestAvatarRequestReachesTheButton) {
    // The gate holds the slow reply until opened, so two requests overlap.
    auto slow = std::make_shared<TestGate>();
    serveAvatars({{"vovuduraslow", TestHTTPResponse::bytes(png(20, 20, kPictureRed), "image/png").waitFor(slow)},
                  {"vovudurafast", TestHTTPResponse::bytes(png(20, 20, kPictureBlue), "image/png")}});
    auto button = std::make_shared<QDAvatarButton>(CGRectMake(0, 0, 58, 58));
    button->setNickName("slow");
    // Waiting until the server sees the first request makes sure it is in flight before the nick
    // changes.
    ASSERT_TRUE(server.waitForRequestCount(1));
    auto stale = button->request();
    ASSERT_TRUE(stale && stale->isLoading());
    // The new nick cancels the in-flight request and removes the button as its delegate before the
    // next one starts.
    button->setNickName("fast");
    EXPECT_FALSE(stale->isLoading()) << "the newer nick cancels the pending request";
    EXPECT_FALSE(stale->hasDelegate(button.get()));
    ASSERT_TRUE(runUntil([&] { return shows(button, kPictureBlue); }));
    // Opening the gate lets the stale reply finish; the button must keep the blue picture.
    slow->open();
    settle();
    EXPECT_TRUE(shows(button, kPictureBlue)) << "the stale answer is not used";

    // Freed while loading: the answer reaches nobody.
    auto slower = std::make_shared<TestGate>();
    serveAvatars({{"vovuduragone", TestHTTPResponse::bytes(png(20, 20, kPictureRed), "image/png").waitFor(slower)}});
    auto freed = std::make_shared<QDAvatarButton>(CGRectMake(0, 0, 58, 58));
    freed->setNickName("gone");
    // Three requests in all by now: slow, fast and gone.
    ASSERT_TRUE(server.waitForRequestCount(3));
    auto orphan = freed->request();
    ASSERT_TRUE(orphan);
    // Destroying the button while loading cancels its request and leaves it with no delegates, so
    // the late reply has nowhere to go.
    freed.reset();
    EXPECT_FALSE(orphan->isLoading());
    EXPECT_TRUE(orphan->delegates().empty());
    // The reply is released only after the button is gone, and settle lets it complete before
    // TearDown.
    slower->open();
    settle();
}

TEST_F(PictureViewsTest, EmptyNickReloadsTheStoredOneAndFailuresKeepThePicture) {
    std::atomic<bool> available{false};
    // The flag switches the route from a 503 reply to a blue picture.
    server.route(kAvatarServerPath, [&available](const TestHTTPRequest&) {
        return available ? TestHTTPResponse::bytes(png(20, 20, kPictureBlue), "image/png")
                         : TestHTTPResponse::text("busy", 503);
    });
    auto button = std::make_shared<QDAvatarButton>(CGRectMake(0, 0, 58, 58));
    // An empty nick with none stored yet sends nothing.
    button->setNickName("");
    EXPECT_FALSE(button->request()) << "no nick stored: nothing is sent";
    settle();
    EXPECT_EQ(server.requestCount(), 0u);

    // A red picture is set by hand so the effect of a failed load can be seen.
    button->setImageForState(UIImage::imageWithCGImage(CGImage::createFilled(20, 20, kPictureRed)), UIControlStateNormal);
    button->setNickName("李四");
    ASSERT_TRUE(server.waitForRequestCount(1));
    // The request is dropped when the 503 arrives, so the test waits for that rather than for a
    // picture.
    ASSERT_TRUE(runUntil([&] { return !button->request(); }));
    EXPECT_TRUE(shows(button, kPictureRed)) << "a failed answer keeps the current picture";

    available = true;
    // An empty nick keeps the stored nick and loads its avatar again, now that the server answers.
    button->setNickName("");
    EXPECT_EQ(button->nickName(), "李四");
    ASSERT_TRUE(runUntil([&] { return shows(button, kPictureBlue); })) << "the stored nick's avatar is loaded again";
    EXPECT_EQ(server.requestCount(), 2u);
    EXPECT_EQ(requestedId(server.lastRequest()), "vovudura李四");
}

TEST_F(PictureViewsTest, WhiteEdgeViewFramesItsPictureAndAlwaysHandsOnThePath) {
    // The server returns an 84 by 86 blue picture, the size of the inner image view in a 100 by
    // 100 frame.
    server.route("/pic.png", [](auto&) { return TestHTTPResponse::bytes(png(84, 86, kPictureBlue), "image/png"); });
    int rewrites = 0;
    // The rewriter passes URLs through unchanged but counts how often the remote image view is
    // handed a path.
    RemoteImageView::setURLRewriter([&rewrites](const std::string& url) {
        ++rewrites;
        return url;
    });
    auto view = std::make_shared<QDXWhiteEdgeImageView>(CGRectMake(0, 0, 100, 100));
    // The inner view is inset 8 left, right and below and 6 above: 100 - 16 = 84 wide, 100 - 14 =
    // 86 high.
    EXPECT_EQ(view->imageView()->frame(), CGRectMake(8, 6, 84, 86));
    EXPECT_EQ(view->imageView()->superview(), view);
    ASSERT_TRUE(view->image());
    // The edge picture stretches between caps of 2 at the top and 4 on the other sides.
    EXPECT_EQ(view->image()->capInsets(), UIEdgeInsetsMake(2, 4, 4, 4));
    view->setFrame(CGRectMake(10, 10, 120, 60));
    // Resizing keeps the same margins: 120 by 60 gives 104 by 46.
    EXPECT_EQ(view->imageView()->frame(), CGRectMake(8, 6, 104, 46));
    view->setFrame(CGRectMake(0, 0, 100, 100));

    const std::string url = server.url("/pic.png");
    view->setUrlPath(url);
    EXPECT_EQ(view->urlPath(), url);
    ASSERT_TRUE(runUntil([&] { return view->imageView()->isLoaded(); }));
    // Setting the same path again hands it on once more, but the loaded picture is not requested
    // again.
    view->setUrlPath(url);
    EXPECT_EQ(rewrites, 2) << "the same path is handed to the inner view each time";
    EXPECT_EQ(server.requestCount(), 1u) << "which does not load it again";

    RenderedView shot(*view);
    shot.save("PictureViewsTest_whiteEdge");
    // With tolerance 10, pixels differing from blue reach all four sides because the white edge
    // surrounds the picture; inside, the centre and the corners (8, 6) and (91, 91) are blue.
    EXPECT_EQ(shot.boundsOfDiffering(view->bounds(), kPictureBlue, 10), CGRectMake(0, 0, 100, 100));
    EXPECT_TRUE(pixelNear(shot.at(50, 50), kPictureBlue));
    EXPECT_TRUE(pixelNear(shot.at(8, 6), kPictureBlue));
    EXPECT_TRUE(pixelNear(shot.at(91, 91), kPictureBlue));
    EXPECT_TRUE(pixelNear(shot.at(4, 50), kPictureWhite)) << "the white edge";
    EXPECT_TRUE(pixelNear(shot.at(50, 3), kPictureWhite));
    EXPECT_TRUE(pixelNear(shot.at(50, 95), kPictureWhite));

    view->imageView()->setDefaultImage(nullptr);
    // With the default cleared, setQDXSysDefaultImage makes a new one the inner view's size, 84 by
    // 86.
    view->setQDXSysDefaultImage();
    ASSERT_TRUE(view->imageView()->defaultImage());
    EXPECT_EQ(view->imageView()->defaultImage()->size(), CGSizeMake(84, 86));
    // unsetImage drops the loaded picture and falls back to the default.
    view->unsetImage();
    EXPECT_FALSE(view->imageView()->isLoaded());
    EXPECT_EQ(view->imageView()->image(), view->imageView()->defaultImage());
}

TEST_F(PictureViewsTest, DefaultPicturesAreTheViewsSizeWithTheNamedPictureCentred) {
    auto view = std::make_shared<RemoteImageView>(CGRectMake(0, 0, 80, 80));
    // The default is made at the view's 80 by 80 size, filled with the given colour, with the
    // named picture drawn on it.
    RemoteImageViewQDXDefaultImage::setQDXDefaultImageBacGroundColor(*view, "qdx_default_image.png",
                                                                     UIColor::redColor());
    auto image = view->defaultImage();
    ASSERT_TRUE(image);
    EXPECT_EQ(image->size(), CGSizeMake(80, 80));
    EXPECT_EQ(view->image(), image) << "shown until a picture arrives";
    RenderedView shot(*view);
    shot.save("PictureViewsTest_defaultPicture");
    EXPECT_TRUE(pixelNear(shot.at(5, 5), kPictureRed));
    EXPECT_TRUE(pixelNear(shot.at(75, 75), kPictureRed));
    // The named picture's drawn part is no wider than the picture itself and centred at (40, 40),
    // the middle of the view.
    const CGRect picture = shot.boundsOfDiffering(view->bounds(), kPictureRed);
    const CGSize large = UIImage::imageNamed("qdx_default_image.png")->size();
    EXPECT_LE(picture.size.width, large.width);
    EXPECT_NEAR(CGRectGetMidX(picture), 40, 1.5) << "centred";
    EXPECT_NEAR(CGRectGetMidY(picture), 40, 1.5);

    // The helpers below fill with this near-white, so drawn pixels are those differing from it.
    const CGPixel light{252, 252, 252, 255};
    // Each row sets a default through one of the three helpers and names the picture it should
    // contain.
    const struct {
        const char* name;
        std::function<void(RemoteImageView&)> set;
        std::string picture;
    } rows[] = {
        {"named", [](RemoteImageView& v) { RemoteImageViewQDXDefaultImage::setQDXSysDefaultImage(v, "image_smile"); },
         "image_smile"},
        {"large", [](RemoteImageView& v) { RemoteImageViewQDXDefaultImage::setQDXSysDefaultImage(v); },
         "qdx_default_image.png"},
        {"small", [](RemoteImageView& v) { RemoteImageViewQDXDefaultImage::setQDXSysDefaultImageSmall(v); },
         "qdx_default_image_small.png"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        auto v = std::make_shared<RemoteImageView>(CGRectMake(0, 0, 160, 150));
        row.set(*v);
        ASSERT_TRUE(v->defaultImage());
        // Whatever the picture, the default takes the view's 160 by 150 size.
        EXPECT_EQ(v->defaultImage()->size(), CGSizeMake(160, 150));
        RenderedView pic(*v);
        EXPECT_TRUE(pixelNear(pic.at(1, 1), light));
        const CGSize own = UIImage::imageNamed(row.picture)->size();
        const CGRect drawn = pic.boundsOfDiffering(v->bounds(), light);
        EXPECT_LE(drawn.size.width, own.width);
        // The drawn part begins no earlier than where a centred picture would, with one point of
        // slack: for a 60-point-wide picture, (160 - 60)/2 - 1 = 49.
        EXPECT_GE(drawn.origin.x, (160 - own.width) / 2 - 1);
        EXPECT_GE(drawn.origin.y, (150 - own.height) / 2 - 1);
    }
}

TEST_F(PictureViewsTest, BackgroundPictureLiesBehindEverythingAndFollowsTheSize) {
    auto view = std::make_shared<UIView>(CGRectMake(0, 0, 200, 100));
    auto content = std::make_shared<UIView>(CGRectMake(10, 10, 20, 20));
    content->setBackgroundColor(UIColor::redColor());
    view->addSubview(content);
    // Center mode is set first to show that the helper replaces it with scale-to-fill.
    view->setContentMode(UIViewContentModeCenter);
    // The helper puts an image view beneath the existing content, so it becomes the first of the
    // two subviews.
    UIViewQDXBgImage::addBgImageWithImageName(*view, "cart_cell_num.png");
    ASSERT_EQ(view->subviews().size(), 2u);
    auto background = std::dynamic_pointer_cast<UIImageView>(view->subviews().front());
    ASSERT_TRUE(background);
    // It covers the bounds and resizes with width and height, so the later change to 300 by 150
    // carries it along; its picture has zero cap insets.
    EXPECT_EQ(background->frame(), view->bounds());
    EXPECT_EQ(background->autoresizingMask(), UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight);
    ASSERT_TRUE(background->image());
    EXPECT_EQ(background->image()->capInsets(), UIEdgeInsetsMake(0, 0, 0, 0));
    EXPECT_EQ(view->contentMode(), UIViewContentModeScaleToFill);
    view->setFrame(CGRectMake(0, 0, 300, 150));
    EXPECT_EQ(background->frame(), CGRectMake(0, 0, 300, 150));

    RenderedView shot(*view);
    shot.save("PictureViewsTest_background");
    // The red content at (10, 10, 20, 20) still shows at (20, 20), over the background.
    EXPECT_TRUE(pixelNear(shot.at(20, 20), kPictureRed)) << "the content stays in front";
    // Every one of the 300 × 150 pixels differs from fully transparent, so the picture leaves no
    // gap.
    EXPECT_EQ(shot.countDiffering(CGRectMake(0, 0, 300, 150), {0, 0, 0, 0}, 10), 300 * 150) << "covered everywhere";
}
