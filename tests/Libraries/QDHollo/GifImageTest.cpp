/*
 * Checks how GifImage decodes frames and their total duration from a bundle name, raw data or a
 * file URL, how input that does not decode leaves it with no frames, and how the animated image
 * view it builds plays those frames. Each test adds its own GIF to the bundle with makeTestGif and
 * reads the frames back through aryImageFrames. A later setName, setImageData or setUrl replaces
 * the frames decoded before, except a null data pointer, which leaves them in place.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "HolloTestSupport.h"
#include "Libraries/QDHollo/Emoticon/GifImage.h"
#include "Platform/Foundation/NSURL.h"
#include "Platform/UIKit/UIImage.h"
#include "Platform/UIKit/UIImageView.h"
#include "Support/CoreGraphics/TestGif.h"

namespace {

class GifImageTest : public HolloTest {
protected:
    // Three frames of 0.1, 0.2 and 0.3 s: red, green, blue.
    static Bytes threeFrames() {
        // Each frame covers the whole 6 × 4 image. The last field is the delay in hundredths of a
        // second, as the 40 in a later test gives 0.4 s.
        return makeTestGif(6, 4, {{0, 0, 6, 4, 1, 10}, {0, 0, 6, 4, 2, 20}, {0, 0, 6, 4, 3, 30}});
    }
    static CGPixel frameColour(const GifImage& gif, size_t index) {
        // Samples pixel (1, 1), which lies inside every frame, of the frame's bitmap.
        return gif.aryImageFrames().at(index)->CGImage()->pixelAt(1, 1);
    }
};

TEST_F(GifImageTest, ANameDecodesTheBundleFileWithOrWithoutItsGifSuffix) {
    addBundleFile("wave.gif", threeFrames());
    addBundleFile("bigift.gif", makeTestGif(2, 2, {{0, 0, 2, 2, 2, 10}}));
    struct Case {
        const char* name;
        size_t frames;
    };
    // The .gif suffix is optional. A missing file and an empty name both give no frames, and
    // localImagName keeps the name exactly as given.
    const Case cases[] = {{"wave.gif", 3}, {"wave", 3}, {"bigift", 1}, {"bigift.gif", 1}, {"absent", 0}, {"", 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto gif = std::make_shared<GifImage>();
        gif->setName(c.name);
        EXPECT_EQ(gif->localImagName(), c.name);
        EXPECT_EQ(gif->aryImageFrames().size(), c.frames);
    }
}

TEST_F(GifImageTest, FramesAndDurationComeFromTheFileInOrder) {
    addBundleFile("steps.gif", threeFrames());
    auto gif = std::make_shared<GifImage>();
    gif->setName("steps");
    ASSERT_EQ(gif->aryImageFrames().size(), 3u);
    // 0.1 + 0.2 + 0.3 = 0.6 s, and repeatNumber is 0 for these files.
    EXPECT_NEAR(gif->animateDuration(), 0.6, 1e-9);
    EXPECT_EQ(gif->repeatNumber(), 0);
    EXPECT_EQ(frameColour(*gif, 0), (CGPixel{255, 0, 0, 255}));
    EXPECT_EQ(frameColour(*gif, 2), (CGPixel{0, 0, 255, 255}));
    ASSERT_TRUE(gif->imageUrl());
    EXPECT_EQ(gif->imageUrl()->path(), (bundle / "steps.gif").string());

    // Data and URLs decode the same way; each replaces the frames before.
    gif->setImageData(nullptr);
    // A null data pointer leaves the earlier frames in place.
    EXPECT_EQ(gif->aryImageFrames().size(), 3u);
    Bytes one = makeTestGif(2, 2, {{0, 0, 2, 2, 2, 40}});
    gif->setImageData(&one);
    ASSERT_EQ(gif->aryImageFrames().size(), 1u);
    EXPECT_NEAR(gif->animateDuration(), 0.4, 1e-9);
    // A file URL to the same bundle file decodes its three frames again, replacing the single
    // frame.
    gif->setUrl(NSURL::URLWithString("file://" + (bundle / "steps.gif").string()));
    EXPECT_EQ(gif->aryImageFrames().size(), 3u);
}

TEST_F(GifImageTest, DataThatIsNoGifLeavesNoFramesAndNoImageView) {
    auto gif = std::make_shared<GifImage>();
    EXPECT_FALSE(gif->getAnimationImagView());
    // A GIF signature followed by bytes that do not form an image.
    Bytes junk = {'G', 'I', 'F', '8', '9', 'a', 1, 2, 3};
    gif->setImageData(&junk);
    EXPECT_TRUE(gif->aryImageFrames().empty());
    EXPECT_EQ(gif->animateDuration(), 0);
    EXPECT_FALSE(gif->getAnimationImagView());
    // An http URL gives no frames here either.
    gif->setUrl(NSURL::URLWithString("http://example.com/a.gif"));
    EXPECT_TRUE(gif->aryImageFrames().empty());
}

TEST_F(GifImageTest, TheImageViewPlaysTheFramesForEverOverTheTotalDuration) {
    addBundleFile("steps.gif", threeFrames());
    auto gif = std::make_shared<GifImage>();
    gif->setName("steps.gif");
    auto view = gif->getAnimationImagView();
    ASSERT_TRUE(view);
    EXPECT_TRUE(view->isAnimating());
    // A repeat count of 0 means the view loops without end, over the 0.6 s total.
    EXPECT_EQ(view->animationRepeatCount(), 0);
    EXPECT_NEAR(view->animationDuration(), 0.6, 1e-9);
    EXPECT_EQ(view->animationImages().size(), 3u);
    EXPECT_EQ(view->frame().size, (CGSize{6, 4}));
    // Equal intervals over the total: the third frame shows after 0.4 s, and again a cycle later.
    clock->advance(0.45);
    EXPECT_EQ(view->displayedImage(), gif->aryImageFrames()[2]);
    // 0.45 + 6.0 = 6.45 s, which is ten whole 0.6 s cycles plus 0.45 s, so the third frame shows
    // again.
    clock->advance(6.0);
    EXPECT_TRUE(view->isAnimating());
    EXPECT_EQ(view->displayedImage(), gif->aryImageFrames()[2]);
    // A second view is a new one.
    EXPECT_NE(gif->getAnimationImagView(), view);
}

}  // namespace
