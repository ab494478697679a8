// The chat's bubbles: balloons and insets per side, the sizes of each kind, text
// links, pictures and GIFs loaded from the loopback server, and the voice speaker.
#include <gtest/gtest.h>

#include <cfloat>
#include <memory>

#include "MessageViewTestSupport.h"
#include "Libraries/QDHollo/Helper/QDHolloHelper.h"
#include "Libraries/QDHollo/HolloImages.h"
#include "Libraries/QDHollo/MessageBubble/QDMessageAudioBubble.h"
#include "Libraries/QDHollo/MessageBubble/QDMessageAudioIndicator.h"
#include "Libraries/QDHollo/MessageBubble/QDMessageGifBubble.h"
#include "Libraries/QDHollo/MessageBubble/QDMessageImageBubble.h"
#include "Libraries/QDHollo/MessageBubble/QDMessageRichTextBubble.h"
#include "Platform/Device/URLOpener.h"
#include "Platform/Foundation/NSURL.h"
#include "Platform/Network/HTTPEngine.h"
#include "Platform/ObjectStore/NSManagedObject.h"
#include "Platform/RunLoop/NSRunLoop.h"
#include "Platform/TableFramework/Network/URLRequest.h"
#include "Platform/TableFramework/Views/RemoteImageView.h"
#include "Platform/UIKit/UIColor.h"
#include "Platform/UIKit/UIImage.h"
#include "Platform/UIKit/UIImageView.h"
#include "Platform/UIKit/UILabel.h"
#include "Platform/UIKit/UITouchInjector.h"
#include "Support/CoreGraphics/TestGif.h"
#include "Support/Renderer/RenderedView.h"
#include "Tools/LoopbackServers/HTTPServer/TestHTTPServer.h"

namespace {

// The helper standing in for the application's: the message links it was handed.
class LinkRecordingHelper : public QDHolloHelper {
public:
    // Each pair records the link's absolute string and the view that was handed over. The string
    // is empty when no URL arrives. The view is compared later with the bubble itself.
    std::vector<std::pair<std::string, UIView*>> links;
    void handleLinkURLInMessageContentMessageView(const std::shared_ptr<NSURL>& url,
                                                  const std::shared_ptr<UIView>& view) override {
        links.emplace_back(url ? url->absoluteString() : "", view.get());
    }
};

// Shared by every bubble test, this fixture fills the bundle with solid-colour pictures and a
// one-row GIF table. It serves three routes from the loopback server and holds the gate that
// releases the slow route's answer.
class MessageBubbleTest : public MessageViewTest {
protected:
    void SetUp() override {
        MessageViewTest::SetUp();
        addBundlePicture("qdxmessage_bubble_left.png", 40, 40, {255, 255, 255, 255});
        // The right-hand balloon's fill {166, 222, 255} is the colour that the pixel checks below
        // look for.
        addBundlePicture("qdxmessage_bubble_right.png", 40, 40, {166, 222, 255, 255});
        addBundlePicture("qdmessage_image_placeholder.png", 80, 80, {200, 200, 200, 255});
        // The nine speaker pictures are all 23×36 and differ only in red, from 10 for the first to
        // 90 for the ninth, so no two of them are the same picture.
        const char* audio[] = {"left_mark", "right_mark", "null", "left_1", "left_2", "left_3",
                               "right_1",   "right_2",    "right_3"};
        for (size_t i = 0; i < std::size(audio); ++i)
            addBundlePicture(std::string("qdmessage_bubble_audio_") + audio[i] + ".png", 23, 36,
                             {uint8_t(10 * (i + 1)), 0, 0, 255});
        writeGifTable({{"wave", "挥手", "[wave]"}});
        addBundleFile("wave@2x.gif", makeTestGif(30, 20, {{0, 0, 30, 20, 1, 10}, {0, 0, 30, 20, 2, 10}}));
        server.route("GET", "/wave.gif", [](const TestHTTPRequest&) {
            return TestHTTPResponse::bytes(std::string(gifBody().begin(), gifBody().end()));
        });
        server.route("GET", "/slow.gif", [this](const TestHTTPRequest&) {
            // The answer to /slow.gif waits for the fixture's gate, which keeps a download in
            // flight until a test opens it.
            return TestHTTPResponse::bytes(std::string(gifBody().begin(), gifBody().end())).waitFor(gate);
        });
        server.route("GET", "/p.png", [](const TestHTTPRequest&) {
            auto png = UIImagePNGRepresentation(UIImage::imageWithCGImage(CGImage::createFilled(4, 3, {0, 0, 255, 255})).get());
            return TestHTTPResponse::bytes(std::string(png->begin(), png->end()));
        });
    }
    // The gate is opened first so that a held /slow.gif answer can finish; otherwise the wait for
    // zero active transfers could not end. The default helper is cleared so that a recording
    // helper set by one test does not reach the next.
    void TearDown() override {
        gate->open();
        NSRunLoop::mainRunLoop()->runUntil([] { return HTTPEngine::shared().activeTransferCount() == 0; });
        QDHolloHelper::setDefaultHelper(nullptr);
        MessageViewTest::TearDown();
    }

