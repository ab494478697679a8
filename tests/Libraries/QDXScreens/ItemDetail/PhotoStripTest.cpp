// The photo strip and its picture views on real views in a window: geometry, paging
// through the strip's hit test, taps with tap counts, loading from the loopback server
// (the download cache, the memory cache, late and failed answers, released views),
// file paths confined to the app's folders, zooming on the virtual clock, and the
// drawn strip and drop shadow.
#include <sys/inotify.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>

#include "Libraries/QDShell/QDMemoryCache.h"
#include "Libraries/QDXScreens/ItemDetail/FlatPhotoBrowseView.h"
#include "Libraries/QDXScreens/ItemDetail/SimplePhotoView.h"
#include "Platform/CoreGraphics/CGImageDestination.h"
#include "Platform/Network/DownloadCache.h"
#include "Platform/Network/HTTPEngine.h"
#include "Platform/Network/HTTPRequest.h"
#include "Platform/Network/NetworkQueue.h"
#include "Platform/Renderer/LayerRenderer.h"
#include "Platform/Storage/NSBundle.h"
#include "Platform/Storage/TemporaryHome.h"
#include "Platform/UIKit/UIActivityIndicatorView.h"
#include "Platform/UIKit/UIColor.h"
#include "Platform/UIKit/UIImage.h"
#include "Platform/UIKit/UIImageView.h"
#include "Platform/UIKit/UIKitTestSupport.h"
#include "Platform/UIKit/UILabel.h"
#include "Platform/UIKit/UIPageControl.h"
#include "Platform/UIKit/UIPinchGestureRecognizer.h"
#include "Platform/UIKit/UIScreen.h"
#include "Platform/UIKit/UITouchInjector.h"
#include "Support/Renderer/RenderedView.h"
#include "Tools/LoopbackServers/HTTPServer/TestHTTPServer.h"

namespace fs = std::filesystem;

namespace {

// One fill colour for each picture p0 to p4, in order, so that a single pixel read tells which
// picture a view or render shows.
constexpr CGPixel kStripColours[] = {
    {230, 40, 40, 255}, {40, 170, 60, 255}, {40, 80, 220, 255}, {240, 150, 20, 255}, {150, 50, 180, 255}};
// The colour of the placeholder's edge and of the rectangle the drop shadow surrounds.
constexpr CGPixel kStripWhite{255, 255, 255, 255};
// Behind the drawn strip: dark, so that the white page dots show.
constexpr CGPixel kStripBackdrop{90, 90, 90, 255};

// Encodes a solid width × height PNG for the server to hand out; when encoding fails it returns an
// empty body rather than throwing.
std::string photoStripPNG(int width, int height, CGPixel colour) {
    auto bytes = CGImageEncodePNG(*CGImage::createFilled(width, height, colour));
    return bytes.ok() ? std::string(bytes->begin(), bytes->end()) : std::string();
}

// Reads one pixel, and gives a default CGPixel when there is no image or no bitmap behind it, so
// callers need no null check.
CGPixel photoStripPixel(const std::shared_ptr<UIImage>& image, int x, int y) {
    return image && image->CGImage() ? image->CGImage()->pixelAt(x, y) : CGPixel{};
}

// The placeholder: an image of the view's size, white at its edges.
bool isPhotoPlaceholder(const std::shared_ptr<UIImage>& image, const SimplePhotoView& view) {
    // Both tests are needed: the size rules out a downloaded 40 by 40 picture in a 120- or
    // 264-point view, and the white pixel at (1, 1) rules out a picture of the view's size in
    // another colour.
    return image && image->size() == view.bounds().size && photoStripPixel(image, 1, 1) == kStripWhite;
}

// The strip's delegate: what it was told.
class PhotoStripRecorder : public NSObject, public FlatPhotoBrowseViewDelegate {
    QD_CLASS(PhotoStripRecorder, NSObject)
public:
    // Called for each photo view the strip builds, five for fivePhotos; turning on the hover
    // shadow here is what makes the hover veil appear in the tap test.
    void flatPhotoBrowseViewCustomizePhotoView(FlatPhotoBrowseView*, SimplePhotoView* photoView) override {
        customized.push_back(photoView);
        photoView->setShowsHoverShadowWhenTouched(true);
    }
    // Only taps reach this; drags over the strip leave the list empty.
    void flatPhotoBrowseViewTouchAtIndex(FlatPhotoBrowseView*, int index) override { touched.push_back(index); }
    std::vector<SimplePhotoView*> customized;
    std::vector<int> touched;
};

// An entry read by key path.
class PhotoStripEntry : public NSObject {
    QD_CLASS(PhotoStripEntry, NSObject)
public:
    // The three fields named in QD_PROPERTIES below can be read by key path; url and title are
    // optional, so an entry may lack them.
    std::optional<std::string> url;
    std::optional<std::string> title;
    // Holding a Value lets a key path step from this object into a dictionary, as "picture.url"
    // does.
    Value picture;
    std::string unlisted;  // not a registered property
};

// Counts the opens of a file (inotify), so a test can tell a file was never read.
class PhotoStripOpenWatch {
public:
    // The non-blocking descriptor lets events() return when nothing is queued, and IN_ACCESS
    // counts reads alongside IN_OPEN. If inotify cannot start, fd_ stays negative and watching()
    // reports false.
    explicit PhotoStripOpenWatch(const std::string& path) : fd_(inotify_init1(IN_NONBLOCK | IN_CLOEXEC)) {
        if (fd_ >= 0) watch_ = inotify_add_watch(fd_, path.c_str(), IN_OPEN | IN_ACCESS);
    }
    ~PhotoStripOpenWatch() {
        if (fd_ >= 0) close(fd_);
    }
    bool watching() const { return fd_ >= 0 && watch_ >= 0; }
    // Drains every queued event into a running total. Each record is an inotify_event header
    // followed by len name bytes, so the walk steps by sizeof(inotify_event) + len. A second call
    // returns the same total plus anything new.
    int events() {
        // The buffer is aligned for inotify_event, so the header read through the cast below is
        // properly aligned.
        alignas(inotify_event) char buffer[4096];
        ssize_t n;
        while ((n = read(fd_, buffer, sizeof buffer)) > 0)
            for (char* p = buffer; p < buffer + n; p += sizeof(inotify_event) + reinterpret_cast<inotify_event*>(p)->len)
                ++count_;
        return count_;
    }

private:
    int fd_ = -1;
    int watch_ = -1;
    int count_ = 0;
};

// Google Test builds a new fixture for each test, so the temporary home, the loopback server, the
// gate and the recorder are fresh every time.
class PhotoStripTest : public UIKitWindowTest {
protected:
    TemporaryHome home;
    TestHTTPServer server;
    // Holds back /slow.png's answer until it is opened, which lets a test keep a request in
    // flight.
    std::shared_ptr<TestGate> gate = std::make_shared<TestGate>();
    std::shared_ptr<PhotoStripRecorder> recorder = std::make_shared<PhotoStripRecorder>();

