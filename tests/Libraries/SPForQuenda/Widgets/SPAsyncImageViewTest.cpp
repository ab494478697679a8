/*
 * Tests SPAsyncImageView against a loopback HTTP server whose routes serve PNGs built in memory
 * from RGBA bytes, one of them held behind a gate. SetUp puts a 20 x 20 view at (50, 50) in a
 * white 120 x 120 container inside the window. Each test starts loads, spins the main run loop
 * until a condition holds, and checks the view's image, connection, data, subviews and rendered
 * pixels. TearDown opens the gate first, releasing any response still held, and then removes and
 * drops the views before stopping the server.
 */
#include <memory>
#include <string>
#include <vector>

#include "Libraries/SPForQuenda/Widgets/SPAsyncImageView.h"
#include "Platform/Foundation/NSURL.h"
#include "Platform/Network/HTTPEngine.h"
#include "Platform/Network/NSURLConnection.h"
#include "Platform/UIKit/UIImageView.h"
#include "Tools/LoopbackServers/HTTPServer/TestHTTPServer.h"
#include "Support/Renderer/RenderedView.h"
#include "WidgetTestSupport.h"

namespace {

constexpr CGPixel kAsyncRed{220, 30, 30, 255};
constexpr CGPixel kAsyncGreen{30, 200, 60, 255};
constexpr CGPixel kAsyncBlue{30, 60, 220, 255};
// The container's background, so any pixel the picture does not cover reads white.
constexpr CGPixel kAsyncWhite{255, 255, 255, 255};

// Pictures served by a loopback server: "/wide.png" 40 x 20 (a red, a green and a
// blue band of 10, 20 and 10 columns), "/red.png" and "/green.png" 8 x 8, each
// also behind a gate the test opens ("/slow/..."); "/broken.png" is no picture.
class SPAsyncImageViewTest : public WidgetTest {
protected:
    void SetUp() override {
        WidgetTest::SetUp();
        gate = std::make_shared<TestGate>();
        server.route("/wide.png", [](auto&) { return TestHTTPResponse::bytes(wideBands(), "image/png"); });
        server.route("/red.png", [](auto&) { return TestHTTPResponse::bytes(filled(kAsyncRed), "image/png"); });
        server.route("/green.png", [](auto&) { return TestHTTPResponse::bytes(filled(kAsyncGreen), "image/png"); });
        // The answer waits until the test opens the gate, so the request stays in flight while a
        // test acts on the view.
        server.route("/slow/red.png",
                     [this](auto&) { return TestHTTPResponse::bytes(filled(kAsyncRed), "image/png").waitFor(gate); });
        // A 404 whose body is HTML, so the answer holds no picture to decode.
        server.route("/broken.png", [](auto&) { return TestHTTPResponse::text("<html>not found</html>", 404); });
        container = std::make_shared<UIView>(CGRectMake(0, 0, 120, 120));
        container->setBackgroundColor(UIColor::whiteColor());
        // Spans x and y 50 to 70 in container coordinates; the pixel checks in the first test
        // depend on this frame.
        view = std::make_shared<SPAsyncImageView>(CGRectMake(50, 50, 20, 20));
        container->addSubview(view);
        window->addSubview(container);
    }
    void TearDown() override {
        gate->open();
        container->removeFromSuperview();
        view.reset();
        container.reset();
        server.stop();
        WidgetTest::TearDown();
    }

    // The row stride is width × 4 bytes, one RGBA pixel each; an empty string comes back if PNG
    // encoding fails.
    static std::string png(int width, int height, const std::vector<uint8_t>& rgba) {
        auto image = UIImage::imageWithCGImage(CGImage::createFromRGBA(width, height, rgba.data(), size_t(width) * 4));
        auto data = UIImagePNGRepresentation(image.get());
        return data ? std::string(data->begin(), data->end()) : std::string();
    }
    static std::string filled(CGPixel colour) {
        std::vector<uint8_t> rgba;
        // 64 pixels make the 8 x 8 square.
        for (int i = 0; i < 64; ++i) rgba.insert(rgba.end(), {colour.r, colour.g, colour.b, colour.a});
        return png(8, 8, rgba);
    }
    static std::string wideBands() {
        std::vector<uint8_t> rgba;
        for (int y = 0; y < 20; ++y)
            for (int x = 0; x < 40; ++x) {
                // Columns 0 to 9 red, 10 to 29 green, 30 to 39 blue: bands of 10, 20 and 10.
                CGPixel c = x < 10 ? kAsyncRed : x < 30 ? kAsyncGreen : kAsyncBlue;
                rgba.insert(rgba.end(), {c.r, c.g, c.b, c.a});
            }
        return png(40, 20, rgba);
    }
    std::shared_ptr<NSURL> url(const std::string& path) { return NSURL::URLWithString(server.url(path)); }
    // The colour of the picture shown, at its centre; transparent for none.
    CGPixel shownColour() const {
        auto image = view->image();
        // For an 8 x 8 picture this samples (4, 4), inside the single fill colour.
        return image ? image->CGImage()->pixelAt(int(image->size().width / 2), int(image->size().height / 2)) : CGPixel{};
    }
    static bool waitFor(const std::function<bool()>& condition) {
        // Returns false if the condition is still unmet after a limit of 10, which the callers
        // assert against.
        return NSRunLoop::mainRunLoop()->runUntil(condition, 10);
    }
    // Zero only once every connection, including a cancelled one, has left the shared engine.
    static bool noTransfers() { return HTTPEngine::shared().activeTransferCount() == 0; }