    // This body is built once and shared by /wave.gif, /slow.gif and /slower.gif. Its three frames
    // are why a downloaded GIF shows three animation images, against two for the bundled one.
    static const Bytes& gifBody() {
        static const Bytes body = makeTestGif(10, 10, {{0, 0, 10, 10, 3, 20}, {0, 0, 10, 10, 1, 20}, {0, 0, 10, 10, 2, 20}});
        return body;
    }
    // The run loop's result is returned so that callers can ASSERT on it: a load that never
    // happens fails the test instead of letting it read a null view.
    static bool runMainLoopUntil(const std::function<bool()>& condition) {
        return NSRunLoop::mainRunLoop()->runUntil(condition);
    }

    TestHTTPServer server;
    std::shared_ptr<TestGate> gate = std::make_shared<TestGate>();
};

}  // namespace

TEST_F(MessageBubbleTest, EachSideHasItsBalloonAndInsets) {
    struct Case {
        int style;
        bool balloon;
        UIEdgeInsets capInsets, insets;
    };
    // Styles 0 and 1 mirror each other. The wider inset (18) and the wider cap (16) go on the left
    // for 0 and on the right for 1. Style 2 and the out-of-range -1 get no balloon and all-zero
    // insets.
    const Case cases[] = {
        {0, true, {10, 16, 12, 11}, {14, 18, 14, 14}},
        {1, true, {10, 11, 12, 16}, {14, 14, 14, 18}},
        {2, false, {}, {0, 0, 0, 0}},
        {-1, false, {}, {0, 0, 0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.style);
        auto bubble = std::make_shared<QDMessageBubble>(c.style);
        // Every style tested starts at 80×40 before any message is set.
        EXPECT_EQ(bubble->frame(), CGRectMake(0, 0, 80, 40));
        // The insets are gathered as top, left, bottom, right, which is the field order of
        // UIEdgeInsets.
        EXPECT_EQ((UIEdgeInsets{bubble->vozInset(), bubble->leftInset(), bubble->bottomInset(), bubble->rightInset()}),
                  c.insets);
        EXPECT_TRUE(bubble->canBecomeFirstResponder());
        const auto& image = bubble->backgroundImageView()->image();
        // ASSERT ends this case before capInsets would be read from a missing image.
        ASSERT_EQ(image != nullptr, c.balloon);
        if (image) EXPECT_EQ(image->capInsets(), c.capInsets);
        // The balloon follows the bubble's size.
        bubble->setFrame(CGRectMake(5, 5, 200, 90));
        EXPECT_EQ(bubble->backgroundImageView()->frame(), CGRectMake(0, 0, 200, 90));
    }
    // The balloon is drawn stretched around its caps.
    auto bubble = std::make_shared<QDMessageRichTextBubble>(1);
    bubble->setQvMessage(qvMessage({{"content", Value("hello there")}}));
    RenderedView shot(*bubble);
    // The point halfway across and 3 down from the top lies in the stretched rim. It must show the
    // style-1 picture's fill, which means the balloon was drawn over the whole width.
    EXPECT_TRUE(pixelNear(shot.at(bubble->bounds().size.width / 2, 3), {166, 222, 255, 255}));
}

TEST_F(MessageBubbleTest, TextBubblesMeasureTheirLabelAndAddTheInsets) {
    // Helvetica 15 in the fixed metrics: 7.5 points a letter, 18 a line; the label's
    // measure rounds each side up past the next point.
    struct Case {
        const char* text;
        CGSize label;
    };
    const Case cases[] = {
        {"abcdefghijklm", {98, 19}},            // 97.5 x 18
        {"一二三四五六七八九十一二", {166, 37}},  // 180 wraps at 170: 11 of the 12 on the first line
        {"/:none", {46, 19}},
    };
    // "/:none" is measured as six plain characters: 6 × 7.5 = 45, rounded up to 46, next to the 19
    // of one line.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        for (int style : {0, 1}) {
            auto bubble = std::make_shared<QDMessageRichTextBubble>(style);
            bubble->setFrame(CGRectMake(7, 9, 80, 40));
            bubble->setQvMessage(qvMessage({{"content", Value(c.text)}}));
            const CGSize label = bubble->attributedLabel()->frame().size;
            EXPECT_EQ(label, c.label);
            EXPECT_EQ(bubble->attributedLabel()->frame().origin, CGPointMake(bubble->leftInset(), bubble->vozInset()));
            // The bubble is the label plus the insets: 18 + 14 across and 14 + 14 down, for either
            // side. For "abcdefghijklm", 13 × 7.5 = 97.5 becomes 98 and 18 becomes 19, so the
            // bubble becomes 130 × 47 while keeping the origin (7, 9) set before.
            EXPECT_EQ(bubble->frame(), CGRectMake(7, 9, label.width + 32, label.height + 28));
            // The static measure, taken from the text alone, must give the same size as the
            // laid-out bubble.
            EXPECT_EQ(QDMessageRichTextBubble::bubbleSizeWithText(c.text), bubble->frame().size);
            EXPECT_EQ(bubble->backgroundImageView()->frame().size, bubble->frame().size);
        }
    }
}