    void SetUp() override {
        UIKitWindowTest::SetUp();
        // Pictures are drawn by the layer renderer and read back at scale 1, so one point is one
        // pixel in the checks.
        LayerRenderer::install();
        UIScreen::mainScreen()->setScale(1);
        UIImage::setResourceDirectories({NSBundle::mainBundle()->resourcePath()});
        // The download cache is placed in this test's temporary home, so a picture downloaded in
        // one test is never served from the cache in another.
        DownloadCache::sharedCache()->setStoragePath(home.path() + "/Library/Caches/HTTPDownloadCache");
        // Routes /p0.png to /p4.png, each a 40 by 40 PNG in its colour; photoURL(i) builds the
        // matching address.
        for (int i = 0; i < 5; ++i) {
            std::string body = photoStripPNG(40, 40, kStripColours[i]);
            server.route("/p" + std::to_string(i) + ".png", [body](auto&) { return TestHTTPResponse::bytes(body, "image/png"); });
        }
        std::string wide = photoStripPNG(500, 250, kStripColours[2]);
        server.route("/wide.png", [wide](auto&) { return TestHTTPResponse::bytes(wide, "image/png"); });
        // Three ways to fail: a body that is no PNG, a 404, and a connection closed without any
        // answer.
        server.route("/bad.png", [](auto&) { return TestHTTPResponse::bytes("not a picture", "image/png"); });
        server.route("/missing.png", [](auto&) { return TestHTTPResponse::text("gone", 404); });
        server.route("/closed.png", [](auto&) { return TestHTTPResponse::closeConnection(); });
        std::string slow = photoStripPNG(40, 40, kStripColours[4]);
        // The route keeps its own reference to the gate, so the answer can wait on it for as long
        // as the request lives.
        auto held = gate;
        server.route("/slow.png", [slow, held](auto&) { return TestHTTPResponse::bytes(slow, "image/png").waitFor(held); });
    }

    void TearDown() override {
        // Opening the gate and releasing stalled responses lets every held request finish, and
        // waiting for zero transfers keeps any answer from arriving after the window's teardown.
        gate->open();
        server.releaseStalled();
        runUntil([] { return HTTPEngine::shared().activeTransferCount() == 0; });
        UIKitWindowTest::TearDown();
    }

    // Spins the main run loop until the condition holds or the limit of 10 runs out, and returns
    // false in that case, so the ASSERTs report a timeout.
    bool runUntil(const std::function<bool()>& condition) {
        return NSRunLoop::mainRunLoop()->runUntil(condition, 10);
    }

    std::string photoURL(int i) const { return server.url("/p" + std::to_string(i) + ".png"); }

    // Five entries holding the plain address texts of p0 to p4.
    Array fivePhotos() const {
        Array photos;
        for (int i = 0; i < 5; ++i) photos.push_back(Value(photoURL(i)));
        return photos;
    }

    // The item summary's strip: 264-point pictures in a strip 700 wide, dots below.
    std::shared_ptr<FlatPhotoBrowseView> makeStrip(double height = 264 + FlatPhotoBrowseView::kPageControlHeight) {
        // The default height fits the 264-point pictures plus the dots row under them. The strip
        // is not put into the window here; the tests that touch or render it add it themselves.
        auto strip = std::make_shared<FlatPhotoBrowseView>(CGRectMake(0, 0, 700, height));
        strip->setPhotoSize({264, 264});
        strip->setDelegate(recorder);
        return strip;
    }

    // Marks each view that was given an address, which shows a load was started, not that it
    // finished.
    static std::vector<bool> askedToLoad(const FlatPhotoBrowseView& strip) {
        std::vector<bool> asked;
        for (auto& view : strip.photoViews()) asked.push_back(view->imageURL().has_value());
        return asked;
    }

    // The range is inclusive, and a view counts as loaded once it holds any image.
    bool allLoaded(const FlatPhotoBrowseView& strip, int first, int last) const {
        for (int i = first; i <= last; ++i)
            if (!strip.photoViews()[size_t(i)]->image()) return false;
        return true;
    }

    std::shared_ptr<SimplePhotoView> makePhotoView(double side = 264) {
        auto view = std::make_shared<SimplePhotoView>(CGRectMake(0, 0, side, side));
        window->addSubview(view);
        return view;
    }
};

}  // namespace

// Registers the recorder class, and makes url, title and picture readable by key path on
// PhotoStripEntry; unlisted stays unreadable.
QD_IMPLEMENT_CLASS(PhotoStripRecorder)
QD_PROPERTIES(PhotoStripEntry, url, title, picture)

// ------------------------------------------------------------------ geometry