    TestHTTPServer server;
    std::shared_ptr<TestGate> gate;
    std::shared_ptr<UIView> container;
    std::shared_ptr<SPAsyncImageView> view;
};

TEST_F(SPAsyncImageViewTest, APictureFillsTheViewKeepingItsAspectAndClipped) {
    EXPECT_FALSE(view->image());
    view->loadImageFromURL(url("/wide.png"));
    // The load runs asynchronously, so the connection exists right after the call and no image
    // yet.
    EXPECT_TRUE(view->connection());
    ASSERT_TRUE(waitFor([&] { return view->image() != nullptr; }));
    EXPECT_EQ(server.lastRequest().method, "GET");
    // Once the picture is shown, the connection and the buffered data are both released.
    EXPECT_FALSE(view->connection());
    EXPECT_FALSE(view->data());
    EXPECT_EQ(view->image()->size(), CGSizeMake(40, 20));

    ASSERT_EQ(view->subviews().size(), 1u);
    auto imageView = std::dynamic_pointer_cast<UIImageView>(view->subviews()[0]);
    ASSERT_TRUE(imageView);
    // The image view fills the view's bounds, so it resizes with it through the flexible mask.
    EXPECT_EQ(imageView->frame(), CGRectMake(0, 0, 20, 20));
    EXPECT_EQ(imageView->contentMode(), UIViewContentModeScaleAspectFill);
    EXPECT_TRUE(imageView->clipsToBounds());
    EXPECT_EQ(imageView->autoresizingMask(), unsigned(UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight));

    // Scaled to the view's height, the middle band covers it; the outer bands are cut off.
    RenderedView shot(*container);
    shot.save("SPAsyncImageViewTest_aspectFill");
    // Aspect fill scales the 40 x 20 picture by max(20/20, 20/40) = 1 and centres it, so the view
    // shows columns 10 to 29, exactly the green band, across container x 50 to 70.
    EXPECT_TRUE(pixelNear(shot.at(51, 60), kAsyncGreen));
    EXPECT_TRUE(pixelNear(shot.at(68, 60), kAsyncGreen));
    EXPECT_TRUE(pixelNear(shot.at(45, 60), kAsyncWhite));
    EXPECT_TRUE(pixelNear(shot.at(75, 60), kAsyncWhite));
    // 400 non-white pixels is the view's 20 x 20 area alone, so clipping lets none of the red or
    // blue bands show outside it.
    EXPECT_EQ(shot.countDiffering(CGRectMake(0, 0, 120, 120), kAsyncWhite), 20 * 20);
}

TEST_F(SPAsyncImageViewTest, ASecondLoadWhileTheFirstRunsShowsOnlyTheSecondPicture) {
    view->loadImageFromURL(url("/slow/red.png"));
    // Waiting for the request makes sure the first load is really in flight when the second
    // starts.
    ASSERT_TRUE(server.waitForRequestCount(1));
    view->loadImageFromURL(url("/green.png"));
    ASSERT_TRUE(waitFor([&] { return view->image() != nullptr; }));
    EXPECT_TRUE(pixelNear(shownColour(), kAsyncGreen));
    // The first load was stopped although its answer has not come yet.
    ASSERT_TRUE(waitFor(noTransfers));
    // Opening the gate after the cancel must change nothing on screen.
    gate->open();
    NSRunLoop::mainRunLoop()->runUntilIdle();
    EXPECT_TRUE(pixelNear(shownColour(), kAsyncGreen));
    // The second load reuses the single image subview rather than stacking another one.
    EXPECT_EQ(view->subviews().size(), 1u);
}

TEST_F(SPAsyncImageViewTest, AFailedLoadLeavesTheEarlierPicture) {
    view->loadImageFromURL(url("/red.png"));
    ASSERT_TRUE(waitFor([&] { return view->image() != nullptr; }));
    auto before = view->image();
    struct Row {
        const char* what;
        std::string url;
    };
    TestHTTPServer closed;
    // A server started and then stopped leaves a URL on which connections are refused.
    std::string refused = closed.url("/green.png");
    closed.stop();
    const Row rows[] = {{"no connection", refused}, {"no picture in the answer", server.url("/broken.png")}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        view->loadImageFromURL(NSURL::URLWithString(row.url));
        // A cleared connection marks the failed load as finished.
        ASSERT_TRUE(waitFor([&] { return view->connection() == nullptr; }));
        // The same image object is still shown; a failure does not clear or replace it.
        EXPECT_EQ(view->image(), before);
        EXPECT_EQ(view->subviews().size(), 1u);
        EXPECT_FALSE(view->data());
    }
    // A URL that cannot be loaded starts nothing.
    view->loadImageFromURL(NSURL::URLWithString("ftp://example.invalid/a.png"));
    // Nothing is started, and the earlier picture stays.
    EXPECT_FALSE(view->connection());
    EXPECT_EQ(view->image(), before);
}

TEST_F(SPAsyncImageViewTest, ADestroyedViewHearsNothingOfItsLoad) {
    view->loadImageFromURL(url("/slow/red.png"));
    ASSERT_TRUE(server.waitForRequestCount(1));
    // A weak reference lets the test see whether anything still holds the view once it is dropped.
    WeakRef<SPAsyncImageView> gone(view.get());
    view->removeFromSuperview();
    view.reset();
    // The running connection does not keep the view, and goes with it.
    EXPECT_FALSE(gone);
    // Releasing the view also cancels its transfer.
    ASSERT_TRUE(waitFor(noTransfers));
    gate->open();
    NSRunLoop::mainRunLoop()->runUntilIdle();
    // Releasing the gated answer afterwards puts nothing back into the container.
    EXPECT_TRUE(container->subviews().empty());
}

}  // namespace