TEST_F(MessageBubbleTest, WebLinksGoToTheHelperAndPhoneNumbersAreFollowed) {
    auto helper = std::make_shared<LinkRecordingHelper>();
    QDHolloHelper::setDefaultHelper(helper);
    // Only these schemes count as openable, so the tel: link can be recorded as opened.
    URLOpener::setOpenableSchemes(std::vector<std::string>{"http", "https", "tel"});
    auto bubble = std::make_shared<QDMessageRichTextBubble>(0);
    bubble->setQvMessage(qvMessage({{"content", Value("http://a.b/c\n13800000000")}}));
    // The bubble keeps the size it measured for the two-line content and moves down 100 points;
    // the taps below add that 100 back.
    bubble->setFrame(CGRectMake(0, 100, bubble->frame().size.width, bubble->frame().size.height));
    window->addSubview(bubble);
    auto tapLabelAt = [&](double x, double line) {
        const CGPoint p{bubble->leftInset() + x, 100 + bubble->vozInset() + 18 * line + 9};
        auto touch = UITouchInjector::touchDown(window, p);
        UITouchInjector::touchUp(touch, p);
    };
    tapLabelAt(20, 0);  // on "http://a.b/c"
    ASSERT_EQ(helper->links.size(), 1u);
    EXPECT_EQ(helper->links[0].first, "http://a.b/c");
    EXPECT_EQ(helper->links[0].second, bubble.get());
    // A web link goes only to the helper; nothing is opened directly.
    EXPECT_TRUE(URLOpener::openedURLs().empty());

    tapLabelAt(20, 1);  // on the number
    // The phone number skips the helper and is opened as a tel: URL built from the digits.
    EXPECT_EQ(helper->links.size(), 1u);
    EXPECT_EQ(URLOpener::openedURLs(), (std::vector<std::string>{"tel:13800000000"}));
}