TEST_F(PhotoStripTest, StripGeometryPagesAndWhatLoads) {
    auto strip = makeStrip();
    strip->setPhotos(fivePhotos());
    // (700 − 264) / 2 = 218 centres the current picture in the strip.
    EXPECT_EQ(strip->paddingLeft(), 218);
    // The surface is one page wide, a 264-point picture plus an 8-point gap = 272; the neighbours
    // show outside it.
    EXPECT_EQ(strip->scrollView()->frame(), CGRectMake(218, 0, 272, 264));
    // Five pages of 272 give a content width of 1360.
    EXPECT_EQ(strip->scrollView()->contentSize(), (CGSize{1360, 264}));
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(strip->photoViews()[size_t(i)]->frame(), CGRectMake(i * 272, 0, 264, 264)) << i;
    // The dots fill the 20 points under the pictures.
    EXPECT_EQ(strip->pageControl()->frame(), CGRectMake(0, 264, 700, 20));
    EXPECT_EQ(strip->pageControl()->numberOfPages(), 5);
    EXPECT_TRUE(strip->pageControl()->showsDots());
    EXPECT_EQ(recorder->customized.size(), 5u);
    // At offset 0: the picture shown and the next two.
    EXPECT_EQ(askedToLoad(*strip), (std::vector<bool>{true, true, true, false, false}));
    // With no suffix or key path set, the address is passed on as given.
    EXPECT_EQ(strip->photoViews()[0]->imageURL(), photoURL(0));

    // Picture 2 current: pictures 1 to 4.
    auto second = makeStrip();
    // The offset is set before setPhotos: 544 = 2 × 272 makes page 2 current, so pages 1 to 4 are
    // asked for, one before it and two after.
    second->scrollView()->setContentOffset({544, 0});
    second->setPhotos(fivePhotos());
    EXPECT_EQ(askedToLoad(*second), (std::vector<bool>{false, true, true, true, true}));
    // The dots follow only after refreshPageControl.
    second->refreshPageControl();
    EXPECT_EQ(second->pageControl()->currentPage(), 2);

    // Scrolling loads what comes into view and moves the dots and the external control.
    auto external = std::make_shared<UIPageControl>(CGRectMake(0, 0, 100, 20));
    // The external control is set before setPhotos, so it also receives the page count.
    strip->setExternalPageControl(external);
    strip->setPhotos(fivePhotos());
    EXPECT_EQ(external->numberOfPages(), 5);
    // On this strip pages 0 to 2 were already asked for; scrolling to page 2 adds 3 and 4 and
    // moves both the dots and the external control.
    strip->scrollView()->setContentOffset({544, 0});
    EXPECT_EQ(askedToLoad(*strip), (std::vector<bool>{true, true, true, true, true}));
    EXPECT_EQ(strip->pageControl()->currentPage(), 2);
    EXPECT_EQ(external->currentPage(), 2);
}

TEST_F(PhotoStripTest, DotsHideForOnePictureAndAnEmptyListLeavesAnEmptyStrip) {
    auto strip = makeStrip();
    strip->setPhotos({Value(photoURL(0))});
    EXPECT_EQ(strip->pageControl()->numberOfPages(), 1);
    EXPECT_FALSE(strip->pageControl()->showsDots());

    strip->setPhotos({});
    EXPECT_TRUE(strip->photoViews().empty());
    EXPECT_TRUE(strip->scrollView()->subviews().empty());
    EXPECT_EQ(strip->scrollView()->contentSize().width, 0);
    EXPECT_EQ(strip->pageControl()->numberOfPages(), 0);
    EXPECT_FALSE(strip->pageControl()->showsDots());
    EXPECT_EQ(recorder->customized.size(), 1u);  // the empty list asks nothing

    // Several pictures a page: ceil(700 / 272) = 3 a page, 5 / 3 = 1 page; no dots.
    auto wide = makeStrip();
    // With single pages off, the surface takes the full 700-point width, and four of the five
    // pictures are asked for.
    wide->setSinglePhotoPage(false);
    wide->setPhotos(fivePhotos());
    EXPECT_EQ(wide->scrollView()->frame(), CGRectMake(0, 0, 700, 264));
    EXPECT_EQ(wide->pageControl()->numberOfPages(), 1);
    EXPECT_EQ(askedToLoad(*wide), (std::vector<bool>{true, true, true, true, false}));

    // Without dots the surface takes their height.
    strip->setPhotos(fivePhotos());
    // Without dots the surface grows by their 20 points to 284, and the pictures are centred in
    // it: (284 − 264) / 2 = 10.
    strip->setShowPageControl(false);
    EXPECT_EQ(strip->pageControl()->superview(), nullptr);
    EXPECT_EQ(strip->scrollView()->frame(), CGRectMake(218, 0, 272, 284));
    EXPECT_EQ(strip->photoViews()[0]->frame().origin.y, 10);
    // Turning the dots back on puts the control back and shrinks the surface to 264 again.
    strip->setShowPageControl(true);
    EXPECT_EQ(strip->pageControl()->superview(), strip);
    EXPECT_EQ(strip->scrollView()->frame().size.height, 264);
}