TEST_F(MessageBubbleTest, PicturePreviewSizesComeFromTheQuery) {
    const std::pair<const char*, CGSize> cases[] = {
        {"http://h/p.jpg?width=120&height=90", {120, 90}},
        {"http://h/p.jpg?width=0&height=90", {80, 90}},
        {"http://h/p.jpg?width=inf&height=-5", {80, 80}},
        {"http://h/p.jpg?width=nan&height=abc", {80, 80}},
        {"http://h/p.jpg?height=33.5", {80, 33.5}},
        {"http://h/p.jpg", {80, 80}},
        {"no url at all %%", {80, 80}},
        {"", {80, 80}},
    };
    // Each side is read on its own. A zero, infinite, NaN, negative or non-numeric value, or a
    // missing parameter, falls back to 80; a valid value such as 33.5 is kept. Text that is no
    // URL, or an empty string, gives 80 × 80.
    for (const auto& [url, size] : cases)
        EXPECT_EQ(QDMessageImageBubble::bubbleSizeWithImagePreviewURLPath(url), size) << url;
}

TEST_F(MessageBubbleTest, APictureBubbleLoadsOnlyWebPreviews) {
    for (const char* preview : {"file:///tmp/p.png?width=300&height=300", "bundle://Hollo.bundle/x.png", ""}) {
        SCOPED_TRACE(preview);
        auto bubble = std::make_shared<QDMessageImageBubble>(0);
        bubble->setQvMessage(qvMessage({{"imagePreviewURL", Value(preview)}}));
        // Whatever the non-web preview, the bubble keeps the 80 × 80 placeholder size, 112 × 108
        // with the insets, and the picture sits at the style-0 insets (18, 14).
        EXPECT_EQ(bubble->frame().size, CGSizeMake(80 + 32, 80 + 28));
        EXPECT_EQ(bubble->imageView()->frame(), CGRectMake(18, 14, 80, 80));
        EXPECT_EQ(bubble->imageView()->urlPath(), "");
        EXPECT_EQ(bubble->image(), holloImage("qdmessage_image_placeholder.png"));
    }
    // This is checked after the loop: none of the file, bundle or empty previews reached the
    // server.
    EXPECT_EQ(server.requestCount(), 0u);

    auto bubble = std::make_shared<QDMessageImageBubble>(1);
    EXPECT_FALSE(bubble->imageView()->isUserInteractionEnabled());
    EXPECT_TRUE(bubble->imageView()->clipsToBounds());
    bubble->setQvMessage(qvMessage({{"imagePreviewURL", Value(server.url("/p.png?width=120&height=90"))}}));
    // For style 1 the picture starts at (14, 14), and its size comes from the query before
    // anything is downloaded.
    EXPECT_EQ(bubble->imageView()->frame(), CGRectMake(14, 14, 120, 90));
    EXPECT_EQ(bubble->frame().size, CGSizeMake(120 + 32, 90 + 28));
    ASSERT_TRUE(runMainLoopUntil([&] { return bubble->imageView()->isLoaded(); }));
    // The shown image has the served PNG's 4 × 3 size; the frame keeps the 120 × 90 from the
    // query.
    EXPECT_EQ(bubble->image()->size(), CGSizeMake(4, 3));
}

TEST_F(MessageBubbleTest, GifBubblesPlayTableSymbolsAndDownloadWebGifs) {
    // A symbol of the table: its GIF plays at once, nothing is fetched.
    auto symbol = std::make_shared<QDMessageGifBubble>(0);
    symbol->setQvMessage(qvMessage({{"content", Value("[wave]")}}));
    // 55 + 32 = 87 and 55 + 28 = 83: the 55 × 55 GIF view inside the insets. The bubble has this
    // size before anything plays or loads.
    EXPECT_EQ(symbol->frame().size, CGSizeMake(87, 83));
    ASSERT_TRUE(symbol->gifImageView());
    EXPECT_EQ(symbol->gifImageView()->frame(), CGRectMake(18, 14, 55, 55));
    EXPECT_EQ(symbol->gifImageView()->superview().get(), symbol.get());
    EXPECT_TRUE(symbol->gifImageView()->isAnimating());
    EXPECT_EQ(symbol->gifImageView()->animationImages().size(), 2u);

    // A web address: downloaded once, decoded and shown; the bubble keeps its size.
    auto web = std::make_shared<QDMessageGifBubble>(1);
    web->setQvMessage(qvMessage({{"content", Value(server.url("/wave.gif"))}}));
    EXPECT_EQ(web->frame().size, CGSizeMake(87, 83));
    // Until the answer arrives there is no GIF view at all, although the size is already set.
    EXPECT_FALSE(web->gifImageView());
    ASSERT_TRUE(runMainLoopUntil([&] { return web->gifImageView() != nullptr; }));
    EXPECT_EQ(server.requestCount(), 1u);
    EXPECT_EQ(web->gifImageView()->frame(), CGRectMake(14, 14, 55, 55));
    EXPECT_EQ(web->gifImageView()->animationImages().size(), 3u);
    EXPECT_EQ(web->frame().size, CGSizeMake(87, 83));
    // The finished request is let go once its GIF is shown.
    EXPECT_FALSE(web->downloadRequest());

    // Addresses of the app's own files, and texts that are no address, are not fetched.
    for (const char* content : {"file:///etc/passwd", "bundle://Hollo.bundle/wave@2x.gif", "documents://x.gif",
                                "not a gif", ""}) {
        auto other = std::make_shared<QDMessageGifBubble>(0);
        other->setQvMessage(qvMessage({{"content", Value(content)}}));
        // No request is made and no view is added, yet the balloon keeps its 87 × 83 size.
        EXPECT_FALSE(other->downloadRequest()) << content;
        EXPECT_FALSE(other->gifImageView()) << content;
        EXPECT_EQ(other->frame().size, CGSizeMake(87, 83)) << content;
    }
    // An answer that is no GIF leaves the balloon empty.
    server.route("GET", "/text.gif", [](const TestHTTPRequest&) { return TestHTTPResponse::text("no gif"); });
    auto broken = std::make_shared<QDMessageGifBubble>(0);
    broken->setQvMessage(qvMessage({{"content", Value(server.url("/text.gif"))}}));
    ASSERT_TRUE(runMainLoopUntil([&] { return !broken->downloadRequest(); }));
    EXPECT_FALSE(broken->gifImageView());
    // There are two requests in all, /wave.gif and /text.gif, so none of the other contents
    // reached the server.
    EXPECT_EQ(server.requestCount(), 2u);
}

TEST_F(MessageBubbleTest, ADownloadEndsWithItsMessageOrItsBubble) {
    auto bubble = std::make_shared<QDMessageGifBubble>(0);
    bubble->setQvMessage(qvMessage({{"content", Value(server.url("/slow.gif"))}}));
    // Waiting until the server has seen the request makes the download truly in flight, held by
    // the gate, before the message changes.
    ASSERT_TRUE(server.waitForRequestCount(1));
    auto first = bubble->downloadRequest();
    ASSERT_TRUE(first && first->isLoading());
    // Another message before the answer: the download is cancelled and its answer adds nothing.
    bubble->setQvMessage(qvMessage({{"content", Value("plain text")}}));
    EXPECT_FALSE(first->isLoading());
    EXPECT_FALSE(bubble->downloadRequest());
    // The gate is opened, then the loop runs until the transfer ends and the main loop is idle.
    // Any late answer would have been delivered by then, so the empty view proves it was ignored.
    gate->open();
    NSRunLoop::mainRunLoop()->runUntil([] { return HTTPEngine::shared().activeTransferCount() == 0; });
    NSRunLoop::mainRunLoop()->runUntilIdle();
    EXPECT_FALSE(bubble->gifImageView());

    // A bubble that goes away takes its download with it.
    auto second = std::make_shared<TestGate>();
    server.route("GET", "/slower.gif", [second](const TestHTTPRequest&) {
        return TestHTTPResponse::bytes(std::string(gifBody().begin(), gifBody().end())).waitFor(second);
    });
    auto gone = std::make_shared<QDMessageGifBubble>(0);
    gone->setQvMessage(qvMessage({{"content", Value(server.url("/slower.gif"))}}));
    // The request is held here so that it can still be checked after the bubble is destroyed.
    std::shared_ptr<URLRequest> request = gone->downloadRequest();
    ASSERT_TRUE(request && request->isLoading());
    gone.reset();
    EXPECT_FALSE(request->isLoading());
    second->open();
    NSRunLoop::mainRunLoop()->runUntil([] { return HTTPEngine::shared().activeTransferCount() == 0; });
    NSRunLoop::mainRunLoop()->runUntilIdle();
}