TEST_F(PhotoStripTest, EntriesReadByKeyPathWithTitlesUnderTheirPictures) {
    auto entry = std::make_shared<PhotoStripEntry>();
    entry->url = photoURL(1);
    entry->title = "对象";
    entry->picture = Value::dictionary({{"url", Value(photoURL(2))}});
    auto nested = std::make_shared<PhotoStripEntry>();
    nested->picture = Value::dictionary({{"url", Value(photoURL(3))}});
    nested->title = "嵌套";

    struct Row {
        const char* what;
        Value entry;
        std::optional<std::string> keyPath;
        std::optional<std::string> expected;  // the address asked for, suffix included
        std::string title;
    };
    // The suffix is appended to every address found; rows where no address is found expect nullopt
    // and no suffix at all.
    const std::string suffix = "_310x310.jpg";
    std::vector<Row> rows = {
        {"a text is used as it is", Value(photoURL(0)), "url", photoURL(0) + suffix, ""},
        {"a dictionary by key", Value::dictionary({{"url", Value(photoURL(4))}, {"title", Value("字典")}}), "url",
         photoURL(4) + suffix, "字典"},
        {"an object by property", Value(entry), "url", photoURL(1) + suffix, "对象"},
        {"a dotted path through an object and a dictionary", Value(nested), "picture.url", photoURL(3) + suffix, "嵌套"},
        {"a property nobody registered", Value(entry), "unlisted", std::nullopt, "对象"},
        {"a step past a text", Value(entry), "url.host", std::nullopt, "对象"},
        {"no key path", Value(entry), std::nullopt, std::nullopt, "对象"},
        {"a number", Value(7), "url", std::nullopt, ""},
    };
    for (const Row& row : rows) {
        // 264 + 20 + 17 leaves room for the pictures, the dots and a 17-point title line.
        auto strip = makeStrip(264 + 20 + 17);
        strip->showImagesTitle(true);
        strip->setKeyPath(row.keyPath);
        strip->setTitleKeyPath("title");
        strip->setUrlSuffix(suffix);
        // A second, plain entry shows that each picture gets its own title label: two entries, two
        // labels.
        strip->setPhotos({row.entry, Value(photoURL(0))});
        const auto& view = strip->photoViews()[0];
        // Rows that find no address still take the title from the entry when it has one; the bare
        // number yields neither.
        EXPECT_EQ(view->imageURL(), row.expected) << row.what;
        ASSERT_EQ(strip->titleLabels().size(), 2u) << row.what;
        EXPECT_EQ(strip->titleLabels()[0]->text(), row.title) << row.what;
        // Each title line sits under its picture.
        EXPECT_EQ(view->frame(), CGRectMake(0, 0, 264, 264)) << row.what;
        EXPECT_EQ(strip->titleLabels()[0]->frame(), CGRectMake(0, 264, 264, 17)) << row.what;
        // The second label sits under the second page, at 272.
        EXPECT_EQ(strip->titleLabels()[1]->frame(), CGRectMake(272, 264, 264, 17)) << row.what;
    }
    auto label = makeStrip(301);
    label->showImagesTitle(true);
    label->setPhotos({Value(photoURL(0))});
    const auto& title = label->titleLabels()[0];
    // Title lines use a 12-point font, centred and cut at the tail, and are placed in the scroll
    // surface.
    EXPECT_EQ(title->font()->pointSize(), 12);
    EXPECT_EQ(title->textAlignment(), UITextAlignmentCenter);
    EXPECT_EQ(title->lineBreakMode(), UILineBreakModeTailTruncation);
    EXPECT_EQ(title->superview(), label->scrollView());
}

// ------------------------------------------------------------------ touches

TEST_F(PhotoStripTest, HitTestHandsTheWholeStripToTheSurface) {
    auto strip = makeStrip();
    window->addSubview(strip);
    strip->setPhotos(fivePhotos());
    struct Row {
        const char* what;
        CGPoint point;
        UIView* expected;
    };
    // Points are in strip coordinates. The current picture spans x 218 to 482, where the hit is
    // the picture's inner surface; anywhere else in the 700 by 284 strip it is the paging surface,
    // so a drag starting there pages it. y 300 is below 284 and x −1 is left of the strip, and
    // both give null.
    const Row rows[] = {
        {"over the picture shown", {300, 130}, strip->photoViews()[0]->photoView().get()},
        {"over the peeking neighbour", {600, 130}, strip->scrollView().get()},
        {"left of the first picture", {100, 130}, strip->scrollView().get()},
        {"over the dots", {350, 274}, strip->scrollView().get()},
        {"outside the strip", {350, 300}, nullptr},
        {"left of the strip", {-1, 130}, nullptr},
    };
    for (const Row& row : rows) EXPECT_EQ(strip->hitTest(row.point, nullptr).get(), row.expected) << row.what;
}

TEST_F(PhotoStripTest, ADragOverAPeekingNeighbourPagesTheSurface) {
    auto strip = makeStrip();
    window->addSubview(strip);
    strip->setPhotos(fivePhotos());
    // A 200-point drag to the left snaps the surface to the next page at 272; with page 1 current,
    // pages 0 to 3 have been asked for.
    UITouchInjector::drag(window, {600, 130}, {400, 130});
    advance(0.5);
    EXPECT_EQ(strip->scrollView()->contentOffset(), (CGPoint{272, 0}));
    EXPECT_EQ(strip->pageControl()->currentPage(), 1);
    EXPECT_EQ(askedToLoad(*strip), (std::vector<bool>{true, true, true, true, false}));
    // Back over the neighbour now peeking on the left.
    UITouchInjector::drag(window, {150, 130}, {350, 130});
    advance(0.5);
    EXPECT_EQ(strip->scrollView()->contentOffset(), (CGPoint{0, 0}));
    EXPECT_EQ(strip->pageControl()->currentPage(), 0);
    // Drags report no touch to the delegate.
    EXPECT_TRUE(recorder->touched.empty());
}

TEST_F(PhotoStripTest, ASingleTapTellsTheIndexAndTheStripsPicturesNeverZoom) {
    auto strip = makeStrip();
    window->addSubview(strip);
    strip->setPhotos(fivePhotos());
    // Waits for the visible pictures, so the taps land on loaded views.
    ASSERT_TRUE(runUntil([&] { return allLoaded(*strip, 0, 2); }));
    UITouchInjector::tapAt(window, {300, 130});
    EXPECT_EQ(recorder->touched, (std::vector<int>{0}));
    // The neighbour peeking in belongs to the surface: no picture is tapped.
    UITouchInjector::tapAt(window, {600, 130});
    EXPECT_EQ(recorder->touched, (std::vector<int>{0}));

    // The page changes without animation, straight to 1 × 272.
    strip->switchToPageAnimated(1, false);
    EXPECT_EQ(strip->scrollView()->contentOffset(), (CGPoint{272, 0}));
    // The hover veil shows while the finger is down (the delegate asked for it).
    auto touch = UITouchInjector::touchDown(window, {350, 130});
    const auto& picture = strip->photoViews()[1];
    ASSERT_TRUE(picture->hoverView());
    EXPECT_EQ(picture->hoverView()->superview(), picture);
    UITouchInjector::touchUp(touch, {350, 130});
    EXPECT_EQ(picture->hoverView()->superview(), nullptr);
    EXPECT_EQ(recorder->touched, (std::vector<int>{0, 1}));

    // A double tap is one single tap to the delegate and no zoom.
    UITouchInjector::tapAt(window, {350, 130}, 2);
    advance(0.5);
    // The double tap adds one more report of index 1, while the zoom stays at 1, with scaling and
    // pinching both off.
    EXPECT_EQ(recorder->touched, (std::vector<int>{0, 1, 1}));
    EXPECT_EQ(picture->photoView()->zoomScale(), 1);
    EXPECT_FALSE(picture->scaleEnabled());
    EXPECT_FALSE(picture->photoView()->pinchGestureRecognizer()->isEnabled());

    // Animated, the page's step is scrolled into view on the clock.
    strip->switchToPageAnimated(3, true);
    advance(0.5);
    EXPECT_EQ(strip->scrollView()->contentOffset(), (CGPoint{816, 0}));
}

TEST_F(PhotoStripTest, PageChangedOnlyLoadsWhatIsVisible) {
    auto strip = makeStrip();
    window->addSubview(strip);
    strip->setPhotos(fivePhotos());
    // Move the surface behind the strip's back: nothing is loaded for the new place yet.
    strip->scrollView()->setDelegate(nullptr);
    strip->scrollView()->setContentOffset({816, 0});
    strip->scrollView()->setDelegate(strip.get());
    EXPECT_EQ(askedToLoad(*strip), (std::vector<bool>{true, true, true, false, false}));

    strip->pageControl()->setCurrentPage(0);
    // The value-changed action loads for the surface's actual offset (816, page 3, so pages 2 to
    // 4), not for dot 0, adding to what was already asked; the offset staying at 816 shows it does
    // not scroll.
    strip->pageControl()->sendActionsForControlEvents(UIControlEventValueChanged);
    EXPECT_EQ(askedToLoad(*strip), (std::vector<bool>{true, true, true, true, true}));
    advance(0.5);
    EXPECT_EQ(strip->scrollView()->contentOffset(), (CGPoint{816, 0}));
}

// ------------------------------------------------------------------ loading

TEST_F(PhotoStripTest, TheSameAddressTwiceIsOneRequestAndBlanksAreTrimmed) {
    auto view = makePhotoView();
    EXPECT_FALSE(view->activityIndicator()->isHidden());
    EXPECT_TRUE(view->activityIndicator()->isAnimating());
    // The spinner starts visible and turning, centred in the 264-point view at 132.
    EXPECT_EQ(view->activityIndicator()->center(), (CGPoint{132, 132}));
    view->setImageURL(photoURL(0));
    view->setImageURL(photoURL(0));
    // Surrounding whitespace is trimmed, so this is the same address again; all three calls
    // together make one request.
    view->setImageURL("  " + photoURL(0) + "\n");
    ASSERT_TRUE(runUntil([&] { return view->image() != nullptr; }));
    EXPECT_EQ(server.requestCount(), 1u);
    EXPECT_EQ(view->imageURL(), photoURL(0));
    EXPECT_EQ(photoStripPixel(view->image(), 20, 20), kStripColours[0]);
    // Once the picture arrives, the image view shows the same image and the spinner hides.
    EXPECT_EQ(view->imageView()->image(), view->image());
    EXPECT_TRUE(view->activityIndicator()->isHidden());

    auto padded = makePhotoView();
    padded->setImageURL("  " + photoURL(1) + "  ");
    ASSERT_TRUE(runUntil([&] { return padded->image() != nullptr; }));
    ASSERT_EQ(server.requestCount(), 2u);
    // The trimmed path is what reaches the server.
    EXPECT_EQ(server.lastRequest().target, "/p1.png");
    EXPECT_EQ(padded->imageURL(), photoURL(1));
}

TEST_F(PhotoStripTest, APictureTheDownloadCacheHoldsIsInPlaceWhenSetImageURLReturns) {
    auto first = makePhotoView();
    first->setImageURL(photoURL(3));
    // The first request is asynchronous, so the view has no image right after the call.
    EXPECT_EQ(first->image(), nullptr);
    ASSERT_TRUE(runUntil([&] { return first->image() != nullptr; }));
    ASSERT_EQ(server.requestCount(), 1u);

    auto second = makePhotoView();
    second->setImageURL(photoURL(3));
    // A second view asking for the same address is filled from the download cache before
    // setImageURL returns, and even after the run loop idles no second request is made.
    ASSERT_TRUE(second->image());
    EXPECT_EQ(photoStripPixel(second->image(), 5, 5), kStripColours[3]);
    EXPECT_TRUE(second->activityIndicator()->isHidden());
    NSRunLoop::mainRunLoop()->runUntilIdle();
    EXPECT_EQ(server.requestCount(), 1u);
}

TEST_F(PhotoStripTest, AnAnswerForAnEarlierAddressIsIgnored) {
    auto view = makePhotoView();
    // The slow answer is held by the gate, so this request is still in flight when the address
    // changes.
    view->setImageURL(server.url("/slow.png"));
    ASSERT_TRUE(server.waitForRequestCount(1));
    view->setImageURL(photoURL(0));
    ASSERT_TRUE(runUntil([&] { return view->image() != nullptr; }));
    // The gate opens only after p0 is shown; the late answer then arrives but leaves both the p0
    // colour and the p0 address in place.
    gate->open();
    ASSERT_TRUE(runUntil([] { return HTTPEngine::shared().activeTransferCount() == 0; }));
    NSRunLoop::mainRunLoop()->runUntilIdle();
    EXPECT_EQ(photoStripPixel(view->image(), 5, 5), kStripColours[0]);
    EXPECT_EQ(view->imageURL(), photoURL(0));
}