TEST_F(MessageBubbleTest, VoiceBubblesShowTheDurationAndAnimateTheSpeaker) {
    const std::pair<Value, const char*> durations[] = {
        {Value(7), "7\""}, {Value(), "0\""}, {Value(59), "59\""}, {Value(0), "0\""}};
    for (int style : {0, 1}) {
        SCOPED_TRACE(style);
        auto bubble = std::make_shared<QDMessageAudioBubble>(style);
        for (const auto& [duration, text] : durations) {
            Dictionary values;
            // A nil value leaves the key out entirely rather than storing an empty value.
            if (!duration.isNil()) values.set("duration", duration);
            bubble->setQvMessage(qvMessage(values));
            EXPECT_EQ(bubble->durationLabel()->text(), text);
            EXPECT_EQ(bubble->durationLabel()->frame().origin, CGPointMake(24, 15));
            // The label's position and the bubble's 114 × 55 size do not change with the duration
            // text.
            EXPECT_EQ(bubble->frame().size, CGSizeMake(114, 55));
        }
        const auto& indicator = bubble->audioIndicator();
        EXPECT_EQ(bubble->backgroundImageView()->frame(), CGRectMake(0, 0, 114, 55));
        EXPECT_EQ(indicator->style(), style);
        EXPECT_EQ(indicator->frame(), CGRectMake(60, 10, 23, 36));
        EXPECT_FALSE(indicator->isUserInteractionEnabled());
        const std::string side = style == 1 ? "right" : "left";
        const auto& images = indicator->imageView();
        EXPECT_EQ(images->image(), holloImage("qdmessage_bubble_audio_" + side + "_mark.png"));
        // There are four frames: the "null" picture first, then the side's three numbered pictures
        // in order.
        EXPECT_EQ(images->animationImages(),
                  (std::vector<std::shared_ptr<UIImage>>{holloImage("qdmessage_bubble_audio_null.png"),
                                                          holloImage("qdmessage_bubble_audio_" + side + "_1.png"),
                                                          holloImage("qdmessage_bubble_audio_" + side + "_2.png"),
                                                          holloImage("qdmessage_bubble_audio_" + side + "_3.png")}));
        EXPECT_EQ(images->animationDuration(), 1.0);

        bubble->startAnimating();
        EXPECT_TRUE(bubble->isAnimating());
        EXPECT_TRUE(images->isAnimating());
        // With four frames over 1.0 second, each lasts 0.25 s. At 0.3 s the second frame (index 1)
        // shows, and after a further 0.5 s, at 0.8 s, the fourth (index 3).
        clock->advance(0.3);
        EXPECT_EQ(images->displayedImage(), images->animationImages()[1]);
        clock->advance(0.5);
        EXPECT_EQ(images->displayedImage(), images->animationImages()[3]);
        bubble->stopAnimating();
        EXPECT_FALSE(bubble->isAnimating());
        // Stopping puts the side's mark picture back, the same one shown before animating.
        EXPECT_EQ(images->displayedImage(), holloImage("qdmessage_bubble_audio_" + side + "_mark.png"));
    }
    auto outgoing = std::make_shared<QDMessageAudioBubble>(1);
    auto incoming = std::make_shared<QDMessageAudioBubble>(0);
    // The two sides differ in text colour: grey 184 for style 1 and the system grey for style 0.
    EXPECT_TRUE(outgoing->durationLabel()->textColor()->isEqual(
        UIColor::colorWithRedGreenBlueAlpha(184 / 255.0, 184 / 255.0, 184 / 255.0, 1)));
    EXPECT_TRUE(incoming->durationLabel()->textColor()->isEqual(UIColor::grayColor()));
}