TEST_F(PhotoStripTest, FailuresAndUndecodableAnswersShowThePlaceholder) {
    struct Row {
        const char* path;
        bool failed;  // no answer at all: the spinner leaves the view
    };
    // An undecodable body, a 404 and a closed connection all end in the placeholder with the
    // spinner hidden; only the closed connection also takes the spinner out of the view.
    for (const Row& row : {Row{"/bad.png", false}, Row{"/missing.png", false}, Row{"/closed.png", true}}) {
        auto view = makePhotoView(120);
        view->setImageURL(server.url(row.path));
        ASSERT_TRUE(runUntil([&] { return view->image() != nullptr; })) << row.path;
        EXPECT_TRUE(isPhotoPlaceholder(view->image(), *view)) << row.path;
        EXPECT_TRUE(view->activityIndicator()->isHidden()) << row.path;
        EXPECT_EQ(view->activityIndicator()->superview() == nullptr, row.failed) << row.path;
    }
    // Nothing is asked for an empty text, nil, or another scheme.
    const size_t asked = server.requestCount();
    for (std::optional<std::string> text : {std::optional<std::string>(""), std::optional<std::string>(),
                                            std::optional<std::string>("ftp://x/a.jpg"), std::optional<std::string>("not a url")}) {
        auto view = makePhotoView(120);
        view->setImageURL(text);
        // The placeholder appears on the image view without running the loop, and imageURL keeps
        // the input as given, nullopt included.
        EXPECT_TRUE(isPhotoPlaceholder(view->imageView()->image(), *view)) << text.value_or("nil");
        EXPECT_EQ(view->imageURL(), text) << text.value_or("nil");
    }
    NSRunLoop::mainRunLoop()->runUntilIdle();
    EXPECT_EQ(server.requestCount(), asked);
}

TEST_F(PhotoStripTest, AViewReleasedWhileItsRequestRunsIsNeverCalledBack) {
    auto cache = QDMemoryCache::initWithCapacity(10);
    // The view is not put into the window, so this pointer is its only reference, and reset()
    // frees it while the request waits at the gate.
    auto view = std::make_shared<SimplePhotoView>(CGRectMake(0, 0, 100, 100));
    view->setMemoryCache(cache);
    view->setImageURL(server.url("/slow.png"));
    ASSERT_TRUE(server.waitForRequestCount(1));
    std::weak_ptr<SimplePhotoView> gone = view;
    view.reset();
    EXPECT_TRUE(gone.expired());
    gate->open();
    // Waiting for the transfers to drain and then idling gives any callback its chance to run
    // before the cache is checked.
    ASSERT_TRUE(runUntil([] { return HTTPEngine::shared().activeTransferCount() == 0; }));
    NSRunLoop::mainRunLoop()->runUntilIdle();
    // An answer handled would have been cached.
    EXPECT_TRUE(cache->objectForKey(server.url("/slow.png")).isNil());
}

TEST_F(PhotoStripTest, TheMemoryCacheServesAndKeepsPicturesAndTheQueueRunsTheRequests) {
    auto cache = QDMemoryCache::initWithCapacity(10);
    auto cached = UIImage::imageWithCGImage(CGImage::createFilled(8, 8, kStripColours[4]));
    // The picture is cached under the exact address text that the view will ask for.
    cache->cacheObjectForKey(Value(cached), photoURL(0));

    auto view = makePhotoView();
    view->setMemoryCache(cache);
    // A memory-cache hit is shown at once, and no request is made.
    view->setImageURL(photoURL(0));
    EXPECT_EQ(view->image(), cached);
    NSRunLoop::mainRunLoop()->runUntilIdle();
    EXPECT_EQ(server.requestCount(), 0u);

    auto queue = NetworkQueue::queue();
    // A suspended queue accepts requests but does not start them.
    queue->setSuspended(true);
    queue->go();
    view->setNetworkQueue(queue);
    // From here on, the view's requests go through this queue.
    view->setImageURL(photoURL(1));
    // While the new picture is queued, image() keeps the old one, the image view is cleared, the
    // spinner shows, one request waits in the queue and none has reached the server.
    EXPECT_EQ(view->image(), cached);  // kept until the new picture comes
    EXPECT_EQ(view->imageView()->image(), nullptr);
    EXPECT_FALSE(view->activityIndicator()->isHidden());
    EXPECT_EQ(queue->requestsCount(), 1u);
    NSRunLoop::mainRunLoop()->runUntilIdle();
    EXPECT_EQ(server.requestCount(), 0u);
    // Resuming sends the request; the view then shows p1, and the memory cache holds the same
    // image object under the address.
    queue->setSuspended(false);
    ASSERT_TRUE(runUntil([&] { return view->image() != cached; }));
    EXPECT_EQ(server.requestCount(), 1u);
    auto kept = cache->objectForKey(photoURL(1)).objectAs<UIImage>();
    EXPECT_EQ(kept, view->image());
    EXPECT_EQ(photoStripPixel(kept, 3, 3), kStripColours[1]);
    // An undecodable answer is shown as the placeholder but not kept.
    view->setImageURL(server.url("/bad.png"));
    ASSERT_TRUE(runUntil([&] { return isPhotoPlaceholder(view->image(), *view); }));
    EXPECT_TRUE(cache->objectForKey(server.url("/bad.png")).isNil());
}

// ------------------------------------------------------------------ file paths

TEST_F(PhotoStripTest, FilePathsAreReadOnlyInsideTheAppsFolders) {
    const std::string picture = photoStripPNG(30, 30, kStripColours[1]);
    auto write = [](const std::string& path, const std::string& bytes) {
        fs::create_directories(fs::path(path).parent_path());
        std::ofstream(path, std::ios::binary) << bytes;
    };
    const std::string documents = home.path() + "/Documents";
    write(documents + "/pic.png", picture);
    write(documents + "/notes.txt", "not a picture");
    {
        std::ofstream big(documents + "/huge.png", std::ios::binary);
    }
    // A sparse file of 64 MiB plus one byte, just above 64 MiB.
    fs::resize_file(documents + "/huge.png", (size_t(64) << 20) + 1);

    // A folder under /tmp, outside both the temporary home and the resources.
    char pattern[] = "/tmp/qd-photostrip-outside-XXXXXX";
    ASSERT_TRUE(mkdtemp(pattern));
    const std::string outsideFolder = pattern;
    const std::string outside = outsideFolder + "/outside.png";
    write(outside, picture);
    // A link inside Documents that points to the outside file.
    fs::create_symlink(outside, documents + "/link.png");
    // The home path followed by the relative steps from the home to the outside file: it begins
    // inside the home as text but leads out through "..".
    const std::string escape = home.path() + "/" + fs::relative(outside, home.path()).string();
    // Watches the outside file for opens and reads; zero events at the end shows that no row, the
    // link and the escape included, ever opened it.
    PhotoStripOpenWatch watch(outside);
    ASSERT_TRUE(watch.watching());

    enum Shows { kPicture, kNothing, kPlaceholder };
    struct Row {
        std::string what, entry;
        Shows shows;
    };
    const std::string resources = NSBundle::mainBundle()->resourcePath();
    const Row rows[] = {
        {"a picture among the resources", resources + "/common_error.png", kPicture},
        {"a picture in the home", documents + "/pic.png", kPicture},
        {"/etc/passwd", "/etc/passwd", kNothing},
        {"../../etc/passwd", "../../etc/passwd", kNothing},
        {"a file outside the app's folders", outside, kNothing},
        {"an escape by ..", escape, kNothing},
        {"a link leading out", documents + "/link.png", kNothing},
        {"a file that is no picture", documents + "/notes.txt", kNothing},
        {"a file above 64 MiB", documents + "/huge.png", kNothing},
        {"a missing file", documents + "/none.png", kNothing},
        {"another scheme", "ftp://x/a.jpg", kPlaceholder},
    };
    for (const Row& row : rows) {
        auto strip = makeStrip();
        // Each row gets a fresh strip, and the checks run right after setPhotos, so file entries
        // are settled without running the loop.
        strip->setPhotos({Value(row.entry)});
        const auto& view = strip->photoViews()[0];
        switch (row.shows) {
            case kPicture:
                ASSERT_TRUE(view->image()) << row.what;
                EXPECT_EQ(view->imageView()->image(), view->image()) << row.what;
                EXPECT_TRUE(view->activityIndicator()->isHidden()) << row.what;
                break;
            case kNothing:
                EXPECT_EQ(view->image(), nullptr) << row.what;
                EXPECT_EQ(view->imageView()->image(), nullptr) << row.what;
                // Refused paths leave no image and no stored address, not even the placeholder.
                EXPECT_FALSE(view->imageURL()) << row.what;
                break;
            case kPlaceholder:
                // Another scheme is not a file path, so it gets the placeholder, like the invalid
                // addresses in the loading tests.
                EXPECT_TRUE(isPhotoPlaceholder(view->imageView()->image(), *view)) << row.what;
                break;
        }
    }
    EXPECT_EQ(watch.events(), 0);
    NSRunLoop::mainRunLoop()->runUntilIdle();
    // No row, file or otherwise, sent a request to the server.
    EXPECT_EQ(server.requestCount(), 0u);
    fs::remove_all(outsideFolder);
}

// ------------------------------------------------------------------ zoom

TEST_F(PhotoStripTest, ZoomLimitsDoubleTapsAndTheEndOfAZoom) {
    auto view = makePhotoView();
    // The 500 by 250 picture is placed square, padded to its longer side.
    view->setImage(UIImage::imageWithCGImage(CGImage::createFilled(500, 250, kStripColours[2])));
    const auto& surface = view->photoView();
    // Content 500 x 500 at zoom 1 (the image view's own size, whatever the zoom).
    EXPECT_NEAR(view->imageView()->bounds().size.width, 500, 1e-6);
    EXPECT_NEAR(view->imageView()->bounds().size.height, 500, 1e-6);
    // Fit and minimum scale are 264 / 500 = 0.528, the maximum is 2, the zoom starts at fit, and
    // the content is 500 × 0.528 = 264 wide.
    EXPECT_DOUBLE_EQ(view->minScale(), 0.528);
    EXPECT_EQ(view->maxScale(), 2);
    EXPECT_DOUBLE_EQ(view->fitScale(), 0.528);
    EXPECT_DOUBLE_EQ(surface->minimumZoomScale(), 0.528);
    EXPECT_EQ(surface->maximumZoomScale(), 2);
    EXPECT_DOUBLE_EQ(surface->zoomScale(), 0.528);
    EXPECT_DOUBLE_EQ(surface->contentSize().width, 264);
    EXPECT_FALSE(surface->clipsToBounds());
    EXPECT_FALSE(surface->bouncesZoom());

    // A double tap goes to the largest zoom, animated on the clock, and back.
    UITouchInjector::tap(view, 2);
    EXPECT_DOUBLE_EQ(surface->zoomScale(), 0.528);
    advance(0.15);
    EXPECT_GT(surface->zoomScale(), 0.6);
    EXPECT_LT(surface->zoomScale(), 1.9);
    advance(0.3);
    EXPECT_EQ(surface->zoomScale(), 2);
    EXPECT_DOUBLE_EQ(surface->contentSize().width, 1000);
    // A second double tap animates back to the fit scale.
    UITouchInjector::tap(view, 2);
    advance(0.5);
    EXPECT_DOUBLE_EQ(surface->zoomScale(), 0.528);

    // The end of a zoom beyond the limits animates back into them.
    for (double scale : {3.0, 0.1}) {
        const double start = surface->zoomScale();
        // A zoom that ends outside the limits is not changed at once; it animates into them, 3 to
        // 2 and 0.1 to 0.528.
        view->scrollViewDidEndZoomingWithViewAtScale(surface.get(), view->imageView().get(), scale);
        EXPECT_EQ(surface->zoomScale(), start) << scale;
        advance(0.5);
        EXPECT_DOUBLE_EQ(surface->zoomScale(), std::clamp(scale, 0.528, 2.0)) << scale;
    }

    // A picture smaller than the surface is padded to it: no zoom below 1.
    auto small = makePhotoView();
    // The 100 by 50 picture is padded to the 264-point surface, so its smallest zoom is 1.
    small->setImage(UIImage::imageWithCGImage(CGImage::createFilled(100, 50, kStripColours[0])));
    EXPECT_NEAR(small->imageView()->bounds().size.width, 264, 1e-6);
    EXPECT_NEAR(small->imageView()->bounds().size.height, 264, 1e-6);
    EXPECT_EQ(small->minScale(), 1);

    // Crop and fit: zoom 1, clipped, the picture filling the bounds.
    auto cropped = makePhotoView();
    // Crop and fit clips the surface and fills the bounds with aspect fill.
    cropped->setCropAndFit(true);
    cropped->setImageURL(photoURL(2));
    EXPECT_TRUE(cropped->photoView()->clipsToBounds());
    EXPECT_EQ(cropped->imageView()->contentMode(), UIViewContentModeScaleAspectFill);
}

// ------------------------------------------------------------------ drawing

TEST_F(PhotoStripTest, TheStripDrawsItsPicturesWithNeighboursAndDots) {
    // The container shows the backdrop around a strip at (20, 20), so picture 0 sits at 20 + 218 =
    // 238 to 502 and its right neighbour starts at 510.
    auto container = std::make_shared<UIView>(CGRectMake(0, 0, 740, 324));
    container->setBackgroundColor(UIColor::colorWithWhiteAlpha(90.0 / 255, 1));
    window->addSubview(container);
    auto strip = std::make_shared<FlatPhotoBrowseView>(CGRectMake(20, 20, 700, 284));
    strip->setPhotoSize({264, 264});
    strip->setUseBorder(true);
    container->addSubview(strip);
    strip->setPhotos(fivePhotos());
    ASSERT_TRUE(runUntil([&] { return allLoaded(*strip, 0, 2); }));

    RenderedView first(*container);
    first.save("PhotoStrip_first_page");
    // x 370 is inside picture 0 and x 600 inside the neighbour; x 100 shows no picture before the
    // first, and x 730 lies past the strip's right edge at 720.
    EXPECT_TRUE(pixelNear(first.at(370, 152), kStripColours[0]));
    EXPECT_TRUE(pixelNear(first.at(600, 152), kStripColours[1]));  // the neighbour peeking in
    EXPECT_TRUE(pixelNear(first.at(100, 152), kStripBackdrop));     // nothing before the first
    EXPECT_TRUE(pixelNear(first.at(730, 152), kStripBackdrop));     // the strip clips
    // (238.5, 20.5) is picture 0's top-left corner pixel, rounded off, while (238.5, 152) lies on
    // its left border, expected at about 217 grey.
    EXPECT_FALSE(pixelNear(first.at(238.5, 20.5), kStripColours[0], 40));  // a rounded corner
    EXPECT_TRUE(pixelNear(first.at(238.5, 152), {217, 217, 217, 255}, 12));  // the border
    // The dots row, from y 284 to 304, must differ from the backdrop in more than 20 pixels.
    EXPECT_GT(first.countDiffering(CGRectMake(20, 284, 700, 20), kStripBackdrop), 20);  // dots

    // At offset 544, picture 1 spans 238 + 272 − 544 = −34 to 230, which covers x 100, and picture
    // 3 starts at 238 + 816 − 544 = 510.
    strip->switchToPageAnimated(2, false);
    ASSERT_TRUE(runUntil([&] { return allLoaded(*strip, 1, 3); }));
    RenderedView third(*container);
    third.save("PhotoStrip_third_page");
    EXPECT_TRUE(pixelNear(third.at(370, 152), kStripColours[2]));
    EXPECT_TRUE(pixelNear(third.at(100, 152), kStripColours[1]));
    EXPECT_TRUE(pixelNear(third.at(600, 152), kStripColours[3]));
}

TEST_F(PhotoStripTest, TheDropShadowSurroundsAWhiteRoundedRectangle) {
    constexpr CGPixel grey{200, 200, 200, 255};
    for (double corner : {0.0, 12.0}) {
        auto container = std::make_shared<UIView>(CGRectMake(0, 0, 160, 160));
        container->setBackgroundColor(UIColor::colorWithWhiteAlpha(200.0 / 255, 1));
        // With the shadow flag, the surface is inset 6 points to 108 square, at (26, 26) in the
        // container.
        auto view = std::make_shared<SimplePhotoView>(CGRectMake(20, 20, 120, 120));
        container->addSubview(view);
        view->photoView()->layer()->setCornerRadius(corner);
        view->setShowShadow(true);
        // With no image, the surface still shows the white rectangle the shadow surrounds.
        view->setImage(nullptr);
        EXPECT_EQ(view->photoView()->frame(), CGRectMake(6, 6, 108, 108));

        RenderedView shot(*container);
        shot.save(corner > 0 ? "PhotoStrip_shadow_rounded" : "PhotoStrip_shadow_square");
        EXPECT_TRUE(pixelNear(shot.at(80, 80), kStripWhite)) << corner;
        // x 27 lies just inside the left edge at 26; x 24 lies just outside it, and x 5 and (150,
        // 150) are far from it.
        EXPECT_TRUE(pixelNear(shot.at(27, 80), kStripWhite)) << corner;  // just inside the left edge
        // Just outside the rectangle the shadow darkens the grey; far away it is gone.
        CGPixel near = shot.at(24, 80);
        EXPECT_LT(near.r, 190) << corner;
        EXPECT_TRUE(pixelNear(shot.at(5, 80), grey)) << corner;
        EXPECT_TRUE(pixelNear(shot.at(150, 150), grey)) << corner;
        // The corner: white for a plain rectangle, shadowed grey where it is rounded off.
        CGPixel cornerPixel = shot.at(26.5, 26.5);
        if (corner > 0) EXPECT_LT(cornerPixel.r, 200) << corner;
        else EXPECT_TRUE(pixelNear(cornerPixel, kStripWhite)) << corner;
    }
    // Without the flag nothing is drawn and the surface keeps the whole view.
    auto plain = std::make_shared<SimplePhotoView>(CGRectMake(0, 0, 60, 60));
    plain->setImage(nullptr);
    // Without the flag there is no inset, and the centre pixel is fully transparent, so the white
    // fill comes only with the shadow.
    EXPECT_EQ(plain->photoView()->frame(), CGRectMake(0, 0, 60, 60));
    RenderedView shot(*plain);
    EXPECT_EQ(shot.at(30, 30).a, 0);
}
